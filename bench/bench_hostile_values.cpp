// Documents a stranger may send: values that cost a reader without bound unless it
// bounds them. Each case is one crafted document read through the real reader and
// then drawn into a 1920 x 1080 bitmap the way a canvas repaint lays out and draws
// a page, or saved back the way the editor saves it.
//   - ten stars (0) or multi-polygon drawings (1) whose border is 2^31 - 1 units wide;
//   - a line through 100,000 waypoints that cross the view back and forth, routed
//     polygonal (0) or hand-drawn (1);
// both drawn by the anti-aliased renderer (last argument 0) and the device-context
// renderer of exports and printing (1);
//   - a multi-polygon node whose "PolygonCount" is far above the polygons it holds,
//     in a 260 KB document, read and saved again.
// Peak memory of the whole program is reported as max_rss_mb.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <climits>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CAttributes.h"
#include "core/CMemoryWriteFile.h"
#include "core/IReadFile.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebLinePoint.h"
#include "render/WebRendererWxWidgets.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/BenchToolkit.h"

using namespace kel;

namespace {

constexpr s32 kViewWidth = 1920;
constexpr s32 kViewHeight = 1080;

double maxRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<char> saveToMemory(WebDocument* document)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    if (!document->save(file, DOCUMENT_WRITE_EMBEDDED_FILES))
        std::abort();
    std::vector<char> bytes(file->getData(), file->getData() + file->getSize());
    file->drop();
    return bytes;
}

WebDocument* loadFromMemory(const std::vector<char>& bytes)
{
    io::IReadFile* file =
        io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<long>(bytes.size()), "crafted", false);
    WebDocument* document = new WebDocument();
    if (document->load(file) != DOCUMENT_LOAD_OK)
        std::abort();
    file->drop();
    return document;
}

Diagram* firstPage(WebDocument* document)
{
    return static_cast<Diagram*>(document->findFirstOfType(ETI_PAGE, false));
}

// The renderer of the argument: 0 the anti-aliased one, 1 the device-context one that
// exports and printing use.
std::unique_ptr<WebRendererWxWidgets> makeRenderer(int64_t kind)
{
    if (kind == 0)
        return std::make_unique<WebRendererWxWidgetsGraphicsContext>();
    return std::make_unique<WebRendererWxWidgets>();
}

// One repaint as a canvas makes it: a pass over the view, the page laid out and drawn.
void repaint(WebRendererWxWidgets& renderer, Diagram* page)
{
    if (!renderer.beginDrawToBitmap(kViewWidth, kViewHeight, 0, 0, 0))
        std::abort();
    page->layoutPage(&renderer);
    page->draw(&renderer);
    renderer.endDraw();
}

// Values as a file states them, handed to the node's reader.
void readPersistent(WebHierarchicalElement* element, io::IAttributes* values)
{
    AttributeOptions options(ATTRIBUTE_OPTION_PERSISTENT);
    element->deserializeAttributes(values, &options);
}

// Ten stars (kind 0) or ten multi-polygon triangles (kind 1) in a row, each with a
// border 2^31 - 1 units wide as read from a file.
WebDocument* wideBorderDocument(int kind)
{
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    for (int i = 0; i < 10; ++i) {
        io::CAttributes* values = new io::CAttributes();
        values->addPosition("Position", core::position2d<s32>(20 + i * 180, 100));
        values->addPosition("Size", core::position2d<s32>(150, 150));
        values->addInt("BorderWidth", INT_MAX);
        values->addColor("BorderColor", video::SColor(255, 0, 0, 160));
        if (kind == 0) {
            WebDocumentShapeNode* star = new WebDocumentShapeNode(page, nullptr, makeElementTypeId("sha9"));
            readPersistent(star, values);
            star->drop();
        } else {
            WebDocumentMultiPolyNode* poly = new WebDocumentMultiPolyNode(page, nullptr);
            values->addInt("PolygonCount", 1);
            values->addColor("p0_clrfill", video::SColor(255, 200, 220, 240));
            values->addColor("p0_clrbrd", video::SColor(255, 0, 0, 160));
            values->addInt("p0_borderw", INT_MAX);
            values->addInt("p0_polycount", 3);
            const f32 points[6] = {0.5f, 0.f, 1.f, 1.f, 0.f, 1.f};
            values->addBinary("p0_polys", points, sizeof points);
            readPersistent(poly, values);
            poly->drop();
        }
        values->drop();
    }
    return document;
}

