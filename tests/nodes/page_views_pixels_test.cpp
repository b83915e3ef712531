// One page holding every kind of node, drawn by both toolkit renderers at several views
// of the canvas (scrolled, zoomed in and out) and in export passes whose drawing origin
// is the corner of the nodes, not the page's. Each picture is compared with the picture
// of the whole page at zoom 1 without scrolling, mapped through the same view: ink must
// be there where the reference has ink and nowhere else, within a few page units for
// anti-aliased edges, hinting and the renderers' rounding. Faults are counted per kind
// of node, so a failure names the node that moved, vanished or lost its fill.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "tests/support/EveryKindPage.h"
#include "tests/support/InkComparison.h"
#include "tests/support/TempFolder.h"

using kel::f32;
using kel::s32;
using kel::core::rect;

namespace {

using namespace everykind;
using namespace inkcompare;

const char* const kResources = SKEMIO_SOURCE_DIR "/resources";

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
                const Mapping mapping{view.zoom, static_cast<f32>(view.scrollX), static_cast<f32>(view.scrollY)};
                const std::vector<Faults> faults = compare(reference, InkMap(picture), mapping, areas);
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
