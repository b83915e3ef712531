#pragma once
// A picture on a page: one image of the renderer's image cache, stretched to
// the node's rectangle.
//
// The node stores only the image's name; the image itself comes from the
// current renderer under that name and is embedded in the document when it is
// saved. The node holds one reference on its image, so the picture stays
// while the node shows it whatever the cache does. A name that names no
// readable image leaves the node without one: it then shows "Image not found"
// and keeps the name, so the document saves and reloads it unchanged.
#include "core/RefPtr.h"
#include "core/kelString.h"
#include "document/WebDocumentNode.h"

class WebImage;

class WebDocumentImageNode : public WebDocumentNode {
public:
    WebDocumentImageNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentImageNode() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // "ImageName" in every form, then the node's own attributes.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    // A changed "ImageName" looks its image up through the current renderer.
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // The copy holds the same image object, with a reference of its own.
    WebHierarchicalElement* clone() override;
    // The image for embedding under the node's name (a picture the renderer
    // keeps undecoded under that name included), then the background image.
    void registerEmbeddedFiles(WebSerializer* serializer, kel::u32 optionFlags) override;
    void draw(WebRenderer* renderer) override;
    bool hasOwnContentArea() const override;
    bool keepsAspectRatio() const override;

    // The held image, or null.
    WebImage* getImage() const { return image.get(); }
    // Holds image in place of the current one; a non-null image also names
    // the node after it. Null clears the image and keeps the name. Not recorded.
    void setImage(WebImage* newImage);
    kel::core::string<wchar_t> getImageName() const { return imageName; }
    // Names the node's image, in one attribute snapshot, and looks the image
    // up through the current renderer (loading it when it is not cached). The
    // name stays as given whatever name the image found has.
    void setImageName(const kel::core::string<wchar_t>& name, UndoManager* undo);

private:
    // Assigns the name and, with a current renderer, holds the image found under it.
    void assignNameAndLookUp(const kel::core::string<wchar_t>& name);
    void drawMissingImageText(WebRenderer* renderer);

    kel::core::string<wchar_t> imageName;
    kel::RefPtr<WebImage> image;
};
