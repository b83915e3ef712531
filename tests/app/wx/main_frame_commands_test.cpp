// The main window's other commands sent as menu events: Help, Options, the pane
// and view toggles, undo across pages, Add Diagram and Add Folder, tool
// selection, text symbols, the commands passed on to the canvas, export
// resolution and closing. Dialogs are answered by the scripted prompt.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "app/export/exportResolution.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "app/wx/urlOpening.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/UserSelectPageDialog.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/ScopedNativeTextInput.h"
#include "tests/support/UndoContract.h"

#include <wx/combo.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>

namespace {

class MainFrameCommandsTest : public MainFrameFixture {
protected:
    // A test may leave a launcher that refers to its own local variables. Setting an empty one
    // here keeps a later call from reaching them after the test is over.
    ~MainFrameCommandsTest() override { setUrlLauncherForTesting({}); }

    WebDocument* document() { return frame->GetDocument(); }
    Diagram* firstPage() { return static_cast<Diagram*>(*document()->getChildren().begin()); }
    UndoManager* undo() { return UndoManager::getInstance(true); }

    // The names of the document's tree, indented by depth.
    std::vector<std::wstring> outline()
    {
        std::vector<std::wstring> lines;
        walk(document(), 0, lines);
        return lines;
    }
    // Goes depth first, so a folder's contents follow its own line. A page inside a root folder
    // has depth 1 and gets two leading spaces.
    static void walk(WebHierarchicalElement* element, int depth, std::vector<std::wstring>& lines)
    {
        for (WebHierarchicalElement* child : element->getChildren()) {
            // Shapes, lines and texts are left out, so an outline compares the tree of pages and
            // folders and not what is drawn on them.
            if (!child->isType(ETI_PAGE) && !child->isType(ETI_FOLDER))
                continue;
            lines.push_back(std::wstring(2 * depth, L' ') + child->getName());
            walk(child, depth + 1, lines);
        }
    }

    // The Add Diagram dialog answered: empty, or a copy of the page at index.
    void answerPageDialog(int copyIndex)
    {
        // Only registers the answer, so it must be called before the command that opens the
        // dialog. The index is captured by value because this method has returned by the time the
        // dialog runs.
        prompt.answerModal([copyIndex](wxDialog& dialog) {
            EXPECT_NE(dynamic_cast<UserSelectPageDialog*>(&dialog), nullptr);
            // A negative index touches no control and accepts the dialog with the choice it opened
            // with, which gives the empty page.
            if (copyIndex >= 0) {
                auto* copy = dynamic_cast<wxRadioButton*>(dialog.FindWindow(SELECT_PAGE_COPY_ID));
                copy->SetValue(true);
                dynamic_cast<wxOwnerDrawnComboBox*>(dialog.FindWindow(SELECT_PAGE_LIST_ID))->SetSelection(copyIndex);
            }
            return wxID_OK;
        });
    }

    WebDocumentShapeNode* addShape(WebHierarchicalElement* page)
    {
        auto* shape = new WebDocumentShapeNode(page, nullptr);
        // Gives up the creator's reference at once. The returned pointer stays usable as long as
        // the page holds the node; a test that removes the node must grab it first.
        shape->drop();
        return shape;
    }
};

TEST_F(MainFrameCommandsTest, HelpOpensOurOwnPagesThroughTheLauncher)
{
    std::vector<std::wstring> opened;
    setUrlLauncherForTesting([&opened](const kel::core::stringw& url) {
        opened.push_back(url.c_str());
        return true;
    });
    EXPECT_TRUE(sendCommand(ID_HELP_DOCUMENTATION));
    EXPECT_TRUE(sendCommand(ID_HELP_WEBSITE));
    EXPECT_TRUE(sendCommand(ID_HELP_SUPPORT));
    // Stops the test here if a page is missing, as the lines below index into the list.
    ASSERT_EQ(opened.size(), 3u);
    // rfind with position 0 matches at the start only, so this tests for a prefix.
    EXPECT_EQ(opened[0].rfind(L"file://", 0), 0u) << std::string(opened[0].begin(), opened[0].end());
    EXPECT_NE(opened[0].find(L"/doc/index.html"), std::wstring::npos);
    EXPECT_EQ(opened[1], L"https://www.orvanta.com/skemio/");
    EXPECT_EQ(opened[2], L"https://www.orvanta.com/skemio/support/");

    // No program to open it: the user is told which file.
    setUrlLauncherForTesting([](const kel::core::stringw&) { return false; });
    prompt.acknowledgeMessage();
    EXPECT_TRUE(sendCommand(ID_HELP_DOCUMENTATION));
    EXPECT_NE(prompt.asked().back().message.find(L"/doc/index.html'"), std::wstring::npos);
    // The recording launcher goes back in, so that a page opened by mistake below would be
    // counted. The failed attempt went to the other launcher and left the count at three.
    setUrlLauncherForTesting([&opened](const kel::core::stringw& url) {
        opened.push_back(url.c_str());
        return true;
    });

    // Without the page nothing opens, and nothing is said.
    TempFolder empty;
    // The resources now come from an empty folder, so the documentation page cannot be found
    // there.
    ScopedEnv resources("SKEMIO_RESOURCES", empty.path().c_str());
    EXPECT_TRUE(sendCommand(ID_HELP_DOCUMENTATION));
    EXPECT_EQ(opened.size(), 3u);

    prompt.answerModal([](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<AboutDialog*>(&dialog), nullptr);
        return wxID_OK;
    });
    EXPECT_TRUE(sendCommand(ID_HELP_ABOUT));
}