void BM_RepaintWideBorders(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    registerNodeTypes();
    const std::unique_ptr<WebRendererWxWidgets> renderer = makeRenderer(state.range(1));
    WebDocument* document = wideBorderDocument(static_cast<int>(state.range(0)));
    Diagram* page = firstPage(document);
    for (auto _ : state)
        repaint(*renderer, page);
    state.counters["max_rss_mb"] = maxRssMegabytes();
    document->drop();
}
BENCHMARK(BM_RepaintWideBorders)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// A saved document holding one line through count waypoints that zigzag across and
// beyond the view; the waypoints are made as children directly, as a file can hold them.
const std::vector<char>& longRouteDocument(int handDrawn, s32 count)
{
    static std::vector<char> saved[2];
    std::vector<char>& bytes = saved[handDrawn ? 1 : 0];
    if (!bytes.empty())
        return bytes;
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    WebDocumentLineNode* line =
        new WebDocumentLineNode(page, nullptr, handDrawn ? makeElementTypeId("lin5") : ETI_LINE);
    line->setFrom(10, 10, nullptr, nullptr);
    line->setTo(3000, 2000, nullptr, nullptr);
    u32 seed = 12345u;
    for (s32 i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        WebLinePoint* point = new WebLinePoint(line, nullptr);
        point->setPos(core::position2d<s32>(static_cast<s32>((seed >> 8) % 4000),
                                            static_cast<s32>((seed >> 12) % 3000)),
                      nullptr);
        point->drop();
    }
    line->drop();
    bytes = saveToMemory(document);
    document->drop();
    return bytes;
}

void BM_RepaintLongRoute(benchmark::State& state)
{
    if (!startBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    registerNodeTypes();
    const s32 count = static_cast<s32>(state.range(1));
    const std::unique_ptr<WebRendererWxWidgets> renderer = makeRenderer(state.range(2));
    WebDocument* document = loadFromMemory(longRouteDocument(static_cast<int>(state.range(0)), count));
    Diagram* page = firstPage(document);
    WebDocumentLineNode* line = static_cast<WebDocumentLineNode*>(page->findFirstOfType(ETI_LINE, false));
    for (auto _ : state)
        repaint(*renderer, page);
    state.counters["waypoints_read"] = line->countWaypoints();
    state.counters["max_rss_mb"] = maxRssMegabytes();
    document->drop();
}
BENCHMARK(BM_RepaintLongRoute)->ArgsProduct({{0, 1}, {100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// An element that writes exactly the values it is given under the tag it is given,
// so a stream can hold what no node of ours would write.
class CraftedElement : public WebHierarchicalElement {
public:
    CraftedElement(WebHierarchicalElement* parent, ElementTypeId tag, void (*fill)(io::IAttributes*))
        : WebHierarchicalElement(parent, nullptr), tag(tag), fill(fill)
    {
    }
    ElementTypeId getType() const override { return tag; }
    bool isType(ElementTypeId type) const override { return type == tag || type == ETI_UNKNOWN; }
    void serializeAttributes(io::IAttributes* out, const AttributeOptions*) override { fill(out); }

private:
    ElementTypeId tag;
    void (*fill)(io::IAttributes*);
};

// A page with one multi-polygon node whose attribute block says "PolygonCount"
// 1,000,000 but holds no polygon, padded with 10,000 other values (about 260 KB).
std::vector<char> inflatedPolygonCountDocument()
{
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    CraftedElement* node = new CraftedElement(page, ETI_MULTI_POLY, [](io::IAttributes* out) {
        out->addInt("PolygonCount", 1000000);
        for (int i = 0; i < 10000; ++i)
            out->addInt(("pad" + std::to_string(i)).c_str(), i);
    });
    node->drop();
    std::vector<char> bytes = saveToMemory(document);
    document->drop();
    return bytes;
}

void BM_LoadAndSaveInflatedPolygonCount(benchmark::State& state)
{
    registerNodeTypes();
    const std::vector<char> crafted = inflatedPolygonCountDocument();
    size_t saved = 0;
    for (auto _ : state) {
        WebDocument* document = loadFromMemory(crafted);
        saved = saveToMemory(document).size();
        document->drop();
    }
    state.counters["bytes_read"] = static_cast<double>(crafted.size());
    state.counters["bytes_saved"] = static_cast<double>(saved);
}
BENCHMARK(BM_LoadAndSaveInflatedPolygonCount)->Unit(benchmark::kMillisecond);

} // namespace
