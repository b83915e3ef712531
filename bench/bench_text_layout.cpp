// Text layout through the real graphics-context renderer (outside a pass, as the
// page lays out before painting): a page of 5,000 two-run text nodes laid out
// again after one typed character (warm) and at a new zoom (cold), the measuring
// calls that layout makes on their own, one long text of 100,000 characters
// in 200 paragraphs, cold and after one typed character, and texts no reader
// should pay for without bound: one paragraph of 1,000,000 characters (cold,
// after one typed character, and a repaint of a view showing part of it), one
// word of 4,000,000 letters repainted, and pages of 19,000 and 21,000 distinct
// runs laid out again (around the number of texts the measuring cache holds).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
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

// Texts no renderer has measured yet, as the first layout of a page of new texts in a
// fresh window meets them: every iteration a new renderer measures 1,000 texts of a few
// words never measured before.
void BM_MeasureNewTexts(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    SFontStyle style;
    style.fontName = L"Arial";
    style.size = 10;
    kel::core::dynarray<s32> widths;
    std::vector<kel::core::stringw> texts(1000);
    long long serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = std::make_unique<WebRendererWxWidgetsGraphicsContext>();
        for (kel::core::stringw& text : texts)
            text = kel::core::stringw((L"Text of a few words " + std::to_wstring(++serial)).c_str());
        state.ResumeTiming();
        for (const kel::core::stringw& text : texts)
            benchmark::DoNotOptimize(renderer->measureText(text, style, widths));
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_MeasureNewTexts)->Unit(benchmark::kMillisecond);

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

// One node holding one run: a paragraph of 1,000,000 characters in words, or one
// word of 4,000,000 letters. The node is tall enough for all of its lines.
struct HugeParagraph {
    explicit HugeParagraph(bool oneWord)
    {
        page = new Diagram(nullptr, nullptr);
        WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
        node->setSize(600, 10000000);
        std::wstring text;
        if (oneWord) {
            text.reserve(4000000);
            for (u32 i = 0; i < 4000000; ++i)
                text += static_cast<wchar_t>(L'a' + (i * 7 + i / 26) % 26);
        } else {
            text = words(7, 1000000);
        }
        span = addRun(node, text, plainFont());
        node->drop();
    }
    ~HugeParagraph() { page->drop(); }
    // Types into the middle of the paragraph (and takes 19 characters away every 20 keys).
    void type(u32 key)
    {
        stringw text = span->getText();
        const s32 at = 500000;
        if (key % 20 == 19)
            text = text.subString(0, at) + text.subString(at + 19, static_cast<s32>(text.size()) - at - 19);
        else
            text = text.subString(0, at) + stringw(L"x") + text.subString(at, static_cast<s32>(text.size()) - at);
        span->setText(text);
    }
    Diagram* page = nullptr;
    WebTextSpan* span = nullptr;
};

void BM_HugeParagraphCold(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    HugeParagraph text(false);
    for (auto _ : state) {
        renderer.setZoom(freshZoom());
        text.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_HugeParagraphCold)->Unit(benchmark::kMillisecond);

void BM_HugeParagraphKeystroke(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    HugeParagraph text(false);
    text.page->layoutPage(&renderer);
    u32 key = 0;
    for (auto _ : state) {
        text.type(key++);
        text.page->layoutPage(&renderer);
    }
}
BENCHMARK(BM_HugeParagraphKeystroke)->Unit(benchmark::kMillisecond);

// A canvas repaint of a 1920 x 1080 view scrolled into the middle of the text: the
// page laid out in the pass and drawn. Argument 0: the paragraph of words; 1: the word.
void BM_HugeParagraphRepaint(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const bool oneWord = state.range(0) != 0;
    WebRendererWxWidgetsGraphicsContext renderer;
    HugeParagraph text(oneWord);
    // The word is one line, clipped to its node: the view shows the node. The
    // paragraph's lines go down: the view shows some in the middle.
    const s32 scrollX = 0;
    const s32 scrollY = oneWord ? 0 : 70000;
    auto repaint = [&] {
        if (!renderer.beginDrawToBitmap(1920, 1080, 0, scrollX, scrollY))
            std::abort();
        text.page->layoutPage(&renderer);
        text.page->draw(&renderer);
        renderer.endDraw();
    };
    repaint();
    for (auto _ : state)
        repaint();
}
BENCHMARK(BM_HugeParagraphRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A page of state.range(0) text nodes of one distinct short run each, laid out again
// with nothing changed.
void BM_DistinctRunsRelayout(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    Diagram* page = new Diagram(nullptr, nullptr);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
        node->setPosition((i % 100) * 160, (i / 100) * 50);
        addRun(node, L"Run " + std::to_wstring(i), plainFont());
        node->drop();
    }
    page->layoutPage(&renderer);
    page->layoutPage(&renderer);
    for (auto _ : state)
        page->layoutPage(&renderer);
    page->drop();
}
BENCHMARK(BM_DistinctRunsRelayout)->Arg(19000)->Arg(21000)->Unit(benchmark::kMillisecond);

} // namespace
