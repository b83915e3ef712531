#pragma once
// Shared by the node, page, folder and link tests: a recording renderer that
// stands in for the drawing back end, a test image, and small helpers.
#include <string>
#include <vector>

#include "core/IAttributes.h"
#include "core/SColor.h"
#include "core/rect.h"
#include "document/WebHierarchicalElement.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

// Everything here lives in its own namespace: other test helpers of this
// program have classes of the same names.
namespace nodetest {

// A root to hang test trees on.
using NodeTestRoot = WebHierarchicalElement;

inline std::vector<std::string> attributeNames(kel::io::IAttributes* set)
{
    std::vector<std::string> names;
    for (kel::u32 i = 0; i < set->getAttributeCount(); ++i)
        names.push_back(set->getAttributeName(static_cast<kel::s32>(i)));
    return names;
}

// One recorded renderer call with the arguments the tests look at.
struct RecordedCall {
    std::string op;
    kel::core::recti rect;
    kel::core::position2di from;
    kel::core::position2di to;
    kel::video::SColor color{0u};
    kel::video::SColor color2{0u};
    kel::s32 width = 0;
    bool dotted = false;
    bool flag = false;
    WebImage* image = nullptr;
};

// A fixed-size image that is never loaded from anywhere.
class TestImage : public WebImage {
public:
    TestImage(const wchar_t* imageName, kel::s32 w, kel::s32 h) : WebImage(false), width(w), height(h)
    {
        name = imageName;
    }
    kel::s32 getWidth() const override { return width; }
    kel::s32 getHeight() const override { return height; }

private:
    kel::s32 width;
    kel::s32 height;
};

// Records the drawing calls. The visible page area is the scroll offset plus
// the view size divided by the zoom; rectangles touching it count as visible.
class RecordingRenderer : public WebRenderer {
public:
    using WebRenderer::WebRenderer;

    std::vector<RecordedCall> calls;
    int imageRequests = 0;

    void setView(kel::s32 w, kel::s32 h) { view = kel::core::dimension2di(w, h); }
    void setScroll(kel::s32 x, kel::s32 y) { scroll = kel::core::position2di(x, y); }
    void setFlags(kel::s32 flags) { renderFlags = flags; }
    void setDrawing(bool on) { drawing = on; }
    // The cache takes one reference of its own.
    void addImage(WebImage* image)
    {
        image->grab();
        addImageToCache(image);
    }

    std::vector<std::string> ops() const
    {
        std::vector<std::string> names;
        for (const RecordedCall& c : calls)
            names.push_back(c.op);
        return names;
    }
    std::vector<RecordedCall> only(const std::string& op) const
    {
        std::vector<RecordedCall> found;
        for (const RecordedCall& c : calls)
            if (c.op == op)
                found.push_back(c);
        return found;
    }

    bool isDrawing() const override { return drawing; }
    kel::core::dimension2di getViewSize() const override { return view; }
    kel::core::position2di getScrollOffset() const override { return scroll; }
    bool isRectVisible(kel::core::recti& r) override
    {
        const double z = getZoom() > 0 ? getZoom() : 1.0;
        const double x1 = scroll.x, y1 = scroll.y;
        const double x2 = x1 + view.width / z, y2 = y1 + view.height / z;
        return r.lowerRightCorner.x >= x1 && r.upperLeftCorner.x <= x2 && r.lowerRightCorner.y >= y1 &&
               r.upperLeftCorner.y <= y2;
    }
    WebImage* getImage(const stringw& imageName, bool loadIfMissing, bool askToReduce) override
    {
        ++imageRequests;
        return WebRenderer::getImage(imageName, loadIfMissing, askToReduce);
    }

    void clearToColor(kel::video::SColor color, WebImage*) override { record("clearToColor").color = color; }
    void setClipRect(kel::core::recti& r) override { record("setClipRect").rect = r; }
    void setClipPolygon(const kel::core::dynarray<kel::core::position2df>&) override { record("setClipPolygon"); }
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2df>&) override
    {
        record("setClipOutsidePolygon");
    }
    void resetClip() override { record("resetClip"); }
    void drawRectangle(kel::core::recti& r, kel::video::SColor fill, kel::s32 borderWidth, kel::video::SColor border,
                       bool dotted, bool, bool, WebImage*) override
    {
        RecordedCall& c = record("drawRectangle");
        c.rect = r;
        c.color = fill;
        c.color2 = border;
        c.width = borderWidth;
        c.dotted = dotted;
    }
    void drawRectangleOutline(kel::core::recti& r, kel::video::SColor color, kel::s32 width, bool dotted,
                              bool) override
    {
        RecordedCall& c = record("drawRectangleOutline");
        c.rect = r;
        c.color = color;
        c.width = width;
        c.dotted = dotted;
    }
    void drawBitmap(kel::core::position2di&, const wxBitmap&, bool) override { record("drawBitmap"); }
    void drawLine(kel::core::position2di& from, kel::core::position2di& to, kel::video::SColor color, kel::s32 width,
                  bool dotted, bool) override
    {
        RecordedCall& c = record("drawLine");
        c.from = from;
        c.to = to;
        c.color = color;
        c.width = width;
        c.dotted = dotted;
    }
    void drawImage(kel::core::position2di& at, WebImage* image) override
    {
        RecordedCall& c = record("drawImage");
        c.from = at;
        c.image = image;
    }
    void drawImageScaled(kel::core::recti& r, WebImage* image, WebImage*, bool) override
    {
        RecordedCall& c = record("drawImageScaled");
        c.rect = r;
        c.image = image;
    }
    void drawGradientRect(kel::core::recti& r, kel::video::SColor first, kel::video::SColor second,
                          bool vertical) override
    {
        RecordedCall& c = record("drawGradientRect");
        c.rect = r;
        c.color = first;
        c.color2 = second;
        c.flag = vertical;
    }
    void drawNativeControl(kel::core::recti&, kel::s32) override { record("drawNativeControl"); }
    void drawPolygon(const kel::core::dynarray<kel::core::position2df>&, bool, kel::video::SColor, kel::s32,
                     kel::video::SColor, bool, bool, kel::s32, kel::s32, const kel::video::SColor*, bool,
                     WebImage*) override
    {
        record("drawPolygon");
    }
    void drawEllipse(kel::core::recti&, bool, kel::video::SColor, kel::s32, kel::video::SColor, bool, bool,
                     const kel::video::SColor*, bool) override
    {
        record("drawEllipse");
    }
    kel::core::dimension2di getTextExtent(const stringw&, const SFontStyle&) override { return {}; }
    void getCharacterWidths(const stringw&, const SFontStyle&, kel::core::dynarray<kel::s32>&) override {}
    kel::s32 getLineHeight(const SFontStyle&) override { return 10; }
    void drawText(kel::core::position2di&, const SFontStyle&, const stringw&, bool, WebImage*) override
    {
        record("drawText");
    }
    WebImage* createImage(const stringw&, kel::s32, kel::s32, bool, bool, bool, bool) override { return nullptr; }
    WebImage* getPlaceholderImage(kel::s32) override { return nullptr; }

private:
    RecordedCall& record(const char* op)
    {
        calls.push_back(RecordedCall());
        calls.back().op = op;
        return calls.back();
    }

    kel::core::dimension2di view{800, 600};
    kel::core::position2di scroll{0, 0};
    bool drawing = false;
};

} // namespace nodetest

using namespace nodetest;