TEST_F(MainFrameCommandsTest, OptionsClearsTheSelectionAndRebuildsTheTextControl)
{
    WebDocumentShapeNode* shape = new WebDocumentShapeNode(firstPage(), nullptr, ETI_SHAPE);
    shape->drop();
    frame->SetSelectedElement(shape, true, true);
    // A copy, so that it keeps the counts from before the command while the view's own counters go
    // on.
    const MainView::SCalls before = frame->GetMainView()->GetCalls();
    prompt.answerModal([](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<OptionsDialog*>(&dialog), nullptr);
        // The dialog is cancelled, so the cleared selection and the refresh below do not depend on
        // accepted options.
        return wxID_CANCEL;
    });
    EXPECT_TRUE(sendCommand(ID_OPTIONS));
    // No node stays selected: the page in front is, as at start.
    EXPECT_EQ(frame->GetSelectedElement(), firstPage());
    const MainView::SCalls& after = frame->GetMainView()->GetCalls();
    EXPECT_EQ(after.updateTextControl, before.updateTextControl + 1);
    EXPECT_EQ(after.refreshTitles, before.refreshTitles + 1);
}

TEST_F(MainFrameCommandsTest, PaneAndViewTogglesFlipAndRefreshOnce)
{
    struct Pane {
        int id;
        wxWindow* window;
    };
    const Pane panes[] = {{ID_VIEW_DOCUMENT_EXPLORER, frame->GetDocumentExplorer()},
                          {ID_VIEW_PROPERTIES, frame->GetPropertyWindow()},
                          {ID_VIEW_TOOLSET, frame->GetToolsetHost()},
                          {ID_VIEW_ELEMENT_BROWSER, frame->GetElementBrowser()}};
    for (const Pane& pane : panes) {
        // The starting state is read and not assumed, as panes may start shown or hidden. After
        // the first toggle a pane that was hidden is visible, so its menu item's check equals the
        // old hidden state.
        const bool hidden = frame->IsPaneHidden(pane.window);
        EXPECT_TRUE(sendCommand(pane.id));
        EXPECT_EQ(frame->IsPaneHidden(pane.window), !hidden) << pane.id;
        EXPECT_EQ(updateUI(pane.id).checked, hidden) << pane.id;
        // The second toggle puts the pane back, which the element browser's part below relies on.
        EXPECT_TRUE(sendCommand(pane.id));
        EXPECT_EQ(frame->IsPaneHidden(pane.window), hidden) << pane.id;
    }

    // The element browser, shown, lists the current page's nodes at once.
    addShape(firstPage());
    frame->OpenPage(firstPage(), true);
    ElementBrowser* browser = frame->GetElementBrowser();
    // The command only toggles, so the browser must be hidden here for the next one to show it.
    ASSERT_TRUE(frame->IsPaneHidden(browser));
    EXPECT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
    EXPECT_TRUE(frame->GetDockingManager().GetPane(browser).IsFloating());
    EXPECT_GT(browser->GetItemCount(), 0u);
    EXPECT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));

    struct View {
        int id;
        // A pointer to member lets one loop read a different flag for each menu item.
        bool SViewFlags::*flag;
    };
    const View views[] = {{ID_VIEW_OBJECT_OUTLINES, &SViewFlags::showObjectOutlines},
                          {ID_VIEW_GRID, &SViewFlags::showGrid},
                          {ID_VIEW_SNAP_TO_GRID, &SViewFlags::snapToGrid}};
    for (const View& view : views) {
        const bool was = frame->GetViewFlags().*view.flag;
        // Taken anew in each round, so that the counts compared are those of a single command.
        // Unlike the panes, the flags stay flipped afterwards.
        const MainView::SCalls before = frame->GetMainView()->GetCalls();
        EXPECT_TRUE(sendCommand(view.id));
        EXPECT_EQ(frame->GetViewFlags().*view.flag, !was) << view.id;
        const MainView::SCalls& after = frame->GetMainView()->GetCalls();
        EXPECT_EQ(after.updateAll, before.updateAll + 1) << view.id;
        EXPECT_EQ(after.updateSelectionOnly, before.updateSelectionOnly) << "a new layout, not handles only";
        EXPECT_EQ(after.refreshTitles, before.refreshTitles) << "content only";
    }
}

