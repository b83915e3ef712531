// Copy, paste, delete and select all on documents built in code, with streams
// from the real writer and no clipboard: what is copied, where pasted elements
// land, what they become, and what bad bytes do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "app/paste/ClipboardTransfer.h"
#include "app/DeleteAndSelectAll.h"
#include "core/IReadFile.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebFolder.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/UndoContract.h"
#include "texts/uiTexts.h"

namespace {

// With SKEMIO_WRITE_PASTE_SEEDS naming a folder, streams the real copy path
// wrote are kept there as seeds for the paste fuzz target.
void writeSeed(const char* name, const std::vector<char>& bytes)
{
    // Without the variable nothing is written, so an ordinary run leaves no files behind. A folder
    // that cannot be written to fails no test either, because the stream's state is not checked.
    const char* folder = std::getenv("SKEMIO_WRITE_PASTE_SEEDS");
    if (!folder)
        return;
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the type id as its four bytes in memory order, which for a shape spells "shap". The
// expected trees in the tests are written with these tags.
std::string tagOf(const WebHierarchicalElement* e)
{
    const ElementTypeId tag = e->getType();
    return std::string(reinterpret_cast<const char*>(&tag), 4);
}

// Short forms for comparing trees: a node's kind, a span's text, a flow node in <>.
std::string describe(const WebHierarchicalElement* e)
{
    // Spans are handled first because a test of text needs to see which characters a run holds,
    // while for other elements the kind is enough.
    if (e->isType(ETI_TEXT_SPAN))
        return "'" + std::string(kel::core::stringc(static_cast<const WebTextSpan*>(e)->getText()).c_str()) + "'";
    const WebDocumentNode* node = dynamic_cast<const WebDocumentNode*>(e);
    if (node && node->isFlowPositioned())
        return "<" + tagOf(e) + ">";
    return tagOf(e);
}

std::vector<WebHierarchicalElement*> listOf(const WebHierarchicalElement::ChildList& list)
{
    std::vector<WebHierarchicalElement*> out;
    for (WebHierarchicalElement* e : list)
        out.push_back(e);
    return out;
}

// Covers direct children only, with one space between them, as in "shap shap line". What lies
// inside a child does not show, so a group with a shape in it reads as a single "shap".
std::string describeChildren(const WebHierarchicalElement* parent)
{
    std::string out;
    for (const WebHierarchicalElement* child : parent->getChildren())
        out += (out.empty() ? "" : " ") + describe(child);
    return out;
}

// What a page holds, as a user would compare it: each child's kind, id and place.
struct PageState {
    // The three lists run in parallel: index i means the same child in each of them. Only x is
    // kept of a position, which is enough to notice a node that moved sideways or changed places
    // with another.
    std::vector<std::string> kinds;
    std::vector<kel::s32> ids;
    std::vector<kel::s32> xs;
    bool operator==(const PageState& o) const { return kinds == o.kinds && ids == o.ids && xs == o.xs; }
};

// GoogleTest finds this function by its name and prints a state with it when a comparison fails,
// for example "shap#5@100 line#6@0" instead of raw bytes.
void PrintTo(const PageState& s, std::ostream* out)
{
    for (std::size_t i = 0; i < s.kinds.size(); ++i)
        *out << (i ? " " : "") << s.kinds[i] << "#" << s.ids[i] << "@" << s.xs[i];
}

PageState stateOf(const WebHierarchicalElement* parent)
{
    PageState s;
    for (const WebHierarchicalElement* child : parent->getChildren()) {
        s.kinds.push_back(describe(child));
        s.ids.push_back(child->getId());
        const WebDocumentNode* node = dynamic_cast<const WebDocumentNode*>(child);
        // A child that is not a node has no position. The -1 keeps the lists equally long, which
        // PrintTo relies on when it indexes all three with one counter.
        s.xs.push_back(node ? node->getPosition().x : -1);
    }
    return s;
}

// A document with one page, a host that holds the selection and records refreshes, and two
// ready-made focuses. Tests build nodes with the helpers below, select some, then hand host and a
// focus to the command under test. The focus decides what a command may act on, so most cases
// differ only in the focus or the selection.
class ClipboardTest : public FreshUndo {
protected:
    void SetUp() override
    {
        FreshUndo::SetUp();
        registerNodeTypes();
        previousRenderer = getCurrentRenderer();
        // Fixed text metrics make layout the same on every machine, whatever fonts are installed
        // there.
        renderer.setTextMetrics(8, 16);
        setCurrentRenderer(&renderer);
        document = new WebDocument();
        page = document->createPage(nullptr);
        host.document = document;
        host.currentPage = page;
        // canvas has the page in front and the user working on it. explorer has the same page in
        // front, but the user is in the tree, so onCanvas keeps its default.
        canvas.onCanvas = true;
        canvas.canvasPage = page;
        explorer.canvasPage = page;
        explorer.explorerActive = true;
    }
    void TearDown() override
    {
        // The selection refers to elements of the document, so it is emptied before the document
        // goes. The previous renderer is put back because the current one is a member and dies
        // with the fixture.
        host.selection.Clear();
        document->drop();
        setCurrentRenderer(previousRenderer);
        FreshUndo::TearDown();
    }

    template <typename N = WebDocumentShapeNode>
    N* add(WebHierarchicalElement* parent, kel::s32 x = 0, kel::s32 y = 0)
    {
        // The constructor attaches the node to its parent, whose reference keeps it alive after
        // drop. The returned pointer is therefore borrowed and good for as long as the node stays
        // in the tree.
        N* node = new N(parent, nullptr);
        node->setPosition(x, y);
        node->drop();
        return node;
    }
    // A shape that takes other nodes, as a layout container does.
    WebDocumentNode* group(WebHierarchicalElement* parent)
    {
        WebDocumentNode* g = add(parent);
        g->setAcceptsDraggedLayoutChildren(true);
        return g;
    }
    WebDocumentLineNode* line(WebDocumentNode* from, WebDocumentNode* to)
    {
        // A line is a child of the page whichever nodes it joins, and comes after the children
        // already there. Tests that read children by index depend on that order.
        WebDocumentLineNode* l = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        l->setFrom(0, 0, from, nullptr);
        l->setTo(0, 0, to, nullptr);
        l->drop();
        return l;
    }
    // A text node of runs; a null text puts a flow-positioned image there.
    WebDocumentTextNode* text(WebHierarchicalElement* parent, std::vector<const wchar_t*> runs)
    {
        // Runs become children in the order given, so {"Hello ", null, "world"} gives a span, an
        // image and a span. The layout at the end prepares the node for the calls on length,
        // selection and caret that follow in the tests.
        WebDocumentTextNode* t = add<WebDocumentTextNode>(parent);
        for (const wchar_t* run : runs) {
            if (run) {
                WebTextSpan* span = new WebTextSpan(t, nullptr);
                span->setText(run);
                span->drop();
            } else {
                add<WebDocumentImageNode>(t)->setPositionType(9);
            }
        }
        page->layoutPage(&renderer);
        return t;
    }
    void select(WebHierarchicalElement* primary, std::vector<WebDocumentNode*> nodes = {})
    {
        // The primary element and the nodes beside it are separate parts of the selection, so a
        // test sets both. Null as primary means nothing is selected, and the host then answers
        // with the page in front.
        host.selection.SetSelectedElement(primary, true);
        for (WebDocumentNode* n : nodes)
            host.selection.AddSelectedNode(n);
    }
    std::vector<char> copied(const SEditFocus& focus)
    {
        // Only the element stream is returned and the result of the copy is not looked at. Tests
        // check the stream with streamHolds before they rely on it.
        SClipboardContent content;
        ClipboardTransfer::copy(host, focus, content);
        return content.elements;
    }
    // The top-level elements of a stream, as a temporary document reads them.
    std::string streamHolds(const std::vector<char>& bytes)
    {
        // Reading back through a second document checks the stream by itself, apart from the
        // document it was copied from. The checks are EXPECT because a function that returns a
        // value cannot use ASSERT.
        kel::io::IReadFile* file = kel::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "tmp");
        WebDocument* loaded = new WebDocument();
        EXPECT_EQ(loaded->loadPastedStream(file), DOCUMENT_LOAD_OK);
        EXPECT_FALSE(loaded->isDamaged());
        const std::string holds = describeChildren(loaded);
        loaded->drop();
        file->drop();
        return holds;
    }
    kel::u32 paste(const std::vector<char>& bytes, const SEditFocus& focus)
    {
        // The clock moves on before each paste made through this helper. Cases that check the undo
        // contract call pasteBytes directly, without this step.
        FakeClock::advance(60000);
        return pasteBytes(bytes.data(), bytes.size(), focus);
    }
    // A paste as the main window runs it: how many elements went in, and the
    // outcome's refresh reaching the host.
    kel::u32 pasteBytes(const void* bytes, std::size_t size, const SEditFocus& focus)
    {
        kel::u32 count = 0;
        applied(ClipboardTransfer::pasteElements(host, focus, bytes, size, &count));
        return count;
    }
    // What the main window does with a command's outcome, as far as the host
    // sees it: the refresh it asks for. True when there was anything to apply.
    bool applied(const SEditOutcome& outcome)
    {
        // A refresh is passed on only when one was asked for, so an empty host.refreshes shows
        // that a command left the views alone.
        if (outcome.refresh != RefreshFlags::Nothing)
            host.RefreshViews(outcome.refresh);
        return outcome.any();
    }

    RecordingRenderer renderer;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    FakeEditorHost host;
    SEditFocus canvas;
    SEditFocus explorer;

private:
    WebRenderer* previousRenderer = nullptr;
};

// ---- Copy

TEST_F(ClipboardTest, CopySourceByFocusAndSelection)
{
    WebDocumentShapeNode* shape = add(page);
    WebDocumentNodeTable* table = add<WebDocumentNodeTable>(page);
    table->createCells(2, 2);
    // The first cell of the table. Selecting it checks that a cell, which is no element to copy
    // alone, leads to the whole table.
    WebHierarchicalElement* cell = *table->getChildren().begin();
    WebFolder* folder = document->createFolder(nullptr);
    WebDocumentTextNode* edited = text(page, {L"abc"});
    SEditFocus editing = canvas;
    editing.editedTextNode = edited;
    // Neither place is active here: the explorer focus without its active flag, and not on the
    // canvas. Even a selected page must then give nothing to copy.
    SEditFocus elsewhere = explorer;
    elsewhere.explorerActive = false;

    // A null source means that nothing may be copied. The table of cases then expects
    // findCopySource to answer null, copy to answer false and the content to stay empty, so the
    // three cannot drift apart.
    struct Case {
        const char* name;
        WebHierarchicalElement* primary;
        const SEditFocus* focus;
        WebHierarchicalElement* source;
    };
    const Case cases[] = {
        {"shape on the canvas", shape, &canvas, shape},
        {"a cell stands for its table", cell, &canvas, table},
        {"the page on the canvas", page, &canvas, nullptr},
        {"the page from the explorer", page, &explorer, page},
        {"a folder from the explorer", folder, &explorer, folder},
        {"the page with the explorer not active", page, &elsewhere, nullptr},
        {"a shape away from the canvas", shape, &explorer, nullptr},
        {"the document", document, &explorer, nullptr},
        {"nothing", nullptr, &canvas, nullptr},
        {"the edited node, whatever is selected", shape, &editing, edited},
    };
    for (const Case& c : cases) {
        select(c.primary);
        EXPECT_EQ(ClipboardTransfer::findCopySource(host, *c.focus), c.source) << c.name;
        SClipboardContent content;
        EXPECT_EQ(ClipboardTransfer::copy(host, *c.focus, content), c.source != nullptr) << c.name;
        EXPECT_FALSE(content.hasText) << c.name; // no text selection anywhere
        if (c.source == table)
            writeSeed("table", content.elements);
        // The stream must hold exactly one top-level element, of the source's own kind. For the
        // selected cell this proves that the table was written and not the cell.
        if (c.source)
            EXPECT_EQ(streamHolds(content.elements), describe(c.source)) << c.name;
        else
            EXPECT_TRUE(content.isEmpty()) << c.name;
    }
    // With no document open there is nothing to copy, although the focus is on the canvas and a
    // shape is selected.
    host.document = nullptr;
    select(shape);
    EXPECT_EQ(ClipboardTransfer::findCopySource(host, canvas), nullptr);
}

TEST_F(ClipboardTest, CopyListLiftsSelectedNodesToTheSourcesSiblingsOnceInChildOrder)
{
    // The page holds first, g and source. g holds inner1 and nested, and nested holds inner2, so
    // the selected nodes lie at three depths below the page.
    WebDocumentShapeNode* first = add(page);
    WebDocumentNode* g = group(page);
    WebDocumentShapeNode* inner1 = add(g);
    WebDocumentNode* nested = group(g);
    WebDocumentShapeNode* inner2 = add(nested);
    WebDocumentShapeNode* source = add(page);
    Diagram* other = document->createPage(nullptr);
    WebDocumentShapeNode* elsewhere = add(other);

    // The source last in the page, a node of another page, and the source itself listed again.
    select(source, {inner2, elsewhere, inner1, source, first});
    ClipboardTransfer::ElementList list;
    ClipboardTransfer::collectElementsToCopy(source, host.selection, list);
    ClipboardTransfer::sortElementsForClipboard(list);
    // inner1 and inner2 both lift to g, which is listed once. source is not doubled by being
    // selected twice, and elsewhere drops out because none of its parents is a sibling of source.
    // Sorting then gives the page's order, not the order of selection.
    EXPECT_EQ(listOf(list), (std::vector<WebHierarchicalElement*>{first, g, source}));
    // g is a shape that accepts children, so its tag is "shap" like that of the other two.
    EXPECT_EQ(streamHolds(copied(canvas)), "shap shap shap");

    // Different parents: the shallower first; equal depths keep the order they came in.
    ClipboardTransfer::ElementList mixed;
    // first and elsewhere are direct children of their pages, inner1 is one level deeper and
    // inner2 two. elsewhere stays ahead of first because it came earlier in this list, which a
    // sort that is not stable could change.
    for (WebHierarchicalElement* e : std::vector<WebHierarchicalElement*>{inner2, elsewhere, inner1, first})
        mixed.push_back(e);
    ClipboardTransfer::sortElementsForClipboard(mixed);
    EXPECT_EQ(listOf(mixed), (std::vector<WebHierarchicalElement*>{elsewhere, first, inner1, inner2}));
}

TEST_F(ClipboardTest, CopiedTextSelectionKeepsItsRunsAndFlowNodesOnly)
{
    WebDocumentTextNode* node = text(page, {L"Hello ", nullptr, L"world"});
    add(node, 5, 5); // placed freely inside the node: not part of the text
    WebHyperlinkData* link = new WebHyperlinkData(nullptr, nullptr);
    ASSERT_TRUE(node->setHyperlink(link, nullptr)); // the node's own link
    link->drop();
    page->layoutPage(&renderer);
    // "Hello " counts 6, the image 1 and "world" 5, so the positions run from 0 to 12. The free
    // shape and the link add nothing.
    ASSERT_EQ(node->getTextLength(), 12);
    // From 3 up to but not including 9: "lo " at 3 to 5, the image at 6 and "wo" at 7 and 8. Both
    // outer runs are cut, so the copy must hold parts of spans and not whole ones.
    node->setSelection(3, 9);
    SEditFocus editing = canvas;
    editing.editedTextNode = node;

    SClipboardContent content;
    ASSERT_TRUE(ClipboardTransfer::copy(host, editing, content));
    EXPECT_TRUE(content.hasText);
    EXPECT_EQ(std::wstring(content.text.c_str()), L"lo wo");
    // (The stream keeps the image; where a node sits is not stored, so it
    // reads back placed freely.)
    EXPECT_EQ(streamHolds(content.elements), "'lo ' imge 'wo'");
    writeSeed("text_with_image", content.elements);
    // The node itself is untouched.
    EXPECT_EQ(describeChildren(node), "'Hello ' <imge> 'world' shap hype");
    EXPECT_EQ(node->getSelectionStart(), 3);

    // Without a selection the whole node is copied.
    node->clearSelection();
    // content still holds the text of the copy before, so this also checks that copy replaces what
    // it is given instead of adding to it.
    ASSERT_TRUE(ClipboardTransfer::copy(host, editing, content));
    EXPECT_FALSE(content.hasText);
    EXPECT_EQ(streamHolds(content.elements), "text");
}

// ---- Paste

TEST_F(ClipboardTest, PasteBesideASelectedShapeOffsetFromTheOriginalsEachTime)
{
    WebDocumentShapeNode* a = add(page, 100, 50);
    WebDocumentShapeNode* b = add(page, 300, 50);
    // joined has both ends among the copied shapes, while loose ends at outside, which is not
    // copied. The two lines test the two ways a pasted line finds its ends.
    WebDocumentLineNode* joined = line(a, b);
    WebDocumentShapeNode* outside = add(page, 500, 50);
    WebDocumentLineNode* loose = line(a, outside);
    select(a, {b, joined, loose});
    const std::vector<char> bytes = copied(canvas);
    ASSERT_EQ(streamHolds(bytes), "shap shap line line");
    writeSeed("shapes_and_lines", bytes);

    // Both rounds paste the same bytes. The second would land at 120 instead of 110 if the offset
    // were counted from the copies of the first.
    for (int round = 0; round < 2; ++round) {
        select(b); // a shape takes no nodes: they go onto its page
        // Pasted elements are added after the existing children, so the children from this index
        // on are the new ones.
        const kel::u32 before = page->getChildren().size();
        ASSERT_EQ(paste(bytes, canvas), 4u) << round;
        std::vector<WebHierarchicalElement*> added;
        kel::u32 i = 0;
        for (WebHierarchicalElement* child : page->getChildren())
            if (i++ >= before)
                added.push_back(child);
        ASSERT_EQ(added.size(), 4u);
        // The casts rely on the stream's order checked above: two shapes, then two lines.
        auto* a2 = static_cast<WebDocumentShapeNode*>(added[0]);
        auto* b2 = static_cast<WebDocumentShapeNode*>(added[1]);
        auto* joined2 = static_cast<WebDocumentLineNode*>(added[2]);
        auto* loose2 = static_cast<WebDocumentLineNode*>(added[3]);
        // From the stored places each time, not from the last paste.
        EXPECT_EQ(a2->getPosition().x, 110);
        // The stored place 100, 50 moves by 10 both ways to 110, 60.
        EXPECT_EQ(a2->getPosition().y, 60);
        EXPECT_EQ(b2->getPosition().x, 310);
        // Looking an id up must lead back to the element that has it. If a pasted element had kept
        // the id of its original, the search could end at that original instead.
        for (WebHierarchicalElement* e : added)
            EXPECT_EQ(page->findById(e->getId(), false), e) << "ids are unique";
        EXPECT_NE(a2->getId(), a->getId());
        // The line between pasted shapes joins the copies; the other keeps its far end.
        EXPECT_EQ(joined2->getFromId(), a2->getId());
        EXPECT_EQ(joined2->getToId(), b2->getId());
        EXPECT_EQ(loose2->getFromId(), a2->getId());
        EXPECT_EQ(loose2->getToId(), outside->getId());
        // Selected: the first primary, the others beside it.
        EXPECT_EQ(host.selection.GetSelectedElement(), a2);
        // b2 and the two lines; a2 is the primary element and is not counted among the nodes.
        EXPECT_EQ(host.selection.GetSelectedNodes().size(), 3u);
        EXPECT_TRUE(host.selection.IsNodeSelected(loose2));
        ASSERT_FALSE(host.refreshes.empty());
        EXPECT_EQ(host.refreshes.back(), RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content
                                             | RefreshFlags::Selection);
    }
    // One step for each round: neither four steps for four elements, nor both pastes merged into
    // one.
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
}

TEST_F(ClipboardTest, APasteIsOneUndoStep)
{
    WebDocumentShapeNode* a = add(page, 10, 10);
    // The second shape is built as an argument, before the line that ends at it. The page's
    // children are therefore a, the second shape and the line.
    line(a, add(page, 200, 10));
    // The second child is the other shape, so the stream holds two shapes and leaves the line out.
    select(a, {static_cast<WebDocumentNode*>(*++page->getChildren().begin())});
    const std::vector<char> elements = copied(canvas);
    WebDocumentTextNode* source = text(page, {L"Hello ", L"world"});
    source->setSelection(2, 8);
    SEditFocus editingSource = canvas;
    editingSource.editedTextNode = source;
    // Positions 2 to 8 of "Hello world" cut the two spans to "llo " and "wo", so this stream holds
    // two elements like the other one.
    const std::vector<char> runs = copied(editingSource);
    WebDocumentTextNode* target = text(page, {L"ABCDEF"});
    SEditFocus editing = canvas;
    editing.editedTextNode = target;
    // The state joins the page's children with the edited text, since a paste of runs changes only
    // the text and a paste of shapes only the page. Layout comes first so that the text is read
    // from an up-to-date node.
    const auto pageAndText = [&] {
        page->layoutPage(&renderer);
        return std::make_pair(stateOf(page), std::wstring(target->getText().c_str()));
    };

    struct Case {
        const char* name;
        const std::vector<char>* bytes;
        const SEditFocus* focus;
        kel::s32 selectedFrom, selectedTo; // in the edited text; equal: no selection, the caret there
    };
    const Case cases[] = {
        {"shapes onto the page", &elements, &canvas, 0, 0},
        {"runs into the text being edited, over its selection", &runs, &editing, 1, 3},
        {"runs at the caret", &runs, &editing, 4, 4},
    };
    for (const Case& c : cases) {
        select(nullptr);
        target->clearSelection();
        // The caret is placed even when a selection follows, so no case depends on where the one
        // before it left the caret.
        target->setCaretPosition(c.selectedTo);
        if (c.selectedFrom != c.selectedTo)
            target->setSelection(c.selectedFrom, c.selectedTo);
        kel::u32 pasted = 0;
        EXPECT_TRUE(keepsUndoContract(undo, pageAndText, [&](UndoManager*) {
            pasted = pasteBytes(c.bytes->data(), c.bytes->size(), *c.focus);
        })) << c.name;
        // The count is checked apart from the undo contract, so that a paste which took only one
        // of the two elements is noticed.
        EXPECT_EQ(pasted, 2u) << c.name;
    }
}

TEST_F(ClipboardTest, PastedPageLandsBesideTheSelectedPageUnderANewName)
{
    // The name matters here: a pasted page gets a number only when its name is already taken among
    // its new siblings.
    page->setName(L"Plan");
    add(page);
    WebFolder* folder = document->createFolder(nullptr);
    select(page);
    const std::vector<char> bytes = copied(explorer);
    ASSERT_EQ(streamHolds(bytes), "page");
    writeSeed("page", bytes);

    struct Case {
        const char* name;
        WebHierarchicalElement* selected;
        WebHierarchicalElement* parent;
        const wchar_t* pastedName;
    };
    // The order of the cases counts, because each pasted page stays. Beside Plan comes Plan1, then
    // Plan2. The folder is empty, so Plan is free there. The document by then holds Plan, Plan1
    // and Plan2, which leaves Plan3.
    const Case cases[] = {
        {"page selected: beside it", page, document, L"Plan1"},
        {"again", page, document, L"Plan2"},
        {"folder selected: into it", folder, folder, L"Plan"},
        {"document selected", document, document, L"Plan3"},
    };
    for (const Case& c : cases) {
        select(c.selected);
        ASSERT_EQ(paste(bytes, explorer), 1u) << c.name;
        // The new page is found through the selection, as a paste selects what it added.
        WebHierarchicalElement* pasted = host.selection.GetSelectedElement();
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->getParent(), c.parent) << c.name;
        EXPECT_STREQ(pasted->getName(), c.pastedName) << c.name;
        EXPECT_EQ(describeChildren(pasted), "shap") << c.name;
    }
}

