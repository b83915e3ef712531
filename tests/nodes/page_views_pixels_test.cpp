// One page holding every kind of node, drawn by both toolkit renderers at several views
// of the canvas (scrolled, zoomed in and out) and in export passes whose drawing origin
// is the corner of the nodes, not the page's. Each picture is compared with the picture
// of the whole page at zoom 1 without scrolling, mapped through the same view: ink must
// be there where the reference has ink and nowhere else, within a few page units for
// anti-aliased edges, hinting and the renderers' rounding. Faults are counted per kind
// of node, so a failure names the node that moved, vanished or lost its fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebLinePoint.h"
#include "nodes/WebTextSpan.h"
#include "render/SFontStyle.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/TempFolder.h"

using kel::f32;
using kel::s32;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;

namespace {

const char* const kResources = SKEMIO_SOURCE_DIR "/resources";

// ---- The page ----

// A font whose pixel size is a whole number at every zoom of the test, so that text is
// as wide at zoom 0.5 and 2 as at zoom 1.
SFontStyle font(const wchar_t* name, bool bold = false, SColor color = SColor(255, 0, 0, 0))
{
    SFontStyle f;
    f.fontName = name;
    f.size = 16;
    f.setBold(bold);
    f.color = color;
    return f;
}

void addRun(WebDocumentTextNode* node, const wchar_t* text, const SFontStyle& style)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    span->setFont(style, nullptr);
    span->drop();
}

template <typename Node>
Node* place(Node* node, s32 x, s32 y, s32 w = 0, s32 h = 0)
{
    node->setPosition(x, y);
    if (w > 0)
        node->setSize(w, h);
    node->drop();
    return node;
}

