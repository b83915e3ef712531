#pragma once
// The renderer over a toolkit device context: page units become device pixels through
// the pass's scroll offset and scale, and everything is drawn with pens, brushes,
// regions and bitmaps. It owns the drawing passes (the editor's window, a bitmap of its
// own for exports, a caller's device context, the screen), the saving of the rendered
// bitmap, the built-in placeholder images, fonts and text, and the reading of image files.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/region.h>
#include <wx/string.h>
#include "core/RefPtr.h"
#include "render/FontCache.h"
#include "render/ImageDecodeQueue.h"
#include "render/PangoTextLayout.h"
#include "render/SFontStyle.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRenderer.h"
#include "render/TextMeasureCache.h"

class wxDC;
class wxGraphicsPath;
class wxImage;
class wxMemoryDC;
class wxWindow;

namespace kel {
namespace video {
class SvgDrawing;
}
} // namespace kel

// Largest bitmap a bitmap pass makes: the biggest page export (17,536 pixels square)
// fits; anything larger is refused instead of failing inside the toolkit.
constexpr kel::u64 kMaxRenderBitmapPixels = 18000ull * 18000ull;
// Longest side of a render bitmap (the limit of the drawing surfaces underneath).
constexpr kel::s32 kMaxRenderBitmapSide = 32767;
// Font sizes handed to the toolkit, in pixels; stored sizes are never changed.
constexpr kel::s32 kMinFontPixels = 1;
constexpr kel::s32 kMaxFontPixels = 1000;
// Number of built-in placeholder images.
constexpr kel::s32 kPlaceholderImageCount = 6;

// Kinds of drawNativeControl.
enum ENativeControlKind {
    ENCK_PUSH_BUTTON = 0,
    ENCK_CHECKBOX = 1,
    ENCK_CHECKBOX_CHECKED = 2,
    ENCK_COMBO_BUTTON = 3,
    ENCK_RADIO = 4,
    ENCK_RADIO_CHECKED = 5
};

class WebRendererWxWidgets : public WebRenderer {
public:
    WebRendererWxWidgets();
    ~WebRendererWxWidgets() override;

    // Drawing passes.
    void beginScreenDraw() override;
    // False, with nothing started, while another pass is in progress, for a size of 0 or
    // less, above kMaxRenderBitmapSide or kMaxRenderBitmapPixels, or when the bitmap
    // cannot be made. Both kinds of pass first wait for the pictures still decoding.
    bool beginDrawToBitmap(kel::s32 width, kel::s32 height, kel::s32 renderFlags, kel::s32 scrollX,
                           kel::s32 scrollY) override;
    // A pass on the caller's device context; pdf drops the screen size factor of fonts.
    // Refused (false, nothing changes) while another pass is in progress.
    bool beginDrawToDC(wxDC* dc, kel::f32 zoom, kel::s32 width, kel::s32 height, bool pdf, kel::s32 renderFlags,
                       kel::s32 originX = 0, kel::s32 originY = 0) override;
    void endDraw() override;
    bool saveRenderedBitmap(const stringw& fileName, int* error = nullptr) override;
    bool appendRenderedRows(kel::video::PngFileWriter& writer, kel::s32 firstRow, kel::s32 rows) override;
    bool isDrawing() const override;
    // The editor's pass: with a device context it starts one, without it detaches. False
    // while a pass of a begin operation is in progress.
    bool beginDraw(wxDC* dc, const kel::core::dimension2d<kel::s32>& viewSize, kel::f32 zoom, kel::f32 extraScale,
                   kel::s32 scrollX, kel::s32 scrollY, Diagram* page, WebHierarchicalElement* editedTextNode,
                   WebHierarchicalElement* selectedElement, kel::s32 renderFlags) override;

    kel::core::dimension2d<kel::s32> getViewSize() const override { return viewSize; }
    kel::core::position2d<kel::s32> getScrollOffset() const override
    {
        return kel::core::position2d<kel::s32>(scrollX, scrollY);
    }