TEST_F(ClipboardTest, CopiedTextGoesIntoTextAtTheCaret)
{
    WebDocumentTextNode* source = text(page, {L"Hello ", L"world"});
    source->setSelection(2, 8);
    SEditFocus editingSource = canvas;
    editingSource.editedTextNode = source;
    // Positions 2 to 8 take the last four characters of the first run and the first two of the
    // second, so the runs stay separate in the stream.
    const std::vector<char> runs = copied(editingSource);
    ASSERT_EQ(streamHolds(runs), "'llo ' 'wo'");
    writeSeed("text_runs", runs);

    // In edit mode: at the caret, in place of the selection, the node selected.
    WebDocumentTextNode* target = text(page, {L"ABCDEF"});
    target->setSelection(1, 3);
    SEditFocus editing = canvas;
    editing.editedTextNode = target;
    // Nothing is selected beforehand, so finding target selected afterwards shows that the paste
    // did it.
    select(nullptr);
    EXPECT_EQ(paste(runs, editing), 2u);
    page->layoutPage(&renderer);
    EXPECT_EQ(std::wstring(target->getText().c_str()), L"Allo woDEF");
    // The replaced selection began at 1 and six characters went in, so the caret ends at 7, just
    // before "DEF".
    EXPECT_EQ(target->getCaretPosition(), 7);
    EXPECT_EQ(host.selection.GetSelectedElement(), target);

    // A shape selected, not edited: into its text at its caret.
    WebDocumentShapeNode* shape = add(page);
    page->layoutPage(&renderer);
    // The shape's own text is removed first, so what is read afterwards comes from the paste
    // alone.
    shape->deleteAllText(nullptr);
    page->layoutPage(&renderer);
    select(shape);
    EXPECT_EQ(paste(runs, canvas), 2u);
    page->layoutPage(&renderer);
    EXPECT_EQ(std::wstring(shape->getText().c_str()), L"llo wo");
    EXPECT_EQ(host.selection.GetSelectedElement(), shape) << "no edited node: the selection stays";

    // Plain text from another program goes only into the node being edited.
    EXPECT_FALSE(applied(ClipboardTransfer::pasteText(canvas, L"x")));
    EXPECT_FALSE(applied(ClipboardTransfer::pasteText(explorer, L"x")));
    // The caret still stands at 7 from the paste of runs, so the mark lands between "wo" and
    // "DEF".
    EXPECT_TRUE(applied(ClipboardTransfer::pasteText(editing, L"!")));
    page->layoutPage(&renderer);
    EXPECT_EQ(std::wstring(target->getText().c_str()), L"Allo wo!DEF");
}