// The shown element browser lists the page of the tab in front, whether the
// tab came there by a click on it or by opening a page that was selected
// already (no selection change then reaches the views); that tab's
// toolbars show the selection too.
TEST_F(MainFrameCommandsTest, TheElementBrowserAndToolbarsFollowTheTabInFront)
{
    Diagram* pageA = firstPage();
    // The two pages get different names, because the browser's root label is what tells them apart
    // below.
    pageA->rename(L"Plan A", nullptr, false);
    Diagram* pageB = nullptr;
    {
        UndoScope scope;
        pageB = document()->createPage(nullptr);
    }
    pageB->rename(L"Plan B", nullptr, false);
    frame->RefreshViews(RefreshFlags::Structure);
    // Without open tabs, opening a page below has to make a new one, whose toolbars start with no
    // earlier state.
    frame->GetMainView()->CloseAllPages();
    ElementBrowser* browser = frame->GetElementBrowser();
    ASSERT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
    ASSERT_FALSE(frame->IsPaneHidden(browser));
    // Reads the root item at each call, since the tree may have been filled again for another
    // page.
    auto listed = [browser] { return std::string(browser->GetItemText(browser->GetRootItem()).ToUTF8()); };

    // The page is selected before it is opened, so opening it brings no change of selection that
    // could refresh the browser by itself.
    frame->SetSelectedElement(pageB, true, true);
    frame->OpenPage(pageB, true);
    pump(20);
    EXPECT_EQ(listed(), "Plan B") << "a page opened that was selected already";
    // Its new tab's toolbars show the selection, a page: no text to make bold.
    WebDocumentView* tab = frame->GetMainView()->GetCurrentPageView();
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->GetTextToolbar()->GetToolEnabled(ID_TAB_BOLD));
    frame->OpenPage(pageA, true);
    pump(20);
    EXPECT_EQ(listed(), "Plan A");
    // A click on a tab: the notebook changes the tab in front, nothing else.
    MainView* notebook = frame->GetMainView();
    // This page has its tab from before, so the call here just finds it; its index is then needed
    // for the notebook. A tab not found would give a negative index, which the check below stops
    // before the cast to size_t.
    const int tabB = notebook->GetPageIndex(notebook->FindOrOpenPage(pageB, false, false));
    ASSERT_GE(tabB, 0);
    // Stands in for the click: the notebook is told directly, past the main window's OpenPage.
    notebook->SetSelection(static_cast<size_t>(tabB));
    pump(20);
    ASSERT_EQ(frame->GetCurrentPage(), pageB);
    EXPECT_EQ(listed(), "Plan B") << "a click on a tab";
    EXPECT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
}

