#pragma once
// A named place on a page: a small frame with a marker icon, listed among the
// page's elements by the document explorer.
//
// A new anchor is named after its type and the smallest free number from 2
// ("NamedAnchor 2") among the anchors of its tree. The name is unique only at
// construction: reading attributes, setName and copying keep whatever name
// they are given, so a pasted anchor carries the name of its original. An
// anchor the reader builds takes its stored name instead and works a unique
// one out only when the stream holds none.
#include "core/kelString.h"
#include "document/WebDocumentNode.h"

class WebDocumentNodeNamedAnchor : public WebDocumentNode {
public:
    WebDocumentNodeNamedAnchor(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNodeNamedAnchor() override;

    const wchar_t* getName() const override;
    // Null gives the empty name; no uniqueness check.
    void setName(const wchar_t* name) override;
    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // "Name" in every form, then the node's attributes (no background or border keys).
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    // "Name" when present, else the name stays.
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // The copy carries the same name.
    WebHierarchicalElement* clone() override;
    void draw(WebRenderer* renderer) override;
    bool hasOwnContentArea() const override;
    bool supportsBackground() const override;

private:
    void makeDefaultName();

    kel::core::string<wchar_t> name;
    // Built by the reader, whose stored name has not been read yet.
    bool nameAwaitsStream = false;
};
