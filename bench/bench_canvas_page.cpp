// Time per frame of a whole page of real nodes, as the editor canvas repaints it: text
// nodes with mixed runs, labelled shapes, a table of 100 cells, a mind map of 200
// topics, 200 connector lines and 20 pictures, built through the node classes, laid
// out once and drawn into a 1920 x 1080 bitmap pass. The page of about 1,000 nodes is
// drawn at zoom 1 (its top left corner in view) and at the zoom that fits it all in
// view; five such pages side by side (about 5,000 nodes) at their fit zoom.
//
// Every scene is drawn by both renderers one after the other, so their figures are
// taken close together. The text of a scene is timed apart as well: the text calls
// the page makes, recorded once, drawn by each renderer (the anti-aliased one also as
// text blocks draw, keeping what it made of each call between frames) and, as the floor,
// straight through cairo and Pango (PangoTextLayout on a cairo image surface, smooth).
// The anti-aliased renderer's frames report what its glyph cache holds, and a sweep over
// zooms shows the cache keeping to its budget.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <wx/fontutil.h>
#include <wx/image.h>
#include "core/kelString.h"
#include "document/Diagram.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "render/GlyphCache.h"
#include "render/GlyphTextDrawing.h"
#include "render/PangoTextLayout.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRendererWxWidgets.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/BenchToolkit.h"
#include "tests/support/RecordingRenderer.h"

using kel::f32;
using kel::s32;
using kel::s64;
using kel::u32;
using kel::core::position2d;
using kel::core::rect;
using kel::core::stringw;
using kel::video::SColor;

namespace {

constexpr s32 kViewWidth = 1920;
constexpr s32 kViewHeight = 1080;

// Ten fonts and sizes, shared by every page.
struct FontChoice {
    const wchar_t* name;
    s32 size;
    u32 flags;
};
const FontChoice kFonts[10] = {
    {L"Liberation Sans", 11, 0},
    {L"Liberation Sans", 11, SFontStyle::FLAG_BOLD},
    {L"Liberation Sans", 16, 0},
    {L"Liberation Serif", 12, 0},
    {L"Liberation Serif", 14, SFontStyle::FLAG_ITALIC},
    {L"DejaVu Sans", 9, 0},
    {L"DejaVu Sans", 12, SFontStyle::FLAG_BOLD},
    {L"DejaVu Serif", 13, 0},
    {L"Liberation Mono", 10, 0},
    {L"DejaVu Sans", 20, 0},
};

SFontStyle font(s32 index, SColor colour = SColor(255, 20, 20, 20))
{
    const FontChoice& choice = kFonts[index % 10];
    SFontStyle style;
    style.fontName = choice.name;
    style.size = choice.size;
    style.flags = choice.flags;
    style.color = colour;
    return style;
}

void addRun(WebDocumentTextNode* node, const stringw& text, const SFontStyle& style)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    span->setFont(style, nullptr);
    span->drop();
}

const wchar_t* const kWords[] = {L"Quarterly", L"plan", L"AVATAR", L"Toffee", L"review", L"office", L"WAVE",
                                 L"budget",    L"fjord", L"ship", L"Ideas", L"notes", L"Sync",  L"draft"};

stringw words(s32 seed, s32 count)
{
    stringw text;
    for (s32 i = 0; i < count; ++i) {
        if (i)
            text += L" ";
        text += kWords[(seed * 7 + i * 3) % 14];
    }
    return text;
}

// One page of about 1,000 nodes, its top left corner at (originX, originY).
struct PageBuilder {
    Diagram* page;
    WebImage* picture;
    std::vector<WebDocumentNode*> anchors; // what lines attach to
    s32 count = 0;

    void textNodes(s32 originX, s32 originY)
    {
        // 250 text nodes of two or three runs, some wrapping onto a second line.
        for (s32 i = 0; i < 250; ++i) {
            WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
            node->setPosition(originX + (i % 25) * 170, originY + (i / 25) * 90);
            node->setSize(160, 70);
            addRun(node, words(i, 2) + L" ", font(i));
            addRun(node, words(i + 1, 1) + L" ", font(i + 1, SColor(255, 160, 30, 30)));
            if (i % 2)
                addRun(node, words(i + 2, 4) + L" " + stringw(i), font(i + 3));
            anchors.push_back(node);
            node->drop();
            ++count;
        }
    }