TEST_F(MainFrameCommandsTest, UndoOfADeleteOnAnotherPageShowsThatPageWithTheNodeSelected)
{
    Diagram* pageA = firstPage();
    Diagram* pageB = nullptr;
    {
        UndoScope scope;
        pageB = document()->createPage(nullptr);
    }
    WebDocumentShapeNode* node = addShape(pageB);
    // The test's own reference keeps the node alive while it is off its page, so that the pointer
    // can be compared after the undo. The drop at the end matches it.
    node->grab();
    frame->OpenPage(pageB, true);
    frame->SetSelectedElement(node, true, true);
    {
        // The delete has a scope of its own that ends with the block, before the undo command is
        // sent, so that a single undo brings the node back.
        UndoScope scope;
        node->removeFromParent(scope.getUndoManager());
    }
    // The selection is cleared and the other page brought to the front, so that the page and the
    // selection seen after the undo can only come from the undo.
    frame->SetSelectedElement(nullptr, true, true);
    frame->OpenPage(pageA, true);
    ASSERT_EQ(frame->GetCurrentPage(), pageA);

    EXPECT_TRUE(sendCommand(ID_EDIT_UNDO));
    EXPECT_EQ(node->getParent(), pageB);
    EXPECT_EQ(frame->GetCurrentPage(), pageB);
    EXPECT_EQ(frame->GetSelectedElement(), node);
    node->drop();
}

TEST_F(MainFrameCommandsTest, AddDiagramCopiesAPageUnderTheSelectedFolderInOneStep)
{
    Diagram* original = firstPage();
    original->rename(L"Plan", nullptr, false);
    // Two shapes and then the line between them become children 0, 1 and 2 of the page. The checks
    // on the copy below rely on this order.
    WebDocumentShapeNode* from = addShape(original);
    WebDocumentShapeNode* to = addShape(original);
    auto* line = new WebDocumentLineNode(original, nullptr, ETI_LINE);
    line->setFrom(0, 0, from, nullptr);
    line->setTo(0, 0, to, nullptr);
    line->drop();
    WebFolder* folder = nullptr;
    {
        UndoScope scope;
        folder = document()->createFolder(nullptr);
        // The folder already holds a page named like the original, which forces the copy to take
        // another name.
        Diagram* sameName = document()->createPage(nullptr, folder);
        sameName->rename(L"Plan", nullptr, false);
    }
    frame->SetSelectedElement(folder, true, true);
    // Here the outline is Plan, the folder, and an indented Plan; the copy will add one more
    // indented line after them.
    const std::vector<std::wstring> before = outline();

    // Index 0 picks the original, the page with the three nodes.
    answerPageDialog(0);
    // The outline is the state compared by the undo check, and the command is the change. The
    // change is in place again when the check returns, as the lines after it read the copy. The
    // undo manager handed to the lambda is not used, because the command goes through the main
    // window.
    EXPECT_TRUE(keepsUndoContract(undo(), [this] { return outline(); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_ADD_PAGE)); }))
        << "a copy";
    ASSERT_EQ(folder->getChildren().size(), 2u);
    auto it = folder->getChildren().begin();
    ++it;
    auto* copy = static_cast<Diagram*>(*it);
    EXPECT_EQ(std::wstring(copy->getName()), L"Plan1") << "a sibling had the name";
    EXPECT_EQ(frame->GetCurrentPage(), copy);
    EXPECT_EQ(frame->GetSelectedElement(), copy);
    EXPECT_NE(copy->getId(), original->getId());
    ASSERT_EQ(copy->getChildren().size(), 3u);
    std::vector<WebHierarchicalElement*> nodes;
    for (WebHierarchicalElement* child : copy->getChildren())
        nodes.push_back(child);
    EXPECT_NE(nodes[0]->getId(), from->getId());
    EXPECT_NE(nodes[1]->getId(), to->getId());
    kel::s32 fromId = 0, toId = 0;
    // The line names its ends by node id. A copy that kept the old ids would still point at the
    // original's shapes, so the ids are compared with those of the copied nodes.
    ASSERT_TRUE(nodes[2]->getReferencedNodeIds(fromId, toId));
    EXPECT_EQ(fromId, nodes[0]->getId()) << "the copied line starts at the copied node";
    EXPECT_EQ(toId, nodes[1]->getId());
    kel::s32 originalFrom = 0, originalTo = 0;
    line->getReferencedNodeIds(originalFrom, originalTo);
    EXPECT_EQ(originalFrom, from->getId()) << "the original keeps its ends";

    // One undo must take away the page, its nodes and its name together.
    undo()->undo();
    EXPECT_EQ(outline(), before);
}

