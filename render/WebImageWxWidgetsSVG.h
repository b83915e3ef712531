#pragma once
// An SVG image: keeps the parsed drawing and rasterises it afresh for every size it is
// drawn at, so it stays sharp at every zoom. Each size is made once and cached.
#include "render/SvgDrawing.h"
#include "render/WebImageWxWidgets.h"

class WebImageWxWidgetsSVG : public WebImageWxWidgets {
public:
    // Takes ownership of svg (which may be null: the image then draws nothing).
    WebImageWxWidgetsSVG(const wxImage& image, const kel::core::string<wchar_t>& name, bool noBitmap, bool temporary,
                         kel::video::SvgDrawing* svg);
    ~WebImageWxWidgetsSVG() override;

    // The natural size, truncated toward zero.
    kel::s32 getWidth() const override;
    kel::s32 getHeight() const override;
    // Writes the document's own SVG text to a ".svg" file; other types are refused.
    bool saveToFile(const kel::core::string<wchar_t>& fileName) override;
    bool isVector() const override { return true; }

    // The rasterisation at the render size.
    wxBitmap* getBitmap() override;
    wxBitmap* getScaledBitmap(const kel::core::dimension2d<kel::s32>& size, kel::s32 frame) override;

    // The size and frame the next getBitmap uses; renderers set it right before drawing.
    void setRenderSize(kel::s32 width, kel::s32 height, kel::s32 frame);
    const kel::core::dimension2d<kel::s32>& getRenderSize() const { return renderSize; }
    kel::s32 getRenderFrame() const { return renderFrame; }

    // A freshly parsed drawing in place of the old one (owned from now on); the sizes made
    // from the old one are dropped.
    void replaceSvg(kel::video::SvgDrawing* svg);
    const kel::video::SvgDrawing* getSvg() const { return svg; }

    // How many rasterisations this image has made in its life.
    kel::u32 getRasterizationCount() const { return rasterizations; }

private:
    wxBitmap* rasterize(const kel::core::dimension2d<kel::s32>& size);

    kel::video::SvgDrawing* svg;
    kel::core::dimension2d<kel::s32> renderSize;
    kel::s32 renderFrame = 0;
    kel::u32 rasterizations = 0;
};