    void shapes(s32 originX, s32 originY)
    {
        // 230 shapes of every figure, each with a label.
        for (s32 i = 0; i < 230; ++i) {
            WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr);
            shape->setShapeType(i % 5);
            shape->setPosition(originX + (i % 23) * 180, originY + (i / 23) * 110);
            shape->setSize(150, 80);
            shape->setBackgroundColor(SColor(255, 200 + i % 50, 220, 240 - i % 40));
            shape->setBorderColor(SColor(255, 40, 60, 120));
            shape->setBorderWidth(1 + i % 2);
            shape->setDefaultFont(font(i + 5));
            shape->insertText(stringw(L"Step ") + stringw(i) + L" " + kWords[i % 14], 0, nullptr);
            anchors.push_back(shape);
            shape->drop();
            ++count;
        }
    }

    void table(s32 originX, s32 originY)
    {
        WebDocumentNodeTable* grid = new WebDocumentNodeTable(page, nullptr);
        grid->setPosition(originX, originY);
        grid->setSize(1000, 300);
        const kel::core::dimension2d<f32> fractions(0.1f, 0.1f);
        for (s32 i = 0; i < 100; ++i)
            addRun(grid->addCell(i / 10, fractions), stringw(L"Item ") + stringw(i) + L" " + kWords[i % 14],
                   font(i % 3 == 0 ? 8 : 0));
        grid->drop();
        count += 101;
    }

    void mindMap(s32 originX, s32 originY)
    {
        WebDocumentMindMapRoot* root = new WebDocumentMindMapRoot(page, nullptr);
        root->setPosition(originX + 900, originY + 600);
        root->insertText(stringw(L"Mind map"), 0, nullptr);
        std::vector<WebDocumentMindMapNode*> queue;
        s32 made = 0;
        auto topic = [&](WebHierarchicalElement* parent) {
            WebDocumentMindMapNode* node = new WebDocumentMindMapNode(parent, nullptr);
            node->insertText(stringw(L"Topic ") + stringw(made) + L" " + kWords[made % 14], 0, nullptr);
            ++made;
            queue.push_back(node);
            node->drop();
        };
        for (s32 i = 0; i < 8; ++i) {
            topic(root);
            queue.back()->setPosition(originX + (i % 2 ? 1300 : 300), originY + (i / 2) * 300);
        }
        for (size_t next = 0; made < 200; ++next)
            for (s32 k = 0; k < 6 && made < 200; ++k)
                topic(queue[next]);
        root->drop();
        count += 201;
    }

    void lines()
    {
        for (s32 i = 0; i < 200; ++i) {
            WebDocumentNode* from = anchors[static_cast<size_t>(i * 2) % anchors.size()];
            WebDocumentNode* to = anchors[static_cast<size_t>(i * 2 + 27) % anchors.size()];
            WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
            line->setFrom(0, 0, from, nullptr);
            line->setTo(0, 0, to, nullptr);
            if (i % 3 == 0)
                line->setStartArrowHead(WebDocumentLineNode::ARROW_WHITE, nullptr);
            line->drop();
            ++count;
        }
    }

    void images(s32 originX, s32 originY)
    {
        for (s32 i = 0; i < 20; ++i) {
            WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
            node->setPosition(originX + i * 200, originY);
            node->setSize(160, 100);
            node->setImage(picture);
            node->drop();
            ++count;
        }
    }

    void build(s32 originX, s32 originY)
    {
        const size_t firstAnchor = anchors.size();
        textNodes(originX, originY);
        shapes(originX, originY + 950);
        table(originX, originY + 2200);
        mindMap(originX + 1100, originY + 2150);
        images(originX, originY + 3950);
        // Lines between this page's own nodes.
        std::vector<WebDocumentNode*> all(anchors.begin() + static_cast<std::ptrdiff_t>(firstAnchor), anchors.end());
        std::swap(all, anchors);
        lines();
        std::swap(all, anchors);
    }
};

WebImage* makePicture()
{
    wxImage pixels(160, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            pixels.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y * 2), 160);
    return new WebImageWxWidgets(pixels, L"bench-picture", false, false);
}

// One recorded text call of a frame, in page units as the page made it.
struct TextCall {
    position2d<s32> at;
    SFontStyle style;
    stringw text;
};

// The page, the zoom and scroll of its view, and the text calls a frame makes.
struct Scene {
    Diagram* page = nullptr;
    WebImage* picture = nullptr;
    s32 nodes = 0;
    f32 zoom = 1.f;
    s32 scrollX = 0, scrollY = 0;
    std::vector<TextCall> texts;

    ~Scene()
    {
        if (page)
            page->drop();
        if (picture)
            picture->drop();
    }
};

// A recording renderer with a real one's view, which hands back the text calls.
void recordTexts(Scene& scene)
{
    RecordingRenderer recorder;
    recorder.setView(kViewWidth, kViewHeight);
    recorder.setScroll(scene.scrollX, scene.scrollY);
    recorder.setZoom(scene.zoom);
    recorder.setDrawing(true);
    scene.page->draw(&recorder);
    for (const RecordedCall& call : recorder.only("drawText"))
        scene.texts.push_back(TextCall{call.from, call.font, stringw(call.text.c_str())});
}