TEST_F(MainFrameCommandsTest, AnEmptyDiagramGoesToTheRootAndAFolderNestsInTheSelectedOne)
{
    WebFolder* folder = nullptr;
    {
        UndoScope scope;
        folder = document()->createFolder(nullptr);
    }
    frame->SetSelectedElement(folder, true, true);
    // A negative index leaves the dialog's own choice, an empty page.
    answerPageDialog(-1);
    EXPECT_TRUE(keepsUndoContract(undo(), [this] { return outline(); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_ADD_PAGE)); }))
        << "an empty page";
    EXPECT_EQ(outline(), (std::vector<std::wstring>{L"New Diagram", L"Folder", L"New Diagram"}))
        << "at the root, with the name a page already has";

    // The folder is selected again, since adding a page can move the selection to the new page,
    // and the new folder's place depends on it.
    frame->SetSelectedElement(folder, true, true);
    EXPECT_TRUE(keepsUndoContract(undo(), [this] { return outline(); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_ADD_FOLDER)); }))
        << "a folder";
    ASSERT_EQ(folder->getChildren().size(), 1u);
    EXPECT_TRUE((*folder->getChildren().begin())->isType(ETI_FOLDER));
    EXPECT_STREQ((*folder->getChildren().begin())->getName(), L"Folder 2") << "the first one is \"Folder\"";
    EXPECT_EQ(frame->GetSelectedElement(), folder) << "the new folder is not selected";

    // Cancelled, nothing happens; without a page no dialog is asked.
    prompt.answerModal([](wxDialog&) { return wxID_CANCEL; });
    // Cancelling must leave the outline as it was and also record no undo step.
    EXPECT_TRUE(keepsUndoContract(undo(), [this] { return outline(); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_ADD_PAGE)); }, UndoStep::None));
    // A new document replaces the old one, so the folder pointer is not used from here on, and
    // firstPage() looks the page up again.
    frame->CreateNewDocument();
    {
        UndoScope scope;
        firstPage()->removeFromParent(scope.getUndoManager());
    }
    // No answer is registered for this command: it has to add the page without showing a dialog.
    // The outline then holds that page alone.
    EXPECT_TRUE(sendCommand(ID_ADD_PAGE));
    EXPECT_EQ(outline(), (std::vector<std::wstring>{L"New Diagram"}));
}

TEST_F(MainFrameCommandsTest, ToolCommandsSelectTheirRowOrTheShapeTool)
{
    ToolSetPalette* palette = frame->GetToolSetPalette();
    ASSERT_NE(palette, nullptr);
    // The offset from the first tool command is the index into the catalogue and also the
    // palette's entry, here 3 for both.
    EXPECT_TRUE(sendCommand(ID_TOOL_FIRST + 3));
    EXPECT_EQ(frame->GetCurrentToolType(), getComponentCatalogue()[3].typeTag);
    EXPECT_TRUE(palette->IsEntrySelected(3));
    EXPECT_TRUE(sendCommand(ID_TOOL_SELECT));
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
    EXPECT_TRUE(sendCommand(ID_TOOL_FIRST + 30));
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_MULTI_POLY);

    // A click in the palette reaches the main window directly.
    palette->GetParent()->SetSize(wxSize(230, 900));
    palette->UpdateLayout();
    const SPaletteRect& cell = palette->GetLayout().getCell(2);
    // Five pixels inside the cell's corner; the result is the index of the entry that was hit.
    EXPECT_EQ(palette->HandleClick(cell.x + 5, cell.y + 5), 2);
    EXPECT_EQ(frame->GetCurrentToolType(), getComponentCatalogue()[2].typeTag);
    frame->SelectTool(ETI_UNKNOWN);
    // Entry 0 stands for having no drawing tool, so it is the one marked once the tool is unknown.
    EXPECT_TRUE(palette->IsEntrySelected(0));
}