// 20 x 20 pixels in four squares: red, green / blue, black.
void writeQuadrantsPng(const std::string& path)
{
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    image.SetRGB(wxRect(10, 0, 10, 10), 0, 255, 0);
    image.SetRGB(wxRect(0, 10, 10, 10), 0, 0, 255);
    image.SetRGB(wxRect(10, 10, 10, 10), 0, 0, 0);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

SPolyData polygon(std::initializer_list<position2d<f32>> points, SColor fill)
{
    SPolyData p;
    p.fillColor = fill;
    p.borderColor = SColor(255, 0, 0, 0);
    p.borderWidth = 1;
    for (const position2d<f32>& point : points)
        p.points.pushBack(point);
    return p;
}

// The nodes of one kind, whose laid-out rectangles (grown a little) are where faults
// are counted for it.
struct Kind {
    std::string name;
    std::vector<WebDocumentNode*> nodes;
    rect<s32> area() const
    {
        rect<s32> out;
        for (size_t i = 0; i < nodes.size(); ++i) {
            rect<s32> r = nodes[i]->getLayoutRect();
            if (nodes[i]->isType(ETI_MIND_MAP_ROOT))
                r.addInternalRect(static_cast<WebDocumentMindMapRoot*>(nodes[i])->getMapBounds());
            if (i == 0)
                out = r;
            else
                out.addInternalRect(r);
        }
        const s32 margin = 8;
        return rect<s32>(out.upperLeftCorner.x - margin, out.upperLeftCorner.y - margin,
                         out.lowerRightCorner.x + margin, out.lowerRightCorner.y + margin);
    }
};

// Every kind of node on one page, none of them at the page's origin.
std::vector<Kind> buildPage(Diagram* page, const std::string& imagePath)
{
    std::vector<Kind> kinds;

    WebDocumentTextNode* text = place(new WebDocumentTextNode(page, nullptr), 53, 41, 230, 40);
    addRun(text, L"Two ", font(L"DejaVu Sans"));
    addRun(text, L"runs of text", font(L"DejaVu Serif", true, SColor(255, 200, 0, 0)));
    kinds.push_back({"text node with two runs", {text}});

    // Each figure with a label; the ellipse's fill is solid, and without a shadow a
    // lost fill shows as missing ink rather than as the faint shadow beneath it.
    Kind shapes{"shapes with labels", {}};
    const char* const figures[] = {"sha3", "shap", "sha1", "sha6", "sha9"};
    s32 x = 53;
    for (const char* figure : figures) {
        char tag[5] = {figure[0], figure[1], figure[2], figure[3], 0};
        auto* shape = place(new WebDocumentShapeNode(page, nullptr, makeElementTypeId(tag)), x, 110, 112, 76);
        addRun(shape, L"Label", font(L"DejaVu Sans"));
        if (shape->getShapeType() == WebDocumentShapeNode::SHAPE_ELLIPSE) {
            shape->setUseShadow(false);
            shape->setBackgroundMode(1);
            shape->setBackgroundColor(SColor(255, 70, 130, 220));
        }
        shapes.nodes.push_back(shape);
        x += 131;
    }
    kinds.push_back(shapes);

    auto* drawing = place(new WebDocumentMultiPolyNode(page, nullptr), 53, 225, 110, 70);
    kel::core::dynarray<SPolyData> parts;
    parts.pushBack(polygon({{0.f, 0.f}, {0.6f, 0.f}, {0.6f, 1.f}, {0.f, 1.f}}, SColor(255, 40, 160, 60)));
    parts.pushBack(polygon({{0.5f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}}, SColor(255, 230, 120, 20)));
    drawing->setPolygons(parts);
    kinds.push_back({"multi-polygon drawing", {drawing}});

    // A line of each style, each bent by a waypoint, with heads at both ends.
    Kind lines{"lines of every style", {}};
    const s32 styles[] = {WebDocumentLineNode::LINE_DIRECT,      WebDocumentLineNode::LINE_POLYGONAL,
                          WebDocumentLineNode::LINE_HAND_DRAWN,  WebDocumentLineNode::LINE_ROUND_CORNERS,
                          WebDocumentLineNode::LINE_RECTANGULAR, WebDocumentLineNode::LINE_ROUND_RECTANGULAR};
    const s32 heads[] = {WebDocumentLineNode::ARROW_SIMPLE, WebDocumentLineNode::ARROW_FILLED,
                         WebDocumentLineNode::ARROW_MODERN, WebDocumentLineNode::ARROW_WHITE};
    x = 200;
    for (size_t i = 0; i < sizeof(styles) / sizeof(styles[0]); ++i) {
        auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->setFrom(x, 230, nullptr, nullptr);
        line->setTo(x + 60, 320, nullptr, nullptr);
        if (styles[i] != WebDocumentLineNode::LINE_DIRECT) {
            WebLinePoint* bend = new WebLinePoint(nullptr, nullptr);
            bend->setPos(position2d<s32>(x + 12, 300), nullptr);
            line->insertWaypoint(bend, 0, nullptr);
            bend->drop();
        }
        line->setLineStyle(styles[i], false, nullptr);
        line->setWidth(2, nullptr);
        line->setArrowHead(heads[i % 4], nullptr);
        line->setStartArrowHead(heads[(i + 1) % 4], nullptr);
        line->drop();
        lines.nodes.push_back(line);
        x += 80;
    }
    kinds.push_back(lines);

    auto* picture = place(new WebDocumentImageNode(page, nullptr), 700, 225, 80, 60);
    picture->setImageName(kel::core::UTF8ToWide(kel::core::string<char>(imagePath.c_str())), nullptr);
    kinds.push_back({"image", {picture}});

    auto* anchor = place(new WebDocumentNodeNamedAnchor(page, nullptr), 330, 50);
    kinds.push_back({"named anchor", {anchor}});

    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->createCells(3, 2);
    place(table, 53, 350);
    const wchar_t* const cellTexts[] = {L"One", L"Two", L"Three", L"Four", L"Five", L"Six"};
    size_t cell = 0;
    for (WebHierarchicalElement* child : table->getChildren())
        if (child->isType(ETI_TABLE_CELL) && cell < 6)
            addRun(static_cast<WebDocumentTextNode*>(child), cellTexts[cell++], font(L"DejaVu Sans"));
    kinds.push_back({"table with text in its cells", {table}});

    // Top-level topics stay where they are put, beside the root; their leaves are placed
    // by the layout and joined to them by curves.
    auto* root = place(new WebDocumentMindMapRoot(page, nullptr), 400, 410);
    addRun(root, L"Root", font(L"DejaVu Sans"));
    const wchar_t* const topics[] = {L"North", L"South"};
    s32 y = -45;
    for (const wchar_t* name : topics) {
        auto* topic = new WebDocumentMindMapNode(root, nullptr);
        topic->setPosition(170, y);
        y += 90;
        addRun(topic, name, font(L"DejaVu Sans"));
        auto* sub = new WebDocumentMindMapNode(topic, nullptr);
        addRun(sub, L"leaf", font(L"DejaVu Sans"));
        sub->drop();
        topic->drop();
    }
    kinds.push_back({"mind map with connectors", {root}});
    return kinds;
}

// ---- Pictures ----

// A pass of the page: how it starts (the canvas's pass on a window-sized device
// context, or an export's bitmap pass), its zoom, its scroll offset (the drawing
// origin, in page units) and its size in pixels.
struct View {
    std::string name;
    bool exportPass;
    f32 zoom;
    s32 scrollX, scrollY;
    int width, height;
};

wxImage drawPage(WebRendererWxWidgets& renderer, Diagram* page, const View& view)
{
    if (view.exportPass) {
        // As the image export does: the pass, the zoom, a layout, the drawing.
        if (!renderer.beginDrawToBitmap(view.width, view.height, 0, view.scrollX, view.scrollY))
            return wxImage();
        renderer.setZoom(view.zoom);
        renderer.setExtraScale(1.f);
        page->layoutPage(&renderer);
        page->draw(&renderer);
        const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
        renderer.endDraw();
        return image;
    }
    // As the canvas paints: a pass on its device context at the view's zoom and scroll
    // offset, the layout, the drawing, then the renderer detached again.
    wxBitmap bitmap(view.width, view.height, 24);
    {
        wxMemoryDC dc(bitmap);
        const kel::core::dimension2d<s32> size(view.width, view.height);
        if (!renderer.beginDraw(&dc, size, view.zoom, 1.f, view.scrollX, view.scrollY, page, nullptr, nullptr, 0))
            return wxImage();
        page->layoutPage(&renderer);
        page->draw(&renderer);
        renderer.beginDraw(nullptr, size, view.zoom, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    }
    return bitmap.ConvertToImage();
}

// How far a pixel is from white: its largest channel difference. Strong ink is what a
// picture must show again; faint ink (anti-aliased edges, the shadows) only counts as
// an answer to the other picture's strong ink.
constexpr int kStrongInk = 48;
constexpr int kFaintInk = 16;

class InkMap {
public:
    explicit InkMap(const wxImage& image) : width(image.GetWidth()), height(image.GetHeight())
    {
        level.resize(static_cast<size_t>(width) * height);
        faintSum.assign(static_cast<size_t>(width + 1) * (height + 1), 0);
        const unsigned char* rgb = image.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * width + x);
                const int ink = 255 - std::min({p[0], p[1], p[2]});
                level[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(ink);
                faintSum[index(x + 1, y + 1)] = (ink >= kFaintInk ? 1 : 0) + faintSum[index(x, y + 1)]
                    + faintSum[index(x + 1, y)] - faintSum[index(x, y)];
            }
    }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool strong(int x, int y) const { return level[static_cast<size_t>(y) * width + x] >= kStrongInk; }
    // Strong pixels inside the area.
    int strongIn(const rect<s32>& area) const
    {
        int count = 0;
        for (int y = std::max(0, area.upperLeftCorner.y); y < std::min(height, area.lowerRightCorner.y); ++y)
            for (int x = std::max(0, area.upperLeftCorner.x); x < std::min(width, area.lowerRightCorner.x); ++x)
                count += strong(x, y) ? 1 : 0;
        return count;
    }
    // Whether any ink lies within radius of (x, y), the square cut to the picture.
    bool inkNear(int x, int y, int radius) const
    {
        const int x1 = std::max(0, x - radius), y1 = std::max(0, y - radius);
        const int x2 = std::min(width, x + radius + 1), y2 = std::min(height, y + radius + 1);
        if (x1 >= x2 || y1 >= y2)
            return false;
        return faintSum[index(x2, y2)] - faintSum[index(x1, y2)] - faintSum[index(x2, y1)] + faintSum[index(x1, y1)]
            > 0;
    }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * (width + 1) + x; }

    int width, height;
    std::vector<unsigned char> level;
    std::vector<int> faintSum;
};