TEST_F(ClipboardTest, PlainTextBeyondTheLimitIsRefusedWithItsLengthAndNoStep)
{
    WebDocumentTextNode* target = text(page, {L"ABCDEF"});
    target->setSelection(1, 3);
    SEditFocus editing = canvas;
    editing.editedTextNode = target;
    const auto state = [&] { return std::wstring(target->getText().c_str()); };
    // longest has exactly the permitted number of characters and tooLong one more, so the two
    // pastes test both sides of the limit.
    const std::wstring longest(CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS, L'x');
    const kel::core::stringw tooLong((longest + L"y").c_str());

    const kel::s32 caret = target->getCaretPosition();
    // The prompt stands in for the user and has one answer ready. The refused paste must ask for
    // exactly that one.
    ScriptedPrompt prompt;
    prompt.acknowledgeMessage();
    EXPECT_TRUE(keepsUndoContract(
        undo, state, [&](UndoManager*) { EXPECT_FALSE(applied(ClipboardTransfer::pasteText(editing, tooLong))); },
        UndoStep::None));
    // A refusal must come before the selection is replaced. Otherwise the user would lose "BC" and
    // get nothing for it.
    EXPECT_EQ(target->getCaretPosition(), caret);
    EXPECT_TRUE(target->hasSelection());
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].kind, ScriptedPrompt::Kind::Message);
    const kel::core::stringw told = ClipboardTransfer::makePasteTextTooLongMessage(
        CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS + 1, CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS);
    EXPECT_EQ(prompt.asked()[0].message, std::wstring(told.c_str()));
    // Both numbers, their thousands apart.
    const kel::core::stringw message = ClipboardTransfer::makePasteTextTooLongMessage(12345678, 100000);
    // U+202F is the narrow space that does not break a line. The plain spaces around the number
    // make sure that the whole of it is matched and not the end of a longer one.
    EXPECT_NE(std::wstring(message.c_str()).find(L" 12\u202F345\u202F678 "), std::wstring::npos);
    EXPECT_NE(std::wstring(message.c_str()).find(L" 100\u202F000 "), std::wstring::npos);

    // The longest accepted text goes in whole, in place of the selection, as one step.
    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_TRUE(applied(ClipboardTransfer::pasteText(editing, kel::core::stringw(longest.c_str()))));
    }));
    // Two of the six characters were selected and replaced, so 4 remain beside the pasted ones.
    EXPECT_EQ(target->getText().size(), CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS + 4);
}

