#pragma once
// The drawing interface of the program, and the owner of its image cache. Nodes lay
// themselves out and draw through it in page units; an implementation maps them to
// device pixels. Images are found here by name, loaded on first use and shared.
#include <memory>
#include <unordered_map>
#include <vector>
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "render/TextPieceMemo.h"

class wxBitmap;
class wxDC;
class Diagram;
class SFontStyle;
class WebHierarchicalElement;
class WebImage;
namespace kel {
namespace video {
class PngFileWriter;
}
} // namespace kel

// Render flags of a drawing pass.
constexpr kel::s32 RENDER_FLAG_OBJECT_OUTLINES = 1;
constexpr kel::s32 RENDER_FLAG_GRID = 4;

class WebRenderer {
public:
    using stringw = kel::core::string<wchar_t>;

    // An extra name under which an image is found; holds one reference when image is set.
    struct SAlternativeImageName {
        stringw name;
        WebImage* image;
    };

    // One line's worth of words from breakTextIntoBlocks.
    struct STextBlock {
        stringw text;
        kel::core::position2d<kel::s32> position;
        kel::core::dimension2d<kel::s32> size;
        kel::s32 lineIndex;
    };

    explicit WebRenderer(Diagram* page = nullptr, kel::s32 renderFlags = 0);
    // Clears the image cache and the alternative names; if this is the current renderer it
    // stops being current first.
    virtual ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // Drawing passes. A pass runs from a begin operation to endDraw.
    virtual void beginScreenDraw() {}
    // A pass into a new bitmap of that size at zoom 1, no page and no selection; false when
    // the pass cannot start (the base never starts one).
    virtual bool beginDrawToBitmap(kel::s32 /*width*/, kel::s32 /*height*/, kel::s32 /*renderFlags*/,
                                   kel::s32 /*scrollX*/, kel::s32 /*scrollY*/)
    {
        return false;
    }
    // A pass on a caller's device context: page point (originX, originY) lands on the
    // context's point (0, 0), width and height are the view in the context's units. False
    // when the pass cannot start (the base never starts one).
    virtual bool beginDrawToDC(wxDC* /*dc*/, kel::f32 /*zoom*/, kel::s32 /*width*/, kel::s32 /*height*/, bool /*pdf*/,
                               kel::s32 /*renderFlags*/, kel::s32 /*originX*/ = 0, kel::s32 /*originY*/ = 0)
    {
        return false;
    }
    virtual void endDraw() {}
    // The bitmap of a bitmap pass to a file, or to the clipboard for an empty name. On
    // false, *error (when given) holds why the file could not be written (errno; 0 when
    // no reason is known, and always for the clipboard).
    virtual bool saveRenderedBitmap(const stringw& /*fileName*/, int* error = nullptr)
    {
        if (error)
            *error = 0;
        return false;
    }
    // Rows [firstRow, firstRow + rows) of a bitmap pass appended to a PNG being written
    // (a picture drawn in bands, one pass each); false when there is no bitmap pass, the
    // rows lie outside it or could not be written.
    virtual bool appendRenderedRows(kel::video::PngFileWriter& /*writer*/, kel::s32 /*firstRow*/, kel::s32 /*rows*/)
    {
        return false;
    }
    virtual bool isDrawing() const { return false; }
    virtual kel::s32 getRenderFlags() const { return renderFlags; }
    virtual kel::core::dimension2d<kel::s32> getViewSize() const = 0;
    virtual kel::core::position2d<kel::s32> getScrollOffset() const = 0;