// Page units a mark may move between the reference and a view.
constexpr f32 kTolerance = 2.f;

struct Faults {
    int missing = 0; // strong ink of the reference with no ink near it in the view
    int stray = 0; // strong ink of the view with no ink near it in the reference
    int checkedInk = 0;
    position2d<s32> first{0, 0};
    void note(position2d<s32> at)
    {
        if (missing + stray == 0)
            first = at;
    }
};

// The reference is the page at zoom 1 without scrolling: its pixel (x, y) is page
// point (x, y). A view pixel (u, v) covers the page from scroll + (u, v) / zoom.
std::vector<Faults> compare(const InkMap& reference, const InkMap& picture, const View& view,
                            const std::vector<rect<s32>>& areas)
{
    std::vector<Faults> faults(areas.size() + 1);
    auto faultsAt = [&](s32 x, s32 y) -> Faults& {
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].isPointInside(position2d<s32>(x, y)))
                return faults[i];
        return faults.back();
    };
    const f32 z = view.zoom;
    const int pageRadius = static_cast<int>(std::ceil(kTolerance + 0.5f / z));
    const int viewRadius = static_cast<int>(std::ceil(kTolerance * z + 0.5f));

    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x) {
            if (!reference.strong(x, y))
                continue;
            const int u = static_cast<int>(std::floor((x + 0.5f - view.scrollX) * z));
            const int v = static_cast<int>(std::floor((y + 0.5f - view.scrollY) * z));
            // Marks the view cuts at its edges are not compared.
            if (u < viewRadius || v < viewRadius || u >= picture.getWidth() - viewRadius
                || v >= picture.getHeight() - viewRadius)
                continue;
            Faults& f = faultsAt(x, y);
            ++f.checkedInk;
            if (!picture.inkNear(u, v, viewRadius)) {
                f.note(position2d<s32>(x, y));
                ++f.missing;
            }
        }
    for (int v = 0; v < picture.getHeight(); ++v)
        for (int u = 0; u < picture.getWidth(); ++u) {
            if (!picture.strong(u, v))
                continue;
            const int x = static_cast<int>(std::floor(view.scrollX + (u + 0.5f) / z));
            const int y = static_cast<int>(std::floor(view.scrollY + (v + 0.5f) / z));
            if (!reference.inkNear(x, y, pageRadius)) {
                Faults& f = faultsAt(x, y);
                f.note(position2d<s32>(x, y));
                ++f.stray;
            }
        }
    return faults;
}

