// Where a pasted copy lands, for every kind of node: beside its original, and
// drawn, hit and laid out where its stored position says, in the document as
// pasted and in the same document saved and opened again. The page holds every
// kind (EveryKindPage); each node is copied and pasted alone, through the real
// clipboard streams, and drawn with the renderer the canvas paints with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>
#include <wx/image.h>

#include "app/paste/ClipboardTransfer.h"
#include "core/RefPtr.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebLinePoint.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/EveryKindPage.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/GcPass.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/TempFolder.h"

namespace kel {
namespace core {
// Places and boxes read as numbers in a failure.
inline void PrintTo(const position2d<s32>& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const rect<s32>& r, std::ostream* os)
{
    *os << "(" << r.upperLeftCorner.x << ", " << r.upperLeftCorner.y << ")-(" << r.lowerRightCorner.x << ", "
        << r.lowerRightCorner.y << ")";
}
} // namespace core
} // namespace kel

namespace {

using kel::s32;
using kel::core::position2d;
using kel::core::rect;

constexpr s32 kOffset = WebDocumentNode::kPasteOffset;

// The box of every pixel that is not white, in page units (zoom 1 from the corner);
// empty when nothing was drawn.
rect<s32> inkedBox(const wxImage& image, position2d<s32> corner)
{
    rect<s32> box(0, 0, -1, -1);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (gcfixture::isWhite(image, x, y))
                continue;
            const position2d<s32> p(corner.x + x, corner.y + y);
            if (box.lowerRightCorner.x < box.upperLeftCorner.x)
                box = rect<s32>(p.x, p.y, p.x + 1, p.y + 1);
            else
                box.addInternalRect(rect<s32>(p.x, p.y, p.x + 1, p.y + 1));
        }
    return box;
}

rect<s32> moved(rect<s32> r, s32 by)
{
    r += position2d<s32>(by, by);
    return r;
}

// The stored points of a line: both ends and every waypoint, in order.
std::vector<position2d<s32>> storedPoints(WebDocumentLineNode* line)
{
    std::vector<position2d<s32>> points{line->getFromCoords(), line->getToCoords()};
    for (s32 i = 0; i < line->countWaypoints(); ++i)
        points.push_back(line->getWaypointChild(i)->getPos());
    return points;
}

bool isWithin(const WebHierarchicalElement* element, const WebHierarchicalElement* ancestor)
{
    for (; element; element = element->getParent())
        if (element == ancestor)
            return true;
    return false;
}

class PastePlacementTest : public gcfixture::GcPass {
protected:
    void SetUp() override
    {
        registerNodeTypes();
        setCurrentRenderer(&renderer);
        everykind::writeQuadrantsPng(folder.file("quadrants.png"));
        document = new WebDocument();
        page = document->createPage(nullptr);
        kinds = everykind::buildPage(page, folder.file("quadrants.png"));
        host.document = document;
        host.currentPage = page;
        focus.onCanvas = true;
        focus.canvasPage = page;
    }
    void TearDown() override
    {
        host.selection.Clear();
        if (document)
            document->drop();
        setCurrentRenderer(nullptr);
    }

    // The node as the canvas would copy and paste it with the node selected: the
    // copy, or null when nothing was pasted.
    WebDocumentNode* copyAndPaste(WebDocumentNode* node)
    {
        host.selection.SetSelectedElement(node, true);
        SClipboardContent content;
        if (!ClipboardTransfer::copy(host, focus, content))
            return nullptr;
        FakeClock::advance(60000);
        kel::u32 pasted = 0;
        ClipboardTransfer::pasteElements(host, focus, content.elements.data(), content.elements.size(), &pasted);
        if (pasted != 1u)
            return nullptr;
        return dynamic_cast<WebDocumentNode*>(host.selection.GetSelectedElement());
    }

    // What the node alone draws on its laid-out page, in page units, looked at
    // over the area (at zoom 1).
    rect<s32> drawnBox(WebDocumentNode* node, const rect<s32>& area)
    {
        begin(area.getWidth(), area.getHeight(), 1.f, area.upperLeftCorner.x, area.upperLeftCorner.y);
        node->draw(&renderer);
        return inkedBox(finish(), area.upperLeftCorner);
    }