// Another program's text is judged from its bytes: counted before anything
// is decoded, decoded only when a paste takes it.
TEST(PastedTextBytes, AreCountedBeforeTheyAreDecoded)
{
    using State = SPastedText::State;
    // These cases need no document, so they use plain TEST without the fixture.
    const std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    struct Case {
        const char* name;
        std::string bytes;
        bool latin1;
        State state;
        std::size_t characters;
        std::wstring text;
    };
    // Counting goes by the bytes that start a character: "ab" with a cut-off E6 BC counts 3,
    // because BC only continues E6, and a text of nothing but 0x80 counts 0. Strings with a zero
    // byte get their length spelled out, as the literal would otherwise end there. Cases at the
    // limit leave the text empty and check only its length.
    const Case cases[] = {
        {"plain", "ab c", false, State::TEXT, 4, L"ab c"},
        {"two, three and four bytes", "\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80", false, State::TEXT, 3,
         L"\u00E9\u6F22\U0001F600"},
        {"its sender's end mark", std::string("ab\0", 3), false, State::TEXT, 2, L"ab"},
        {"nothing", "", false, State::NONE, 0, L""},
        {"only an end mark", std::string(1, '\0'), false, State::NONE, 0, L""},
        {"not UTF-8", "ab\xFF\xFE", false, State::UNREADABLE, 4, L""},
        {"a character cut short", "ab\xE6\xBC", false, State::UNREADABLE, 3, L""},
        {"Latin-1", "caf\xE9", true, State::TEXT, 4, L"caf\u00E9"},
        {"the longest", std::string(limit, 'x'), false, State::TEXT, limit, L""},
        {"the longest in four-byte characters",
         [&] {
             // Four times as many bytes as the limit has characters, which must still be accepted:
             // the limit is on characters, not on bytes.
             std::string four;
             for (std::size_t i = 0; i < limit; ++i)
                 four += "\xF0\x9F\x98\x80";
             return four;
         }(),
         false, State::TEXT, limit, L""},
        {"one character more", std::string(limit + 1, 'x'), false, State::TOO_LONG, limit + 1, L""},
        {"one character more in Latin-1", std::string(limit + 1, '\xE9'), true, State::TOO_LONG, limit + 1, L""},
        // Continuation bytes start no character: many bytes, few characters.
        {"more bytes than the longest text takes", std::string(limit * 4 + 1, '\x80'), false, State::UNREADABLE, 0,
         L""},
    };
    for (const Case& c : cases) {
        const SPastedText read = ClipboardTransfer::readPastedText(c.bytes.data(), c.bytes.size(), c.latin1);
        EXPECT_EQ(read.state, c.state) << c.name;
        EXPECT_EQ(read.characters, c.characters) << c.name;
        // A text that is refused must also come back empty, so a caller that overlooks the state
        // has nothing to insert.
        if (c.state != State::TEXT)
            EXPECT_TRUE(read.text.empty()) << c.name << ": nothing decoded";
        else if (c.characters == limit)
            EXPECT_EQ(read.text.size(), limit) << c.name;
        else
            EXPECT_EQ(std::wstring(read.text.c_str()), c.text) << c.name;
    }
    // A null pointer counts as nothing even when a length comes with it.
    EXPECT_EQ(ClipboardTransfer::readPastedText(nullptr, 5, false).state, State::NONE);
}