// ---- The test ----

struct RendererCase {
    const char* name;
    std::unique_ptr<WebRendererWxWidgets> (*make)();
};

const RendererCase kRenderers[] = {
    {"anti-aliased renderer",
     [] { return std::unique_ptr<WebRendererWxWidgets>(new WebRendererWxWidgetsGraphicsContext); }},
    {"device-context renderer", [] { return std::make_unique<WebRendererWxWidgets>(); }},
};

class PageViews : public ::testing::Test {
protected:
    // The views to compare, from the page's bounds at zoom 1 and the reference's size.
    using ViewsOf = std::function<std::vector<View>(Diagram* page, const kel::core::dimension2d<s32>& size)>;

    void SetUp() override
    {
        registerNodeTypes();
        writeQuadrantsPng(folder.file("quadrants.png"));
    }
    void TearDown() override
    {
        setCurrentRenderer(nullptr);
        UndoManager::destroyInstance();
    }

    // With each renderer: the page laid out and drawn at zoom 1 without scrolling (the
    // nodes with a margin of white), then each view drawn and compared with that.
    void expectEveryViewLikeTheReference(const ViewsOf& viewsOf)
    {
        ScopedEnv resources("SKEMIO_RESOURCES", kResources);
        for (const RendererCase& rendererCase : kRenderers) {
            std::unique_ptr<WebRendererWxWidgets> renderer = rendererCase.make();
            setCurrentRenderer(renderer.get());
            Diagram* page = new Diagram(nullptr, nullptr);
            const std::vector<Kind> kinds = buildPage(page, folder.file("quadrants.png"));
            ASSERT_TRUE(renderer->beginDrawToBitmap(1, 1, 0, 0, 0));
            page->layoutPage(renderer.get());
            renderer->endDraw();
            const rect<s32> bounds = page->getNodesBounds(0, 0, 40);
            const kel::core::dimension2d<s32> size(bounds.lowerRightCorner.x, bounds.lowerRightCorner.y);
            const wxImage image
                = drawPage(*renderer, page, View{"reference", false, 1.f, 0, 0, size.width, size.height});
            ASSERT_TRUE(image.IsOk()) << rendererCase.name;
            const InkMap reference(image);

            std::vector<rect<s32>> areas;
            for (const Kind& kind : kinds) {
                areas.push_back(kind.area());
                // A kind without ink of its own would pass whatever happened to it.
                EXPECT_GT(reference.strongIn(areas.back()), 50) << rendererCase.name << ", " << kind.name;
            }
            for (const View& view : viewsOf(page, size)) {
                const wxImage picture = drawPage(*renderer, page, view);
                ASSERT_TRUE(picture.IsOk()) << rendererCase.name << ", " << view.name;
                const std::vector<Faults> faults = compare(reference, InkMap(picture), view, areas);
                for (size_t i = 0; i < faults.size(); ++i) {
                    const Faults& f = faults[i];
                    const std::string what = i < kinds.size() ? kinds[i].name : std::string("outside every node");
                    EXPECT_EQ(f.missing + f.stray, 0)
                        << rendererCase.name << ", " << view.name << ", " << what << ": " << f.missing << " of "
                        << f.checkedInk << " ink pixels missing, " << f.stray << " stray; first at page (" << f.first.x
                        << ", " << f.first.y << ")";
                }
            }
            page->drop();
            setCurrentRenderer(nullptr);
        }
    }

