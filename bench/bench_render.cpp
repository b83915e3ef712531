// Time per frame of a page of mixed items drawn into a 1920 x 1080 bitmap, for every
// renderer in kRenderers (each draws the same scene through the renderer interface),
// and the cost of measuring text: in alternating styles, and of 10 to 1,000 characters
// of Latin or mixed scripts.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <wx/image.h>
#include "core/SColor.h"
#include "core/dynarray.h"
#include "render/SFontStyle.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRendererWxWidgets.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/BenchToolkit.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dynarray;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;

// Every allocation through operator new in this program is counted, so that a drawing
// loop can show it allocates nothing once warm.
namespace {
std::atomic<long> allocationCount{0};
} // namespace

// GCC takes the replaced delete's free() for a mismatch with new; both sides
// are the malloc family here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// The renderers measured. Add a renderer here to measure it on the same scenes.
struct RendererKind {
    const char* name;
    WebRenderer* (*make)();
};
const RendererKind kRenderers[] = {
    {"dc", []() -> WebRenderer* { return new WebRendererWxWidgets(); }},
    {"gc", []() -> WebRenderer* { return new WebRendererWxWidgetsGraphicsContext(); }},
};

constexpr s32 kViewWidth = 1920;
constexpr s32 kViewHeight = 1080;

// Repeatable pseudo-random numbers, so every renderer sees the same page.
struct Sequence {
    u32 state = 12345u;
    u32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    s32 range(s32 low, s32 high) { return low + static_cast<s32>(next() % static_cast<u32>(high - low)); }
    SColor colour() { return SColor(255, next() & 255, next() & 255, next() & 255); }
};

enum class Kind { GradientRect, Ellipse, Polygon, GradientPolygon, Text, Image };

struct Item {
    Kind kind;
    rect<s32> box;
    SColor fill, second, border;
    s32 borderWidth;
    dynarray<position2d<f32>> points;
    SFontStyle font;
    kel::core::string<wchar_t> text;
};

constexpr int kKindCount = 6;
const char* const kKindNames[kKindCount] = {"gradient-rect", "ellipse", "polygon", "gradient-polygon", "text", "image"};

// count items; only of one kind when onlyKind is 0 or more.
std::vector<Item> makeScene(s32 count, int onlyKind = -1)
{
    Sequence random;
    std::vector<Item> items(static_cast<size_t>(count));
    const wchar_t* words[] = {L"Mind map topic", L"Quarterly plan", L"Note", L"Decision: ship it", L"Idea"};
    for (s32 i = 0; i < count; ++i) {
        Item& item = items[static_cast<size_t>(i)];
        item.kind = static_cast<Kind>(onlyKind >= 0 ? onlyKind : i % kKindCount);
        const s32 w = random.range(20, 140), h = random.range(16, 90);
        const s32 x = random.range(-20, kViewWidth), y = random.range(-20, kViewHeight);
        item.box = rect<s32>(x, y, x + w, y + h);
        item.fill = random.colour();
        item.second = random.colour();
        item.border = random.colour();
        item.borderWidth = random.range(0, 3);
        if (item.kind == Kind::Polygon || item.kind == Kind::GradientPolygon) {
            const f32 cx = x + w * 0.5f, cy = y + h * 0.5f;
            item.points.pushBack(position2d<f32>(cx, static_cast<f32>(y)));
            item.points.pushBack(position2d<f32>(static_cast<f32>(x + w), cy - h * 0.1f));
            item.points.pushBack(position2d<f32>(x + w * 0.8f, static_cast<f32>(y + h)));
            item.points.pushBack(position2d<f32>(x + w * 0.2f, static_cast<f32>(y + h)));
            item.points.pushBack(position2d<f32>(static_cast<f32>(x), cy - h * 0.1f));
        }
        if (item.kind == Kind::Text) {
            item.font.fontName = L"Liberation Sans";
            item.font.size = random.range(8, 16);
            item.font.flags = (i / 6) % 2 ? SFontStyle::FLAG_BOLD : 0;
            item.font.color = item.fill;
            item.text = words[random.range(0, 5)];
        }
    }
    return items;
}

