// The Diagrams and Properties panes of the real main window and the element
// browser, driven by the pointer and the keyboard through the display server:
// what a user does with them is one undo step, undo gives the old state back,
// and doing nothing new records nothing.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/menuLabels.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "shown_pixel.h"
#include "tests/app/wx/element_browser_test_support.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/UndoContract.h"

namespace {

class PanesInputTest : public MainFrameFixture {
protected:
    PanesInputTest()
    {
        document = frame->GetDocument();
        page = static_cast<Diagram*>(*document->getChildren().begin());
        drafts = document->createFolder(nullptr);
        drafts->setName(L"Drafts");
        sketch = document->createPage(nullptr, drafts);
        sketch->setName(L"Sketch");
        shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->drop();
        text = new WebDocumentTextNode(page, nullptr);
        text->insertText(L"Hello", 0, nullptr);
        text->drop();
        frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
        frame->Raise();
        pump(50);
    }

    UndoManager* undo() const { return UndoManager::getInstance(true); }
    PropertyWindow* properties() const { return frame->GetPropertyWindow(); }
    wxPropertyGrid* grid() const { return properties()->GetGrid(); }
    DocGraphExplorer* explorer() const { return frame->GetDocumentExplorer(); }
    ElementBrowser* browser() const { return frame->GetElementBrowser(); }

    // Waits for the property window's deferred rebuild, if one is due.
    void settle()
    {
        dialog_test::pumpUntil([this] { return !properties()->IsRebuildPending(); });
        pump(50);
    }

    // Clicks the value cell of the row labelled label.
    void clickValueOf(const char* label)
    {
        wxPGProperty* row = properties()->FindRow(label);
        ASSERT_NE(row, nullptr) << label;
        const wxPoint cell = grid()->CalcScrolledPosition(
            wxPoint(grid()->GetSplitterPosition() + 12, row->GetY() + grid()->GetRowHeight() / 2));
        input.clickAt(grid(), cell);
    }

    // Clicks the middle of the label of element's item in tree.
    void clickItemOf(DocGraphExplorer* tree, const WebHierarchicalElement* element)
    {
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(tree->GetItemOfElement(element), rect, true));
        input.clickAt(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }

    wxString rowText(const char* label) const
    {
        wxPGProperty* row = properties()->FindRow(label);
        return row ? row->GetValueAsString() : wxString("<no row>");
    }

    std::vector<std::string> pageNodes() const
    {
        std::vector<std::string> kinds;
        for (WebHierarchicalElement* child : page->getChildren())
            kinds.push_back(child == text ? "text" : child == shape ? "shape" : "other");
        return kinds;
    }

    dialog_test::Input input;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    WebFolder* drafts = nullptr;
    Diagram* sketch = nullptr;
    WebDocumentShapeNode* shape = nullptr;
    WebDocumentTextNode* text = nullptr;
};

} // namespace

TEST_F(PanesInputTest, AValueTypedIntoThePropertyWindowIsOneStep)
{
    frame->SetSelectedElement(shape, true, true);
    pump(50);
    auto state = [this] { return shape->getBorderWidth(); };
    wxString shown;
    auto typeWidth = [this, &shown](const char* typed) {
        return [this, typed, &shown](UndoManager*) {
            clickValueOf("BorderWidth");
            input.selectAll();
            input.type(typed);
            input.key(WXK_RETURN);
            settle();
            shown = rowText("BorderWidth");
        };
    };
    EXPECT_TRUE(keepsUndoContract(undo(), state, typeWidth("7"))) << "a new width";
    EXPECT_EQ(shape->getBorderWidth(), 7);
    EXPECT_EQ(shown, "7") << "the row after the rebuild";
    EXPECT_TRUE(keepsUndoContract(undo(), state, typeWidth("7"), UndoStep::None)) << "the same width again";
}

TEST_F(PanesInputTest, TheExplorerMovesAPageDraggedOntoAFolder)
{
    auto state = [this] { return std::make_tuple(page->getParent() == drafts, drafts->getChildIndex(page)); };
    EXPECT_TRUE(keepsUndoContract(undo(), state, [this](UndoManager*) {
        wxRect from;
        wxRect onto;
        ASSERT_TRUE(explorer()->GetBoundingRect(explorer()->GetItemOfElement(page), from, true));
        ASSERT_TRUE(explorer()->GetBoundingRect(explorer()->GetItemOfElement(drafts), onto, true));
        input.dragFromTo(explorer(), from.GetPosition() + wxPoint(from.width / 2, from.height / 2),
                         onto.GetPosition() + wxPoint(onto.width / 2, onto.height / 2), 8);
        pump(50);
    })) << "a page dragged onto a folder";
    EXPECT_EQ(page->getParent(), drafts);
    EXPECT_EQ(drafts->getChildIndex(page), 1);
}

