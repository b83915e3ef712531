#pragma once
// The renderer every test, fuzz target and benchmark draws through when no real
// one is needed. It draws nothing and records every call with the arguments
// tests look at; its text metrics are deterministic (a fixed advance per
// character, a line break 0 wide, and a fixed line height, both chosen by the
// test), so layout results are exact numbers. The visible page area is the scroll offset plus
// the view size divided by the zoom; rectangles touching it count as visible. As with
// the real renderers, the rectangles and points it is handed are only read.
// Images "load" from the set of names the test says exist, every load counted;
// with memory loading switched on, embedded images load from their bytes.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/SColor.h"
#include "core/rect.h"
#include "render/SFontStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "TestImage.h"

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
    std::wstring text;
    SFontStyle font;
};

class RecordingRenderer : public WebRenderer {
public:
    struct Line {
        int x1, y1, x2, y2;
    };

    ~RecordingRenderer() override
    {
        if (currentWhenDeleted)
            *currentWhenDeleted = getCurrentRenderer();
    }

    // Every call in order, and the lines alone.
    std::vector<RecordedCall> calls;
    std::vector<Line> lines;

    // Text metrics: each character is 'advance' wide, a line 'lineHeight' high.
    // An advance of 0 gives empty extents and no character widths.
    void setTextMetrics(kel::s32 advance, kel::s32 height)
    {
        charAdvance = advance;
        lineHeight = height;
    }
    kel::s32 getCharAdvance() const { return charAdvance; }
    // Measuring calls made so far (extents and character widths).
    int measureCalls = 0;

    // Images: names loadImage succeeds for, and what it did.
    std::set<std::wstring> existing;
    std::map<std::wstring, int> loads;
    std::vector<std::wstring> reloads;
    std::vector<std::string> memoryLoads;
    int imageRequests = 0;
    int imageDeletions = 0;
    // Where images count their deletions; point it elsewhere when images outlive the renderer.
    int* deletionCounter = &imageDeletions;
    bool loadTemporary = false;
    bool fromMemory = false;
    // Whether images loaded from memory keep a copy of their bytes in memoryLoads.
    bool keepMemoryLoads = true;
    WebRenderer** currentWhenDeleted = nullptr;