void drawScene(WebRenderer& renderer, std::vector<Item>& items, WebImage* image)
{
    renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
    for (Item& item : items) {
        rect<s32> r = item.box;
        switch (item.kind) {
        case Kind::GradientRect:
            renderer.drawGradientRect(r, item.second, item.fill, true);
            r = item.box;
            renderer.drawRectangleOutline(r, item.border, item.borderWidth, false, false);
            break;
        case Kind::Ellipse:
            renderer.drawEllipse(r, true, item.fill, item.borderWidth, item.border, false, false, nullptr, false);
            break;
        case Kind::Polygon:
            renderer.drawPolygon(item.points, true, item.fill, item.borderWidth, item.border, false, false, 0, 0,
                                 nullptr, false, nullptr);
            break;
        case Kind::GradientPolygon:
            renderer.drawPolygon(item.points, true, item.fill, item.borderWidth, item.border, false, false, 0, 0,
                                 &item.second, true, nullptr);
            break;
        case Kind::Text: {
            position2d<s32> at = item.box.upperLeftCorner;
            renderer.drawText(at, item.font, item.text, false, nullptr);
            break;
        }
        case Kind::Image: {
            position2d<s32> at = item.box.upperLeftCorner;
            renderer.drawImage(at, image);
            break;
        }
        }
    }
}