TEST_F(ClipboardTest, PastedTextBytesGoInOrAreRefusedWithAMessage)
{
    WebDocumentTextNode* target = text(page, {L"AB"});
    target->setCaretPosition(1);
    SEditFocus editing = canvas;
    editing.editedTextNode = target;
    const auto read = [](const std::string& bytes) {
        return ClipboardTransfer::readPastedText(bytes.data(), bytes.size(), false);
    };
    // Plain ASCII, so bytes and characters agree and the expected message can be made from size().
    const std::string tooLong(CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS * 5, 'x');

    ScriptedPrompt prompt;
    // Four pastes follow but only two answers are ready, because the two aimed at the canvas must
    // not ask anything.
    prompt.acknowledgeMessage().acknowledgeMessage();
    const auto state = [&] { return std::wstring(target->getText().c_str()); };
    EXPECT_TRUE(keepsUndoContract(
        undo, state,
        [&](UndoManager*) {
            // The first is refused for its length and the second because C0 is no valid byte in
            // UTF-8. Their messages are checked in the same order below.
            EXPECT_FALSE(applied(ClipboardTransfer::pastePlainText(editing, read(tooLong))));
            EXPECT_FALSE(applied(ClipboardTransfer::pastePlainText(editing, read("a\xC0"))));
            // Away from the text being edited nothing is said.
            EXPECT_FALSE(applied(ClipboardTransfer::pastePlainText(canvas, read(tooLong))));
            EXPECT_FALSE(applied(ClipboardTransfer::pastePlainText(canvas, read("a\xC0"))));
        },
        UndoStep::None));
    ASSERT_EQ(prompt.asked().size(), 2u);
    EXPECT_EQ(prompt.asked()[0].message, std::wstring(ClipboardTransfer::makePasteTextTooLongMessage(
                                                          tooLong.size(), CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS)
                                                          .c_str()));
    EXPECT_NE(prompt.asked()[1].message.find(L"UTF-8"), std::wstring::npos);

    EXPECT_TRUE(keepsUndoContract(undo, state, [&](UndoManager*) {
        EXPECT_TRUE(applied(ClipboardTransfer::pastePlainText(editing, read("\xC3\xA9"))));
    }));
    // The two bytes C3 A9 go in as one character at position 1, between A and B.
    EXPECT_EQ(state(), L"A\u00E9B");
}

