#pragma once
// The renderer the program draws with: everything of the device-context renderer, but
// lines, curves, polygons, ellipses and scaled raster images go through a graphics
// context made on the pass's device context, so edges are anti-aliased, colours blend
// by their alpha and gradients are native. Rectangles stay on the device context. A
// caller's device context (a PDF page) is drawn on through a graphics context made on
// its own native context, as the canvas is; in PDF mode or without a graphics context
// the geometry falls back to the device-context drawing.
//
// Text is smooth: glyphs anti-aliased in grey at the places measuring gave them, drawn
// from glyph masks of the renderer's own (GlyphTextDrawing) with the shaping measuring
// kept. On a caller's device context (a PDF page) text stays text: the kept shaping's
// glyphs go to its cairo context as glyphs of their fonts. Printers, other vector
// surfaces and contexts that scale draw text through Pango on their cairo context.
//
// On GTK 3 the graphics context and the device context share one cairo context: a clip
// set or reset through one is seen by the other, and so is the device context's user
// scale. A clip rectangle is therefore set on that cairo context alone; clip regions
// (polygons) are set on both in step, and nothing here leaves a transform behind.
//
// When that cairo context draws on an image (a bitmap pass, a double-buffered window),
// solid and gradient fills and solid pens (hairlines too) skip cairo's scan conversion
// and go straight into its pixels, looking the same; dotted and dashed pens and other
// surfaces go through the graphics context.
#include <functional>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include "render/CairoImageDrawing.h"
#include "render/GlyphTextDrawing.h"
#include "render/WebRendererWxWidgets.h"

class WebRendererWxWidgetsGraphicsContext : public WebRendererWxWidgets {
public:
    // Points of a route stroked at once on pixels; a longer one goes in pieces.
    static constexpr kel::s32 kStrokePiece = 256;

    WebRendererWxWidgetsGraphicsContext();
    ~WebRendererWxWidgetsGraphicsContext() override;