    // Drawing. Geometry is in page units. A rectangle or point handed to a visibility or
    // drawing call is only read: the renderer maps a copy of it to device pixels, so the
    // caller may go on using it in page units (draw at a corner it has just asked about,
    // start the next segment where the last one ended). Widths of 0 or less draw no line;
    // dotted wins over dashed.
    virtual void clearToColor(kel::video::SColor color, WebImage* target) = 0;
    virtual bool isRectVisible(const kel::core::rect<kel::s32>& /*r*/) { return true; }
    virtual void setClipRect(const kel::core::rect<kel::s32>& r) = 0;
    virtual void setClipPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points) = 0;
    virtual void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points) = 0;
    virtual void resetClip() = 0;
    virtual void drawRectangle(const kel::core::rect<kel::s32>& r, kel::video::SColor fill, kel::s32 borderWidth,
                               kel::video::SColor border, bool dotted, bool dashed, bool smooth, WebImage* target) = 0;
    virtual void drawRectangleOutline(const kel::core::rect<kel::s32>& r, kel::video::SColor color, kel::s32 width,
                                      bool dotted, bool dashed) = 0;
    virtual void drawBitmap(const kel::core::position2d<kel::s32>& at, const wxBitmap& bitmap, bool useMask) = 0;
    virtual void drawLine(const kel::core::position2d<kel::s32>& from, const kel::core::position2d<kel::s32>& to,
                          kel::video::SColor color, kel::s32 width, bool dotted, bool dashed) = 0;
    // Rounds each coordinate half up and draws the integer line.
    virtual void drawLineF(const kel::core::position2d<kel::f32>& from, const kel::core::position2d<kel::f32>& to,
                           kel::video::SColor color, kel::s32 width, bool dotted, bool dashed);
    // count - 1 segments through drawLineF; nothing for a null array.
    virtual void drawPolyline(const kel::core::position2d<kel::f32>* points, kel::s32 count, kel::video::SColor color,
                              kel::s32 width, bool dotted, bool dashed);
    virtual void drawQuadraticCurve(const kel::core::position2d<kel::f32>& /*start*/,
                                    const kel::core::position2d<kel::f32>& /*end*/,
                                    const kel::core::position2d<kel::f32>& /*control*/, kel::video::SColor /*color*/,
                                    kel::s32 /*width*/, bool /*dotted*/, bool /*dashed*/)
    {
    }
    // At the image's natural size; stamps the image with the frame counter.
    virtual void drawImage(const kel::core::position2d<kel::s32>& at, WebImage* image) = 0;
    virtual void drawImageScaled(const kel::core::rect<kel::s32>& r, WebImage* image, WebImage* target,
                                 bool smooth) = 0;
    virtual void drawGradientRect(const kel::core::rect<kel::s32>& r, kel::video::SColor first,
                                  kel::video::SColor second, bool vertical) = 0;
    virtual void drawNativeControl(const kel::core::rect<kel::s32>& r, kel::s32 kind) = 0;
    virtual void drawPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points, bool filled,
                             kel::video::SColor fill, kel::s32 borderWidth, kel::video::SColor border, bool dotted,
                             bool dashed, kel::s32 offsetX, kel::s32 offsetY, const kel::video::SColor* gradientColor,
                             bool vertical, WebImage* target) = 0;
    // A rectangle with corners rounded by radiusX x radiusY, moved by offsetX, offsetY;
    // outline is the same figure as a polygon (its arcs in steps), which is what this
    // draws unless the renderer can draw the arcs themselves (a vector page).
    virtual void drawRoundRectangle(const kel::core::rect<kel::s32>& r, kel::f32 radiusX, kel::f32 radiusY,
                                    const kel::core::dynarray<kel::core::position2d<kel::f32>>& outline, bool filled,
                                    kel::video::SColor fill, kel::s32 borderWidth, kel::video::SColor border,
                                    kel::s32 offsetX, kel::s32 offsetY, const kel::video::SColor* gradientColor,
                                    bool vertical)
    {
        (void)r, (void)radiusX, (void)radiusY;
        drawPolygon(outline, filled, fill, borderWidth, border, false, false, offsetX, offsetY, gradientColor, vertical,
                    nullptr);
    }
    virtual void drawEllipse(const kel::core::rect<kel::s32>& r, bool filled, kel::video::SColor fill,
                             kel::s32 borderWidth, kel::video::SColor border, bool dotted, bool dashed,
                             const kel::video::SColor* gradientColor, bool vertical) = 0;

    // Text, measured in page units.
    virtual kel::core::dimension2d<kel::s32> getTextExtent(const stringw& text, const SFontStyle& style) = 0;
    virtual void getCharacterWidths(const stringw& text, const SFontStyle& style,
                                    kel::core::dynarray<kel::s32>& widths) = 0;
    // What getTextExtent and then getCharacterWidths answer, asked at once: a renderer
    // that keeps its measurements finds both in one look.
    virtual kel::core::dimension2d<kel::s32> measureText(const stringw& text, const SFontStyle& style,
                                                         kel::core::dynarray<kel::s32>& widths)
    {
        const kel::core::dimension2d<kel::s32> extent = getTextExtent(text, style);
        getCharacterWidths(text, style, widths);
        return extent;
    }
    // Splits text after blanks, tabs and line feeds into one block per line, wrapping at
    // maxWidth when wrap is set.
    virtual void breakTextIntoBlocks(const stringw& text, const SFontStyle& style, kel::s32 maxWidth, bool wrap,
                                     kel::core::dynarray<STextBlock>& blocks);
    virtual kel::s32 getLineHeight(const SFontStyle& style) = 0;
    // A number that stays the same while texts measure the same (the same renderer at
    // the same zoom, scale, output and kind of measuring device) and is never the same
    // for two such states; 0 when the renderer cannot tell. Widths measured under a
    // revision other than 0 may be used again while the revision holds.
    virtual kel::u64 getMeasureRevision() { return 0; }
    virtual void drawText(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text,
                          bool flag, WebImage* target) = 0;
    // Draws the units [first, first + count) of text, a piece of a text laid out whole,
    // with the piece's top left at `at`: the glyphs as measuring the whole text shaped
    // them. memo is kept with the piece between draws, so a renderer can keep there what
    // it made of the piece. The base draws the piece as a text of its own.
    virtual void drawTextPiece(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text,
                               kel::u32 first, kel::u32 count, STextPieceMemo& memo);
    // Text pieces drawn between these two, with nothing else drawn in between, may go out
    // together when the text ends: a page that keeps text as text then holds one text
    // operation for a text of several lines. The base draws each piece at once.
    virtual void beginTextPieces() {}
    virtual void endTextPieces() {}
    // Whether the ink of the piece drawTextPiece would draw at `at` stays inside area:
    // a caller need not clip the piece to area then. False when it does not, or when this
    // renderer cannot tell (the base never can).
    virtual bool isTextPieceInkWithin(const kel::core::position2d<kel::s32>& /*at*/, const SFontStyle& /*style*/,
                                      const stringw& /*text*/, kel::u32 /*first*/, kel::u32 /*count*/,
                                      STextPieceMemo& /*memo*/, const kel::core::rect<kel::s32>& /*area*/)
    {
        return false;
    }

    // Context of the current pass.
    virtual Diagram* getDrawnPage() const { return drawnPage; }
    virtual WebHierarchicalElement* getSelectedElement() const { return selectedElement; }

    // The image cache. getImage's result is borrowed: the cache keeps its reference.
    virtual WebImage* getImage(const stringw& name, bool loadIfMissing, bool askToReduce);
    virtual WebImage* loadImageFromMemory(kel::s32 /*size*/, const void* /*bytes*/, const stringw& /*name*/,
                                          bool /*registerImage*/)
    {
        return nullptr;
    }
    virtual bool supportsLoadingImagesFromMemory() const { return false; }
    virtual WebImage* createImage(const stringw& name, kel::s32 width, kel::s32 height, bool noBitmap, bool unregistered,
                                  bool withAlpha, bool temporary) = 0;
    virtual void removeImage(WebImage* image);
    virtual WebImage* getPlaceholderImage(kel::s32 index) = 0;
    // Drops the cached images, the alternative names and the undecoded image files.
    virtual void clearImageCache();
    // A document read that may yet be cancelled empties the cache by setting its
    // content aside (the cache is empty after, as after clearImageCache). A read
    // that ends whole drops what was set aside as clearImageCache would; a
    // cancelled one puts it back in place of what the read brought in. A
    // second setImageCacheAside drops the first one's content.
    virtual void setImageCacheAside();
    virtual void restoreImageCacheSetAside();
    virtual void dropImageCacheSetAside();
    bool hasImageCacheSetAside() const { return aside != nullptr; }
    // Document loading finds an extracted picture under the name the document stores
    // through these; they live until the cache is cleared, so copies, undo and paste
    // of the document's nodes find the picture under that name too.
    virtual void addAlternativeImageName(WebImage* image, const stringw& name);
    virtual void clearAlternativeImageNames();
    // A picture a document carries whose file is on disk at path but could not be
    // shown (too large, past the pixel budget, or damaged), for whoever looks for
    // the picture of that name. Kept until the cache is cleared; the document
    // that read it saves it from its own source, not from here.
    void addUndecodedImageFile(const stringw& name, const stringw& path);
    // The file of the undecoded picture of that name, or null.
    const stringw* findUndecodedImageFile(const stringw& name) const;
    // Pictures loaded while this is on (a document being opened) may be decoded in the
    // background by a renderer that can; a picture the user picks is read at once.
    virtual void setBackgroundDecoding(bool /*on*/) {}
    // Reads the image's file again into the same object.
    virtual void reloadImage(WebImage* /*image*/) {}
    virtual void reloadAllImages();
    virtual void setZoom(kel::f32 value) { zoom = value; }
    virtual kel::f32 getZoom() const { return zoom; }
    virtual bool supportsTransparency() const { return true; }
    virtual bool supportsClipping() const { return true; }
    virtual bool supportsGradientFill() const { return false; }
    // A new image read from the file (one reference, not yet cached), or null.
    virtual WebImage* loadImage(const stringw& /*fileName*/, bool /*askToReduce*/) { return nullptr; }
    // Removes temporary images not drawn for more than 5 frames, or all of them with force.
    virtual void purgeUnusedImages(bool force);

    // Starts a pass on the device context, or with none only stores the context (which
    // detaches the renderer from the previous device). One argument order for every pass:
    // device, view size in pixels, zoom, extra scale, scroll offset in page units, the page,
    // the text node being edited in place, the selected element, render flags. Exports and
    // printing pass no edited node and no selection. The base purges temporary images,
    // stores the context and, with a device, counts the frame and ages every cached image's
    // sized bitmaps; it answers true. An implementation refuses (false) while busy.
    virtual bool beginDraw(wxDC* dc, const kel::core::dimension2d<kel::s32>& viewSize, kel::f32 zoom,
                           kel::f32 extraScale, kel::s32 scrollX, kel::s32 scrollY, Diagram* page,
                           WebHierarchicalElement* editedTextNode, WebHierarchicalElement* selectedElement,
                           kel::s32 renderFlags);
    // The text node being edited in place in the pass; null for exports and printing.
    virtual WebHierarchicalElement* getEditedTextNode() const { return editedTextNode; }

    void setExtraScale(kel::f32 value) { extraScale = value; }
    kel::f32 getExtraScale() const { return extraScale; }
    kel::s32 getFrameCounter() const { return frameCounter; }
    // Bytes the sized bitmaps of all cached images may hold together
    // (kMaxTotalScaledBitmapBytes unless set); checked at the start of every pass.
    void setScaledBitmapBudget(kel::u64 bytes) { scaledBitmapBudget = bytes; }

    // The cache in the order images entered it, and the alternative names.
    kel::u32 getCachedImageCount() const { return imageCache.size(); }
    WebImage* getCachedImage(kel::u32 index) const { return imageCache[index]; }
    kel::u32 getAlternativeImageNameCount() const { return alternativeNames.size(); }
    const SAlternativeImageName& getAlternativeImageName(kel::u32 index) const { return alternativeNames[index]; }