    // Drawing.
    void clearToColor(kel::video::SColor color, WebImage* target) override;
    bool isRectVisible(const kel::core::rect<kel::s32>& r) override;
    void setClipRect(const kel::core::rect<kel::s32>& r) override;
    void setClipPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points) override;
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points) override;
    void resetClip() override;
    void drawRectangle(const kel::core::rect<kel::s32>& r, kel::video::SColor fill, kel::s32 borderWidth,
                       kel::video::SColor border, bool dotted, bool dashed, bool smooth, WebImage* target) override;
    void drawRectangleOutline(const kel::core::rect<kel::s32>& r, kel::video::SColor color, kel::s32 width,
                              bool dotted, bool dashed) override;
    void drawBitmap(const kel::core::position2d<kel::s32>& at, const wxBitmap& bitmap, bool useMask) override;
    void drawLine(const kel::core::position2d<kel::s32>& from, const kel::core::position2d<kel::s32>& to,
                  kel::video::SColor color, kel::s32 width, bool dotted, bool dashed) override;
    // Through the device context's graphics context when it has one (a vector curve on a
    // PDF page), else as straight segments within the flattening tolerance.
    void drawQuadraticCurve(const kel::core::position2d<kel::f32>& start, const kel::core::position2d<kel::f32>& end,
                            const kel::core::position2d<kel::f32>& control, kel::video::SColor color, kel::s32 width,
                            bool dotted, bool dashed) override;
    void drawImage(const kel::core::position2d<kel::s32>& at, WebImage* image) override;
    void drawImageScaled(const kel::core::rect<kel::s32>& r, WebImage* image, WebImage* target, bool smooth) override;
    void drawGradientRect(const kel::core::rect<kel::s32>& r, kel::video::SColor first, kel::video::SColor second,
                          bool vertical) override;
    void drawNativeControl(const kel::core::rect<kel::s32>& r, kel::s32 kind) override;
    void drawPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points, bool filled,
                     kel::video::SColor fill, kel::s32 borderWidth, kel::video::SColor border, bool dotted, bool dashed,
                     kel::s32 offsetX, kel::s32 offsetY, const kel::video::SColor* gradientColor, bool vertical,
                     WebImage* target) override;
    // The gradient arguments are not used here.
    void drawEllipse(const kel::core::rect<kel::s32>& r, bool filled, kel::video::SColor fill, kel::s32 borderWidth,
                     kel::video::SColor border, bool dotted, bool dashed, const kel::video::SColor* gradientColor,
                     bool vertical) override;

    // Text, in page units, the same outside a pass as inside one. A line break takes no
    // room: a text measures as its stretches between line breaks side by side, one line
    // high, and draws so. There is one width per unit, a glyph cluster's on its first
    // unit; the widths add up to the extent's width.
    kel::core::dimension2d<kel::s32> getTextExtent(const stringw& text, const SFontStyle& style) override;
    void getCharacterWidths(const stringw& text, const SFontStyle& style,
                            kel::core::dynarray<kel::s32>& widths) override;
    kel::core::dimension2d<kel::s32> measureText(const stringw& text, const SFontStyle& style,
                                                 kel::core::dynarray<kel::s32>& widths) override;
    kel::s32 getLineHeight(const SFontStyle& style) override;
    kel::u64 getMeasureRevision() override;
    void drawText(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text, bool flag,
                  WebImage* target) override;

    // Images.
    WebImage* createImage(const stringw& name, kel::s32 width, kel::s32 height, bool noBitmap, bool unregistered,
                          bool withAlpha, bool temporary) override;
    WebImage* getPlaceholderImage(kel::s32 index) override;
    void reloadImage(WebImage* image) override;
    // A file whose pixels would take the images past the decoded-pixel budget (or whose
    // bitmap cannot be made) loads as missing. So does a name that is no absolute path: it
    // would be read against whatever folder the program was started in, which says nothing
    // of the document (a document's own picture under such a name is what it carries).
    WebImage* loadImage(const stringw& fileName, bool askToReduce) override;
    // Decoded pixels all images may hold together (kMaxDecodedImagePixels unless set).
    void setDecodedPixelBudget(kel::u64 pixels) { decodedPixelBudget = pixels; }
    // Pictures still decoding that nothing else holds are not decoded any more.
    void clearImageCache() override;
    void restoreImageCacheSetAside() override;
    void dropImageCacheSetAside() override;

    // Makes the worker that decodes pictures; wake is called on it when a picture is ready
    // and must only post to the window's thread, which then calls deliverDecodedImages.
    // While decoding in the background is switched on (setBackgroundDecoding), raster files
    // load as pending images; a file past the pixel budget (its header is read at once) or
    // of no known format still loads as missing at once.
    void decodeInBackground(std::function<void()> wake);
    void setBackgroundDecoding(bool on) override { backgroundDecoding = on; }
    // Puts the pictures decoded so far into their images, and marks those that failed
    // unreadable; the number of images changed. A picture that nothing else holds any
    // more (its document is gone) is dropped, neither changed nor reported.
    kel::u32 deliverDecodedImages();
    // Waits for every picture still decoding and delivers them all: outputs never go
    // without a picture.
    void finishPendingDecodes();
    // Waits for every picture still decoding without delivering any: their results wait
    // for deliverDecodedImages, as they do when the window's thread is busy elsewhere.
    void waitForPendingDecodes();
    // Images whose pixels have not come yet.
    kel::u32 getPendingDecodeCount() const { return static_cast<kel::u32>(pendingDecodes.size()); }
    // The names of the images found undecodable since the last call.
    std::vector<stringw> takeUnreadableImageNames();

    bool supportsTransparency() const override { return false; }
    bool supportsClipping() const override { return false; }
    bool supportsGradientFill() const override { return false; }

    // Page units to device pixels, in place; the drawing calls apply them to copies.
    virtual void transformRect(kel::core::rect<kel::s32>& r);
    virtual void transformRectF(kel::core::rect<kel::f32>& r);
    virtual void transformPoint(kel::core::position2d<kel::s32>& p);
    virtual void transformPointF(kel::core::position2d<kel::f32>& p);
    // The style's font becomes the font of the device context measured or drawn on.
    virtual void applyFont(const SFontStyle& style);

    // The toolkit font of the style at the current zoom (from the font cache when it
    // holds one).
    wxFont makeFont(const SFontStyle& style);
    // The font texts are measured in at every zoom: the one of zoom 1. Page widths then
    // do not depend on the zoom, so zooming lays no text out again; drawing scales what
    // measuring shaped.
    wxFont makeMeasuringFont(const SFontStyle& style);
    // The zoom every text is measured at.
    static constexpr kel::f32 kMeasuringZoom = 1.f;
    // The pixel size makeFont asks of the toolkit: size x 1.3 truncated (not in PDF
    // mode), times the zoom rounded half up, 70 made 69, then kept in the toolkit's range.
    static kel::s32 computeFontPixelSize(kel::s32 size, kel::f32 zoom, bool pdf);
    // "Arial" for an empty name, the text before the first comma for a list of faces,
    // else the whole name.
    static wxString resolveFaceName(const SFontStyle& style);
    // Longer than 4 characters and ending in ".svg" in any letter case.
    static bool isSvgFileName(const stringw& name);
    // The parsed drawing of an SVG file (the caller owns it), or null.
    static kel::video::SvgDrawing* parseSvgFile(const stringw& fileName);

    static wxColour toWxColour(kel::video::SColor color);
    kel::f32 getEffectiveScale() const { return zoom * extraScale; }
    // The bitmap of a bitmap pass; null outside one. Read its pixels through
    // copyRenderBitmap: on GTK a bitmap still selected into its device context keeps
    // showing the pixels of its first read.
    wxBitmap* getRenderBitmap() const { return renderBitmap.get(); }
    // A fresh copy of what the bitmap pass has drawn so far; invalid outside one.
    wxBitmap copyRenderBitmap() const;
    // What the bitmap pass has drawn so far as an image, read straight from the pixels
    // it draws into where it can (a large export spends most of its time copying
    // otherwise); invalid outside a pass.
    wxImage renderedImage() const;
    // Device rectangle overlapping or touching the view.
    bool isRectInView(const kel::core::rect<kel::s32>& r) const;
    // Narrows what isRectVisible lets through to a device rectangle of the view
    // (the part of a window being repainted), until the next pass begins; the
    // toolkit clips drawing there anyway, so nodes outside it need not draw.
    void setCullArea(const kel::core::rect<kel::s32>& deviceArea);
    bool isPdfMode() const { return pdfMode; }
    // The device context of the pass, or null outside passes.
    wxDC* getDC() const { return dc; }
    const FontCache& getFontCache() const { return fontCache; }
    const TextMeasureCache& getTextMeasureCache() const { return measureCache; }

    // The window native controls are drawn for: the main window registers itself while it
    // exists; without one a hidden helper window is used.
    static void setMainWindow(wxWindow* window);
    static wxWindow* getMainWindow();

    // Page widths of every character from the partial extents of a text (the device width
    // up to and including each character): each width is the difference of the rounded
    // page positions around it, so the widths before a character add up to its rounded
    // position and rounding errors do not pile up along the text. Never negative.
    static void widthsFromPartialExtents(const wxArrayInt& extents, kel::f32 scale,
                                         kel::core::dynarray<kel::s32>& widths);
    // A device length in page units: divided by scale and rounded half up, unchanged at 1.
    static kel::s32 toPageUnits(kel::s32 device, kel::f32 scale);
    // The same for a device length in Pango units (PANGO_SCALE per pixel).
    static kel::s32 pangoToPageUnits(long long units, kel::f32 scale);