WebImage* makeImage()
{
    wxImage picture(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            picture.SetRGB(x, y, static_cast<unsigned char>(x * 5), static_cast<unsigned char>(y * 8), 128);
    return new WebImageWxWidgets(picture, L"bench-picture", false, false);
}

// A page of state.range(0) mixed items, or of one kind of item when state.range(1) is 0 or
// more (to see where a frame's time goes).
void BM_DrawPage(benchmark::State& state, const RendererKind* kind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    std::unique_ptr<WebRenderer> renderer(kind->make());
    WebImage* image = makeImage();
    std::vector<Item> items =
        makeScene(static_cast<s32>(state.range(0)), static_cast<int>(state.range(1)));
    if (!renderer->beginDrawToBitmap(kViewWidth, kViewHeight, 0, 0, 0)) {
        state.SkipWithError("no bitmap pass");
        image->drop();
        return;
    }
    drawScene(*renderer, items, image); // fonts and image bitmaps made before timing
    for (auto _ : state)
        drawScene(*renderer, items, image);
    renderer->endDraw();
    image->drop();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MeasureAlternatingSpans(benchmark::State& state, const RendererKind* kind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    std::unique_ptr<WebRenderer> renderer(kind->make());
    SFontStyle normal;
    normal.fontName = L"Liberation Sans";
    normal.size = 11;
    SFontStyle bold = normal;
    bold.flags |= SFontStyle::FLAG_BOLD;
    const kel::core::string<wchar_t> span(L"a span of text in a topic");
    dynarray<s32> widths;
    for (auto _ : state) {
        renderer->getCharacterWidths(span, normal, widths);
        renderer->getCharacterWidths(span, bold, widths);
        benchmark::DoNotOptimize(widths.pointer());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

// Text of n characters, Latin prose or a mix of scripts (marks, emoji sequences,
// right-to-left runs, Devanagari, CJK), cut at n units.
kel::core::string<wchar_t> sampleText(s32 n, bool mixed)
{
    const wchar_t* latin = L"The quick brown fox jumps over the lazy dog; office affairs waver. ";
    const wchar_t* scripts = L"Caf\u00E9 e\u0301t\u00E9 \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                             L"\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 \u0644\u0627 "
                             L"\u0928\u092E\u0938\u094D\u0924\u0947 \u4E2D\u6587\u6587\u672C \U0001F44D\U0001F3FD ";
    const kel::core::string<wchar_t> pattern(mixed ? scripts : latin);
    kel::core::string<wchar_t> text;
    while (text.size() < static_cast<u32>(n))
        text += pattern;
    return text.subString(0, n);
}

// The extent (state.range(2) 0) or the character widths (1) of state.range(0) characters,
// Latin (state.range(1) 0) or mixed scripts (1), measured outside a pass as a layout does.
void BM_MeasureText(benchmark::State& state, const RendererKind* kind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    std::unique_ptr<WebRenderer> renderer(kind->make());
    SFontStyle style;
    style.fontName = L"Liberation Sans";
    style.size = 11;
    const kel::core::string<wchar_t> text = sampleText(static_cast<s32>(state.range(0)), state.range(1) != 0);
    const bool widthsWanted = state.range(2) != 0;
    dynarray<s32> widths;
    renderer->getCharacterWidths(text, style, widths); // font made before timing
    for (auto _ : state) {
        if (widthsWanted) {
            renderer->getCharacterWidths(text, style, widths);
            benchmark::DoNotOptimize(widths.pointer());
        } else {
            benchmark::DoNotOptimize(renderer->getTextExtent(text, style));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Connector lines of a mind map: polylines of four points, the shape every line node
// hands over, drawn across the view.
void BM_DrawPolylines(benchmark::State& state, const RendererKind* kind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    std::unique_ptr<WebRenderer> renderer(kind->make());
    Sequence random;
    const s32 count = static_cast<s32>(state.range(0));
    std::vector<position2d<f32>> points;
    std::vector<SColor> colours;
    for (s32 i = 0; i < count; ++i) {
        const f32 x = static_cast<f32>(random.range(0, kViewWidth - 200));
        const f32 y = static_cast<f32>(random.range(0, kViewHeight - 100));
        points.push_back(position2d<f32>(x, y));
        points.push_back(position2d<f32>(x + 60.5f, y));
        points.push_back(position2d<f32>(x + 60.5f, y + 80.25f));
        points.push_back(position2d<f32>(x + 180.f, y + 80.25f));
        colours.push_back(random.colour());
    }
    if (!renderer->beginDrawToBitmap(kViewWidth, kViewHeight, 0, 0, 0)) {
        state.SkipWithError("no bitmap pass");
        return;
    }
    auto drawAll = [&] {
        for (s32 i = 0; i < count; ++i)
            renderer->drawPolyline(&points[static_cast<size_t>(i) * 4], 4, colours[static_cast<size_t>(i)], 2, false,
                                   false);
    };
    drawAll(); // buffers sized before timing
    long allocations = 0;
    for (auto _ : state) {
        renderer->clearToColor(SColor(255, 255, 255, 255), nullptr);
        const long before = allocationCount.load(std::memory_order_relaxed);
        drawAll();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    renderer->endDraw();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocations_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * count);
}

// Each scene is measured for every renderer one after the other, so that the figures to
// compare are taken close together on a machine whose speed drifts.
const bool registered = [] {
    auto forEachRenderer = [](const std::string& name, auto function, auto configure) {
        for (const RendererKind& kind : kRenderers) {
            const std::string full = name.find('/') == std::string::npos
                                         ? name + "/" + kind.name
                                         : name.substr(0, name.find('/')) + "/" + kind.name + name.substr(name.find('/'));
            configure(benchmark::RegisterBenchmark(full.c_str(), function, &kind));
        }
    };
    for (int count : {1000, 10000})
        forEachRenderer("DrawPage", BM_DrawPage, [count](benchmark::internal::Benchmark* b) {
            b->Args({count, -1})->Unit(benchmark::kMillisecond);
        });
    for (int k = 0; k < kKindCount; ++k)
        forEachRenderer(std::string("DrawOneKind/") + kKindNames[k], BM_DrawPage, [k](benchmark::internal::Benchmark* b) {
            b->Args({1000, k})->Unit(benchmark::kMillisecond);
        });
    forEachRenderer("DrawPolylines", BM_DrawPolylines,
                    [](benchmark::internal::Benchmark* b) { b->Arg(1000)->Unit(benchmark::kMillisecond); });
    for (int script : {0, 1})
        for (int widthsWanted : {0, 1})
            for (int length : {10, 100, 1000}) {
                const std::string name = std::string("MeasureText/") + (script ? "mixed" : "latin") +
                                         (widthsWanted ? "-widths" : "-extent");
                forEachRenderer(name, BM_MeasureText, [=](benchmark::internal::Benchmark* b) {
                    b->Args({length, script, widthsWanted})->Unit(benchmark::kMicrosecond);
                });
            }
    forEachRenderer("MeasureAlternatingSpans", BM_MeasureAlternatingSpans,
                    [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); });
    return true;
}();

} // namespace