    TempFolder folder;
};

// The canvas scrolled by an uneven amount, zoomed in while scrolled, and zoomed out.
TEST_F(PageViews, EveryKindOfNodeDrawsTheSameAtEveryScrollAndZoom)
{
    expectEveryViewLikeTheReference([](Diagram*, const kel::core::dimension2d<s32>& size) {
        const s32 w = size.width, h = size.height;
        return std::vector<View>{
            {"scrolled by (37, 23)", false, 1.f, 37, 23, w - 37, h - 23},
            {"zoom 2 scrolled by (31, 19)", false, 2.f, 31, 19, (w - 31) * 2, (h - 19) * 2},
            {"zoom 0.5", false, 0.5f, 0, 0, w / 2, h / 2},
        };
    });
}

// The image export draws the nodes' bounds, grown by a margin, into a bitmap whose
// drawing origin is the bounds' corner, at the export resolution as the zoom.
TEST_F(PageViews, AnExportPassDrawsNodesAwayFromThePageOriginAsTheCanvasDoes)
{
    expectEveryViewLikeTheReference([](Diagram* page, const kel::core::dimension2d<s32>&) {
        const rect<s32> bounds = page->getNodesBounds(0, 0, 20);
        EXPECT_GT(bounds.upperLeftCorner.x, 0);
        EXPECT_GT(bounds.upperLeftCorner.y, 0);
        std::vector<View> views;
        for (s32 resolution : {1, 2})
            views.push_back({"export at resolution " + std::to_string(resolution), true, static_cast<f32>(resolution),
                             bounds.upperLeftCorner.x, bounds.upperLeftCorner.y, bounds.getWidth() * resolution,
                             bounds.getHeight() * resolution});
        return views;
    });
}

} // namespace