protected:
    // Offered the shaping of every stretch of text measuring lays out in the style's font,
    // to draw it later without shaping again; null (the default) keeps nothing.
    virtual PangoTextLayout::IShapingSink* shapingSinkFor(const SFontStyle& /*style*/) { return nullptr; }
    // The device context applyFont sets the font of: the pass's, else a private one.
    wxDC* measuringDC();
    wxFont makeFontAt(const SFontStyle& style, kel::f32 fontZoom);
    // Every scale at 1 within the tolerance of the transforms.
    bool isUnitScale() const;
    // The pen of a border or line; a width of 0 or less gives no pen.
    static wxPen makePen(kel::video::SColor color, kel::s32 width, bool dotted, bool dashed);
    // Points moved by the offset, transformed and floored (drawPolygon) or rounded (clips),
    // into the scratch list.
    void fillScratchPoints(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points, kel::s32 offsetX,
                           kel::s32 offsetY, bool roundHalfUp);
    // The odd-even region of the scratch points, cut to the view and a margin.
    wxRegion scratchRegion();
    // The polygon moved by the offset and transformed, with its fractions, as a closed
    // figure of path; false for fewer than three points.
    bool addPolygonOutline(wxGraphicsPath& path, const kel::core::dynarray<kel::core::position2d<kel::f32>>& points,
                           kel::s32 offsetX, kel::s32 offsetY);
    // The page width of every unit of the text textLayout measured last with advances.
    void measuredWidths(kel::core::dynarray<kel::s32>& widths) const;
    // What stands in for a picture still decoding, over r in page units.
    void drawPendingImage(const kel::core::rect<kel::s32>& r);
    // Does the stretch drawImageScaled describes, without the transform.
    void drawBitmapScaledDevice(const kel::core::rect<kel::s32>& deviceRect, const wxBitmap& bitmap,
                                const kel::core::dimension2d<kel::s32>& natural);

    wxDC* dc = nullptr;
    kel::core::dimension2d<kel::s32> viewSize{0, 0};
    bool culling = false;
    kel::core::rect<kel::s32> cullArea;
    bool busy = false;
    kel::s32 scrollX = 0;
    kel::s32 scrollY = 0;
    FontCache fontCache;
    // Measures and draws all text, so that drawn text ends where its widths say.
    PangoTextLayout textLayout;
    // Texts measured before, answered again without measuring.
    TextMeasureCache measureCache;
    TextMeasureCache::Context measureContext();
    // The kind of device context measured in last and its hash: hashing a type's name
    // for every measured text cost more than finding the measurement.
    const std::type_info* measuredDeviceType = nullptr;
    std::size_t measuredDeviceKind = 0;
    // The revisions of the contexts measured in lately (a page laid out outside passes
    // and drawn in them measures in two), the latest first.
    std::vector<std::pair<TextMeasureCache::Context, kel::u64>> measureRevisions;
    kel::RefPtr<WebImage> placeholderImages[kPlaceholderImageCount];
    std::vector<wxPoint> scratchPoints;
    std::vector<wxPoint> clippedPoints;
    // The pass's device context when the pass made it (bitmap and screen passes).
    std::unique_ptr<wxDC> ownedDC;
    bool bitmapMode = false;
    bool externalDC = false;
    std::unique_ptr<wxBitmap> renderBitmap;
    // The bitmap pass's context, held by ownedDC.
    wxMemoryDC* memoryDC = nullptr;
    bool pdfMode = false;

private:
    void loadPlaceholderImages();
    void releasePlaceholderImages();
    // The pixels one more file may decode to, when the image holding replaced pixels
    // gives them up for it.
    kel::u64 decodeRoom(kel::u64 replaced) const;

    // A pending raster image taken in the background, or null for one read at once.
    WebImage* loadPendingImage(const stringw& fileName);
    // Stops the decodes of pictures nothing but their decode holds.
    void cancelUnheldDecodes();

    kel::u64 decodedPixelBudget = kMaxDecodedImagePixels;
    std::unique_ptr<ImageDecodeQueue> decodeQueue;
    // The images waiting for a ticket's result, each with a reference of its own, and the
    // pixels their decodes will add (counted against the budget already).
    struct SPendingDecode {
        kel::RefPtr<WebImageWxWidgets> image;
        kel::u64 pixels;
    };
    std::map<kel::u64, SPendingDecode> pendingDecodes;
    kel::u64 reservedPixels = 0;
    std::vector<stringw> unreadableNames;
    bool backgroundDecoding = false;

    // Measures outside passes; made on first use.
    std::unique_ptr<wxBitmap> privateBitmap;
    std::unique_ptr<wxMemoryDC> privateDC;
};