    void setClipRect(const kel::core::rect<kel::s32>& r) override;
    void setClipPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points) override;
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points) override;
    void resetClip() override;
    void drawRectangle(const kel::core::rect<kel::s32>& r, kel::video::SColor fill, kel::s32 borderWidth,
                       kel::video::SColor border, bool dotted, bool dashed, bool smooth, WebImage* target) override;
    void drawLine(const kel::core::position2d<kel::s32>& from, const kel::core::position2d<kel::s32>& to,
                  kel::video::SColor color, kel::s32 width, bool dotted, bool dashed) override;
    void drawLineF(const kel::core::position2d<kel::f32>& from, const kel::core::position2d<kel::f32>& to,
                   kel::video::SColor color, kel::s32 width, bool dotted, bool dashed) override;
    // One path on a caller's context; on pixels a route longer than kStrokePiece in
    // pieces, those the view does not show skipped.
    void drawPolyline(const kel::core::position2d<kel::f32>* points, kel::s32 count, kel::video::SColor color,
                      kel::s32 width, bool dotted, bool dashed) override;
    void drawQuadraticCurve(const kel::core::position2d<kel::f32>& start, const kel::core::position2d<kel::f32>& end,
                            const kel::core::position2d<kel::f32>& control, kel::video::SColor color, kel::s32 width,
                            bool dotted, bool dashed) override;
    void drawImageScaled(const kel::core::rect<kel::s32>& r, WebImage* image, WebImage* target, bool smooth) override;
    // On a caller's device context a raster image goes through the graphics context
    // too: one picture drawn many times (a tiled background) is then one picture in a
    // PDF file, not a copy per tile.
    void drawImage(const kel::core::position2d<kel::s32>& at, WebImage* image) override;
    void drawPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points, bool filled,
                     kel::video::SColor fill, kel::s32 borderWidth, kel::video::SColor border, bool dotted, bool dashed,
                     kel::s32 offsetX, kel::s32 offsetY, const kel::video::SColor* gradientColor, bool vertical,
                     WebImage* target) override;
    // On a caller's cairo context the corners are arcs; elsewhere the outline.
    void drawRoundRectangle(const kel::core::rect<kel::s32>& r, kel::f32 radiusX, kel::f32 radiusY,
                            const kel::core::dynarray<kel::core::position2d<kel::f32>>& outline, bool filled,
                            kel::video::SColor fill, kel::s32 borderWidth, kel::video::SColor border, kel::s32 offsetX,
                            kel::s32 offsetY, const kel::video::SColor* gradientColor, bool vertical) override;
    void drawEllipse(const kel::core::rect<kel::s32>& r, bool filled, kel::video::SColor fill, kel::s32 borderWidth,
                     kel::video::SColor border, bool dotted, bool dashed, const kel::video::SColor* gradientColor,
                     bool vertical) override;
    void drawText(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text, bool flag,
                  WebImage* target) override;
    void drawTextPiece(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text,
                       kel::u32 first, kel::u32 count, STextPieceMemo& memo) override;
    // Gathered on a caller's vector page only (a PDF, a printout).
    void beginTextPieces() override;
    void endTextPieces() override;
    // Told on a caller's vector page only (a PDF, a printout), where text stays text at
    // the places measuring gave it: glyphs drawn into pixels may reach a little further.
    bool isTextPieceInkWithin(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text,
                              kel::u32 first, kel::u32 count, STextPieceMemo& memo,
                              const kel::core::rect<kel::s32>& area) override;
    bool supportsTransparency() const override;
    bool supportsGradientFill() const override;

    // Makes the graphics context of the pass. A refused pass (the renderer is busy)
    // leaves the pass in progress and its graphics context alone.
    bool beginDraw(wxDC* dc, const kel::core::dimension2d<kel::s32>& viewSize, kel::f32 zoom, kel::f32 extraScale,
                   kel::s32 scrollX, kel::s32 scrollY, Diagram* page, WebHierarchicalElement* editedTextNode,
                   WebHierarchicalElement* selectedElement, kel::s32 renderFlags) override;
    // On a caller's device context that has no graphics context of a kind beginDraw
    // makes, one is made on the native context the device context draws through.
    bool beginDrawToDC(wxDC* dc, kel::f32 zoom, kel::s32 width, kel::s32 height, bool pdf, kel::s32 renderFlags,
                       kel::s32 originX = 0, kel::s32 originY = 0) override;
    // Releases the graphics context before the pass's device context goes away.
    void endDraw() override;

    // True in PDF mode, or without a graphics context.
    bool usesDcFallback() const;
    wxGraphicsContext* getGraphicsContext() const { return graphicsContext; }
    // The glyph masks and the kept shaping text is drawn from.
    GlyphTextDrawing& getGlyphText() { return glyphText; }

protected:
    PangoTextLayout::IShapingSink* shapingSinkFor(const SFontStyle& style) override;

