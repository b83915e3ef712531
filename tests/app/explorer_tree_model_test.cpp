/*
 * Checks ExplorerTreeModel, which turns a document or one of its pages into a flat list of
 * labelled items, each naming its parent by index. The tests build small trees of real pages,
 * folders and nodes in a fresh document, call rebuild() and compare the items it leaves. Labels
 * and icons are checked straight through the static functions, without a model. Collapse marks and
 * the selection live in the model between rebuilds, so the order of mark, rebuild and read matters
 * in the tests that use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/panes/ExplorerTreeModel.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebMindMap.h"
#include "document/WebStylePage.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"

using kel::core::stringw;

namespace {

// Gives an owning std::wstring, so that comparisons go by content and not by pointer.
std::wstring wide(const stringw& text)
{
    return text.c_str();
}

// A node made under parent; the parent's reference keeps it.
template <class Node, class... Args>
Node* make(WebHierarchicalElement* parent, Args... args)
{
    // Extra arguments such as an element type id follow the parent and the null second argument.
    // The caller gets a borrowed pointer that is good only while the tree holds the node, so
    // parent must not be null: after the drop nothing else would keep it.
    Node* node = new Node(parent, nullptr, args...);
    node->drop();
    return node;
}

WebDocumentTextNode* textNode(WebHierarchicalElement* parent, const wchar_t* text)
{
    WebDocumentTextNode* node = make<WebDocumentTextNode>(parent);
    // An empty text skips insertText altogether, which gives the tests a node that never had any
    // text put in.
    if (*text)
        node->insertText(text, 0, nullptr);
    return node;
}

// The items as "label" lines indented by depth, the way the tree shows them.
std::vector<std::wstring> outline(const ExplorerTreeModel& model)
{
    std::vector<std::wstring> lines;
    std::vector<int> depth;
    for (const ExplorerTreeModel::SItem& item : model.getItems()) {
        // The parent's depth is looked up while the list is still being filled, so this relies on
        // each parent coming before its children. A negative parent marks a root at depth 0; a
        // child of item 0 gets depth 1 and two spaces.
        depth.push_back(item.parent < 0 ? 0 : depth[static_cast<std::size_t>(item.parent)] + 1);
        lines.push_back(std::wstring(static_cast<std::size_t>(depth.back()) * 2, L' ') + item.label.c_str());
    }
    return lines;
}

// Each test gets its own document, and the fixture holds the one reference that the destructor
// drops. Nodes made under it must not be used after that.
class ExplorerTreeModelTest : public ::testing::Test {
protected:
    ExplorerTreeModelTest() : document(new WebDocument()) {}
    ~ExplorerTreeModelTest() override { document->drop(); }

    WebDocument* document;
};

} // namespace

TEST_F(ExplorerTreeModelTest, DocumentRootShowsTheFileNameBehindTheLastSeparator)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* label;
    };
    // Only an empty path gives the "Unsaved Document" label. A path that ends in a separator has
    // nothing behind it and gives an empty label instead.
    const Case cases[] = {
        {L"", L"Unsaved Document"},
        {L"/home/u/plan.skmd", L"plan.skmd"},
        {L"C:\\Users\\u\\plan.skmd", L"plan.skmd"},
        {L"C:\\Users/u\\plan.skmd", L"u\\plan.skmd"}, // the last '/' wins over later backslashes
        {L"plan.skmd", L"plan.skmd"},
        {L"/home/u/", L""},
    };
    for (const Case& c : cases) {
        document->setFilePath(c.path);
        EXPECT_EQ(wide(ExplorerTreeModel::makeLabel(document)), c.label) << c.path;
    }
}

TEST_F(ExplorerTreeModelTest, NodeLabelsShowTheirTextOrTheirHtmlId)
{
    Diagram* page = document->createPage(nullptr);
    page->setName(L"Plan");
    // These two sit on either side of the preview limit: 15 characters are shown whole, while 16
    // are cut to the first 15 and followed by three dots.
    WebDocumentTextNode* fifteen = textNode(page, L"123456789012345");
    WebDocumentTextNode* sixteen = textNode(page, L"1234567890123456");
    WebDocumentTextNode* empty = textNode(page, L"");
    WebDocumentTextNode* lineBreak = textNode(page, L"a\nb");
    WebDocumentTextNode* container = textNode(page, L"Box");
    // The node type stays the same; this flag alone changes the label's prefix from "Text" to
    // "Layout Container".
    container->setAcceptsDraggedLayoutChildren(true);
    WebDocumentTextNode* emptyContainer = textNode(page, L"");
    emptyContainer->setAcceptsDraggedLayoutChildren(true);
    WebDocumentShapeNode* shape = make<WebDocumentShapeNode>(page, ETI_SHAPE);
    shape->insertText(L"Start", 0, nullptr);
    WebDocumentLineNode* line = make<WebDocumentLineNode>(page, ETI_LINE);
    WebDocumentNodeNamedAnchor* anchor = make<WebDocumentNodeNamedAnchor>(page);
    anchor->setName(L"chapter-2");
    // Two runs: the preview reads across them.
    WebDocumentTextNode* runs = textNode(page, L"0123456789");
    make<WebTextSpan>(runs)->setText(L"abcdefghij");
    // Its text read from a file and never laid out, so of no measured length.
    WebDocumentMultiPolyNode* read = make<WebDocumentMultiPolyNode>(page);
    make<WebTextSpan>(read)->setText(L"Stop");
    // The case is only worth testing while the measured length is 0, since it shows that the label
    // takes its text from the span and not from that length.
    ASSERT_EQ(read->getTextLength(), 0);

    struct Case {
        WebHierarchicalElement* element;
        std::wstring label;
    };
    // Nodes without text fall back to their HTML id, which is read from the node here because it
    // is not a fixed string. Quotes surround text only, never an id, and a page or named anchor
    // shows its bare name without a kind in front.
    const Case cases[] = {
        {page, L"Plan"},
        {fifteen, L"Text \"123456789012345\""},
        {sixteen, L"Text \"123456789012345...\""},
        {empty, L"Text " + wide(empty->getHtmlElementId())},
        {lineBreak, L"Text \"a\nb\""},
        {container, L"Layout Container \"Box\""},
        {emptyContainer, L"Layout Container " + wide(emptyContainer->getHtmlElementId())},
        {shape, L"Shape \"Start\""},
        {line, L"Line " + wide(line->getHtmlElementId())},
        {read, L"MultiPoly \"Stop\""},
        {anchor, L"chapter-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wide(ExplorerTreeModel::makeLabel(c.element)), c.label);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also rules out an empty id, which would let the fallback cases above pass with nothing
    // behind the kind.
    EXPECT_EQ(wide(empty->getHtmlElementId()).rfind(L"skm_", 0), 0u);
    // Makes sure the text really lies in two runs. The expected preview then takes all 10
    // characters of the first and 5 of the second, 15 in all, before the dots.
    ASSERT_EQ(runs->getChildren().size(), 2u);
    EXPECT_EQ(wide(ExplorerTreeModel::makeLabel(runs)), L"Text \"0123456789abcde...\"");
}

TEST_F(ExplorerTreeModelTest, IconsByKind)
{
    Diagram* page = document->createPage(nullptr);
    struct Case {
        const char* what;
        WebHierarchicalElement* element;
        int icon;
    };
    // The elements are created while the table is initialised, in the order of its rows. Variants
    // made with another type id, such as the curved line and the star, must share the icon of
    // their basic kind, and null must give 0.
    const Case cases[] = {
        {"document", document, 0},
        {"folder", document->createFolder(nullptr), 2},
        {"page", page, 1},
        {"mind map", document->createMindMap(nullptr), 1},
        {"template", make<WebStylePage>(document), 3},
        {"text", make<WebDocumentTextNode>(page), 5},
        {"image", make<WebDocumentImageNode>(page), 6},
        {"line", make<WebDocumentLineNode>(page, ETI_LINE), 7},
        {"curved line", make<WebDocumentLineNode>(page, makeElementTypeId("lin2")), 7},
        {"table", make<WebDocumentNodeTable>(page), 8},
        {"shape", make<WebDocumentShapeNode>(page, ETI_SHAPE), 10},
        {"star", make<WebDocumentShapeNode>(page, makeElementTypeId("sha9")), 10},
        {"multi-polygon", make<WebDocumentMultiPolyNode>(page), 10},
        {"mind-map root", make<WebDocumentMindMapRoot>(page), 23},
        {"named anchor", make<WebDocumentNodeNamedAnchor>(page), 0},
        {"null", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExplorerTreeModel::getIconIndex(c.element), c.icon) << c.what;
    WebDocumentMindMapRoot* root = make<WebDocumentMindMapRoot>(page);
    // Built directly because make() would pass the parent on as a plain WebHierarchicalElement
    // pointer, while here root keeps its own type.
    WebDocumentMindMapNode* topic = new WebDocumentMindMapNode(root, nullptr);
    topic->drop();
    EXPECT_EQ(ExplorerTreeModel::getIconIndex(topic), 0) << "topic";
}

TEST_F(ExplorerTreeModelTest, ModesListTheirElementsInDocumentOrder)
{
    WebFolder* folder = document->createFolder(nullptr);
    folder->setName(L"Drafts");
    Diagram* inFolder = document->createPage(nullptr, folder);
    inFolder->setName(L"Sketch");
    Diagram* page = document->createPage(nullptr);
    page->setName(L"Plan");
    textNode(page, L"Title");
    WebDocumentNodeTable* table = make<WebDocumentNodeTable>(page);
    table->createCells(2, 1);
    // Content of a cell is not listed either.
    ASSERT_FALSE(table->getChildren().empty());
    textNode(*table->getChildren().begin(), L"In a cell");
    WebDocumentTextNode* container = textNode(page, L"Box");
    container->setAcceptsDraggedLayoutChildren(true);
    textNode(container, L"Inside");

    ExplorerTreeModel model;
    model.rebuild(document, page);
    // A new model starts in the mode that lists folders and pages; the nodes on the page stay out
    // even though the page is passed in.
    EXPECT_EQ(outline(model), (std::vector<std::wstring>{L"Unsaved Document", L"  Drafts", L"    Sketch", L"  Plan"}));
    EXPECT_EQ(model.getItems()[0].icon, 0);
    EXPECT_TRUE(model.getItems()[0].hasChildren);
    // A page has node children though none is listed in this mode.
    EXPECT_TRUE(model.getItems()[3].hasChildren);

    model.setMode(ExplorerTreeModel::MODE_PAGE_NODES);
    model.rebuild(document, page);
    // The page itself is now the root. The container's child appears one level deeper, whereas the
    // table is listed without its cells or the text inside them.
    EXPECT_EQ(outline(model), (std::vector<std::wstring>{L"Plan", L"  Text \"Title\"",
                                                          L"  Table " + wide(table->getHtmlElementId()),
                                                          L"  Layout Container \"Box\"", L"    Text \"Inside\""}));
    // Without a page, or with a page of another document, nothing is listed.
    model.rebuild(document, nullptr);
    EXPECT_TRUE(model.getItems().empty());
    // A page with no parent belongs to no document. The test holds its only reference and drops it
    // after the rebuild that receives it.
    Diagram* stray = new Diagram(nullptr, nullptr);
    model.rebuild(document, stray);
    EXPECT_TRUE(model.getItems().empty());
    stray->drop();
    model.rebuild(nullptr, page);
    EXPECT_TRUE(model.getItems().empty());
}

TEST_F(ExplorerTreeModelTest, CollapsedAndSelectedElementsSurviveRebuildsOfTheirDocumentOnly)
{
    WebFolder* folder = document->createFolder(nullptr);
    Diagram* page = document->createPage(nullptr, folder);
    WebFolder* empty = document->createFolder(nullptr);

    ExplorerTreeModel model;
    // Marks and selection are set by element, not by item index, so they can be given before the
    // first rebuild has made any items.
    model.markCollapsed(folder);
    model.markCollapsed(empty);
    model.setLastSelected(page);
    model.rebuild(document, nullptr);
    const int folderItem = model.findItem(folder);
    // A missing item is reported as -1, which would become a huge index in the cast below, so the
    // test stops here first.
    ASSERT_GE(folderItem, 0);
    EXPECT_TRUE(model.getItems()[static_cast<std::size_t>(folderItem)].collapsed);
    // An element without children has nothing to collapse.
    EXPECT_FALSE(model.getItems()[static_cast<std::size_t>(model.findItem(empty))].collapsed);
    EXPECT_EQ(model.getSelectedItem(), model.findItem(page));
    EXPECT_EQ(model.liveElement(document, folderItem), folder);
    // The list has four items, the document, the two folders and the page, so index 99 is out of
    // range and must give null.
    EXPECT_EQ(model.liveElement(document, 99), nullptr);

    // A refresh keeps it; expanding removes it.
    model.rebuild(document, nullptr);
    EXPECT_TRUE(model.getItems()[static_cast<std::size_t>(model.findItem(folder))].collapsed);
    model.markExpanded(folder);
    model.rebuild(document, nullptr);
    EXPECT_FALSE(model.getItems()[static_cast<std::size_t>(model.findItem(folder))].collapsed);

    // A removed element leaves the state at the next rebuild, so a new element
    // that may get its address starts expanded and unselected.
    model.markCollapsed(folder);
    // The index has to be taken before the removal. Until the next rebuild the list still has an
    // item for the page, and liveElement() must notice that the page left the document along with
    // its folder.
    const int pageItem = model.findItem(page);
    folder->removeFromParent(nullptr);
    EXPECT_EQ(model.liveElement(document, pageItem), nullptr);
    model.rebuild(document, nullptr);
    EXPECT_FALSE(model.isCollapsed(folder));
    EXPECT_EQ(model.getLastSelected(), nullptr);
    EXPECT_EQ(model.getSelectedItem(), -1);
    // Without a selection of its own the document tree shows the page in front.
    Diagram* front = document->createPage(nullptr);
    model.rebuild(document, front);
    // The page in front is only a fallback for the selected item; it is not stored as the last
    // selection, which stays null.
    EXPECT_EQ(model.getSelectedItem(), model.findItem(front));
    EXPECT_EQ(model.getLastSelected(), nullptr);
    EXPECT_EQ(model.getCollapsedCount(), 1u); // the empty folder is still there
    WebFolder* newFolder = document->createFolder(nullptr);
    // The new folder needs a child, because a childless one would show as expanded even if it had
    // wrongly inherited a mark.
    document->createPage(nullptr, newFolder);
    model.rebuild(document, nullptr);
    EXPECT_FALSE(model.getItems()[static_cast<std::size_t>(model.findItem(newFolder))].collapsed);

    // Another document keeps nothing of this one.
    WebDocument* other = new WebDocument();
    model.rebuild(other, nullptr);
    EXPECT_EQ(model.getCollapsedCount(), 0u);
    other->drop();
}

TEST_F(ExplorerTreeModelTest, DeeplyNestedFoldersAreListedWhole)
{
    WebHierarchicalElement* parent = document;
    const int depth = 3000;
    for (int i = 0; i < depth; ++i)
        parent = document->createFolder(nullptr, parent);
    ExplorerTreeModel model;
    model.rebuild(document, nullptr);
    // Item 0 is the document and folder n is item n, so 3000 folders give 3001 items. The
    // innermost one is item 3000 and its parent is item 2999, which is depth - 1.
    ASSERT_EQ(model.getItems().size(), static_cast<std::size_t>(depth + 1));
    EXPECT_EQ(model.getItems().back().element, parent);
    EXPECT_EQ(model.getItems().back().parent, depth - 1);
}