TEST_F(MainFrameCommandsTest, ATextSymbolGoesInAtTheCaretAsOneStep)
{
    // With native input off, the symbol goes to the text node in edit mode and not to a focused
    // text field.
    ScopedNativeTextInput native(false);
    auto* text = new WebDocumentTextNode(firstPage(), nullptr);
    text->drop();
    {
        UndoScope scope;
        // The starting text is inserted in its own scope, closed before the command, so that it
        // does not join the symbol's undo step.
        text->insertText(L"ab", 0, scope.getUndoManager());
    }
    WebDocumentView* view = frame->OpenPage(firstPage(), true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(keepsUndoContract(undo(), [text] { return std::wstring(text->getText().c_str()); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_INSERT_EURO)); }, UndoStep::None))
        << "no text in edit mode";

    view->GetEditor()->SetEditedTextNode(text);
    // Caret 1 lies between the two letters, so the symbol lands in the middle and the caret moves
    // on to 2. At either end, a symbol put in at the wrong side could go unnoticed.
    text->setCaretPosition(1);
    EXPECT_TRUE(keepsUndoContract(undo(), [text] { return std::wstring(text->getText().c_str()); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_INSERT_EURO)); }))
        << "the euro sign";
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"a\u20ACb");
    EXPECT_EQ(text->getCaretPosition(), 2) << "past the symbol, as after typing";

    // With native input on and the focus off any text field, nothing goes in.
    ScopedNativeTextInput nativeOn(true);
    // The focus goes to the notebook, which is no text field. The node is still in edit mode, so
    // this also shows that native input does not fall back to it.
    frame->GetMainView()->SetFocus();
    EXPECT_TRUE(keepsUndoContract(undo(), [text] { return std::wstring(text->getText().c_str()); },
                                  [this](UndoManager*) { EXPECT_TRUE(sendCommand(ID_INSERT_BULLET)); },
                                  UndoStep::None));
    // Ends edit mode, so that the editor does not keep the text node as its edited one.
    view->GetEditor()->SetEditedTextNode(nullptr);
}

// The menu bar's Move, Align and Table items run the canvas's commands on the
// current tab directly: no menu event reaches the canvas on their way.
TEST_F(MainFrameCommandsTest, MoveAlignAndTableItemsRunOnTheCurrentCanvas)
{
    WebDocumentView* view = frame->OpenPage(firstPage(), true);
    ASSERT_NE(view, nullptr);
    std::vector<int> received;
    view->GetEditor()->Bind(wxEVT_MENU, [&received](wxCommandEvent& event) {
        received.push_back(event.GetId());
        // Skipping lets the event go on to its usual handlers, so that listening does not change
        // what the canvas does.
        event.Skip();
    });
    WebDocumentShapeNode* a = addShape(firstPage());
    WebDocumentShapeNode* b = addShape(firstPage());
    WebDocumentShapeNode* c = addShape(firstPage());
    a->setPosition(10, 10);
    b->setPosition(200, 80);
    // Place and size are set apart from the first shape's, so that an alignment that did nothing
    // would be noticed.
    b->setSize(40, 30);
    auto index = [this](WebHierarchicalElement* node) { return firstPage()->getChildIndex(node); };

    frame->SetSelectedElement(a, true, false);
    // The front is the last child. With three shapes the first goes from index 0 to 2, back to 0,
    // forward to 1 and back to 0, so the order is the starting one again for the steps below.
    EXPECT_TRUE(sendCommand(ID_MOVE_TO_FRONT));
    EXPECT_EQ(index(a), 2);
    EXPECT_TRUE(sendCommand(ID_MOVE_TO_BACK));
    EXPECT_EQ(index(a), 0);
    EXPECT_TRUE(sendCommand(ID_MOVE_FORWARD));
    EXPECT_EQ(index(a), 1);
    EXPECT_TRUE(sendCommand(ID_MOVE_BACK));
    EXPECT_EQ(index(a), 0);

    frame->SetSelectedElement(a, true, false);
    // The shape selected first is the one the others are aligned to, so the order of these two
    // calls matters: the added shape takes over its top edge and its size.
    frame->AddSelectedNode(b);
    EXPECT_TRUE(sendCommand(ID_ALIGN_TOP));
    EXPECT_EQ(b->getPosition().y, a->getPosition().y);
    EXPECT_TRUE(sendCommand(ID_ALIGN_SAME_SIZE));
    EXPECT_EQ(b->getSize(), a->getLayoutSize());
    EXPECT_EQ(index(c), 2);

    WebDocumentNodeTable* table = new WebDocumentNodeTable(firstPage(), nullptr);
    table->createCells(2, 2);
    table->drop();
    // The first cell is selected, as the table commands work from the selected cell. A row above
    // it makes three rows out of two.
    frame->SetSelectedElement(*table->getChildren().begin(), true, false);
    EXPECT_TRUE(sendCommand(ID_TABLE_INSERT_ROW_ABOVE));
    EXPECT_EQ(table->getRowCount(), 3);
    EXPECT_TRUE(received.empty()) << "no event on the way";

    // Without a tab the commands do nothing.
    frame->GetMainView()->CloseAllPages();
    frame->SetSelectedElement(a, true, false);
    frame->AddSelectedNode(b);
    // The earlier alignment moved this shape, so it is put back. Its x of 200 differs from the
    // other's 10, so an alignment to the left would show. The command still counts as handled
    // without a tab.
    b->setPosition(200, 80);
    EXPECT_TRUE(sendCommand(ID_ALIGN_LEFT));
    EXPECT_EQ(b->getPosition().x, 200);
}