// pages: how many 1,000-node pages side by side; fit: the zoom showing them all.
std::unique_ptr<Scene> makeScene(s32 pages, bool fit, WebRenderer& layoutRenderer)
{
    auto scene = std::make_unique<Scene>();
    scene->page = new Diagram(nullptr, nullptr);
    scene->picture = makePicture();
    PageBuilder builder{scene->page, scene->picture, {}, 0};
    for (s32 p = 0; p < pages; ++p)
        builder.build((p % 3) * 4600, (p / 3) * 4300);
    scene->nodes = builder.count;
    layoutRenderer.setZoom(1.f);
    scene->page->layoutPage(&layoutRenderer);
    const rect<s32> extent = scene->page->getNodesBounds(1, 1, 20);
    scene->scrollX = extent.upperLeftCorner.x;
    scene->scrollY = extent.upperLeftCorner.y;
    if (fit) {
        scene->zoom = std::min(static_cast<f32>(kViewWidth) / static_cast<f32>(extent.getWidth()),
                               static_cast<f32>(kViewHeight) / static_cast<f32>(extent.getHeight()));
        // Laid out once more at the zoom it is drawn at: text measures per zoom.
        layoutRenderer.setZoom(scene->zoom);
        scene->page->layoutPage(&layoutRenderer);
    }
    recordTexts(*scene);
    return scene;
}

struct RendererKind {
    const char* name;
    WebRendererWxWidgets* (*make)();
};
const RendererKind kRenderers[] = {
    {"dc", []() -> WebRendererWxWidgets* { return new WebRendererWxWidgets(); }},
    {"gc", []() -> WebRendererWxWidgets* { return new WebRendererWxWidgetsGraphicsContext(); }},
};

struct SceneKind {
    const char* name;
    s32 pages;
    bool fit;
};
const SceneKind kScenes[] = {{"1000-zoom1", 1, false}, {"1000-fit", 1, true}, {"5000-fit", 5, true}};

bool startPass(benchmark::State& state, WebRendererWxWidgets& renderer, const Scene& scene)
{
    if (!renderer.beginDrawToBitmap(kViewWidth, kViewHeight, 0, scene.scrollX, scene.scrollY)) {
        state.SkipWithError("no bitmap pass");
        return false;
    }
    renderer.setZoom(scene.zoom);
    return true;
}

// What the glyph cache and the kept shaping hold after the benchmark, and their budgets.
void countGlyphs(benchmark::State& state, GlyphTextDrawing& glyphs)
{
    GlyphCache& cache = glyphs.getGlyphCache();
    state.counters["glyph_bytes"] = static_cast<double>(cache.getMemoryBytes());
    state.counters["glyph_budget"] = static_cast<double>(cache.getBudget());
    state.counters["glyph_masks"] = static_cast<double>(cache.getMaskCount());
    state.counters["glyph_faces"] = static_cast<double>(cache.getFaceCount());
    state.counters["shaped_bytes"] = static_cast<double>(glyphs.getShapedTexts().getMemoryBytes());
    state.counters["shaped_budget"] = static_cast<double>(glyphs.getShapedTexts().getBudget());
}

// A whole frame of the page.
void BM_DrawPage(benchmark::State& state, const SceneKind* sceneKind, const RendererKind* kind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    std::unique_ptr<WebRendererWxWidgets> renderer(kind->make());
    std::unique_ptr<Scene> scene = makeScene(sceneKind->pages, sceneKind->fit, *renderer);
    if (!startPass(state, *renderer, *scene))
        return;
    scene->page->draw(renderer.get()); // fonts, glyphs and image bitmaps made before timing
    for (auto _ : state)
        scene->page->draw(renderer.get());
    renderer->endDraw();
    state.counters["nodes"] = scene->nodes;
    state.counters["texts"] = static_cast<double>(scene->texts.size());
    if (auto* smooth = dynamic_cast<WebRendererWxWidgetsGraphicsContext*>(renderer.get()))
        countGlyphs(state, smooth->getGlyphText());
}

// The same page drawn at zooms from its fit zoom up to 2, the view moved over it, with
// one renderer: what the glyph cache holds at the end and at most, against its budget.
void BM_GlyphCacheAcrossZooms(benchmark::State& state, const SceneKind* sceneKind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    std::unique_ptr<Scene> scene = makeScene(sceneKind->pages, true, renderer);
    GlyphCache& cache = renderer.getGlyphText().getGlyphCache();
    std::size_t most = 0;
    for (auto _ : state) {
        for (const f32 zoom : {scene->zoom, 0.5f, 1.f, 2.f})
            for (s32 step = 0; step < 4; ++step) {
                renderer.setZoom(zoom);
                scene->page->layoutPage(&renderer);
                const s32 x = scene->scrollX + step * 2000, y = scene->scrollY + step * 1500;
                if (!renderer.beginDrawToBitmap(kViewWidth, kViewHeight, 0, x, y)) {
                    state.SkipWithError("no bitmap pass");
                    return;
                }
                renderer.setZoom(zoom);
                scene->page->draw(&renderer);
                renderer.endDraw();
                most = std::max(most, cache.getMemoryBytes());
            }
    }
    countGlyphs(state, renderer.getGlyphText());
    state.counters["glyph_bytes_most"] = static_cast<double>(most);
}