TEST_F(PanesInputTest, RenamingInTheExplorerTakesTheTypedNameOnce)
{
    struct Case {
        const char* typed;
        const wchar_t* name;
        UndoStep step;
    };
    const Case cases[] = {
        {"Plan", L"Plan", UndoStep::One},
        // The folder beside it has that name: told, and kept in the edit
        // until Escape drops it.
        {"Drafts", L"Plan", UndoStep::None},
    };
    auto state = [this] { return std::wstring(page->getName()); };
    for (const Case& c : cases) {
        EXPECT_TRUE(keepsUndoContract(undo(), state, [this, &c](UndoManager*) {
            // A second, slow click on the selected item edits its label.
            clickItemOf(explorer(), page);
            pump(600);
            clickItemOf(explorer(), page);
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetEditControl() != nullptr; }));
            input.selectAll();
            input.type(c.typed);
            if (c.step == UndoStep::None)
                prompt.acknowledgeMessage();
            input.key(WXK_RETURN);
            pump(50);
            if (c.step == UndoStep::None) {
                EXPECT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
                ASSERT_NE(explorer()->GetEditControl(), nullptr) << "the taken name was dropped";
                EXPECT_EQ(explorer()->GetEditControl()->GetValue(), c.typed);
                input.key(WXK_ESCAPE);
                EXPECT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetEditControl() == nullptr; }));
                prompt.forget();
            }
        }, c.step)) << c.typed;
        EXPECT_EQ(std::wstring(page->getName()), c.name) << c.typed;
        EXPECT_EQ(explorer()->GetItemText(explorer()->GetItemOfElement(page)), wxString(c.name)) << c.typed;
    }
}

TEST_F(PanesInputTest, ASlowSecondClickOnTheHighlightedPageStartsRenamingEveryTime)
{
    // The page in front is highlighted by the program, not by a click: the
    // user clicks its name, waits past the double-click time, clicks again.
    Diagram* plan = document->createPage(nullptr);
    plan->setName(L"Plan");
    frame->RefreshViews(RefreshFlags::Structure);
    pump(50);
    const int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const int pastDoubleClick = (doubleClickMs > 0 ? doubleClickMs : 500) + 150;
    const struct {
        Diagram* front;
        bool nodeSelected; // its shape selected on the canvas
    } rounds[] = {{plan, false}, {page, true}, {plan, false}, {page, false}, {plan, false}, {page, true}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(std::string(wxString(r.front->getName()).utf8_string()) + (r.nodeSelected ? ", node" : ""));
        frame->OpenPage(r.front, true);
        if (r.nodeSelected)
            frame->SetSelectedElement(shape, true, true);
        settle();
        ASSERT_EQ(explorer()->GetSelectedElement(), r.front) << "highlighted";
        clickItemOf(explorer(), r.front);
        pump(pastDoubleClick);
        clickItemOf(explorer(), r.front);
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetEditControl() != nullptr; }))
            << "the rename editor opened";
        if (explorer()->GetEditControl()) {
            EXPECT_EQ(explorer()->GetEditControl()->GetValue(), wxString(r.front->getName()));
            input.key(WXK_ESCAPE);
            EXPECT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetEditControl() == nullptr; }));
        }
    }
}

TEST_F(PanesInputTest, ASlowSecondClickStartsRenamingAfterAClickOnTheTab)
{
    // The page comes to the front by a click on its tab, with the keyboard in
    // the Diagrams pane or on the canvas before. The notebook gave the focus to
    // a window of the tab that cannot hold it; the pane, which GTK still saw
    // focused, then never took the focus back on a click, and a tree without
    // the focus does not rename on a second click.
    Diagram* plan = document->createPage(nullptr);
    plan->setName(L"Plan");
    frame->RefreshViews(RefreshFlags::Structure);
    frame->OpenPage(plan, true);
    frame->OpenPage(page, true);
    settle();
    MainView* notebook = frame->GetMainView();
    const int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const int pastDoubleClick = (doubleClickMs > 0 ? doubleClickMs : 500) + 150;
    const struct {
        Diagram* front;
        bool fromDiagrams; // the keyboard in the Diagrams pane before, else on the canvas
    } rounds[] = {{plan, true}, {page, true}, {plan, false}, {page, false}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(std::string(wxString(r.front->getName()).utf8_string()) +
                     (r.fromDiagrams ? ", from Diagrams" : ", from the canvas"));
        wxWindow* before = r.fromDiagrams ? static_cast<wxWindow*>(explorer()) : frame->GetCurrentCanvas();
        before->SetFocus();
        ASSERT_TRUE(dialog_test::pumpUntil([before] { return wxWindow::FindFocus() == before; }));
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(notebook->FindTab(notebook->FindOrOpenPage(r.front, false, false), &tabs, &index));
        input.clickAt(tabs, tabs->GetPage(static_cast<size_t>(index)).rect.GetPosition() + wxPoint(12, 8));
        settle();
        ASSERT_EQ(frame->GetCurrentPage(), r.front) << "the tab clicked is in front";
        ASSERT_EQ(explorer()->GetSelectedElement(), r.front) << "highlighted";
        clickItemOf(explorer(), r.front);
        pump(pastDoubleClick);
        clickItemOf(explorer(), r.front);
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetEditControl() != nullptr; }))
            << "the rename editor opened";
        if (explorer()->GetEditControl()) {
            EXPECT_EQ(explorer()->GetEditControl()->GetValue(), wxString(r.front->getName()));
            input.key(WXK_ESCAPE);
            EXPECT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetEditControl() == nullptr; }));
        }
    }
}