TEST_F(ClipboardTest, ElementsTooDeepForTheTargetAreLeftOut)
{
    // A chain of containers down to the deepest level that still takes a child.
    WebHierarchicalElement* deepest = page;
    // The loop stops one level above the limit, so deepest can take a child but no grandchild.
    while (deepest->getDepth() < WebHierarchicalElement::MAX_DEPTH - 1)
        deepest = group(deepest);
    WebDocumentShapeNode* single = add(page);
    WebDocumentNode* nested = group(page);
    // This child makes nested two levels high. Under deepest it would pass the limit, while
    // single, which has no children, still fits.
    add(nested);
    select(single, {nested});
    const std::vector<char> bytes = copied(canvas);
    ASSERT_EQ(streamHolds(bytes), "shap shap");
    writeSeed("nested_group", bytes);

    select(deepest);
    // Two elements are in the stream and one goes in. nested is left out as a whole instead of
    // being pasted without its child.
    ASSERT_EQ(paste(bytes, canvas), 1u);
    EXPECT_EQ(describeChildren(deepest), "shap");
    EXPECT_EQ(host.selection.GetSelectedElement()->getParent(), deepest);
    EXPECT_EQ(host.selection.GetSelectedNodes().size(), 0u);
}

// A stream of one shape with the parts the malformed cases change.
class ClipboardBadStreams : public ClipboardTest {
protected:
    // A stream shorter than the case takes it to be fails the case here, before a write
    // past its end.
    static void putS32(std::vector<char>& b, size_t at, kel::s32 v)
    {
        // The lowest byte comes first: 0x7FFFFFF0 is stored as F0 FF FF 7F. The value is made
        // unsigned so that shifting a negative one is well defined. A failed ASSERT leaves only
        // this helper, so the caller carries on with unchanged bytes.
        ASSERT_LE(at + 4, b.size()) << "no four bytes at " << at;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((static_cast<kel::u32>(v) >> (8 * i)) & 0xFF);
    }
    static void appendS32(std::vector<char>& b, kel::s32 v)
    {
        // The buffer grows first, as putS32 writes only inside what is already there.
        b.resize(b.size() + 4);
        putS32(b, b.size() - 4, v);
    }
    // The stream with an embedded-file record put into its (empty) file chunk.
    static std::vector<char> withRecord(const std::vector<char>& stream)
    {
        // A chunk starts with a 2-byte id and a 4-byte length, here 5 and 0. The size is given
        // because the text contains zero bytes. rfind takes the last match, as the same six bytes
        // might also turn up in the data before it.
        const std::string emptyChunk("\x05\x00\x00\x00\x00\x00", 6);
        const size_t at = std::string(stream.begin(), stream.end()).rfind(emptyChunk);
        EXPECT_NE(at, std::string::npos);
        // Record id 6, with a length of 0 that is filled in once the whole record is known.
        std::vector<char> record{6, 0, 0, 0, 0, 0};
        appendS32(record, 1); // an image
        const std::wstring name = L"/nowhere/pic.png";
        // The name's length is stored in characters, 16 here, although each takes two bytes in the
        // stream. The second byte can be 0 because the name is plain ASCII.
        appendS32(record, static_cast<kel::s32>(name.size()));
        for (wchar_t c : name) {
            record.push_back(static_cast<char>(c));
            record.push_back(0);
        }
        const std::string pixels = "pixels";
        appendS32(record, static_cast<kel::s32>(pixels.size()));
        record.insert(record.end(), pixels.begin(), pixels.end());
        // The length leaves out the record's own 6-byte header: 56 bytes in all give 50.
        putS32(record, 2, static_cast<kel::s32>(record.size() - 6));
        std::vector<char> out(stream.begin(), stream.begin() + at);
        std::vector<char> chunk{5, 0, 0, 0, 0, 0};
        chunk.insert(chunk.end(), record.begin(), record.end());
        // The outer chunk counts the record together with its header, so it gets the full 56.
        putS32(chunk, 2, static_cast<kel::s32>(record.size()));
        out.insert(out.end(), chunk.begin(), chunk.end());
        // Copying goes on 6 bytes after the match, so the empty chunk is replaced and not kept
        // beside the new one.
        out.insert(out.end(), stream.begin() + at + 6, stream.end());
        return out;
    }
};