TEST_F(MainFrameCommandsTest, ExportResolutionItemsSetTheResolution)
{
    // Indexed by the distance from the first command id, so the range must hold no more ids than
    // this list has values: the first id gives 1, the fourth gives 4.
    const int expected[] = {1, 2, 3, 4};
    for (int id = ID_EXPORT_RESOLUTION_FIRST; id <= ID_EXPORT_RESOLUTION_LAST; ++id) {
        EXPECT_TRUE(sendCommand(id));
        EXPECT_EQ(frame->GetExportResolution(), expected[id - ID_EXPORT_RESOLUTION_FIRST]);
        EXPECT_TRUE(updateUI(id).checked) << id;
    }
    // Puts the resolution back to 1 for whatever runs next, and reads it through the free
    // function, which must agree with the main window's.
    EXPECT_TRUE(sendCommand(ID_EXPORT_RESOLUTION_NORMAL));
    EXPECT_EQ(getExportResolution(), 1);
}

// Closing: without history at once; history without changes asks OK or Cancel;
// a modified document is offered Save, Discard or Cancel.
TEST_F(MainFrameCommandsTest, ClosingAsksOnlyWhatTheHistoryCallsFor)
{
    // A closed window is destroyed later, when events run, so the pump has to come before the
    // question whether the main window is gone.
    auto closed = [] {
        pump(30);
        return getMainFrame() == nullptr;
    };
    // A rename recorded for undo: it gives the document a history and makes it modified. It works
    // on the current frame, so a new one must be built before it is used again.
    auto change = [this] {
        UndoScope scope;
        firstPage()->rename(L"Changed", scope.getUndoManager(), false);
    };

    EXPECT_TRUE(sendCommand(ID_FILE_QUIT));
    EXPECT_TRUE(closed()) << "no history: closes at once";
    EXPECT_TRUE(prompt.asked().empty());
    // The window is destroyed by now. The pointer is cleared so that nothing uses it before the
    // next frame is built.
    frame = nullptr;

    // Modified: Cancel keeps the program open, Save writes and closes.
    buildFrame();
    change();
    prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
    // The command counts as handled even when the user then refuses to close.
    EXPECT_TRUE(sendCommand(ID_FILE_QUIT));
    EXPECT_FALSE(closed());
    const std::string path = folders.document("closed.skmd");
    // The document has no file yet, so saving asks for one too; both answers are registered before
    // the close, in the order they are asked.
    prompt.answerSaveQuestion(SaveChangesAnswer::Save).chooseFileToSave(widePath(path).c_str());
    // Close(false) can be refused, so the window may ask its questions; the last case below passes
    // true instead.
    frame->Close(false);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(std::ifstream(path).good()) << "saved before closing";
    frame = nullptr;

    // History without changes (everything undone): the close question.
    buildFrame();
    change();
    // The undone rename leaves a history but no changes. The check below makes sure of that,
    // because a modified document would bring up the save question instead.
    undo()->undo();
    ASSERT_FALSE(frame->IsModified());
    prompt.answerQuestion(false);
    frame->Close(false);
    EXPECT_FALSE(closed()) << "Cancel";
    prompt.answerQuestion(true);
    frame->Close(false);
    EXPECT_TRUE(closed()) << "OK";
    frame = nullptr;

    // A close that cannot be refused asks nothing.
    buildFrame();
    change();
    // No answer is registered, so the modified document has to be given up without a question.
    frame->Close(true);
    EXPECT_TRUE(closed());
    frame = nullptr;
}

} // namespace