TEST_F(PanesInputTest, APaneDraggedOutToFloatIsDrawnWholeOnceDropped)
{
    // The Diagrams pane dragged by its caption out of the window. While the
    // drag lasts it is drawn faint, over what lies beneath (black, on a
    // display without a compositor); once dropped, as bright as docked.
    wxAuiManager& manager = frame->GetDockingManager();
    ASSERT_FALSE(manager.GetPane(explorer()).IsFloating());
    // Below the rows, as the display server shows it.
    auto background = [this] {
        const wxSize size = explorer()->GetClientSize();
        const wxPoint at = explorer()->ClientToScreen(wxPoint(size.x - 4, size.y - 4));
        return shownBrightnessAt(at.x, at.y);
    };
    const int docked = background();
    const int caption = manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const wxPoint grip = explorer()->GetPosition() + wxPoint(30, -caption / 2);
    input.moveTo(frame, grip);
    input.press();
    for (int step = 1; step <= 8; ++step)
        input.moveTo(frame, grip + wxPoint(-50 * step, 20 * step));
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return manager.GetPane(explorer()).frame != nullptr; }));
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return background() < docked; })) << "faint while dragged";
    input.release();
    EXPECT_TRUE(manager.GetPane(explorer()).IsFloating());
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return background() == docked; })) << "whole once dropped";
}

namespace {

// The element browser on a frame of its own whose menu bar has the main
// window's "Delete\tDel" item: on this toolkit a menu's accelerator could take
// the key before the focused window sees it.
class ElementBrowserInputTest : public ::testing::Test {
protected:
    ElementBrowserInputTest()
    {
        UndoManager::destroyInstance();
        wxMenu* edit = new wxMenu;
        edit->Append(ID_EDIT_DELETE, "Delete\tDel");
        wxMenuBar* bar = new wxMenuBar;
        bar->Append(edit, "Edit");
        frame->SetMenuBar(bar);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++menuDeletes; }, ID_EDIT_DELETE);
        document = new WebDocument();
        page = document->createPage(nullptr);
        page->setName(L"Plan");
        text = new WebDocumentTextNode(page, nullptr);
        text->insertText(L"Hello", 0, nullptr);
        text->drop();
        shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->drop();
        host.document = document;
        host.currentPage = page;
        browser = new ElementBrowser(frame.get());
        host.browser = browser;
        frame->SendSizeEvent();
        frame->Raise();
        dialog_test::pump(50);
    }
    ~ElementBrowserInputTest() override
    {
        host.browser = nullptr;
        host.selection.Clear();
        browser->Destroy();
        document->drop();
        UndoManager::destroyInstance();
    }

    std::vector<std::string> pageNodes() const
    {
        std::vector<std::string> kinds;
        for (WebHierarchicalElement* child : page->getChildren())
            kinds.push_back(child == text ? "text" : child == shape ? "shape" : "other");
        return kinds;
    }

    dialog_test::ShownFrame frame;
    dialog_test::Input input;
    RebuildingHost host;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    WebDocumentTextNode* text = nullptr;
    WebDocumentShapeNode* shape = nullptr;
    ElementBrowser* browser = nullptr;
    int menuDeletes = 0;
};

} // namespace

TEST_F(ElementBrowserInputTest, AClickSelectsAndTheDeleteKeyRemovesBeforeTheMenuSeesIt)
{
    const wxRect rect = browser->GetItemRect(browser->GetItemOfElement(text));
    ASSERT_FALSE(rect.IsEmpty());
    input.clickAt(browser, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    EXPECT_EQ(host.selection.GetSelectedElement(), text);

    auto state = [this] { return pageNodes(); };
    EXPECT_TRUE(keepsUndoContract(UndoManager::getInstance(true), state,
                                  [this](UndoManager*) { input.key(WXK_DELETE); }))
        << "Delete in the element browser";
    EXPECT_EQ(pageNodes(), (std::vector<std::string>{"shape"}));
    EXPECT_EQ(host.selection.GetSelectedElement(), page) << "nothing selected is the page in front";
    EXPECT_EQ(menuDeletes, 0) << "the menu's accelerator took the key first";

    // The rebuilt tree selects its root, as this tree control does. An empty
    // tree (no page tab) passes the key on to the menu, which serves the main window.
    EXPECT_EQ(browser->GetSelectedElement(), page);
    host.currentPage = nullptr;
    browser->RefreshTree();
    dialog_test::pump(20);
    ASSERT_EQ(browser->GetSelectedElement(), nullptr);
    input.key(WXK_DELETE);
    EXPECT_EQ(menuDeletes, 1);
    EXPECT_EQ(page->getParent(), document);
}