TEST_F(ClipboardBadStreams, StreamsThatDoNotLoadWholePasteNothing)
{
    WebDocumentShapeNode* shape = add(page, 7, 7);
    select(shape);
    const std::vector<char> good = copied(canvas);
    ASSERT_EQ(streamHolds(good), "shap");
    // Header 12 bytes, element chunk header 6, type 4, id 4, attribute chunk header 6: its count.
    std::vector<char> hugeCount = good;
    // 12 + 6 + 4 + 4 + 6 = 32 is where the count begins. A reader that made room for that many
    // attributes before checking would ask for a huge amount of memory.
    putS32(hugeCount, 32, 0x7FFFFFFF);
    std::vector<char> hugeChildChunk = good;
    // The element chunk begins at 12 with its 2-byte id, so its length is at 14.
    putS32(hugeChildChunk, 14, 0x7FFFFFF0);
    std::vector<char> newer = good;
    newer[4] = '9';
    std::vector<char> foreign = good;
    foreign[0] = 'Z';
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    const Case cases[] = {
        {"cut short", std::vector<char>(good.begin(), good.end() - 7)},
        {"only the header", std::vector<char>(good.begin(), good.begin() + 12)},
        {"huge attribute count", hugeCount},
        {"chunk longer than the stream", hugeChildChunk},
        {"newer version", newer},
        {"not a document", foreign},
        {"empty", {}},
    };
    select(nullptr);
    // Taken once before all the cases, so the comparison after the loop covers everything they
    // could have left behind together.
    const PageState before = stateOf(page);
    for (const Case& c : cases) {
        // Starts at 1 so that the 0 expected below can come only from the paste itself.
        kel::u32 pasted = 1;
        // Each says once that the clipboard could not be read.
        ScriptedPrompt prompt;
        prompt.acknowledgeMessage();
        EXPECT_TRUE(keepsUndoContract(
            undo, [&] { return stateOf(page); },
            [&](UndoManager*) { pasted = pasteBytes(c.bytes.data(), c.bytes.size(), canvas); }, UndoStep::None))
            << c.name;
        EXPECT_EQ(pasted, 0u) << c.name;
        EXPECT_EQ(host.selection.GetSelectedElement(), page) << c.name << ": nothing selected is the page in front";
        ASSERT_EQ(prompt.asked().size(), 1u) << c.name;
        EXPECT_EQ(prompt.asked()[0].message, std::wstring(sPasteNotReadable)) << c.name;
        EXPECT_EQ(prompt.asked()[0].messageKind, PromptMessageKind::Warning) << c.name;
    }

    ScriptedPrompt prompt;
    // Larger than a paste may be: refused before a byte is read.
    prompt.acknowledgeMessage();
    // The length claimed is larger than the buffer behind it, so the size must be judged before
    // the bytes are touched.
    EXPECT_EQ(pasteBytes(good.data(), CLIPBOARD_MAX_PASTE_BYTES + 1, canvas), 0u);
    EXPECT_TRUE(stateOf(page) == before);
    EXPECT_EQ(prompt.asked().size(), 1u);
    // The good stream pastes without a word.
    EXPECT_EQ(paste(good, canvas), 1u);
    // The count is still the one from the oversized paste, and no further answer was ready.
    EXPECT_EQ(prompt.asked().size(), 1u);
}

TEST_F(ClipboardBadStreams, EmbeddedFileRecordsAreSkipped)
{
    select(add(page, 7, 7));
    const std::vector<char> bytes = withRecord(copied(canvas));
    ASSERT_EQ(streamHolds(bytes), "shap");
    // With loading from memory switched on, an attempt to read the embedded picture would leave an
    // entry in memoryLoads.
    renderer.fromMemory = true;
    select(nullptr);
    EXPECT_EQ(paste(bytes, canvas), 1u);
    EXPECT_TRUE(renderer.memoryLoads.empty());
    EXPECT_EQ(describeChildren(page), "shap shap");
}

// ---- Delete and select all