private:
    // Draws units [first, first + count) of text from glyph masks, the memo kept with
    // the piece when given; false when this pass cannot (the caller draws through Pango).
    bool drawGlyphText(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text,
                       kel::u32 first, kel::u32 count, STextPieceMemo* memo);
    // Draws through Pango on the pass's cairo context, smoothed.
    void drawTextThroughPango(const kel::core::position2d<kel::s32>& at, const SFontStyle& style, const stringw& text);
    // What shaping depends on, for the style at the current zoom.
    ShapedTextCache::FontKey fontKeyOf(const SFontStyle& style) const;
    // The pass's cairo context when it draws onto a caller's page of outlines (a PDF, a
    // printout), where text stays text at the places measuring gave it; else null.
    cairo_t* callersVectorCairo() const;
    // The style's font as this pass draws its glyphs, made from source when needed.
    GlyphTextDrawing::Font drawnFont(const SFontStyle& style, GlyphTextDrawing::IFont& source) const;

    // Solid fill, the gradient over box (device space) when gradientColor is given, or none.
    void applyBrush(bool filled, kel::video::SColor fill, const kel::video::SColor* gradientColor, bool vertical,
                    wxDouble left, wxDouble top, wxDouble right, wxDouble bottom);
    void releaseGraphicsContext();
    // The pen of a stroke or border as the toolkit would make it: none for a border
    // narrower than 1 page unit, else the scaled width truncated. halfPixel: the toolkit
    // moves what it draws with an odd-width pen by half a pixel to hit pixel centres.
    struct PenChoice {
        bool none = false;
        kel::s32 width = 0;
        bool halfPixel = false;
        bool direct = false; // solid (hairlines too): drawn without cairo
    };
    PenChoice choosePen(kel::s32 width, bool dotted, bool dashed, bool border) const;
    // Sets that pen on the graphics context; a stroke of scaled width 0 stays a hairline.
    void applyPen(kel::video::SColor color, const PenChoice& choice, bool dotted, bool dashed);
    void drawPolylinePiece(const kel::core::position2d<kel::f32>* points, kel::s32 count, kel::video::SColor color,
                           kel::s32 width, bool dotted, bool dashed);
    // Whether the points, widened by the pen, may show in the view.
    bool pieceMeetsView(const kel::core::position2d<kel::f32>* points, kel::s32 count, kel::s32 width);
    // Whether the shape of this pen is moved half a unit on a caller's context.
    bool shiftsHalfUnit(const PenChoice& pen) const;
    // Whether this shape can go straight into the pixels of the pass.
    bool attachDirect(const PenChoice& pen);
    // The pass's device units in the caller's surface units: x * scale + x0, y * scale + y0.
    struct SurfaceMap {
        double scale = 1.0, x0 = 0.0, y0 = 0.0;
        double x(double v) const { return v * scale + x0; }
        double y(double v) const { return v * scale + y0; }
    };
    // A solid shape on a caller's cairo context (a PDF page): the path addPath adds
    // through the map given goes to cairo in the surface's own units, filled (when fill
    // is given) and stroked with pen as the toolkit would. False, drawing nothing, when
    // there is no such context or the pen is dotted or dashed.
    bool paintOnCallersCairo(const std::function<void(cairo_t*, const SurfaceMap&)>& addPath,
                             const kel::video::SColor* fill, kel::video::SColor penColour, const PenChoice& pen,
                             bool dotted, bool dashed);
    // The same for straight segments through points in the pass's device units.
    bool paintOnCallersCairo(const kel::video::DevicePoint* points, kel::u32 count, bool closed,
                             const kel::video::SColor* fill, kel::video::SColor penColour, const PenChoice& pen,
                             bool dotted, bool dashed);
    // The gradient line across box: top to bottom or left to right through its middle.
    static void gradientLine(bool vertical, wxDouble left, wxDouble top, wxDouble right, wxDouble bottom,
                             wxDouble& x1, wxDouble& y1, wxDouble& x2, wxDouble& y2);
    // The fill of a shape drawn straight into the pixels, its gradient across box.
    static kel::video::ShapeFill directFill(kel::video::SColor fill, const kel::video::SColor* gradientColor,
                                            bool vertical, wxDouble left, wxDouble top, wxDouble right,
                                            wxDouble bottom);
    wxDC* passDC() const { return dc; }
    bool isExternalDCPass() const { return externalDC; }
    bool isPdfPass() const { return pdfMode; }
    // The device-space region of a clip polygon; false for an empty list or no context.
    bool makeClipPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>& points, wxRegion& region);

    // The cairo context the pass's graphics context and device context share, when they
    // do (GTK 3, not a caller's device context); null otherwise.
    cairo_t* sharedCairo() const;
    // The cairo context of a caller's device context drawn on through a graphics
    // context; null otherwise.
    cairo_t* callersCairo() const;
    // Drops the clips set on the caller's cairo context, back to its own.
    void restoreCallersClip();

    wxGraphicsContext* graphicsContext = nullptr;
    // The device context holds a clip of its own (a clip region), which only it resets.
    bool deviceClipSet = false;
    // States saved on a caller's cairo context, each around a clip rectangle.
    kel::s32 clipSaves = 0;

    // The pen last made, reused while strokes keep the same colour, width and style.
    struct PenKey {
        kel::u32 color = 0;
        kel::s32 width = 0;
        int style = -1;
    };
    PenKey penKey;
    wxGraphicsPen pen;
    bool penValid = false;
    // The solid fill last made, likewise.
    kel::u32 brushColor = 0;
    wxGraphicsBrush solidBrush;
    bool brushValid = false;

    // Kept between calls so that strokes do not allocate.
    std::vector<wxPoint2DDouble> strokePoints;
    std::vector<kel::video::DevicePoint> shapePoints;
    kel::video::CairoImageDrawing direct;
    GlyphTextDrawing glyphText;
};
