#pragma once
// The renderer every test, fuzz target and benchmark draws through when no real
// one is needed. It draws nothing and records every drawing call with every
// argument; its text metrics are deterministic (a fixed advance per character, a
// line break 0 wide, and a fixed line height, both chosen by the test), so layout
// results are exact numbers. The visible page area is the scroll offset plus the
// view size divided by the zoom; rectangles touching it count as visible. As with
// the real renderers, the rectangles and points it is handed are only read.
// What it supports (transparency, clipping, gradient fills) is the test's choice.
// Images "load" from the set of names the test says exist, every load counted, or,
// with loadsFromDisk, from the files an absolute name names; with memory loading
// switched on, embedded images load from their bytes; placeholder images are the
// ones the test puts in placeholders.
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/SColor.h"
#include "core/kelStringUtils.h"
#include "core/rect.h"
#include "render/SFontStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "tests/support/TestImage.h"

// One recorded renderer call. op is the method's name; each call fills the fields
// that stand for its arguments and leaves the others as they start.
struct RecordedCall {
    std::string op;
    // The rectangle drawn, filled or clipped to; an ellipse's bounds; an image's area.
    kel::core::recti rect;
    // A line's ends; where text, an image or a bitmap is drawn (from).
    kel::core::position2di from;
    kel::core::position2di to;
    // A polygon's or a clip's points; a curve's start, end and control point.
    std::vector<kel::core::position2df> points;
    // The fill, line, text-run or clear colour; a gradient rectangle's first colour.
    kel::video::SColor color{0u};
    // The border colour; a gradient rectangle's second colour.
    kel::video::SColor color2{0u};
    // A border's or a line's width.
    kel::s32 width = 0;
    bool dotted = false;
    bool dashed = false;
    bool smooth = false;
    bool filled = false;
    // A polygon's offset (shadows).
    kel::s32 offsetX = 0;
    kel::s32 offsetY = 0;
    // A polygon's or an ellipse's gradient colour, when it was given one.
    bool hasGradient = false;
    kel::video::SColor gradient{0u};
    bool vertical = false;
    // drawText's flag; drawBitmap's mask flag.
    bool flag = false;
    // A native control's kind.
    kel::s32 kind = 0;
    WebImage* image = nullptr;
    WebImage* target = nullptr;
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

    // What the renderer says it supports.
    bool transparency = true;
    bool clipping = true;
    bool gradients = false;
    // What getPlaceholderImage answers for each index (null for the others), and the
    // indexes asked for in order.
    std::map<kel::s32, WebImage*> placeholders;
    std::vector<kel::s32> placeholderRequests;
    // Whether an absolute name of a regular file loads that file (counted in loads),
    // and the bytes of each file so loaded.
    bool loadsFromDisk = false;
    std::map<std::wstring, std::string> diskBytes;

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

    bool supportsTransparency() const override { return transparency; }
    bool supportsClipping() const override { return clipping; }
    bool supportsGradientFill() const override { return gradients; }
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
        if (loadsFromDisk && loadFromDisk(fileName))
            return new TestImage(fileName.c_str(), 16, 8, loadTemporary, deletionCounter);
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
    WebImage* getPlaceholderImage(kel::s32 index) override
    {
        placeholderRequests.push_back(index);
        const auto found = placeholders.find(index);
        return found != placeholders.end() ? found->second : nullptr;
    }