// The frame's text calls alone, through a renderer.
void BM_DrawTexts(benchmark::State& state, const SceneKind* sceneKind, const RendererKind* kind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    std::unique_ptr<WebRendererWxWidgets> renderer(kind->make());
    std::unique_ptr<Scene> scene = makeScene(sceneKind->pages, sceneKind->fit, *renderer);
    if (!startPass(state, *renderer, *scene))
        return;
    auto drawAll = [&] {
        renderer->clearToColor(SColor(255, 255, 255, 255), nullptr);
        for (const TextCall& call : scene->texts) {
            position2d<s32> at = call.at;
            renderer->drawText(at, call.style, call.text, false, nullptr);
        }
    };
    drawAll();
    for (auto _ : state)
        drawAll();
    renderer->endDraw();
    state.SetItemsProcessed(state.iterations() * static_cast<s64>(scene->texts.size()));
}

// The frame's text calls through the anti-aliased renderer as text blocks make them, each
// keeping what the renderer made of it between frames.
void BM_DrawTextsKept(benchmark::State& state, const SceneKind* sceneKind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    WebRendererWxWidgetsGraphicsContext renderer;
    std::unique_ptr<Scene> scene = makeScene(sceneKind->pages, sceneKind->fit, renderer);
    if (!startPass(state, renderer, *scene))
        return;
    std::vector<STextPieceMemo> kept(scene->texts.size());
    auto drawAll = [&] {
        renderer.clearToColor(SColor(255, 255, 255, 255), nullptr);
        for (std::size_t i = 0; i < scene->texts.size(); ++i) {
            const TextCall& call = scene->texts[i];
            position2d<s32> at = call.at;
            renderer.drawTextPiece(at, call.style, call.text, 0, call.text.size(), kept[i]);
        }
    };
    drawAll();
    for (auto _ : state)
        drawAll();
    renderer.endDraw();
    state.SetItemsProcessed(state.iterations() * static_cast<s64>(scene->texts.size()));
}

// The same text calls straight through cairo and Pango, smooth, at the places and in
// the fonts the renderers use.
void BM_DrawTextsCairoPango(benchmark::State& state, const SceneKind* sceneKind)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("the toolkit did not start (no display?)");
        return;
    }
    WebRendererWxWidgetsGraphicsContext fonts; // lays the page out and makes the fonts
    std::unique_ptr<Scene> scene = makeScene(sceneKind->pages, sceneKind->fit, fonts);
    fonts.setZoom(scene->zoom);
    struct Prepared {
        double x, y;
        wxFont font;
        const TextCall* call;
    };
    std::vector<Prepared> prepared;
    for (const TextCall& call : scene->texts)
        prepared.push_back(Prepared{(call.at.x - scene->scrollX) * static_cast<double>(scene->zoom),
                                    (call.at.y - scene->scrollY) * static_cast<double>(scene->zoom),
                                    fonts.makeFont(call.style), &call});
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
    cairo_t* cr = cairo_create(surface);
    PangoTextLayout layout;
    auto drawAll = [&] {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Prepared& p : prepared)
            layout.draw(cr, p.x, p.y, p.call->text.c_str(), p.call->text.size(),
                        p.font.GetNativeFontInfo()->description, p.call->style.color,
                        p.call->style.isUnderlined());
    };
    drawAll();
    for (auto _ : state)
        drawAll();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * static_cast<s64>(scene->texts.size()));
}

const bool registered = [] {
    for (const SceneKind& scene : kScenes) {
        for (const RendererKind& kind : kRenderers)
            benchmark::RegisterBenchmark((std::string("Page/") + scene.name + "/" + kind.name).c_str(), BM_DrawPage,
                                         &scene, &kind)
                ->Unit(benchmark::kMillisecond);
        for (const RendererKind& kind : kRenderers)
            benchmark::RegisterBenchmark((std::string("Texts/") + scene.name + "/" + kind.name).c_str(),
                                         BM_DrawTexts, &scene, &kind)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Texts/") + scene.name + "/gc-kept").c_str(), BM_DrawTextsKept,
                                     &scene)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Texts/") + scene.name + "/cairo-pango").c_str(),
                                     BM_DrawTextsCairoPango, &scene)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("GlyphCacheAcrossZooms/5000", BM_GlyphCacheAcrossZooms, &kScenes[2])
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