protected:
    // Enters an image the implementation made itself (createImage); the cache takes over
    // the caller's reference.
    void addImageToCache(WebImage* image);
    // Ages every cached image's sized bitmaps against the frame counter.
    void releaseStaleImageBitmaps();

    Diagram* drawnPage;
    WebHierarchicalElement* selectedElement = nullptr;
    WebHierarchicalElement* editedTextNode = nullptr;
    kel::f32 zoom = 1.f;
    kel::f32 extraScale = 1.f;
    kel::s32 renderFlags;
    kel::s32 frameCounter = 0;
    kel::u64 scaledBitmapBudget;

private:
    struct NameHash {
        std::size_t operator()(const stringw& name) const;
    };
    // First cached image of a name, so that a document of many images loads in linear time.
    WebImage* findCached(const stringw& key) const;
    void rebuildAlternativeIndex();
    struct SCacheContent;
    // Exchanges the cache's lists and indexes with content.
    void swapCacheContent(SCacheContent& content);

    kel::core::dynarray<WebImage*> imageCache;
    kel::core::dynarray<SAlternativeImageName> alternativeNames;
    std::unordered_multimap<stringw, WebImage*, NameHash> cacheIndex;
    // Name to the image of its first entry (null when that entry holds none).
    std::unordered_map<stringw, WebImage*, NameHash> alternativeIndex;
    // Name (slashes forward) to the file of an undecoded picture; the first added wins.
    std::unordered_map<stringw, stringw, NameHash> undecodedFiles;
    // The cache as setImageCacheAside found it, holding its references; null when none.
    std::unique_ptr<SCacheContent> aside;
};

// The one renderer of the program run; not owned, no reference counting.
void setCurrentRenderer(WebRenderer* renderer);
WebRenderer* getCurrentRenderer();
// Shut-down: stops the renderer being current, then deletes it, so nothing that runs
// during the deletion finds a dangling current renderer.
void destroyCurrentRenderer();