    void setView(kel::s32 w, kel::s32 h) { view = kel::core::dimension2di(w, h); }
    void setScroll(kel::s32 x, kel::s32 y) { scroll = kel::core::position2di(x, y); }
    void setFlags(kel::s32 flags) { renderFlags = flags; }
    void setDrawing(bool on) { drawing = on; }
    // Sets what getEditedTextNode and getSelectedElement answer, as beginDraw would.
    void setEditedTextNode(WebHierarchicalElement* node) { editedTextNode = node; }
    void setSelected(WebHierarchicalElement* element) { selectedElement = element; }
    // The cache takes one reference of its own.
    void addImage(WebImage* image)
    {
        image->grab();
        addImageToCache(image);
    }
    // Makes a temporary image and enters it in the cache, as createImage does.
    WebImage* addTemporary(const wchar_t* imageName, kel::s32 lastUsedFrame)
    {
        WebImage* image = new TestImage(imageName, 16, 8, true, deletionCounter);
        image->setLastUsedFrame(lastUsedFrame);
        addImageToCache(image);
        return image;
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
    bool isRectVisible(const kel::core::recti& r) override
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
    WebImage* loadImage(const stringw& fileName, bool) override
    {
        ++loads[fileName.c_str()];
        if (!existing.count(fileName.c_str()))
            return nullptr;
        return new TestImage(fileName.c_str(), 16, 8, loadTemporary, deletionCounter);
    }
    bool supportsLoadingImagesFromMemory() const override { return fromMemory; }
    WebImage* loadImageFromMemory(kel::s32 size, const void* bytes, const stringw& imageName, bool) override
    {
        if (keepMemoryLoads)
            memoryLoads.emplace_back(static_cast<const char*>(bytes), static_cast<size_t>(size > 0 ? size : 0));
        WebImage* image = new TestImage(imageName.c_str(), 16, 8, false, deletionCounter);
        addImageToCache(image);
        return image;
    }
    void reloadImage(WebImage* image) override { reloads.push_back(image ? image->getName().c_str() : L"(null)"); }
    WebImage* createImage(const stringw&, kel::s32, kel::s32, bool, bool, bool, bool) override { return nullptr; }
    WebImage* getPlaceholderImage(kel::s32) override { return nullptr; }

    void clearToColor(kel::video::SColor color, WebImage*) override { record("clearToColor").color = color; }
    void setClipRect(const kel::core::recti& r) override { record("setClipRect").rect = r; }
    void setClipPolygon(const kel::core::dynarray<kel::core::position2df>&) override { record("setClipPolygon"); }
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2df>&) override
    {
        record("setClipOutsidePolygon");
    }
    void resetClip() override { record("resetClip"); }
    void drawRectangle(const kel::core::recti& r, kel::video::SColor fill, kel::s32 borderWidth,
                       kel::video::SColor border, bool dotted, bool, bool, WebImage*) override
    {
        RecordedCall& c = record("drawRectangle");
        c.rect = r;
        c.color = fill;
        c.color2 = border;
        c.width = borderWidth;
        c.dotted = dotted;
    }
    void drawRectangleOutline(const kel::core::recti& r, kel::video::SColor color, kel::s32 width, bool dotted,
                              bool) override
    {
        RecordedCall& c = record("drawRectangleOutline");
        c.rect = r;
        c.color = color;
        c.width = width;
        c.dotted = dotted;
    }
    void drawBitmap(const kel::core::position2di&, const wxBitmap&, bool) override { record("drawBitmap"); }
    void drawLine(const kel::core::position2di& from, const kel::core::position2di& to, kel::video::SColor color,
                  kel::s32 width, bool dotted, bool) override
    {
        RecordedCall& c = record("drawLine");
        c.from = from;
        c.to = to;
        c.color = color;
        c.width = width;
        c.dotted = dotted;
        lines.push_back({from.x, from.y, to.x, to.y});
    }
    void drawImage(const kel::core::position2di& at, WebImage* image) override
    {
        RecordedCall& c = record("drawImage");
        c.from = at;
        c.image = image;
    }
    void drawImageScaled(const kel::core::recti& r, WebImage* image, WebImage*, bool) override
    {
        RecordedCall& c = record("drawImageScaled");
        c.rect = r;
        c.image = image;
    }
    void drawGradientRect(const kel::core::recti& r, kel::video::SColor first, kel::video::SColor second,
                          bool vertical) override
    {
        RecordedCall& c = record("drawGradientRect");
        c.rect = r;
        c.color = first;
        c.color2 = second;
        c.flag = vertical;
    }
    void drawNativeControl(const kel::core::recti&, kel::s32) override { record("drawNativeControl"); }
    void drawPolygon(const kel::core::dynarray<kel::core::position2df>&, bool, kel::video::SColor, kel::s32,
                     kel::video::SColor, bool, bool, kel::s32, kel::s32, const kel::video::SColor*, bool,
                     WebImage*) override
    {
        record("drawPolygon");
    }
    void drawEllipse(const kel::core::recti&, bool, kel::video::SColor, kel::s32, kel::video::SColor, bool, bool,
                     const kel::video::SColor*, bool) override
    {
        record("drawEllipse");
    }

    kel::core::dimension2di getTextExtent(const stringw& text, const SFontStyle&) override
    {
        ++measureCalls;
        if (charAdvance == 0)
            return {};
        return {static_cast<kel::s32>(text.size()) * charAdvance, lineHeight};
    }
    void getCharacterWidths(const stringw& text, const SFontStyle&, kel::core::dynarray<kel::s32>& widths) override
    {
        ++measureCalls;
        if (charAdvance == 0)
            return;
        // As the real renderers measure: a line break takes no room.
        for (kel::u32 i = 0; i < text.size(); ++i)
            widths.pushBack(text[i] == L'\n' ? 0 : charAdvance);
    }
    kel::s32 getLineHeight(const SFontStyle&) override { return lineHeight; }
    void drawText(const kel::core::position2di& at, const SFontStyle& font, const stringw& text, bool flag,
                  WebImage*) override
    {
        RecordedCall& c = record("drawText");
        c.from = at;
        c.font = font;
        c.text = text.c_str();
        c.flag = flag;
    }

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
    kel::s32 charAdvance = 10;
    kel::s32 lineHeight = 12;
};
