// Text layout through the real graphics-context renderer (outside a pass, as the
// page lays out before painting): a page of 5,000 two-run text nodes laid out
// again after one typed character (warm) and at a new zoom (cold), the measuring
// calls that layout makes on their own, and one long text of 100,000 characters
// in 200 paragraphs, cold and after one typed character.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>
#include "document/Diagram.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/BenchToolkit.h"

using kel::s32;
using kel::u32;
using kel::core::stringw;

namespace {

// Words of 2 to 9 letters from a fixed sequence, so every run has its own text.
std::wstring words(u32 seed, u32 length)
{
    std::wstring out;
    u32 state = seed * 2654435761u + 1;
    while (out.size() < length) {
        state = state * 1103515245u + 12345u;
        const u32 n = 2 + (state >> 16) % 8;
        for (u32 i = 0; i < n && out.size() < length; ++i)
            out += static_cast<wchar_t>(L'a' + (state >> (i + 3)) % 26);
        if (out.size() < length)
            out += L' ';
    }
    return out;
}

WebTextSpan* addRun(WebDocumentTextNode* node, const std::wstring& text, const SFontStyle& font)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(stringw(text.c_str()));
    span->setFont(font, nullptr);
    span->drop();
    return span;
}

SFontStyle boldFont()
{
    SFontStyle font;
    font.fontName = L"DejaVu Sans";
    font.setBold(true);
    return font;
}

SFontStyle plainFont()
{
    SFontStyle font;
    font.fontName = L"DejaVu Sans";
    font.size = 11;
    return font;
}

// 5,000 nodes of 150 x 40 in rows of 50, each a bold label and a plain run of
// about 40 characters.
struct NodePage {
    static constexpr int kNodes = 5000;
    NodePage()
    {
        page = new Diagram(nullptr, nullptr);
        for (int i = 0; i < kNodes; ++i) {
            WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
            node->setPosition((i % 50) * 160, (i / 50) * 50);
            addRun(node, L"Item " + std::to_wstring(i) + L": ", boldFont());
            WebTextSpan* text = addRun(node, words(static_cast<u32>(i), 40), plainFont());
            if (i == kNodes / 2)
                typedInto = text;
            node->drop();
        }
    }
    ~NodePage() { page->drop(); }

    Diagram* page = nullptr;
    WebTextSpan* typedInto = nullptr;
};

// A new zoom for every cold layout: nothing measured before can be reused.
kel::f32 freshZoom()
{
    static u32 n = 0;
    return 1.0f + static_cast<kel::f32>(++n % 100000) * 1e-5f;
}

// Types one more character into the run (and takes it away again every 20 keys,
// so the run keeps its size).
void typeInto(WebTextSpan* span, u32 key)
{
    stringw text = span->getText();
    if (key % 20 == 19)
        text = text.subString(0, static_cast<s32>(text.size()) - 19);
    else
        text += static_cast<wchar_t>(L'a' + key % 26);
    span->setText(text);
}

void BM_TextPageWarmRelayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    NodePage nodes;
    nodes.page->layoutPage(&renderer);
    u32 key = 0;
    for (auto _ : state) {
        typeInto(nodes.typedInto, key++);
        nodes.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_TextPageWarmRelayout)->Unit(benchmark::kMillisecond);

void BM_TextPageColdLayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    NodePage nodes;
    for (auto _ : state) {
        renderer.setZoom(freshZoom());
        nodes.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_TextPageColdLayout)->Unit(benchmark::kMillisecond);

// The measuring calls a layout of the same page makes, at a new zoom each time.
void BM_TextPageMeasuringCalls(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    NodePage nodes;
    kel::core::dynarray<s32> widths;
    for (auto _ : state) {
        renderer.setZoom(freshZoom());
        for (WebHierarchicalElement* node : nodes.page->getChildren())
            for (WebHierarchicalElement* child : node->getChildren()) {
                WebTextSpan* span = static_cast<WebTextSpan*>(child);
                benchmark::DoNotOptimize(renderer.getTextExtent(span->getText(), span->getFont(true)));
                widths.clear();
                renderer.getCharacterWidths(span->getText(), span->getFont(true), widths);
            }
    }
}
BENCHMARK(BM_TextPageMeasuringCalls)->Unit(benchmark::kMillisecond);

// One node holding one run of 200 paragraphs of 499 characters and a line break.
struct LongText {
    LongText()
    {
        page = new Diagram(nullptr, nullptr);
        WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
        node->setSize(600, 400);
        std::wstring text;
        for (u32 p = 0; p < 200; ++p)
            text += words(p, 499) + L"\n";
        span = addRun(node, text, plainFont());
        node->drop();
    }
    ~LongText() { page->drop(); }
    // Types into the middle of paragraph 100.
    void type(u32 key)
    {
        stringw text = span->getText();
        const s32 at = 100 * 500 + 250;
        if (key % 20 == 19)
            text = text.subString(0, at) + text.subString(at + 19, static_cast<s32>(text.size()) - at - 19);
        else
            text = text.subString(0, at) + stringw(L"x") + text.subString(at, static_cast<s32>(text.size()) - at);
        span->setText(text);
    }
    Diagram* page = nullptr;
    WebTextSpan* span = nullptr;
};

void BM_LongTextKeystroke(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    LongText text;
    text.page->layoutPage(&renderer);
    u32 key = 0;
    for (auto _ : state) {
        text.type(key++);
        text.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_LongTextKeystroke)->Unit(benchmark::kMillisecond);

void BM_LongTextCold(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    LongText text;
    for (auto _ : state) {
        renderer.setZoom(freshZoom());
        text.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_LongTextCold)->Unit(benchmark::kMillisecond);

} // namespace
