/*
 * Exercises the editor's selection through a small document, using reference counts to show who
 * still holds an element. Most tests share a fixture that builds one page with three nodes, and
 * its helpers turn pointers into letters so that a whole selection can be compared as a short
 * string. A long table drives one model through successive changes, and further tests cover
 * lifetime, the fake and fallback hosts, and what a canvas sees as selected. Hosts are found
 * through a global lookup, so a fake host has to go out of scope before a later test expects none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentNodeTable.h"
#include "editor_test_support.h"

namespace {

// A page with three nodes a, b, c; the document holds one reference of each.
class SelectionModelTest : public ::testing::Test {
protected:
    SelectionModelTest() : document(new WebDocument), page(document->createPage(nullptr))
    {
        for (WebDocumentNode*& node : nodes) {
            node = new WebDocumentNode(page, nullptr);
            node->drop(); // the page keeps it
        }
    }
    // Test bodies declare their models as locals, so those release their references before this
    // drop takes the document down.
    ~SelectionModelTest() override { document->drop(); }

    // Entries are written in list order and repeats are kept, so a list of a, b, a reads "aba".
    std::string listed(const SelectionModel& model) const
    {
        std::string out;
        const SelectionModel::NodeList& list = model.GetSelectedNodes();
        for (kel::u32 i = 0; i < list.size(); ++i)
            out += name(list[i]);
        return out;
    }
    // Null gives '-', and an element that is neither the page nor one of the three nodes gives
    // '?', so a wrong pointer shows up in the failure text instead of passing for an empty
    // selection.
    char name(const WebHierarchicalElement* element) const
    {
        for (int i = 0; i < 3; ++i)
            if (element == nodes[i])
                return static_cast<char>('a' + i);
        return element == page ? 'P' : element ? '?' : '-';
    }
    // Extra references held beyond the page's own: one per place the element is selected.
    int held(const WebHierarchicalElement* element) const { return element->getReferenceCount() - 1; }

    // Must stay declared before page, because members are initialised in declaration order and
    // page is created from document. This is the only reference the fixture itself owns; page and
    // nodes are plain pointers into the document.
    WebDocument* document;
    Diagram* page;
    WebDocumentNode* nodes[3] = {};
};

} // namespace

// Runs every row against the same model, so each row starts from the state the row above left
// behind. Inserting or moving a row changes what the later rows must expect.
TEST_F(SelectionModelTest, StepsKeepOrderCountsAndReferences)
{
    // Primary passes true as the second argument, which empties the multi-selection;
    // PrimaryKeepNodes passes false and leaves it alone.
    enum Op { Primary, PrimaryKeepNodes, Add, Remove, ClearNodes, ClearAll };
    struct Step {
        Op op;
        int node;              // 0..2 a node, 3 the page, -1 null
        bool result;           // for the primary changes
        const char* primary;   // expected afterwards: "-" none
        const char* list;      // the multi-selection in order
        // Shows membership only: with the list "aba" this is still "ab-", while refsA counts both
        // copies of a.
        const char* selected;  // IsNodeSelected for a, b, c
        int refsA, refsB, refsP;
    };
    // The reference columns add up both places. When b becomes primary while also listed, refsB is
    // 2 and refsP falls to 0 because the page was replaced; making a primary with clearing then
    // takes refsB straight to 0.
    const Step steps[] = {
        {PrimaryKeepNodes, -1, false, "-", "", "---", 0, 0, 0}, // nothing selected: null is no change
        {Primary, 3, true, "P", "", "---", 0, 0, 1},
        {Add, 0, true, "P", "a", "a--", 1, 0, 1},
        {Add, 1, true, "P", "ab", "ab-", 1, 1, 1},
        {Add, 0, true, "P", "aba", "ab-", 2, 1, 1},     // no duplicate test
        {Remove, 0, true, "P", "ba", "ab-", 1, 1, 1},   // the first copy goes
        {Remove, 2, true, "P", "ba", "ab-", 1, 1, 1},   // absent: ignored
        {Remove, -1, true, "P", "ba", "ab-", 1, 1, 1},  // null: ignored
        {Add, -1, true, "P", "ba", "ab-", 1, 1, 1},     // null: ignored
        {PrimaryKeepNodes, 3, false, "P", "ba", "ab-", 1, 1, 1},
        {Primary, 3, false, "P", "", "---", 0, 0, 1},   // the same element still clears the nodes
        {Add, 1, true, "P", "b", "-b-", 0, 1, 1},
        {PrimaryKeepNodes, 1, true, "b", "b", "-b-", 0, 2, 0}, // the toggle case: primary and listed
        {Primary, 0, true, "a", "", "---", 1, 0, 0},
        {Add, 2, true, "a", "c", "--c", 1, 0, 0},
        {ClearNodes, -1, true, "a", "", "---", 1, 0, 0},
        {Add, 1, true, "a", "b", "-b-", 1, 1, 0},
        {ClearAll, -1, true, "-", "", "---", 0, 0, 0},
    };

    SelectionModel model;
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // The cast gives both branches of the conditional a common base pointer type, since a page
        // and a node are different classes.
        WebHierarchicalElement* element = s.node < 0 ? nullptr : s.node == 3 ? static_cast<WebHierarchicalElement*>(page)
                                                                           : nodes[s.node];
        WebDocumentNode* node = s.node >= 0 && s.node < 3 ? nodes[s.node] : nullptr;
        switch (s.op) {
        case Primary:
            EXPECT_EQ(model.SetSelectedElement(element, true), s.result);
            break;
        case PrimaryKeepNodes:
            EXPECT_EQ(model.SetSelectedElement(element, false), s.result);
            break;
        case Add:
            model.AddSelectedNode(node);
            break;
        case Remove:
            model.RemoveSelectedNode(node);
            break;
        case ClearNodes:
            model.ClearSelectedNodes();
            break;
        case ClearAll:
            model.Clear();
            break;
        }
        // These checks follow every step, including the ignored ones, so a call that should do
        // nothing is shown to leave list, primary and counts untouched.
        EXPECT_EQ(std::string(1, name(model.GetSelectedElement())), s.primary);
        EXPECT_EQ(listed(model), s.list);
        std::string selected;
        for (int n = 0; n < 3; ++n)
            selected += model.IsNodeSelected(nodes[n]) ? static_cast<char>('a' + n) : '-';
        EXPECT_EQ(selected, s.selected);
        // The empty test comes first so that element 0 is not read from an empty list.
        EXPECT_EQ(model.GetFirstSelectedNode(), model.GetSelectedNodes().empty() ? nullptr : model.GetSelectedNodes()[0]);
        EXPECT_EQ(held(nodes[0]), s.refsA);
        EXPECT_EQ(held(nodes[1]), s.refsB);
        EXPECT_EQ(held(page), s.refsP);
    }
    // The last step left the primary null, yet asking about null must still answer false.
    EXPECT_FALSE(model.IsNodeSelected(nullptr));
}

TEST_F(SelectionModelTest, KeepsRemovedElementsAliveUntilTheyLeaveAndReleasesAllWhenDestroyed)
{
    int destroyedBefore = 0;
    {
        SelectionModel model;
        model.SetSelectedElement(nodes[0], true);
        model.AddSelectedNode(nodes[1]);
        model.AddSelectedNode(nodes[1]);
        // Taken out of the document, the nodes live on in the selection.
        nodes[0]->removeFromParent(nullptr);
        nodes[1]->removeFromParent(nullptr);
        // Leaving the page takes away one reference each: a goes from 2 to 1, held as primary, and
        // b from 3 to 2, held by its two list entries.
        EXPECT_EQ(nodes[0]->getReferenceCount(), 1);
        EXPECT_EQ(nodes[1]->getReferenceCount(), 2);
        EXPECT_TRUE(model.IsNodeSelected(nodes[1]));
        nodes[2]->grab(); // watch one that stays in the document
        // Stores the reference count of c, which was never selected, to compare once the model is
        // gone.
        destroyedBefore = nodes[2]->getReferenceCount();
    }
    // The model's references are gone with it: the removed nodes are freed
    // (the sanitizer build would catch a double drop), the kept one untouched.
    EXPECT_EQ(nodes[2]->getReferenceCount(), destroyedBefore);
    // Returns the extra reference, so the fixture's drop of the document can free c. The pointers
    // to a and b are stale by now and must not be used.
    nodes[2]->drop();
}

TEST(FakeEditorHostTest, InstallsItselfAndRecordsWhatItIsAsked)
{
    EXPECT_EQ(getEditorHost(), nullptr);
    {
        FakeEditorHost host;
        EXPECT_EQ(getEditorHost(), &host);
        WebDocument* document = new WebDocument;
        Diagram* page = document->createPage(nullptr);
        EXPECT_TRUE(host.SetSelectedElement(page, true, true));
        // Selecting the same page again reports no change, and the single refresh counted below
        // shows that the repeat did not ask for another.
        EXPECT_FALSE(host.SetSelectedElement(page, true, true));
        ASSERT_EQ(host.refreshes.size(), 1u);
        EXPECT_EQ(host.refreshes[0], RefreshFlags::Selection);
        host.OpenDocumentLink(L"https://example.org/");
        EXPECT_EQ(host.links, std::vector<std::wstring>{L"https://example.org/"});
        bool changed = false;
        // With no pick prepared, the colour passed in comes back as it was, alpha 0x80 included.
        EXPECT_EQ(host.PickColorNearWindow(nullptr, kel::video::SColor(0x80102030), nullptr, &changed).color,
                  0x80102030u);
        EXPECT_FALSE(changed);
        host.colorPicked = true;
        host.pickedColor = kel::video::SColor(0x11223344);
        // A prepared pick replaces the input but comes back opaque: 0x11223344 becomes 0xFF223344.
        EXPECT_EQ(host.PickColorNearWindow(nullptr, kel::video::SColor(0), nullptr, &changed).color, 0xFF223344u);
        EXPECT_TRUE(changed);
        EXPECT_EQ(host.colorRequests.size(), 2u);
        // The host outlives the document in this block, so its selection has to let go of the page
        // before the document is dropped.
        host.selection.Clear();
        document->drop();
    }
    EXPECT_EQ(getEditorHost(), nullptr);
}

// Without a main window the editor's windows talk to a host that keeps
// nothing: a selection put into it is gone by the next question, and no
// request reaches anything.
TEST_F(SelectionModelTest, WithoutAHostInstalledTheEditorTalksToOneThatKeepsNothing)
{
    // Stops the test if a host is still installed, since editorHost() would then return that one
    // and not the fallback.
    ASSERT_EQ(getEditorHost(), nullptr);
    IEditorHost& none = editorHost();
    EXPECT_FALSE(none.SetSelectedElement(nodes[0], true, true));
    EXPECT_EQ(none.GetSelection().GetSelectedElement(), nullptr);
    none.GetSelection().AddSelectedNode(nodes[1]);
    EXPECT_EQ(none.GetSelection().GetSelectedNodes().size(), 0u);
    EXPECT_EQ(none.GetCurrentToolType(), ETI_UNKNOWN);
    none.SelectTool(ETI_TEXT);
    EXPECT_EQ(none.GetCurrentToolType(), ETI_UNKNOWN);
    EXPECT_EQ(none.GetDocument(), nullptr);
    EXPECT_EQ(none.OpenPage(page, true), nullptr);
    EXPECT_EQ(none.GetViewFlags().renderFlags(), SViewFlags().renderFlags());
    none.RefreshViews(RefreshFlags::Content);
    {
        FakeEditorHost host;
        EXPECT_EQ(&editorHost(), &host);
    }
    // Compares addresses: once the fake is gone, the very same fallback object is returned as
    // before.
    EXPECT_EQ(&editorHost(), &none);
}

// What a canvas of one page counts as its selected node.
TEST_F(SelectionModelTest, SelectedNodeOnPageAsTheCanvasSeesIt)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    table->createCells(2, 1);
    table->drop();
    // The cell is reached as the table's first child, which needs the createCells call above.
    WebHierarchicalElement* cell = *table->getChildren().begin();
    Diagram* other = document->createPage(nullptr);
    WebDocumentNode* elsewhere = new WebDocumentNode(other, nullptr);
    elsewhere->drop();
    // The page counts as selected only with allowPage. With compoundParent a cell is answered by
    // its table, while a table on the page answers for itself. Elements of another page, and the
    // document, give null even with both switches on.
    struct Case {
        WebHierarchicalElement* primary;
        bool allowPage, compoundParent;
        WebHierarchicalElement* seen;
    };
    const Case cases[] = {
        {nodes[1], false, false, nodes[1]}, {nullptr, true, true, nullptr},  {page, false, true, nullptr},
        {page, true, false, page},          {elsewhere, true, true, nullptr}, {document, true, true, nullptr},
        {cell, false, false, cell},         {cell, false, true, table},       {table, false, true, table},
    };
    SelectionModel model;
    for (const Case& c : cases) {
        model.SetSelectedElement(c.primary, true);
        EXPECT_EQ(model.GetSelectedNodeOnPage(page, c.allowPage, c.compoundParent), c.seen)
            << name(c.primary) << c.allowPage << c.compoundParent;
    }
    // The table is still primary here, so the null result comes from the missing page and not from
    // an empty selection.
    EXPECT_EQ(model.GetSelectedNodeOnPage(nullptr, true, true), nullptr);
    model.Clear();
}

TEST(RefreshFlagsTest, CombineAndTest)
{
    const RefreshFlags flags = RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content;
    EXPECT_TRUE(hasFlag(flags, RefreshFlags::Structure));
    EXPECT_FALSE(hasFlag(flags, RefreshFlags::Selection));
    EXPECT_FALSE(hasFlag(RefreshFlags::Nothing, RefreshFlags::TextControl));
    SViewFlags view;
    // The defaults give 4; turning outlines on and the grid off gives 1, so both settings reach
    // the combined value.
    EXPECT_EQ(view.renderFlags(), 4u);
    view.showObjectOutlines = true;
    view.showGrid = false;
    EXPECT_EQ(view.renderFlags(), 1u);
}