TEST_F(ClipboardTest, DeleteFollowsTheSelectionRules)
{
    WebDocumentShapeNode* a = add(page);
    WebDocumentShapeNode* b = add(page);
    WebDocumentShapeNode* c = add(page);
    WebDocumentNodeTable* table = add<WebDocumentNodeTable>(page);
    table->createCells(1, 1);
    WebHierarchicalElement* cell = *table->getChildren().begin();
    Diagram* second = document->createPage(nullptr);
    WebDocumentTextNode* edited = text(page, {L"abc"});
    // The caret stands after the last character, so there is nothing behind it to delete. The
    // command must then do nothing, and above all not remove the node itself.
    edited->setCaretPosition(3);
    SEditFocus editing = canvas;
    editing.editedTextNode = edited;

    struct Case {
        const char* name;
        WebHierarchicalElement* primary;
        std::vector<WebDocumentNode*> nodes;
        const SEditFocus* focus;
        bool deletes;
    };
    // The cases that delete nothing come first, while all elements are still in place. The two
    // that delete come last and take different elements, so neither depends on the other.
    const Case cases[] = {
        {"a page from the canvas", second, {}, &canvas, false},
        {"the document", document, {}, &explorer, false},
        {"a table cell", cell, {}, &canvas, false},
        {"nothing", nullptr, {}, &canvas, false},
        {"the node whose text is edited, caret at its end", edited, {}, &editing, false},
        {"a multi-selection", a, {b, c}, &canvas, true},
        {"a page from the explorer", second, {}, &explorer, true},
    };
    // Both levels are compared: a deleted page shows only among the document's children, a deleted
    // shape only among the page's.
    const auto documentAndPage = [&] { return std::make_pair(stateOf(document), stateOf(page)); };
    for (const Case& k : cases) {
        select(k.primary, k.nodes);
        // Cleared for each case, so an empty list means that this command asked for no refresh.
        host.refreshes.clear();
        // Starts as the opposite of what is expected, so a command that was not run at all fails
        // the check.
        bool deleted = !k.deletes;
        EXPECT_TRUE(keepsUndoContract(
            undo, documentAndPage,
            [&](UndoManager*) { deleted = applied(DeleteAndSelectAll::deleteSelection(host, *k.focus)); },
            k.deletes ? UndoStep::One : UndoStep::None))
            << k.name;
        EXPECT_EQ(deleted, k.deletes) << k.name;
        if (!k.deletes) {
            EXPECT_TRUE(host.refreshes.empty()) << k.name;
            continue;
        }
        EXPECT_EQ(host.selection.GetSelectedElement(), page) << k.name << ": nothing selected is the page in front";
        EXPECT_EQ(host.selection.GetSelectedNodes().size(), 0u);
        EXPECT_EQ(host.refreshes.back(), RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
        // The helpers gave up their own references, so these pointers can still be read only
        // because the removed elements are kept for undo. Having no parent shows that they left
        // the tree.
        EXPECT_EQ(k.primary->getParent(), nullptr) << k.name;
        for (WebDocumentNode* n : k.nodes)
            EXPECT_EQ(n->getParent(), nullptr) << k.name;
    }
    // The three shapes are gone, and the table and the text from the refused cases are still
    // there.
    EXPECT_EQ(describeChildren(page), "tabl text");
}

TEST_F(ClipboardTest, SelectAllTakesEveryNodeAndEveryTopic)
{
    WebDocumentShapeNode* shape = add(page);
    WebDocumentMindMapRoot* root = add<WebDocumentMindMapRoot>(page);
    WebDocumentMindMapNode* t1 = add<WebDocumentMindMapNode>(root);
    WebDocumentMindMapNode* t2 = add<WebDocumentMindMapNode>(root);
    WebDocumentMindMapNode* t3 = add<WebDocumentMindMapNode>(t2);
    // Only the inner shape is kept in a variable. The group around it is the page's third child
    // and the fifth entry in the list of nodes.
    WebDocumentShapeNode* inner = add(group(page));
    page->layoutPage(&renderer);

    EXPECT_TRUE(applied(DeleteAndSelectAll::selectAll(host, canvas)));
    EXPECT_EQ(host.selection.GetSelectedElement(), shape);
    const SelectionModel::NodeList& nodes = host.selection.GetSelectedNodes();
    std::vector<WebDocumentNode*> listed(nodes.pointer(), nodes.pointer() + nodes.size());
    // root, three topics and the group make five; the first shape is the primary element and is
    // not among them.
    EXPECT_EQ(listed.size(), 5u);
    // Topics follow their root depth first, so t3 comes after its parent t2. The group is last and
    // only counted.
    EXPECT_EQ(std::vector<WebDocumentNode*>(listed.begin(), listed.begin() + 4),
              (std::vector<WebDocumentNode*>{root, t1, t2, t3}));
    EXPECT_FALSE(host.selection.IsNodeSelected(inner)) << "only the page's own nodes";
    EXPECT_EQ(host.refreshes.back(), RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);

    // A page whose first node is the root: the root primary.
    Diagram* mapPage = document->createPage(nullptr);
    WebDocumentMindMapRoot* root2 = add<WebDocumentMindMapRoot>(mapPage);
    WebDocumentMindMapNode* topic = add<WebDocumentMindMapNode>(root2);
    SEditFocus onMap = canvas;
    // The host's current page is still the first one. Finding root2 selected shows that the focus
    // decides which page is meant.
    onMap.canvasPage = mapPage;
    EXPECT_TRUE(applied(DeleteAndSelectAll::selectAll(host, onMap)));
    EXPECT_EQ(host.selection.GetSelectedElement(), root2);
    // Only the topic: the root is already the primary element and must not be listed a second
    // time.
    EXPECT_EQ(host.selection.GetSelectedNodes().size(), 1u);
    EXPECT_TRUE(host.selection.IsNodeSelected(topic));

    // Editing text: all of its text, the selection unchanged.
    WebDocumentTextNode* edited = text(page, {L"abc", L"def"});
    SEditFocus editing = canvas;
    editing.editedTextNode = edited;
    EXPECT_TRUE(applied(DeleteAndSelectAll::selectAll(host, editing)));
    EXPECT_EQ(std::wstring(edited->getSelectedText().c_str()), L"abcdef");
    // root2 is left from the step before. Selecting text happens inside the node and does not
    // touch which elements are selected.
    EXPECT_EQ(host.selection.GetSelectedElement(), root2);
    EXPECT_EQ(host.refreshes.back(), RefreshFlags::Structure | RefreshFlags::Content);

    // Without a tab nothing happens.
    SEditFocus noTab;
    EXPECT_FALSE(applied(DeleteAndSelectAll::selectAll(host, noTab)));
}

} // namespace