    void clearToColor(kel::video::SColor color, WebImage* target) override
    {
        RecordedCall& c = record("clearToColor");
        c.color = color;
        c.target = target;
    }
    void setClipRect(const kel::core::recti& r) override { record("setClipRect").rect = r; }
    void setClipPolygon(const kel::core::dynarray<kel::core::position2df>& points) override
    {
        keepPoints(record("setClipPolygon"), points);
    }
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2df>& points) override
    {
        keepPoints(record("setClipOutsidePolygon"), points);
    }
    void resetClip() override { record("resetClip"); }
    void drawRectangle(const kel::core::recti& r, kel::video::SColor fill, kel::s32 borderWidth,
                       kel::video::SColor border, bool dotted, bool dashed, bool smooth, WebImage* target) override
    {
        RecordedCall& c = record("drawRectangle");
        c.rect = r;
        c.color = fill;
        c.color2 = border;
        c.width = borderWidth;
        keepStroke(c, dotted, dashed);
        c.smooth = smooth;
        c.target = target;
    }
    void drawRectangleOutline(const kel::core::recti& r, kel::video::SColor color, kel::s32 width, bool dotted,
                              bool dashed) override
    {
        RecordedCall& c = record("drawRectangleOutline");
        c.rect = r;
        c.color = color;
        c.width = width;
        keepStroke(c, dotted, dashed);
    }
    void drawBitmap(const kel::core::position2di& at, const wxBitmap&, bool useMask) override
    {
        RecordedCall& c = record("drawBitmap");
        c.from = at;
        c.flag = useMask;
    }
    void drawLine(const kel::core::position2di& from, const kel::core::position2di& to, kel::video::SColor color,
                  kel::s32 width, bool dotted, bool dashed) override
    {
        RecordedCall& c = record("drawLine");
        c.from = from;
        c.to = to;
        c.color = color;
        c.width = width;
        keepStroke(c, dotted, dashed);
        lines.push_back({from.x, from.y, to.x, to.y});
    }
    void drawQuadraticCurve(const kel::core::position2df& start, const kel::core::position2df& end,
                            const kel::core::position2df& control, kel::video::SColor color, kel::s32 width,
                            bool dotted, bool dashed) override
    {
        RecordedCall& c = record("drawQuadraticCurve");
        c.points = {start, end, control};
        c.color = color;
        c.width = width;
        keepStroke(c, dotted, dashed);
    }
    void drawImage(const kel::core::position2di& at, WebImage* image) override
    {
        RecordedCall& c = record("drawImage");
        c.from = at;
        c.image = image;
    }
    void drawImageScaled(const kel::core::recti& r, WebImage* image, WebImage* target, bool smooth) override
    {
        RecordedCall& c = record("drawImageScaled");
        c.rect = r;
        c.image = image;
        c.target = target;
        c.smooth = smooth;
    }
    void drawGradientRect(const kel::core::recti& r, kel::video::SColor first, kel::video::SColor second,
                          bool vertical) override
    {
        RecordedCall& c = record("drawGradientRect");
        c.rect = r;
        c.color = first;
        c.color2 = second;
        c.vertical = vertical;
    }
    void drawNativeControl(const kel::core::recti& r, kel::s32 kind) override
    {
        RecordedCall& c = record("drawNativeControl");
        c.rect = r;
        c.kind = kind;
    }
    void drawPolygon(const kel::core::dynarray<kel::core::position2df>& points, bool filled, kel::video::SColor fill,
                     kel::s32 borderWidth, kel::video::SColor border, bool dotted, bool dashed, kel::s32 offsetX,
                     kel::s32 offsetY, const kel::video::SColor* gradientColor, bool vertical,
                     WebImage* target) override
    {
        RecordedCall& c = record("drawPolygon");
        keepPoints(c, points);
        keepFigure(c, filled, fill, borderWidth, border, dotted, dashed, gradientColor, vertical);
        c.offsetX = offsetX;
        c.offsetY = offsetY;
        c.target = target;
    }
    void drawEllipse(const kel::core::recti& r, bool filled, kel::video::SColor fill, kel::s32 borderWidth,
                     kel::video::SColor border, bool dotted, bool dashed, const kel::video::SColor* gradientColor,
                     bool vertical) override
    {
        RecordedCall& c = record("drawEllipse");
        c.rect = r;
        keepFigure(c, filled, fill, borderWidth, border, dotted, dashed, gradientColor, vertical);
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
                  WebImage* target) override
    {
        RecordedCall& c = record("drawText");
        c.from = at;
        c.font = font;
        c.text = text.c_str();
        c.flag = flag;
        c.target = target;
    }

private:
    RecordedCall& record(const char* op)
    {
        calls.push_back(RecordedCall());
        calls.back().op = op;
        return calls.back();
    }
    static void keepPoints(RecordedCall& c, const kel::core::dynarray<kel::core::position2df>& points)
    {
        c.points.assign(points.const_pointer(), points.const_pointer() + points.size());
    }
    static void keepStroke(RecordedCall& c, bool dotted, bool dashed)
    {
        c.dotted = dotted;
        c.dashed = dashed;
    }
    static void keepFigure(RecordedCall& c, bool filled, kel::video::SColor fill, kel::s32 borderWidth,
                           kel::video::SColor border, bool dotted, bool dashed, const kel::video::SColor* gradient,
                           bool vertical)
    {
        c.filled = filled;
        c.color = fill;
        c.width = borderWidth;
        c.color2 = border;
        keepStroke(c, dotted, dashed);
        c.hasGradient = gradient != nullptr;
        if (gradient)
            c.gradient = *gradient;
        c.vertical = vertical;
    }
    // Loads an absolute name of a regular file, keeping its bytes; false for any other name.
    bool loadFromDisk(const stringw& fileName)
    {
        const std::string path = kel::core::wideToUTF8(fileName).c_str();
        struct stat info;
        if (path.empty() || path[0] != '/' || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        ++loads[fileName.c_str()];
        std::ifstream in(path, std::ios::binary);
        diskBytes[fileName.c_str()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    kel::core::dimension2di view{800, 600};
    kel::core::position2di scroll{0, 0};
    bool drawing = false;
    kel::s32 charAdvance = 10;
    kel::s32 lineHeight = 12;
};