    // Everything that shows the pasted copy where its stored place says, against
    // its original: the stored place, the laid-out one, the pixels and a click.
    void expectBeside(WebDocumentNode* original, WebDocumentNode* copy, const std::string& name)
    {
        SCOPED_TRACE(name);
        Diagram* shown = static_cast<Diagram*>(copy->getPage(false));
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(renderer.beginDrawToBitmap(1, 1, 0, 0, 0));
        shown->layoutPage(&renderer);
        renderer.endDraw();
        if (original->isType(ETI_LINE)) {
            auto* line = static_cast<WebDocumentLineNode*>(original);
            auto* lineCopy = static_cast<WebDocumentLineNode*>(copy);
            std::vector<position2d<s32>> expected = storedPoints(line);
            for (position2d<s32>& p : expected)
                p += position2d<s32>(kOffset, kOffset);
            EXPECT_EQ(storedPoints(lineCopy), expected);
            EXPECT_EQ(lineCopy->getLayoutStart(), line->getLayoutStart() + position2d<s32>(kOffset, kOffset));
            EXPECT_EQ(lineCopy->getLayoutEnd(), line->getLayoutEnd() + position2d<s32>(kOffset, kOffset));
        } else {
            EXPECT_EQ(copy->getPosition(), original->getPosition() + position2d<s32>(kOffset, kOffset));
            EXPECT_EQ(copy->getSize(), original->getSize());
        }
        EXPECT_EQ(copy->getLayoutRect(), moved(original->getLayoutRect(), kOffset));

        rect<s32> area = everykind::Kind{name, {original, copy}}.area();
        area = rect<s32>(area.upperLeftCorner.x - 40, area.upperLeftCorner.y - 40, area.lowerRightCorner.x + 40,
                         area.lowerRightCorner.y + 40);
        const rect<s32> drawnOriginal = drawnBox(original, area);
        ASSERT_GT(drawnOriginal.getWidth(), 0) << "the original draws";
        EXPECT_EQ(drawnBox(copy, area), moved(drawnOriginal, kOffset));

        // A click just inside the copy's right edge, beside its original, finds the copy.
        if (copy->isHitTestable()) {
            const rect<s32> r = copy->getLayoutRect();
            const s32 x = r.lowerRightCorner.x - 3;
            const s32 y = (r.upperLeftCorner.y + r.lowerRightCorner.y) / 2;
            EXPECT_TRUE(isWithin(shown->findNodeAt(x, y, nullptr, false, true, true), copy)) << x << ", " << y;
        }
    }

    TempFolder folder;
    FreshUndoManager freshUndo;
    FakeEditorHost host;
    SEditFocus focus;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    std::vector<everykind::Kind> kinds;
};

} // namespace

// Every node, copied alone and pasted while it is selected, lands beside it on its
// page, kPasteOffset units right and down; so it stays in the saved file.
TEST_F(PastePlacementTest, EveryKindLandsBesideItsOriginalAndStaysThereWhenReopened)
{
    struct Pasted {
        std::string name;
        s32 originalId;
        s32 copyId;
    };
    std::vector<Pasted> pasted;
    for (const everykind::Kind& kind : kinds)
        for (size_t i = 0; i < kind.nodes.size(); ++i) {
            const std::string name = kind.name + " #" + std::to_string(i);
            WebDocumentNode* original = kind.nodes[i];
            WebDocumentNode* copy = copyAndPaste(original);
            ASSERT_NE(copy, nullptr) << name;
            EXPECT_EQ(copy->getParent(), page) << name;
            EXPECT_EQ(copy->getType(), original->getType()) << name;
            expectBeside(original, copy, name);
            pasted.push_back({name, original->getId(), copy->getId()});
        }

    const std::string path = folder.file("pasted.skmd");
    ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
    const kel::RefPtr<WebDocument> reopened = kel::RefPtr<WebDocument>::adopt(new WebDocument());
    ASSERT_EQ(reopened->loadFromFile(widePath(path)), DOCUMENT_LOAD_OK);
    for (const Pasted& p : pasted) {
        auto* original = dynamic_cast<WebDocumentNode*>(reopened->findById(p.originalId, false));
        auto* copy = dynamic_cast<WebDocumentNode*>(reopened->findById(p.copyId, false));
        ASSERT_NE(original, nullptr) << p.name;
        ASSERT_NE(copy, nullptr) << p.name;
        expectBeside(original, copy, p.name + ", reopened");
    }
}
