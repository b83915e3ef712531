// Ctrl+Z and Ctrl+Y typed on the real keyboard undo and redo the document's
// newest step wherever the focus was left by that step: in Properties after a
// committed value, in the Diagrams pane after a page deleted from its context
// menu, in the floating Element Browser after its Delete key; with each pane
// docked and floating. The main toolbar's Redo follows. A field being typed
// into keeps its own keys: Ctrl+Z there leaves the document alone, Delete
// deletes characters and never the node. Under a keyboard layout that is not
// Latin the keys that carry Z, Y and the clipboard's letters do the same.
// The menu bar's other shortcuts run their items from every floating pane as
// from the main window, in German and under such a layout too, always after
// the focused control: a text field there keeps its clipboard keys and the
// Element Browser's tree its Ctrl+N, whatever the layout. What is typed into
// Properties or a Diagrams name and not entered is entered before a command,
// a click elsewhere or the pane's close acts; a text the row refuses is told
// once, by those and by Return, and stops them.
//
// Real keys reach the window that has the keyboard focus, so this runs with
// the display to itself.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/dataobj.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

// Before any header that brings Xlib, whose None would rewrite its steps.
#include "tests/support/UndoContract.h"


// GTK before Xlib, whose macros (None, Status) would rewrite its declarations.
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/panes/PropertyGridModel.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "core/kelWxString.h"
#include "dialogs/IconComboBox.h"
#include "dialogs/OptionsDialog.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/DocumentFiles.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/PopupMenuKeys.h"
#include "texts/languageLoader.h"
#include "texts/uiTexts.h"

// Last: X's names (None, Bool...) are macros.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The Diagrams pane's context menu, answered with its Delete item: the
// item's command reaches the pane once the menu is gone, as a chosen one does.
int menusShown = 0;
void chooseDelete(wxWindow* window, wxMenu*)
{
    ++menusShown;
    wxCommandEvent* command = new wxCommandEvent(wxEVT_MENU, ID_EDIT_DELETE);
    command->SetEventObject(window);
    window->GetEventHandler()->QueueEvent(command);
}

bool isInside(const wxWindow* window, const wxWindow* pane)
{
    for (; window; window = window->GetParent()) {
        if (window == pane)
            return true;
    }
    return false;
}

// The keys (XKB key codes) that carry the Russian layout's я, н, ч, с, м, ы, т
// and ф: the US layout's Z, Y, X, C, V, S, N and A keys.
constexpr unsigned kKeyZ = 52, kKeyY = 29, kKeyX = 53, kKeyC = 54, kKeyV = 55, kKeyS = 39, kKeyN = 57, kKeyA = 38;

Display* toolkitDisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// The display's keyboard with one key's symbols replaced and a group of its
// layout locked, as switching the desktop's layout leaves it; as it was again
// at the end. Group 1 of the symbols is the first pair, group 2 the second.
class ScopedKeyLayout {
public:
    ScopedKeyLayout(unsigned keycode, std::vector<KeySym> symbols, int group) : display(toolkitDisplay()), key(keycode)
    {
        if (!display)
            return;
        KeySym* kept = XGetKeyboardMapping(display, static_cast<KeyCode>(key), 1, &keptPerKey);
        if (kept) {
            original.assign(kept, kept + keptPerKey);
            XFree(kept);
        }
        XChangeKeyboardMapping(display, static_cast<int>(key), static_cast<int>(symbols.size()), symbols.data(), 1);
        XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
        XSync(display, False);
    }
    ~ScopedKeyLayout()
    {
        if (!display)
            return;
        if (!original.empty())
            XChangeKeyboardMapping(display, static_cast<int>(key), keptPerKey, original.data(), 1);
        XkbLockGroup(display, XkbUseCoreKbd, 0);
        XSync(display, False);
    }
    ScopedKeyLayout(const ScopedKeyLayout&) = delete;
    ScopedKeyLayout& operator=(const ScopedKeyLayout&) = delete;

    bool ready() const { return display && !original.empty(); }

private:
    Display* display;
    unsigned key;
    int keptPerKey = 0;
    std::vector<KeySym> original;
};

// The keys of a layout, each key's symbols as ScopedKeyLayout takes them, in
// place with group locked; none: the layout as it is.
struct SKeySymbols {
    unsigned keycode;
    std::vector<KeySym> symbols;
};
using ScopedKeyLayouts = std::vector<std::unique_ptr<ScopedKeyLayout>>;
ScopedKeyLayouts switchLayout(const std::vector<SKeySymbols>& keys, int group)
{
    ScopedKeyLayouts layouts;
    for (const SKeySymbols& key : keys) {
        layouts.push_back(std::make_unique<ScopedKeyLayout>(key.keycode, key.symbols, group));
        if (!layouts.back()->ready())
            layouts.clear();
    }
    return layouts;
}

// Ctrl held with the key of keycode, through the display server (its test
// extension): the key gives what its layout maps it to, as a typed one does.
bool pressWithControl(unsigned keycode)
{
    Display* display = toolkitDisplay();
    const KeyCode control = display ? XKeysymToKeycode(display, XK_Control_L) : 0;
    if (!control)
        return false;
    XTestFakeKeyEvent(display, control, True, 0);
    XTestFakeKeyEvent(display, keycode, True, 0);
    XTestFakeKeyEvent(display, keycode, False, 0);
    XTestFakeKeyEvent(display, control, False, 0);
    XSync(display, False);
    return true;
}

// The rows a GTK tree's own keys moved its cursor by (its "move-cursor"
// signal, which its key bindings emit), while this lives.
struct TreeCursorMoves {
    explicit TreeCursorMoves(GtkWidget* tree) : tree(tree)
    {
        handler = g_signal_connect(tree, "move-cursor", G_CALLBACK(&TreeCursorMoves::onMove), this);
    }
    ~TreeCursorMoves() { g_signal_handler_disconnect(tree, handler); }
    TreeCursorMoves(const TreeCursorMoves&) = delete;
    TreeCursorMoves& operator=(const TreeCursorMoves&) = delete;

    static gboolean onMove(GtkWidget*, GtkMovementStep, gint count, gpointer self)
    {
        static_cast<TreeCursorMoves*>(self)->rows += count;
        return FALSE;
    }

    GtkWidget* tree;
    gulong handler = 0;
    int rows = 0;
};

// The menu commands of ids that reach window while it lives, by id.
class ReceivedCommands {
public:
    ReceivedCommands(wxWindow* window, std::vector<int> ids) : window(window), ids(std::move(ids))
    {
        for (int id : this->ids)
            window->Bind(wxEVT_MENU, &ReceivedCommands::OnCommand, this, id);
    }
    ~ReceivedCommands()
    {
        for (int id : ids)
            window->Unbind(wxEVT_MENU, &ReceivedCommands::OnCommand, this, id);
    }
    ReceivedCommands(const ReceivedCommands&) = delete;
    ReceivedCommands& operator=(const ReceivedCommands&) = delete;

    std::map<int, int> counts;

private:
    void OnCommand(wxCommandEvent& event)
    {
        ++counts[event.GetId()];
        event.Skip();
    }

    wxWindow* window;
    std::vector<int> ids;
};

// The GTK toolbar a toolbar's widget is or holds.
GtkWidget* gtkToolbarIn(GtkWidget* widget)
{
    if (!widget || GTK_IS_TOOLBAR(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
        found = gtkToolbarIn(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

class KeyRoutingInputTest : public MainFrameFixture {
protected:
    KeyRoutingInputTest()
    {
        DocGraphExplorer::SetMenuPresenterForTesting(&chooseDelete);
        menusShown = 0;
        populate();
    }
    ~KeyRoutingInputTest() override { DocGraphExplorer::SetMenuPresenterForTesting(nullptr); }

    // The window's document: a shape on its first page, and a second page.
    void populate()
    {
        page = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
        shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->setPosition(40, 40);
        shape->setSize(120, 60);
        shape->drop();
        second = frame->GetDocument()->createPage(nullptr);
        second->setName(L"Second");
        frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
        frame->Raise();
        pump(50);
    }

    PropertyWindow* properties() const { return frame->GetPropertyWindow(); }
    wxPropertyGrid* grid() const { return properties()->GetGrid(); }
    DocGraphExplorer* diagrams() const { return frame->GetDocumentExplorer(); }
    ElementBrowser* browser() const { return frame->GetElementBrowser(); }

    void settle()
    {
        pump(50);
        dialog_test::pumpUntil([this] { return !properties()->IsRebuildPending(); });
    }

    // Floats the pane of window beside the main window, as its caption's
    // button does.
    void floatPane(wxWindow* window)
    {
        wxAuiManager& manager = frame->GetDockingManager();
        wxAuiPaneInfo& pane = manager.GetPane(window);
        pane.Float()
            .FloatingPosition(frame->GetScreenRect().GetTopRight() + wxPoint(-320, 120))
            .FloatingSize(wxSize(300, 360));
        manager.Update();
        ASSERT_TRUE(dialog_test::pumpUntil([window] { return window->IsShownOnScreen(); }));
        pump(100);
    }

    // Clicks the value cell of the row of the attribute name, under the
    // label of the language the panes speak.
    void clickValueOf(const char* name)
    {
        wxPGProperty* row = properties()->FindRow(toWxString(PropertyGridModel::propertyLabel(name)));
        ASSERT_NE(row, nullptr) << name;
        const wxPoint cell = grid()->CalcScrolledPosition(
            wxPoint(grid()->GetSplitterPosition() + 12, row->GetY() + grid()->GetRowHeight() / 2));
        input.clickAt(grid(), cell);
        // The bare test display makes a floating frame active only when told.
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(grid()));
        ASSERT_NE(top, nullptr);
        if (!top->IsActive())
            top->Raise();
        ASSERT_TRUE(dialog_test::pumpUntil([top] { return top->IsActive(); })) << "Properties did not get the keyboard";
    }

    // A value typed into the shape's BorderWidth row and committed with Enter.
    void commitBorderWidth()
    {
        frame->OpenPage(page, true);
        frame->SetSelectedElement(shape, true, true);
        settle();
        typeBorderWidth("4");
    }

    // width typed into the BorderWidth row of the selected shape and
    // committed with Enter.
    void typeBorderWidth(const char* width)
    {
        clickValueOf("BorderWidth");
        input.selectAll();
        input.type(width);
        input.key(WXK_RETURN);
        settle();
    }

    // The Element Browser shown, floating as it always does.
    void showElementBrowser()
    {
        if (!frame->IsPaneHidden(browser()))
            return;
        ASSERT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return browser()->IsShownOnScreen(); }));
        pump(100);
    }

    // A click at point in window, and the keyboard in pane afterwards: with
    // a window manager the click activates a floating frame; the bare test
    // display needs telling. The toolkit's focus alone is not enough there:
    // the display sends the keys to the window it made active, which a raise
    // makes the pane's frame.
    void clickInto(wxWindow* window, const wxPoint& point, wxWindow* pane)
    {
        input.clickAt(window, point);
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
        ASSERT_NE(top, nullptr);
        auto hasKeyboard = [pane, top] { return isInside(wxWindow::FindFocus(), pane) && top->IsActive(); };
        if (!hasKeyboard()) {
            top->Raise();
            window->SetFocus();
        }
        ASSERT_TRUE(dialog_test::pumpUntil(hasKeyboard)) << "the pane did not get the keyboard";
    }

    // The document saved to a file of its own, which Save then writes unasked.
    std::string saveToFile()
    {
        const std::string path = folders.document("plan.skmd");
        prompt.chooseFileToSave(widePath(path).c_str());
        EXPECT_TRUE(frame->SaveDocumentAs());
        EXPECT_FALSE(frame->GetDocumentSession().IsModified());
        prompt.forget();
        return path;
    }

    // width typed into the BorderWidth row of the selected shape, not
    // entered: the row's field holds it.
    void typeWithoutEnter(const char* width)
    {
        clickValueOf("BorderWidth");
        input.selectAll();
        input.type(width);
        ASSERT_TRUE(grid()->IsEditorsValueModified()) << "nothing typed";
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->GetValue(), width);
    }

    // name typed over the page's name in the Diagrams tree, being edited in
    // place (a second, slow click on the highlighted name edits it), not entered.
    void typePageNameInDiagrams(const char* name)
    {
        clickInto(diagrams(), itemInDiagrams(page), diagrams());
        const int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
        pump((doubleClickMs > 0 ? doubleClickMs : 500) + 150);
        input.clickAt(diagrams(), itemInDiagrams(page));
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return diagrams()->GetEditControl() != nullptr; }))
            << "the name is not being edited";
        input.selectAll();
        input.type(name);
    }

    // text typed into the row of the attribute name of the selected shape
    // (an empty text: the row's text deleted), not entered.
    void typeInto(const char* name, const char* text)
    {
        clickValueOf(name);
        input.selectAll();
        if (*text)
            input.type(text);
        else
            input.key(WXK_DELETE);
        ASSERT_TRUE(grid()->IsEditorsValueModified()) << "nothing typed";
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->GetValue(), text);
    }

    // A box over the main window that takes the keyboard while the
    // program's message is up, as the real one does: the grid sees its
    // field lose the keyboard and has its own go at the text meanwhile.
    void takeTheKeyboardAsABoxDoes()
    {
        wxDialog box(frame, wxID_ANY, "Message");
        auto* ok = new wxButton(&box, wxID_OK, "OK");
        dialog_test::showModalWith(box, [&box, ok] {
            box.Raise();
            ok->SetFocus();
            EXPECT_TRUE(dialog_test::pumpUntil([ok] { return wxWindow::FindFocus() == ok; }))
                << "the box did not get the keyboard";
            wxTheApp->ProcessIdle();
            dialog_test::pump(50);
            box.EndModal(wxID_OK);
        });
    }

    // The name of the first page a document file holds.
    static std::wstring savedFirstPageName(const std::string& path)
    {
        WebDocument* saved = new WebDocument();
        std::wstring name;
        if (saved->loadFromFile(path.c_str()) == DOCUMENT_LOAD_OK)
            name = (*saved->getChildren().begin())->getName();
        saved->drop();
        return name;
    }

    // The border width of the shape a document file holds on its first page.
    static int savedBorderWidth(const std::string& path)
    {
        WebDocument* saved = new WebDocument();
        int width = -1;
        if (saved->loadFromFile(path.c_str()) == DOCUMENT_LOAD_OK) {
            auto* first = *saved->getChildren().begin();
            if (!first->getChildren().empty())
                width = static_cast<WebDocumentNode*>(*first->getChildren().begin())->getBorderWidth();
        }
        saved->drop();
        return width;
    }

    kel::u32 undoSteps() const { return UndoManager::getInstance(true)->getUndoStepCount(); }

    // The refused text of the selected row met by what act does: one
    // message, the program's, naming the row and the text, while its box has
    // the keyboard; the field keeps the text and gets the keyboard back, and
    // nothing is written. The text stays typed afterwards.
    // told, when given, gets the message.
    void expectToldOnceAndKept(const char* row, const char* typed, const std::function<void()>& act,
                               std::wstring* told = nullptr)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        const kel::u32 steps = undoSteps();
        const int width = shape->getBorderWidth();
        prompt.forget();
        prompt.acknowledgeMessage().whileAsked([this] { takeTheKeyboardAsABoxDoes(); });
        act();
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
        settle();
        // The grid's own tries after the box are not told again.
        pump(200);
        ASSERT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
        const std::wstring message = prompt.asked()[0].message;
        if (told)
            *told = message;
        EXPECT_NE(message.find(L"'" + wxString(typed).ToStdWstring() + L"'"), std::wstring::npos) << message;
        EXPECT_NE(message.find(toWxString(PropertyGridModel::propertyLabel(row)).ToStdWstring()), std::wstring::npos)
            << message;
        ASSERT_EQ(grid()->GetEditorControl(), field) << "the field went";
        EXPECT_EQ(field->GetValue(), typed);
        EXPECT_TRUE(grid()->IsEditorsValueModified()) << "the text was dropped";
        EXPECT_TRUE(dialog_test::pumpUntil([field] { return wxWindow::FindFocus() == field; }))
            << "the field did not get the keyboard back";
        EXPECT_EQ(undoSteps(), steps);
        EXPECT_EQ(shape->getBorderWidth(), width);
        prompt.forget();
    }

    // The middle of the close button on the caption of the docked pane of
    // window, in the main window's client coordinates.
    wxPoint captionCloseButton(wxWindow* window)
    {
        wxAuiDockArt* art = frame->GetDockingManager().GetArtProvider();
        const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        const int button = art->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
        // The caption lies over the pane's window, the button its last part
        // but a gap of 3 pixels.
        const wxRect shown = window->GetRect();
        return wxPoint(shown.GetRight() - frame->FromDIP(3) - button / 2, shown.GetTop() - caption / 2);
    }

    // The middle of page's item in the Diagrams pane.
    wxPoint itemInDiagrams(Diagram* of)
    {
        wxRect rect;
        EXPECT_TRUE(diagrams()->GetBoundingRect(diagrams()->GetItemOfElement(of), rect, true));
        return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    }

    // The second page deleted through the Diagrams pane's context menu,
    // opened by a right click on its item.
    void deletePageInDiagrams()
    {
        input.clickAt(diagrams(), itemInDiagrams(second));
        menusShown = 0;
        wxUIActionSimulator sim;
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(dialog_test::pumpUntil([] { return menusShown > 0; }));
        settle();
    }

    // The shape's row clicked in the shown Element Browser.
    void clickShapeInElementBrowser()
    {
        showElementBrowser();
        frame->OpenPage(page, true);
        frame->SetSelectedElement(shape, true, true);
        settle();
        const wxRect rect = browser()->GetItemRect(browser()->GetItemOfElement(shape));
        ASSERT_FALSE(rect.IsEmpty());
        clickInto(browser(), rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2), browser());
    }

    // The shape's row clicked in the shown Element Browser, then its Delete key.
    void deleteShapeInElementBrowser()
    {
        clickShapeInElementBrowser();
        input.key(WXK_DELETE);
        settle();
    }

    bool redoShownEnabled() const { return frame->GetMainToolbar()->GetToolEnabled(ID_EDIT_REDO); }

    WebDocumentView* view() const { return frame->GetMainView()->GetCurrentPageView(); }

    // The shape's border width committed as 4 and as 5, and 5 undone: the
    // document has a step to undo and one to redo.
    void stepsBothWays()
    {
        for (int width : {4, 5}) {
            UndoScope scope;
            shape->setBorderWidth(width, scope.getUndoManager());
        }
        UndoManager::getInstance(true)->undo();
        frame->RefreshViews(RefreshFlags::Content);
        settle();
    }

    // A click into a combo box's text, its text selected and text typed over it.
    void typeIntoComboBox(wxComboBox* box, const char* text)
    {
        input.clickAt(box, wxPoint(box->GetClientSize().x / 4, box->GetClientSize().y / 2));
        ASSERT_TRUE(dialog_test::pumpUntil([box] { return wxWindow::FindFocus() == box; }));
        input.selectAll();
        input.type(text);
    }

    dialog_test::Input input;
    Diagram* page = nullptr;
    Diagram* second = nullptr;
    WebDocumentShapeNode* shape = nullptr;
};

} // namespace

TEST_F(KeyRoutingInputTest, CtrlZAndCtrlYWorkWhereTheStepLeftTheFocus)
{
    const struct {
        const char* where;
        std::function<wxWindow*()> pane;
        bool floating;
        std::function<void()> step;
        std::function<std::string()> state;
    } cases[] = {
        {"a value committed in Properties", [this] { return static_cast<wxWindow*>(properties()); }, false,
         [this] { commitBorderWidth(); }, [this] { return std::to_string(shape->getBorderWidth()); }},
        {"a page deleted from the Diagrams pane's menu", [this] { return static_cast<wxWindow*>(diagrams()); }, false,
         [this] { deletePageInDiagrams(); },
         [this] { return std::string(second->getParent() ? "in the document" : "deleted"); }},
        {"a page deleted from the floating Diagrams pane's menu", [this] { return static_cast<wxWindow*>(diagrams()); },
         true, [this] { deletePageInDiagrams(); },
         [this] { return std::string(second->getParent() ? "in the document" : "deleted"); }},
        {"a value committed in floating Properties", [this] { return static_cast<wxWindow*>(properties()); }, true,
         [this] { commitBorderWidth(); }, [this] { return std::to_string(shape->getBorderWidth()); }},
        {"Delete in the floating Element Browser", [this] { return static_cast<wxWindow*>(browser()); }, true,
         [this] { deleteShapeInElementBrowser(); },
         [this] { return std::string(shape->getParent() ? "on the page" : "deleted"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.floating && frame->GetDockingManager().GetPane(c.pane()).IsDocked())
            floatPane(c.pane());
        const std::string before = c.state();
        c.step();
        const std::string after = c.state();
        ASSERT_NE(after, before) << "the step did nothing";
        ASSERT_TRUE(isInside(wxWindow::FindFocus(), c.pane()))
            << "the step left the focus elsewhere: "
            << (wxWindow::FindFocus() ? wxString(wxWindow::FindFocus()->GetClassInfo()->GetClassName())
                                      : wxString("none"));
        input.key('Z', wxMOD_CONTROL);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return c.state() == before; })) << "Ctrl+Z undid nothing";
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return redoShownEnabled(); })) << "Redo stays grey";
        settle();
        input.key('Y', wxMOD_CONTROL);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return c.state() == after; })) << "Ctrl+Y redid nothing";
        // The next case starts from a document as it was.
        UndoManager::getInstance(true)->undo();
        frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
        settle();
        ASSERT_EQ(c.state(), before);
    }
}

// Ctrl+Y in the field of a Properties row whose redo takes the element away
// (the shape deleted again): Redo runs inside the key's own event, and the
// rows made again for the page take the grid's editor, the very window the
// key came to, away. The grid ends that editor only after the key's handling
// is done: the program goes on, Properties shows the page, and Ctrl+Z then
// brings the shape back.
TEST_F(KeyRoutingInputTest, ARedoThatTakesTheFieldAwayInItsOwnKeyLeavesTheWindowWhole)
{
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    ASSERT_TRUE(sendCommand(ID_EDIT_DELETE));
    settle();
    ASSERT_EQ(shape->getParent(), nullptr);
    UndoManager::getInstance(true)->undo();
    frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    settle();
    ASSERT_EQ(shape->getParent(), page);
    frame->SetSelectedElement(shape, true, true);
    settle();
    clickValueOf("BorderWidth");
    wxWindow* field = grid()->GetEditorControl();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(dialog_test::pumpUntil([field] { return wxWindow::FindFocus() == field; }));
    ASSERT_FALSE(grid()->IsEditorsValueModified());
    const std::size_t shapeRows = properties()->GetPropertyList().size();

    input.key('Y', wxMOD_CONTROL);
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return shape->getParent() == nullptr; })) << "Ctrl+Y redid nothing";
    settle();
    EXPECT_EQ(frame->GetSelectedElement(), page);
    EXPECT_NE(properties()->GetPropertyList().size(), shapeRows) << "Properties still shows the shape's rows";
    EXPECT_EQ(grid()->GetEditorControl(), nullptr) << "the field stayed";
    frame->Raise();
    view()->GetEditor()->SetFocus();
    settle();
    input.key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return shape->getParent() == page; })) << "Ctrl+Z undid nothing";
}

TEST_F(KeyRoutingInputTest, AFieldBeingTypedIntoKeepsItsKeys)
{
    commitBorderWidth();
    ASSERT_EQ(shape->getBorderWidth(), 4);
    clickValueOf("BorderWidth");
    input.selectAll();
    input.type("93");
    ASSERT_TRUE(grid()->IsEditorsValueModified());
    wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(wxWindow::FindFocus(), field);

    input.key('Z', wxMOD_CONTROL);
    settle();
    EXPECT_EQ(shape->getBorderWidth(), 4) << "Ctrl+Z while typing undid the document's step";
    EXPECT_EQ(field->GetValue(), "93");

    input.key(WXK_HOME);
    input.key(WXK_DELETE);
    settle();
    EXPECT_EQ(field->GetValue(), "3") << "Delete in the field deletes a character";
    EXPECT_EQ(shape->getParent(), page) << "and never the node";

    input.key(WXK_RETURN);
    settle();
    EXPECT_EQ(shape->getBorderWidth(), 3);
    input.key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return shape->getBorderWidth() == 4; }))
        << "once committed, Ctrl+Z undoes the value";
}

// Every kind of field keeps Ctrl+Z and Ctrl+Y while it holds typed text: the
// document keeps both its steps, and the field what was typed.
TEST_F(KeyRoutingInputTest, CtrlZAndCtrlYInAFieldBeingTypedLeaveTheDocumentAndTheText)
{
    frame->OpenPage(page, true);
    auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(300, 300, nullptr, nullptr);
    line->setTo(420, 360, nullptr, nullptr);
    line->drop();
    stepsBothWays();
    ASSERT_EQ(shape->getBorderWidth(), 4);
    const struct {
        const char* field;
        WebHierarchicalElement* selected;
        std::function<wxWindow*()> typeInto;
        const char* typed;
    } cases[] = {
        {"Properties' BorderWidth", shape,
         [this] {
             clickValueOf("BorderWidth");
             input.selectAll();
             input.type("93");
             return grid()->GetEditorControl();
         },
         "93"},
        {"the tab's zoom box", shape,
         [this] {
             typeIntoComboBox(view()->GetTextZoomBox(), "15");
             return static_cast<wxWindow*>(view()->GetTextZoomBox());
         },
         "15"},
        {"the line toolbar's head size box", line,
         [this] {
             typeIntoComboBox(view()->GetHeadSizeBox(), "27");
             return static_cast<wxWindow*>(view()->GetHeadSizeBox());
         },
         "27"},
    };
    UndoManager* undo = UndoManager::getInstance(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        frame->SetSelectedElement(c.selected, true, true);
        settle();
        wxWindow* field = c.typeInto();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(wxWindow::FindFocus(), field);
        auto* entry = dynamic_cast<wxTextEntry*>(field);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->GetValue(), c.typed);
        for (int key : {'Z', 'Y'}) {
            input.key(key, wxMOD_CONTROL);
            settle();
            EXPECT_EQ(shape->getBorderWidth(), 4) << "Ctrl+" << char(key) << " reached the document";
            EXPECT_TRUE(undo->canUndo() && undo->canRedo());
            EXPECT_EQ(entry->GetValue(), c.typed) << "Ctrl+" << char(key) << " threw the typed text away";
        }
        // The typed text is given up (the grid would commit it as its editor
        // loses the keyboard); the next field starts from the canvas.
        input.key(WXK_ESCAPE);
        view()->GetEditor()->SetFocus();
        settle();
        ASSERT_EQ(shape->getBorderWidth(), 4);
    }
}

// Under Russian alone Ctrl with the key of Z gives Ctrl+я, which no menu
// shortcut names. The key counts as the Latin letter it carries on the US
// layout: Undo and Redo, caught ahead of every control, and Cut, Copy and
// Paste, the menus' shortcuts under the layout's own symbols, run on the
// canvas.
TEST_F(KeyRoutingInputTest, TheEditKeysWorkByTheirLatinLetterUnderRussianAlone)
{
    frame->OpenPage(page, true);
    const int original = shape->getBorderWidth();
    stepsBothWays();
    WebDocumentEditor* canvas = view()->GetEditor();
    // The border widths of the page's nodes.
    auto pageState = [this] {
        std::vector<int> widths;
        for (WebHierarchicalElement* child : page->getChildren())
            widths.push_back(static_cast<WebDocumentNode*>(child)->getBorderWidth());
        return widths;
    };
    // Each case changes the page.
    const struct {
        const char* what;
        std::vector<unsigned> keys;
        std::vector<int> before;
        std::vector<int> after;
    } cases[] = {
        {"Ctrl+я undoes", {kKeyZ}, {4}, {original}},
        {"Ctrl+н redoes", {kKeyY}, {original}, {4}},
        {"Ctrl+с copies the shape and Ctrl+м pastes it", {kKeyC, kKeyV}, {4}, {4, 4}},
        {"Ctrl+ч cuts the pasted shape", {kKeyX}, {4, 4}, {4}},
    };
    {
        // What the copy replaces: pasted, text would make no shape.
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxTheClipboard->SetData(new wxTextDataObject("no shape"));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(pageState(), c.before);
        // A step undone or redone selects what it selected (here nothing);
        // a paste selects what it pasted.
        if (frame->GetSelection().GetSelectedElement() == page)
            frame->SetSelectedElement(shape, true, true);
        canvas->SetFocus();
        ASSERT_TRUE(dialog_test::pumpUntil([canvas] { return wxWindow::FindFocus() == canvas; }));
        {
            const ScopedKeyLayouts russian = switchLayout({{kKeyZ, {XK_Cyrillic_ya, XK_Cyrillic_YA}},
                                                           {kKeyY, {XK_Cyrillic_en, XK_Cyrillic_EN}},
                                                           {kKeyC, {XK_Cyrillic_es, XK_Cyrillic_ES}},
                                                           {kKeyV, {XK_Cyrillic_em, XK_Cyrillic_EM}},
                                                           {kKeyX, {XK_Cyrillic_che, XK_Cyrillic_CHE}}},
                                                          0);
            ASSERT_EQ(russian.size(), 5u) << "the display's keyboard cannot be read";
            for (unsigned keycode : c.keys) {
                ASSERT_TRUE(pressWithControl(keycode));
                settle();
            }
        }
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return pageState() == c.after; }));
        settle();
    }
    wxClipboardLocker locker;
    wxTheClipboard->Clear();
}

// The same with the real keyboard and the display's layout switched: Ctrl
// with the key of Z undoes on the canvas and in Properties, with US and
// Russian groups in either order, with German and Russian ones (whose Z key
// is the US layout's Y key), and with Russian alone.
TEST_F(KeyRoutingInputTest, CtrlZUndoesByTheKeyOfZUnderARussianLayout)
{
    const struct {
        const char* layout;
        unsigned keycode;
        std::vector<KeySym> symbols;
        int group;
        bool inProperties;
    } cases[] = {
        {"us,ru switched to Russian, on the canvas", kKeyZ, {'z', 'Z', XK_Cyrillic_ya, XK_Cyrillic_YA}, 1, false},
        {"us,ru switched to Russian, in Properties", kKeyZ, {'z', 'Z', XK_Cyrillic_ya, XK_Cyrillic_YA}, 1, true},
        {"ru,us in Russian", kKeyZ, {XK_Cyrillic_ya, XK_Cyrillic_YA, 'z', 'Z'}, 0, false},
        {"de,ru switched to Russian", kKeyY, {'z', 'Z', XK_Cyrillic_en, XK_Cyrillic_EN}, 1, false},
        {"Russian alone", kKeyZ, {XK_Cyrillic_ya, XK_Cyrillic_YA}, 0, true},
    };
    const int original = shape->getBorderWidth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        commitBorderWidth();
        ASSERT_EQ(shape->getBorderWidth(), 4);
        if (!c.inProperties) {
            view()->GetEditor()->SetFocus();
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return wxWindow::FindFocus() == view()->GetEditor(); }));
        }
        {
            ScopedKeyLayout layout(c.keycode, c.symbols, c.group);
            ASSERT_TRUE(layout.ready()) << "the display's keyboard cannot be read";
            ASSERT_TRUE(pressWithControl(c.keycode));
            EXPECT_TRUE(dialog_test::pumpUntil([this] { return shape->getBorderWidth() != 4; }))
                << "Ctrl with the key undid nothing";
            settle();
        }
        EXPECT_EQ(shape->getBorderWidth(), original);
        settle();
    }
}

// The File menu's shortcuts typed in each pane floating in a window of its
// own, with the focus where the user's click left it: New, Open and Quit ask
// about the unsaved change as from the main window (each once: the answer
// Cancel keeps everything), and Save writes the file unasked. The focused
// control sees each key first: the Element Browser's tree, as GTK's trees
// do, takes Ctrl+N as its own key for the next row, docked or floating.
TEST_F(KeyRoutingInputTest, TheMenusShortcutsRunFromEveryFloatingPane)
{
    const std::string path = saveToFile();
    int width = 10;
    // A change of the document, not saved yet.
    auto change = [this, &width] {
        UndoScope scope;
        shape->setBorderWidth(++width, scope.getUndoManager());
        frame->RefreshViews(RefreshFlags::Content);
        settle();
    };
    const std::vector<int> file = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_QUIT};
    const struct {
        const char* pane;
        std::function<wxWindow*()> window;
        std::function<void()> changeAndClick;
        std::vector<int> asking; // the commands whose keys are typed, each asking the save question
    } cases[] = {
        {"Properties after a value committed with Return", [this] { return static_cast<wxWindow*>(properties()); },
         [this] { commitBorderWidth(); }, file},
        {"Diagrams after a click on a page", [this] { return static_cast<wxWindow*>(diagrams()); },
         [this, &change] {
             change();
             clickInto(diagrams(), itemInDiagrams(page), diagrams());
         },
         file},
        {"the Element Browser after a click on a row",
         [this] { return static_cast<wxWindow*>(browser()); },
         [this, &change] {
             change();
             clickShapeInElementBrowser();
         },
         {ID_FILE_OPEN, ID_FILE_QUIT}},
        {"the Toolset after a click on a tool", [this] { return static_cast<wxWindow*>(frame->GetToolsetHost()); },
         [this, &change] {
             change();
             clickInto(frame->GetToolSetPalette(), wxPoint(30, 30), frame->GetToolsetHost());
         },
         file},
    };
    const std::map<int, int> keyOf = {{ID_FILE_NEW, 'N'}, {ID_FILE_OPEN, 'O'}, {ID_FILE_QUIT, 'Q'}};
    // What reaches the main window of each command: once per key, never twice.
    ReceivedCommands received(frame, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_QUIT, ID_FILE_SAVE});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        if (c.window() != browser() && frame->GetDockingManager().GetPane(c.window()).IsDocked())
            floatPane(c.window());
        c.changeAndClick();
        ASSERT_TRUE(frame->GetDocumentSession().IsModified()) << "nothing changed";
        ASSERT_TRUE(isInside(wxWindow::FindFocus(), c.window())) << "the click left the focus elsewhere";
        received.counts.clear();
        std::map<int, int> expected = {{ID_FILE_SAVE, 1}};
        for (int command : c.asking) {
            const int key = keyOf.at(command);
            prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
            input.key(key, wxMOD_CONTROL);
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; }))
                << "Ctrl+" << char(key) << " asked nothing";
            settle();
            expected[command] = 1;
        }
        EXPECT_EQ(prompt.askedKinds(),
                  std::vector<ScriptedPrompt::Kind>(c.asking.size(), ScriptedPrompt::Kind::SaveQuestion));
        prompt.forget();
        ASSERT_EQ(getMainFrame(), frame) << "Quit answered Cancel closed the window";
        EXPECT_TRUE(isInside(wxWindow::FindFocus(), c.window())) << "a question took the focus away";

        const std::string before = documentfiles::bytesOf(path);
        input.key('S', wxMOD_CONTROL);
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return !frame->GetDocumentSession().IsModified(); }))
            << "Ctrl+S saved nothing";
        settle();
        EXPECT_NE(documentfiles::bytesOf(path), before) << "the file was not written";
        EXPECT_TRUE(isInside(wxWindow::FindFocus(), c.window())) << "Save took the focus away";
        EXPECT_EQ(title(), L"Skemio - plan.skmd");
        EXPECT_TRUE(prompt.asked().empty()) << "Save asked for a document with its file";
        EXPECT_EQ(received.counts, expected);
    }
}

// Delete, the menu's one shortcut without Ctrl, is the focused control's
// first and the Edit menu's when the control lets it go, floating as docked:
// in Properties after a committed value it deletes the selected shape, in
// one step that undo gives back; in a field being typed into it deletes a
// character and nothing of the document.
TEST_F(KeyRoutingInputTest, DeleteInPropertiesDeletesTheSelectionDockedAndFloating)
{
    ReceivedCommands received(frame, {ID_EDIT_DELETE});
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating)
            floatPane(properties());
        ASSERT_EQ(frame->GetDockingManager().GetPane(properties()).IsFloating(), floating);
        commitBorderWidth();
        ASSERT_TRUE(isInside(wxWindow::FindFocus(), properties()));

        // A field being typed into keeps Delete.
        clickValueOf("BorderWidth");
        input.key(WXK_END);
        input.type("7");
        input.key(WXK_LEFT);
        received.counts.clear();
        input.key(WXK_DELETE);
        settle();
        EXPECT_TRUE(received.counts.empty()) << "the field's Delete reached the Edit menu";
        ASSERT_EQ(page->getChildren().size(), 1u);
        input.key(WXK_ESCAPE);
        settle();

        // Outside a field it deletes the selected shape.
        commitBorderWidth();
        const kel::u32 steps = UndoManager::getInstance(true)->getUndoStepCount();
        input.key(WXK_DELETE);
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return page->getChildren().empty(); })) << "nothing was deleted";
        settle();
        EXPECT_EQ(received.counts, (std::map<int, int>{{ID_EDIT_DELETE, 1}}));
        EXPECT_EQ(UndoManager::getInstance(true)->getUndoStepCount(), steps + 1);
        UndoManager::getInstance(true)->undo();
        frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
        settle();
        ASSERT_EQ(page->getChildren().size(), 1u) << "undo gave the shape back";
        shape = static_cast<WebDocumentShapeNode*>(*page->getChildren().begin());
    }
}

// Delete is the focused control's first and the Edit menu's only where the
// control lets it go, in a floating pane as in the main window: the Element
// Browser deletes its row itself, and the Diagrams tree, which has no Delete
// of its own, leaves the key to the menu, whose Delete removes the page.
TEST_F(KeyRoutingInputTest, DeleteInAPaneIsItsControlsFirstFloatingAsDocked)
{
    const struct {
        const char* where;
        std::function<void()> clickInPane;
        std::function<bool()> deleted;
        int menuDeletes;
    } cases[] = {
        {"the floating Element Browser, which deletes its row itself", [this] { clickShapeInElementBrowser(); },
         [this] { return shape->getParent() == nullptr; }, 0},
        {"the docked Diagrams tree, which leaves Delete to the menu",
         [this] { clickInto(diagrams(), itemInDiagrams(second), diagrams()); },
         [this] { return second->getParent() == nullptr; }, 1},
        {"the floating Diagrams tree, which leaves Delete to the menu",
         [this] {
             floatPane(diagrams());
             clickInto(diagrams(), itemInDiagrams(second), diagrams());
         },
         [this] { return second->getParent() == nullptr; }, 1},
    };
    ReceivedCommands received(frame, {ID_EDIT_DELETE});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        c.clickInPane();
        ASSERT_FALSE(c.deleted());
        received.counts.clear();
        const kel::u32 steps = UndoManager::getInstance(true)->getUndoStepCount();
        input.key(WXK_DELETE);
        EXPECT_TRUE(dialog_test::pumpUntil(c.deleted)) << "Delete deleted nothing";
        settle();
        EXPECT_EQ(received.counts[ID_EDIT_DELETE], c.menuDeletes) << "the Edit menu's Delete ran so often";
        EXPECT_EQ(UndoManager::getInstance(true)->getUndoStepCount(), steps + 1);
        // The next case starts from the document as it was.
        UndoManager::getInstance(true)->undo();
        frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
        settle();
        ASSERT_FALSE(c.deleted());
    }
}

// A key typed in the floating Diagrams pane leaves its context menu as it is
// docked: Delete chosen there (from the real menu, with its keys) deletes the
// page the menu was opened on, once, in one step that undo gives back.
TEST_F(KeyRoutingInputTest, ADiagramsContextMenuDeleteDeletesItsPageAfterAKeyTypedFloating)
{
    DocGraphExplorer::SetMenuPresenterForTesting(nullptr);
    floatPane(diagrams());
    clickInto(diagrams(), itemInDiagrams(page), diagrams());
    // The tree's own key: the next page is highlighted.
    input.key(WXK_DOWN);
    settle();
    ASSERT_TRUE(isInside(wxWindow::FindFocus(), diagrams()));
    ReceivedCommands received(frame, {ID_EDIT_DELETE});
    const kel::u32 steps = UndoManager::getInstance(true)->getUndoStepCount();
    wxUIActionSimulator sim;
    const bool opened = menukeys::chooseFromPopup(
        diagrams(), [](wxMenu*) { return true; },
        [&] {
            sim.MouseMove(diagrams()->ClientToScreen(itemInDiagrams(second)));
            pump(30);
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
        },
        [](wxMenu& menu, wxUIActionSimulator& keys) {
            // Down to Delete, the separators passed over.
            for (wxMenuItem* item : menu.GetMenuItems()) {
                if (item->IsSeparator())
                    continue;
                keys.Char(WXK_DOWN);
                if (item->GetId() == ID_EDIT_DELETE)
                    break;
            }
            keys.Char(WXK_RETURN);
        });
    ASSERT_TRUE(opened) << "no context menu came up";
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return second->getParent() == nullptr; })) << "the page is still there";
    settle();
    EXPECT_EQ(received.counts, (std::map<int, int>{{ID_EDIT_DELETE, 1}}));
    EXPECT_EQ(UndoManager::getInstance(true)->getUndoStepCount(), steps + 1);
    EXPECT_EQ(page->getParent(), frame->GetDocument()) << "another page went with it";
    UndoManager::getInstance(true)->undo();
    frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    settle();
    EXPECT_EQ(second->getParent(), frame->GetDocument()) << "undo gave the page back";
}

// A value typed into Properties and not entered is entered by Ctrl+S before
// Save writes, docked and floating: one undo step, as Return gives, and the
// saved file holds it. A value the row refuses is told and nothing is
// written.
TEST_F(KeyRoutingInputTest, ATypedPropertiesValueIsSavedByCtrlSDockedAndFloating)
{
    const std::string path = saveToFile();
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating)
            floatPane(properties());
        const std::string width = floating ? "9" : "8";
        typeWithoutEnter(width.c_str());
        const kel::u32 steps = undoSteps();
        input.key('S', wxMOD_CONTROL);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return savedBorderWidth(path) == std::stoi(width); }))
            << "the saved file holds the width " << savedBorderWidth(path);
        settle();
        EXPECT_EQ(shape->getBorderWidth(), std::stoi(width));
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(title(), L"Skemio - plan.skmd") << "saved with the value";
        EXPECT_TRUE(prompt.asked().empty());
    }

    // Refused: not a number.
    const int width = shape->getBorderWidth();
    typeWithoutEnter("4-4");
    const std::string before = documentfiles::bytesOf(path);
    const kel::u32 steps = undoSteps();
    prompt.acknowledgeMessage();
    input.key('S', wxMOD_CONTROL);
    ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
    settle();
    ASSERT_EQ(prompt.asked().size(), 1u);
    const std::wstring told = prompt.asked()[0].message;
    EXPECT_NE(told.find(L"4-4"), std::wstring::npos) << told;
    EXPECT_NE(told.find(toWxString(PropertyGridModel::propertyLabel("BorderWidth")).ToStdWstring()), std::wstring::npos)
        << told;
    EXPECT_EQ(documentfiles::bytesOf(path), before) << "the file was written";
    EXPECT_EQ(shape->getBorderWidth(), width);
    EXPECT_EQ(undoSteps(), steps);

    // A close is told the same and keeps the window, asking nothing more.
    prompt.forget();
    prompt.acknowledgeMessage();
    frame->Close();
    ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
    settle();
    EXPECT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
    ASSERT_EQ(getMainFrame(), frame) << "the window closed";
    EXPECT_FALSE(frame->IsClosing());
    EXPECT_EQ(shape->getBorderWidth(), width);
    input.key(WXK_ESCAPE);
    settle();
}

// A value entered in Properties, with Return or by the click that opens the
// popup, then a popup opened and closed with Escape: the Options dialog from
// the main toolbar, the page's context menu. Properties, shown anew for the
// page, keeps the keyboard with no row selected. The first Ctrl+S after it
// saves, as it does with no value typed: the file holds the value, the title
// no "*".
TEST_F(KeyRoutingInputTest, TheFirstCtrlSAfterAPopupClosedWithEscapeSaves)
{
    const std::string path = saveToFile();
    WebDocumentEditor* canvas = view()->GetEditor();
    wxUIActionSimulator sim;
    const auto escapeOptions = [this, &sim] {
        prompt.answerModal([&sim](wxDialog& dialog) {
            EXPECT_NE(dynamic_cast<OptionsDialog*>(&dialog), nullptr);
            return dialog_test::showModalWith(dialog, [&dialog, &sim] {
                // The bare test display makes a window active only when told.
                EXPECT_TRUE(dialog_test::pumpUntil([&dialog] { return dialog.IsShownOnScreen(); }));
                if (!dialog.IsActive())
                    dialog.Raise();
                EXPECT_TRUE(dialog_test::pumpUntil([&dialog] { return dialog.IsActive(); }))
                    << "the dialog did not get the keyboard";
                sim.Char(WXK_ESCAPE);
                EXPECT_TRUE(dialog_test::pumpUntil([&dialog] { return !dialog.IsModal(); }))
                    << "Escape did not close the dialog";
            });
        });
        wxAuiToolBar* bar = frame->GetMainToolbar();
        input.clickAt(bar, bar->GetToolRect(ID_OPTIONS).GetPosition() + wxPoint(6, 6));
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "no dialog came";
        // The main window active again, as a window manager makes it.
        if (!frame->IsActive())
            frame->Raise();
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return frame->IsActive(); }));
    };
    const auto escapeContextMenu = [this, canvas, &sim] {
        const wxPoint onPage = canvas->ClientToScreen(canvastest::pixelOf(*canvas, 200, 300));
        ASSERT_TRUE(menukeys::chooseFromPopup(
            canvas, [canvas](wxMenu* menu) { return menu == canvas->GetContextMenu(); },
            [&] {
                sim.MouseMove(onPage);
                pump(30);
                sim.MouseDown(wxMOUSE_BTN_RIGHT);
                pump(30);
                sim.MouseUp(wxMOUSE_BTN_RIGHT);
            },
            [](wxMenu&, wxUIActionSimulator& keys) { keys.Char(WXK_ESCAPE); }))
            << "no menu came";
    };
    const struct {
        const char* how;
        bool withReturn;
        std::function<void()> popup;
    } cases[] = {
        {"Return, the Options dialog", true, escapeOptions},
        {"the click on Options", false, escapeOptions},
        {"Return, the page's context menu", true, escapeContextMenu},
        {"the right click on the page", false, escapeContextMenu},
    };
    int width = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frame->OpenPage(page, true);
        frame->SetSelectedElement(shape, true, true);
        settle();
        ++width;
        typeWithoutEnter(std::to_string(width).c_str());
        if (c.withReturn) {
            input.key(WXK_RETURN);
            settle();
            ASSERT_EQ(shape->getBorderWidth(), width);
        }
        c.popup();
        settle();
        ASSERT_EQ(shape->getBorderWidth(), width) << "the value was not entered";
        ASSERT_NE(title().find(L"*"), std::wstring::npos);
        ASSERT_TRUE(isInside(wxWindow::FindFocus(), properties())) << "Properties lost the keyboard";

        input.key('S', wxMOD_CONTROL);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return !frame->GetDocumentSession().IsModified(); }))
            << "the first Ctrl+S did not save";
        EXPECT_EQ(savedBorderWidth(path), width);
        EXPECT_EQ(title(), L"Skemio - plan.skmd");
        EXPECT_TRUE(prompt.pending() == 0);
        for (ScriptedPrompt::Kind asked : prompt.askedKinds())
            EXPECT_EQ(asked, ScriptedPrompt::Kind::Modal) << "something was told";
        prompt.forget();
        // Saved when Ctrl+S was lost: each row starts from a saved document.
        if (frame->GetDocumentSession().IsModified()) {
            frame->SaveDocument();
            settle();
        }
    }
}

// A text a row cannot take (BorderWidth emptied or "4-4"; letters in Size,
// whose attribute itself would read them as 0, 0), met by Ctrl+S twice and by
// Ctrl+Q, docked and floating: each time one message, the program's, naming
// the row and the text, while its box has the keyboard; the toolkit shows no
// box of its own. The field keeps the text and gets the keyboard back,
// nothing is written and no step made, the window stays. Return is told
// the same, in an emptied number row too. Escape drops the text, and Ctrl+S
// then saves.
TEST_F(KeyRoutingInputTest, ARefusedValueIsToldByEveryCommandThatMeetsIt)
{
    const std::string path = saveToFile();
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    const struct {
        const char* where;
        const char* row;
        const char* typed;
        bool floating;
    } cases[] = {
        {"BorderWidth emptied, docked", "BorderWidth", "", false},
        {"letters in Size, floating", "Size", "abc", true},
        {"not a number in BorderWidth, floating", "BorderWidth", "4-4", true},
    };
    int width = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.floating)
            floatPane(properties());
        // A change for the save to write: refusing the text must not lose it.
        typeBorderWidth(std::to_string(++width).c_str());
        ASSERT_TRUE(frame->GetDocumentSession().IsModified());
        typeInto(c.row, c.typed);
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        const std::string before = documentfiles::bytesOf(path);
        const kel::u32 steps = undoSteps();
        const kel::core::dimension2d<kel::s32> size = shape->getSize();
        const std::wstring label = toWxString(PropertyGridModel::propertyLabel(c.row)).ToStdWstring();
        const std::wstring quoted = L"'" + wxString(c.typed).ToStdWstring() + L"'";
        dialog_test::ScopedModalAnswer<wxMessageDialogBase> toolkitBoxes(wxID_OK);
        for (const char* command : {"Ctrl+S", "Ctrl+S again", "Ctrl+Q"}) {
            SCOPED_TRACE(command);
            prompt.forget();
            prompt.acknowledgeMessage().whileAsked([this] { takeTheKeyboardAsABoxDoes(); });
            input.key(command[5] == 'Q' ? 'Q' : 'S', wxMOD_CONTROL);
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
            settle();
            ASSERT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
            const std::wstring told = prompt.asked()[0].message;
            EXPECT_NE(told.find(quoted), std::wstring::npos) << told;
            EXPECT_NE(told.find(label), std::wstring::npos) << told;
            EXPECT_EQ(toolkitBoxes.answered(), 0) << "the toolkit showed its own box too";
            ASSERT_EQ(grid()->GetEditorControl(), field) << "the field went";
            EXPECT_EQ(field->GetValue(), c.typed);
            EXPECT_TRUE(grid()->IsEditorsValueModified()) << "the text was dropped";
            EXPECT_TRUE(dialog_test::pumpUntil([field] { return wxWindow::FindFocus() == field; }))
                << "the field did not get the keyboard back";
            EXPECT_EQ(documentfiles::bytesOf(path), before) << "the file was written";
            EXPECT_EQ(undoSteps(), steps);
            EXPECT_EQ(shape->getBorderWidth(), width);
            EXPECT_EQ(shape->getSize(), size);
            ASSERT_EQ(getMainFrame(), frame) << "the window closed";
            EXPECT_FALSE(frame->IsClosing());
            EXPECT_TRUE(frame->GetDocumentSession().IsModified());
        }
        // Return is told the same, whatever the text: an emptied number
        // row's too.
        {
            prompt.forget();
            prompt.acknowledgeMessage().whileAsked([this] { takeTheKeyboardAsABoxDoes(); });
            input.key(WXK_RETURN);
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "Return said nothing";
            settle();
            EXPECT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
            EXPECT_EQ(field->GetValue(), c.typed);
            EXPECT_EQ(undoSteps(), steps);
            EXPECT_TRUE(dialog_test::pumpUntil([field] { return wxWindow::FindFocus() == field; }))
                << "the field did not get the keyboard back";
        }

        prompt.forget();
        input.key(WXK_ESCAPE);
        settle();
        EXPECT_FALSE(grid()->IsEditorsValueModified()) << "Escape kept the text";
        input.key('S', wxMOD_CONTROL);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return savedBorderWidth(path) == width; }))
            << "Ctrl+S after Escape saved " << savedBorderWidth(path);
        settle();
        EXPECT_FALSE(frame->GetDocumentSession().IsModified());
        EXPECT_EQ(shape->getSize(), size);
        EXPECT_TRUE(prompt.asked().empty());
    }
}

// A Size smaller than the shape takes ("-5, -5", "0 0") and Return: told
// like letters, naming the row, the text and the smallest size the shape
// takes; the shape keeps its size, no step is made, the field keeps the text.
TEST_F(KeyRoutingInputTest, ASizeSmallerThanTheShapeTakesIsToldAndTheShapeKept)
{
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    const kel::core::dimension2d<kel::s32> size = shape->getSize();
    const kel::core::dimension2d<kel::s32> smallest = shape->getMinimumSize();
    const std::wstring smallestText =
        std::to_wstring(smallest.width) + L", " + std::to_wstring(smallest.height);
    for (const char* typed : {"-5, -5", "0 0"}) {
        SCOPED_TRACE(typed);
        typeInto("Size", typed);
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        const kel::u32 steps = undoSteps();
        prompt.forget();
        prompt.acknowledgeMessage().whileAsked([this] { takeTheKeyboardAsABoxDoes(); });
        input.key(WXK_RETURN);
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "Return said nothing";
        settle();
        ASSERT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
        const std::wstring told = prompt.asked()[0].message;
        EXPECT_NE(told.find(L"'" + wxString(typed).ToStdWstring() + L"'"), std::wstring::npos) << told;
        EXPECT_NE(told.find(toWxString(PropertyGridModel::propertyLabel("Size")).ToStdWstring()), std::wstring::npos)
            << told;
        EXPECT_NE(told.find(smallestText), std::wstring::npos) << told;
        EXPECT_EQ(shape->getSize(), size);
        EXPECT_EQ(undoSteps(), steps);
        EXPECT_EQ(field->GetValue(), typed);
        prompt.forget();
        input.key(WXK_ESCAPE);
        settle();
        EXPECT_EQ(shape->getSize(), size);
    }
}

// What a row does not take, met by Return and by a click on the page: a
// colour row's text that is no colour in the form it shows ("zzz", which its
// reading would make black, "12345G", which it would make 012345), and a
// number beyond the range of BorderWidth ("300", "16777216", which its
// reading would cut to 200). Told once, naming the row and the text, with
// the form of a colour or the smallest and largest number; the field keeps
// the text with the keyboard, the shape and the file stay as they were, the
// document unmodified, and no undo step is made. A colour in the form the
// row shows, in either case, is entered by either as one step, and the
// row's "..." button still opens the colour popup.
TEST_F(KeyRoutingInputTest, AColourOrANumberItsRowDoesNotTakeIsToldAndKept)
{
    const std::string path = saveToFile();
    frame->OpenPage(page, true);
    settle();
    WebDocumentEditor* canvas = view()->GetEditor();
    const std::function<void()> pressReturn = [this] { input.key(WXK_RETURN); };
    const std::function<void()> clickThePage = [&] { input.clickAt(canvas, canvastest::pixelOf(*canvas, 200, 300)); };
    const std::wstring colourForm = L"six hexadecimal digits";
    const std::wstring range = L" The smallest BorderWidth it takes is 0, the largest 200.";
    const struct {
        const char* row;
        const char* typed;
        const char* how;
        const std::function<void()>& act;
        const std::wstring& ending;
    } cases[] = {
        {"BackgroundColor", "zzz", "Return", pressReturn, colourForm},
        {"BackgroundColor", "zzz", "a click on the page", clickThePage, colourForm},
        {"BackgroundColor", "12345G", "Return", pressReturn, colourForm},
        {"BackgroundColor", "12345G", "a click on the page", clickThePage, colourForm},
        {"BorderWidth", "300", "Return", pressReturn, range},
        {"BorderWidth", "16777216", "a click on the page", clickThePage, range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " '" + c.typed + "', " + c.how);
        frame->SetSelectedElement(shape, true, true);
        settle();
        const std::string before = documentfiles::bytesOf(path);
        const kel::video::SColor colour = shape->getBackgroundColor();
        const int width = shape->getBorderWidth();
        typeInto(c.row, c.typed);
        std::wstring told;
        expectToldOnceAndKept(c.row, c.typed, c.act, &told);
        EXPECT_NE(told.find(c.ending), std::wstring::npos) << told;
        EXPECT_EQ(frame->GetSelectedElement(), shape) << "the click changed what Properties shows";
        EXPECT_EQ(shape->getBackgroundColor(), colour);
        EXPECT_EQ(shape->getBorderWidth(), width);
        EXPECT_FALSE(frame->GetDocumentSession().IsModified()) << "the document counts a change";
        EXPECT_EQ(documentfiles::bytesOf(path), before) << "the file was written";
        input.key(WXK_ESCAPE);
        settle();
        EXPECT_FALSE(grid()->IsEditorsValueModified()) << "Escape kept the text";
    }

    const struct {
        const char* typed;
        const char* how;
        const std::function<void()>& act;
        kel::u32 colour;
    } taken[] = {
        {"ff8000", "Return", pressReturn, 0xFFFF8000u},
        {"00FF7f", "a click on the page", clickThePage, 0xFF00FF7Fu},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(std::string(c.typed) + ", " + c.how);
        frame->SetSelectedElement(shape, true, true);
        settle();
        EXPECT_TRUE(keepsUndoContract(
            UndoManager::getInstance(true), [this] { return shape->getBackgroundColor().color; },
            [&](UndoManager*) {
                typeInto("BackgroundColor", c.typed);
                c.act();
                ASSERT_TRUE(dialog_test::pumpUntil([&] { return shape->getBackgroundColor().color == c.colour; }))
                    << "the colour was not entered";
                settle();
            },
            UndoStep::One, StepScope::Own));
        EXPECT_TRUE(prompt.asked().empty());
    }

    // The row's "..." button still opens the colour popup.
    frame->SetSelectedElement(shape, true, true);
    settle();
    clickValueOf("BackgroundColor");
    wxWindow* button = grid()->GetEditorControlSecondary();
    ASSERT_NE(button, nullptr) << "the colour row has no button";
    input.clickAt(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return properties()->GetColorPopup() != nullptr; }))
        << "the button opened no popup";
    input.key(WXK_ESCAPE);
    settle();
}

// A value typed into Properties and not entered is entered on its element
// by a click elsewhere, before the click acts: on the page, on another node,
// on another page's row in Diagrams or its tab, on a row of the Element
// Browser. One undo step, as Return gives, and nothing is told. A text the
// row cannot take is told once, naming the row and the text; it stays in its
// field with the keyboard, and the click is not made: Properties still shows
// the element. So also for a button of the main toolbar (Undo, which would
// otherwise undo an older step).
TEST_F(KeyRoutingInputTest, AValueTypedInPropertiesIsEnteredBeforeAClickOnThePage)
{
    frame->OpenPage(second, false);
    frame->OpenPage(page, true);
    WebDocumentShapeNode* other = canvastest::addBox(page, 300, 200);
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    showElementBrowser();
    settle();
    // An older step for Undo to find.
    {
        UndoScope scope;
        other->setBorderWidth(3, scope.getUndoManager());
    }
    WebDocumentEditor* canvas = view()->GetEditor();
    auto clickTabOf = [this](Diagram* of) {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(frame->GetMainView()->FindTab(frame->GetMainView()->FindOrOpenPage(of, false, false), &tabs, &index));
        input.clickAt(tabs, tabs->GetPage(static_cast<size_t>(index)).rect.GetPosition() + wxPoint(12, 8));
    };
    auto clickRowOf = [this](WebHierarchicalElement* element) {
        const wxRect rect = browser()->GetItemRect(browser()->GetItemOfElement(element));
        ASSERT_FALSE(rect.IsEmpty());
        input.clickAt(browser(), rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    };
    const struct {
        const char* where;
        std::function<void()> click;
        WebHierarchicalElement* selects; // once the value is in; null: the refused text alone
    } cases[] = {
        {"a click on the page", [&] { input.clickAt(canvas, canvastest::pixelOf(*canvas, 200, 300)); }, page},
        {"a click on another node", [&] { input.clickAt(canvas, canvastest::pixelOf(*canvas, 360, 230)); }, other},
        {"another page's row in Diagrams", [&] { input.clickAt(diagrams(), itemInDiagrams(second)); }, second},
        {"another page's tab", [&] { clickTabOf(second); }, second},
        {"another node's row in the Element Browser", [&] { clickRowOf(other); }, other},
        {"Undo on the main toolbar",
         [&] {
             wxAuiToolBar* bar = frame->GetMainToolbar();
             input.clickAt(bar, bar->GetToolRect(ID_EDIT_UNDO).GetPosition() + wxPoint(6, 6));
         },
         nullptr},
    };
    int width = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.selects) {
            frame->OpenPage(page, true);
            frame->SetSelectedElement(shape, true, true);
            settle();
            const std::string typed = std::to_string(++width);
            EXPECT_TRUE(keepsUndoContract(
                UndoManager::getInstance(true), [this] { return shape->getBorderWidth(); },
                [&](UndoManager*) {
                    typeWithoutEnter(typed.c_str());
                    c.click();
                    ASSERT_TRUE(dialog_test::pumpUntil([&] { return frame->GetSelectedElement() == c.selects; }))
                        << "the click selected nothing new";
                    settle();
                },
                UndoStep::One, StepScope::Own))
                << "the typed value";
            EXPECT_EQ(shape->getBorderWidth(), width);
            EXPECT_TRUE(prompt.asked().empty());
        }

        // Refused: the click is not made.
        frame->OpenPage(page, true);
        frame->SetSelectedElement(shape, true, true);
        settle();
        const kel::u32 borderOfOther = other->getBorderWidth();
        typeInto("BorderWidth", "4-4");
        expectToldOnceAndKept("BorderWidth", "4-4", c.click);
        EXPECT_EQ(frame->GetSelectedElement(), shape) << "the click changed what Properties shows";
        EXPECT_EQ(frame->GetCurrentPage(), page) << "the click changed the page in front";
        EXPECT_EQ(other->getBorderWidth(), borderOfOther) << "the older step was undone";
        input.key(WXK_ESCAPE);
        settle();
    }
}

// An item chosen from a menu is a click elsewhere too: Edit > Move > To Front
// enters the typed value first, and a text the row cannot take is told once
// and stops it. Edit's Cut, Copy, Paste, Delete and Select All stay the
// field's own while it has the keyboard.
TEST_F(KeyRoutingInputTest, AValueTypedInPropertiesIsEnteredBeforeAMenuItem)
{
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    const auto choose = [this](int id) {
        wxMenu* menu = nullptr;
        ASSERT_NE(frame->GetMenuBar()->FindItem(id, &menu), nullptr);
        ASSERT_NE(menu, nullptr);
        menu->SendEvent(id);
    };
    typeInto("BorderWidth", "4-4");
    expectToldOnceAndKept("BorderWidth", "4-4", [&] { choose(ID_MOVE_TO_FRONT); });
    EXPECT_EQ(frame->GetSelectedElement(), shape);
    choose(ID_EDIT_SELECT_ALL);
    settle();
    EXPECT_TRUE(prompt.asked().empty()) << "Select All in the field told its text";
    input.key(WXK_ESCAPE);
    settle();

    const kel::u32 steps = undoSteps();
    typeWithoutEnter("12");
    choose(ID_MOVE_TO_FRONT);
    ASSERT_TRUE(dialog_test::pumpUntil([this] { return shape->getBorderWidth() == 12; }))
        << "the typed value was not entered";
    settle();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_TRUE(prompt.asked().empty());
}

// Every other way to change what Properties shows, or to take the field's
// text away, with a value typed and not entered: the page's tab closed by its
// button or by a middle click, Bold and a size from the font-size list of the
// format row under the tab, a tool of the Toolset palette, the main toolbar's
// Options; and the program's own ways, which no click holds back: every view
// refreshed, another node selected. A value the row takes is entered on the
// shape it was typed for first, as its own undo step (a way that makes a step
// of its own makes it after), and nothing is told. A text the row refuses is
// told once, naming the row and the text; it stays in its field with the
// keyboard, and the way is not taken (the font-size list closes as it tells);
// where the program took it already, Properties keeps the shape's rows.
TEST_F(KeyRoutingInputTest, AValueTypedInPropertiesIsEnteredWhateverTakesItAway)
{
    shape->insertText(kel::core::stringw(L"Hello"), 0, nullptr);
    WebDocumentShapeNode* other = canvastest::addBox(page, 300, 200);
    frame->OpenPage(second, false);
    frame->OpenPage(page, true);
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    settle();
    auto tabOfPage = [this](wxAuiTabCtrl*& tabs) -> wxRect {
        int index = -1;
        tabs = nullptr;
        WebDocumentView* shown = frame->GetMainView()->FindOrOpenPage(page, false, false);
        if (!shown || !frame->GetMainView()->FindTab(shown, &tabs, &index))
            return wxRect();
        return tabs->GetPage(static_cast<size_t>(index)).rect;
    };
    auto pageTabOpen = [this] { return frame->GetMainView()->FindOrOpenPage(page, false, false) != nullptr; };
    auto boldText = [this] {
        for (WebHierarchicalElement* child : shape->getChildren())
            if (child->isType(ETI_TEXT_SPAN) && !static_cast<WebTextSpan*>(child)->getFont(false).isBold())
                return false;
        return true;
    };
    auto fontSize = [this] {
        for (WebHierarchicalElement* child : shape->getChildren())
            if (child->isType(ETI_TEXT_SPAN))
                return static_cast<int>(static_cast<WebTextSpan*>(child)->getFont(false).size);
        return 0;
    };
    const int chosenSize = fontSize() == 24 ? 26 : 24;
    auto openSizeList = [this] {
        IconComboBox* list = view()->GetFontSizeList();
        input.clickAt(list, wxPoint(list->GetClientSize().x - 8, list->GetClientSize().y / 2));
    };
    ToolSetPalette* palette = frame->GetToolSetPalette();
    palette->UpdateLayout();
    const ElementTypeId toolBefore = frame->GetCurrentToolType();
    bool refreshed = false;
    const struct {
        const char* way;
        std::function<void()> act;
        std::function<bool()> done; // what the way does, once done
        bool makesAStep = false;    // the way's own undo step
        bool opensADialog = false;  // answered Cancel
        // With a refused text: what the user does (null: act), and whether
        // the way can be held back.
        std::function<void()> actRefused = nullptr;
        bool heldBack = true;
    } ways[] = {
        {"the tab's close button",
         [&] {
             wxAuiTabCtrl* tabs = nullptr;
             const wxRect tab = tabOfPage(tabs);
             ASSERT_NE(tabs, nullptr);
             input.clickAt(tabs, wxPoint(tab.GetRight() - 9, tab.y + tab.height / 2));
         },
         [&] { return !pageTabOpen(); }},
        {"a middle click on the tab",
         [&] {
             wxAuiTabCtrl* tabs = nullptr;
             const wxRect tab = tabOfPage(tabs);
             ASSERT_NE(tabs, nullptr);
             input.moveTo(tabs, wxPoint(tab.x + 12, tab.y + tab.height / 2));
             wxUIActionSimulator sim;
             sim.MouseClick(wxMOUSE_BTN_MIDDLE);
         },
         [&] { return !pageTabOpen(); }},
        {"Bold on the format row",
         [&] {
             // Where GTK put the tool (the toolkit cannot say on GTK).
             wxToolBar* bar = view()->GetTextToolbar();
             GtkWidget* widget = gtkToolbarIn(bar->GetHandle());
             ASSERT_NE(widget, nullptr);
             GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(widget), bar->GetToolPos(ID_TAB_BOLD));
             ASSERT_NE(item, nullptr);
             int x = 0;
             int y = 0;
             ASSERT_TRUE(gtk_widget_translate_coordinates(GTK_WIDGET(item), widget, 0, 0, &x, &y));
             input.clickAt(bar, wxPoint(x + gtk_widget_get_allocated_width(GTK_WIDGET(item)) / 2,
                                        y + gtk_widget_get_allocated_height(GTK_WIDGET(item)) / 2));
         },
         [&] { return boldText(); }, true},
        {"a size from the font-size list",
         [&] {
             openSizeList();
             IconComboBox* list = view()->GetFontSizeList();
             ASSERT_TRUE(dialog_test::pumpUntil([list] { return list->IsPopupShown(); })) << "the list did not open";
             auto* rows = dynamic_cast<wxVListBox*>(list->GetPopupControl()->GetControl());
             ASSERT_NE(rows, nullptr);
             const int row = list->FindString(wxString::Format("%d", chosenSize));
             ASSERT_GE(row, 0);
             rows->ScrollToRow(static_cast<size_t>(row));
             pump(50);
             const wxRect item = rows->GetItemRect(static_cast<size_t>(row));
             input.clickAt(rows, wxPoint(item.x + item.width / 2, item.y + item.height / 2));
         },
         [&] { return fontSize() == chosenSize || view()->GetFontSizeList()->IsPopupShown(); }, true, false,
         // The list takes the keyboard as it opens: told then, and closed.
         [&] { openSizeList(); }},
        {"a tool of the Toolset palette",
         [&] {
             const SPaletteRect& cell = palette->GetLayout().getCell(2);
             input.clickAt(palette, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
         },
         [&] { return frame->GetCurrentToolType() != toolBefore; }},
        {"Options on the main toolbar",
         [&] {
             wxAuiToolBar* bar = frame->GetMainToolbar();
             input.clickAt(bar, bar->GetToolRect(ID_OPTIONS).GetPosition() + wxPoint(6, 6));
         },
         [&] {
             const std::vector<ScriptedPrompt::Kind> kinds = prompt.askedKinds();
             return std::find(kinds.begin(), kinds.end(), ScriptedPrompt::Kind::Modal) != kinds.end();
         },
         false, true},
        {"every view refreshed by the program",
         [&] {
             frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
             refreshed = true;
         },
         [&] { return refreshed; }, false, false, nullptr, false},
        {"another node selected by the program", [&] { frame->SetSelectedElement(other, true, true); },
         [&] { return frame->GetSelectedElement() == other; }, false, false, nullptr, false},
    };
    UndoManager* undo = UndoManager::getInstance(true);
    auto showShape = [&] {
        if (!pageTabOpen())
            frame->OpenPage(page, true);
        frame->OpenPage(page, true);
        frame->SetSelectedElement(shape, true, true);
        palette->HandleClick(palette->GetLayout().getCell(0).x + 2, palette->GetLayout().getCell(0).y + 2);
        refreshed = false;
        settle();
        prompt.forget();
    };
    int width = 10;
    // One way; a fatal failure ends it alone.
    auto walk = [&](const auto& w) {
        SCOPED_TRACE(w.way);
        showShape();
        ASSERT_FALSE(w.done());
        const std::string typed = std::to_string(++width);
        const int widthBefore = shape->getBorderWidth();
        if (!w.makesAStep) {
            EXPECT_TRUE(keepsUndoContract(
                undo, [this] { return shape->getBorderWidth(); },
                [&](UndoManager*) {
                    typeWithoutEnter(typed.c_str());
                    if (w.opensADialog)
                        prompt.answerModal([](wxDialog&) { return wxID_CANCEL; });
                    w.act();
                    ASSERT_TRUE(dialog_test::pumpUntil([&] { return w.done(); })) << "the way did nothing";
                    ASSERT_TRUE(dialog_test::pumpUntil([this] { return !grid()->IsEditorsValueModified(); }))
                        << "the text is still typed";
                    settle();
                },
                UndoStep::One, StepScope::Own))
                << "the typed value";
        } else {
            const kel::u32 steps = undoSteps();
            typeWithoutEnter(typed.c_str());
            w.act();
            ASSERT_TRUE(dialog_test::pumpUntil([&] { return w.done(); })) << "the way did nothing";
            ASSERT_TRUE(dialog_test::pumpUntil([&] { return shape->getBorderWidth() == width; }))
                << "the typed value was not entered";
            settle();
            // The value's step, then the way's own.
            EXPECT_EQ(undoSteps(), steps + 2);
            undo->undo();
            EXPECT_FALSE(w.done()) << "the newest step is not the way's";
            EXPECT_EQ(shape->getBorderWidth(), width);
            undo->undo();
            EXPECT_EQ(shape->getBorderWidth(), widthBefore) << "the value was not a step of its own";
            undo->redo();
            undo->redo();
            EXPECT_TRUE(w.done());
            frame->RefreshViews(RefreshFlags::Content);
            settle();
        }
        EXPECT_EQ(shape->getBorderWidth(), width) << "not entered on the shape";
        EXPECT_EQ(other->getBorderWidth(), 1) << "entered on the node shown next";
        const std::vector<ScriptedPrompt::Kind> kinds = prompt.askedKinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ScriptedPrompt::Kind::Message), 0) << "something was told";
        if (w.makesAStep)
            undo->undo();
        prompt.forget();

        // Refused: told once, kept with the keyboard, the way not taken.
        showShape();
        ASSERT_FALSE(w.done());
        typeInto("BorderWidth", "4-4");
        expectToldOnceAndKept("BorderWidth", "4-4", w.actRefused ? w.actRefused : w.act);
        EXPECT_TRUE(properties()->FindRow(toWxString(PropertyGridModel::propertyLabel("BorderWidth"))))
            << "Properties shows other rows";
        if (w.heldBack) {
            EXPECT_FALSE(w.done()) << "the way was taken";
            EXPECT_EQ(frame->GetSelectedElement(), shape) << "Properties shows another element";
            EXPECT_EQ(frame->GetCurrentPage(), page) << "another page is in front";
        }
        input.key(WXK_ESCAPE);
        settle();
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return !properties()->IsRebuildPending(); }));
        EXPECT_TRUE(prompt.asked().empty()) << "told again after Escape";
        EXPECT_EQ(shape->getBorderWidth(), width);
    };
    for (const auto& w : ways) {
        walk(w);
        // What a failed way left behind goes.
        if (grid()->IsEditorsValueModified())
            input.key(WXK_ESCAPE);
        if (view() && view()->GetFontSizeList()->IsPopupShown())
            view()->GetFontSizeList()->Dismiss();
        settle();
        prompt.forget();
        width = std::max(width, shape->getBorderWidth());
    }
}

// A refused text held for a shape the program has meanwhile moved Properties
// away from stays with the shape's rows; once mended and entered with Return
// it goes to that shape. Should the shape have left the document by then,
// that is told, naming the row and the value, and nothing else is written.
TEST_F(KeyRoutingInputTest, AValueHeldForAShapeGoesToItOrIsToldOnceItIsGone)
{
    WebDocumentShapeNode* other = canvastest::addBox(page, 300, 200);
    frame->OpenPage(page, true);
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the shape gone" : "the shape still there");
        frame->SetSelectedElement(shape, true, true);
        settle();
        typeInto("BorderWidth", "4-4");
        expectToldOnceAndKept("BorderWidth", "4-4", [&] { frame->SetSelectedElement(other, true, true); });
        ASSERT_EQ(frame->GetSelectedElement(), other);
        if (gone) {
            UndoScope scope;
            ASSERT_TRUE(shape->removeFromParent(scope.getUndoManager()));
        }
        const kel::u32 steps = undoSteps();
        prompt.forget();
        if (gone)
            prompt.acknowledgeMessage();
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        field->SelectAll();
        const std::string typed = gone ? "8" : "7";
        input.type(typed.c_str());
        input.key(WXK_RETURN);
        settle();
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return !grid()->IsEditorsValueModified(); }));
        settle();
        EXPECT_EQ(other->getBorderWidth(), 1) << "entered on the node selected since";
        if (gone) {
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
            ASSERT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
            const std::wstring told = prompt.asked()[0].message;
            EXPECT_NE(told.find(L"'8'"), std::wstring::npos) << told;
            EXPECT_NE(told.find(L"BorderWidth"), std::wstring::npos) << told;
            EXPECT_EQ(undoSteps(), steps);
        } else {
            EXPECT_EQ(shape->getBorderWidth(), 7);
            EXPECT_EQ(undoSteps(), steps + 1);
            EXPECT_TRUE(prompt.asked().empty());
        }
        EXPECT_TRUE(dialog_test::pumpUntil([this, other] {
            return properties()->GetPropertyList().size() > 0 && frame->GetSelectedElement() == other &&
                   !properties()->IsRebuildPending();
        }));
        prompt.forget();
    }
}

// Closing the Properties pane holding a text its row cannot take, by the
// caption's close button, by View > Show Properties and by the floating
// pane's window close: the text is told once and the pane stays open with the
// text in its field. Once Escape dropped the text the close goes through, and
// a later Ctrl+S says nothing.
TEST_F(KeyRoutingInputTest, ThePropertiesPaneHoldingARefusedTextStaysOpen)
{
    saveToFile();
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    const struct {
        const char* how;
        bool floating;
        std::function<void()> close;
    } cases[] = {
        {"the caption's close button", false,
         [this] { input.clickAt(frame, captionCloseButton(properties())); }},
        {"View > Show Properties", false, [this] { sendCommand(ID_VIEW_PROPERTIES); }},
        {"the floating pane's window close", true,
         [this] { frame->GetDockingManager().GetPane(properties()).frame->Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.floating)
            floatPane(properties());
        typeInto("BorderWidth", "4-4");
        expectToldOnceAndKept("BorderWidth", "4-4", c.close);
        EXPECT_FALSE(frame->IsPaneHidden(properties())) << "the pane closed";
        EXPECT_TRUE(properties()->IsShownOnScreen());

        input.key(WXK_ESCAPE);
        settle();
        c.close();
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return frame->IsPaneHidden(properties()); }))
            << "the close did not go through";
        settle();
        {
            UndoScope scope;
            shape->setBorderWidth(shape->getBorderWidth() + 1, scope.getUndoManager());
        }
        frame->RefreshViews(RefreshFlags::Content);
        frame->Raise();
        input.key('S', wxMOD_CONTROL);
        EXPECT_TRUE(dialog_test::pumpUntil([this] { return !frame->GetDocumentSession().IsModified(); }))
            << "Ctrl+S did not save";
        settle();
        EXPECT_TRUE(prompt.asked().empty()) << "Save told something about Properties";
        prompt.forget();
        // Shown docked again for the next case.
        sendCommand(ID_VIEW_PROPERTIES);
        frame->GetDockingManager().GetPane(properties()).Dock().Right();
        frame->GetDockingManager().Update();
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return properties()->IsShownOnScreen(); }));
        settle();
    }
}

// A page's name typed in the Diagrams tree and not entered with Return is
// entered by Ctrl+S before Save writes: one undo step, as Return gives, the
// file holds the name and the title shows the document saved.
TEST_F(KeyRoutingInputTest, ANameTypedInTheDiagramsTreeIsSavedByCtrlS)
{
    const std::string path = saveToFile();
    frame->OpenPage(page, true);
    settle();
    typePageNameInDiagrams("Renamed");
    const kel::u32 steps = undoSteps();
    input.key('S', wxMOD_CONTROL);
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return savedFirstPageName(path) == L"Renamed"; }))
        << "the file holds the name " << wxString(savedFirstPageName(path));
    settle();
    EXPECT_EQ(std::wstring(page->getName()), L"Renamed");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(diagrams()->GetEditControl(), nullptr);
    EXPECT_FALSE(frame->GetDocumentSession().IsModified());
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    EXPECT_TRUE(prompt.asked().empty());
}

// A page's name being typed in the Diagrams tree is entered by a click on the
// page, before the click acts: one undo step. A name the page beside it has
// is told, once, and the click is not made.
TEST_F(KeyRoutingInputTest, ANameTypedInTheDiagramsTreeIsEnteredBeforeAClickOnThePage)
{
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    WebDocumentEditor* canvas = view()->GetEditor();
    const wxPoint onPage = canvastest::pixelOf(*canvas, 200, 300);
    EXPECT_TRUE(keepsUndoContract(
        UndoManager::getInstance(true), [this] { return std::wstring(page->getName()); },
        [&](UndoManager*) {
            typePageNameInDiagrams("Renamed");
            input.clickAt(canvas, onPage);
            ASSERT_TRUE(dialog_test::pumpUntil([this] { return diagrams()->GetEditControl() == nullptr; }))
                << "the name is still being edited";
            settle();
            // Seen before the check's undo and redo, which give the rename's
            // step back with the selection it was made under.
            EXPECT_EQ(frame->GetSelectedElement(), page) << "the click did not act";
        },
        UndoStep::One, StepScope::Own))
        << "the typed name";
    EXPECT_EQ(std::wstring(page->getName()), L"Renamed");
    EXPECT_TRUE(prompt.asked().empty());

    frame->SetSelectedElement(shape, true, true);
    settle();
    typePageNameInDiagrams("Second");
    const kel::u32 steps = undoSteps();
    prompt.acknowledgeMessage();
    input.clickAt(canvas, onPage);
    ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
    settle();
    pump(200);
    ASSERT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
    EXPECT_NE(prompt.asked()[0].message.find(L"Second"), std::wstring::npos) << prompt.asked()[0].message;
    EXPECT_EQ(std::wstring(page->getName()), L"Renamed");
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(frame->GetSelectedElement(), shape) << "the click acted";
}

// A name a page beside it has, typed in the Diagrams tree and met by Return,
// by a click on the page or by Ctrl+S, is told once while its box has the
// keyboard, and stays in its edit with the keyboard to be mended: no rename,
// no step, the click not made, nothing saved. Mended to a free name there,
// Return renames the page in one step, which Undo takes back and Redo makes
// again.
TEST_F(KeyRoutingInputTest, ATakenNameTypedInTheDiagramsTreeStaysInItsEditToBeMended)
{
    const std::string path = saveToFile();
    frame->OpenPage(page, true);
    settle();
    WebDocumentEditor* canvas = view()->GetEditor();
    const wxPoint onPage = canvastest::pixelOf(*canvas, 200, 300);
    const struct {
        const char* how;
        std::function<void()> enter;
    } cases[] = {
        {"Return", [this] { input.key(WXK_RETURN); }},
        {"a click on the page", [&] { input.clickAt(canvas, onPage); }},
        {"Ctrl+S", [this] { input.key('S', wxMOD_CONTROL); }},
    };
    int mended = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frame->SetSelectedElement(shape, true, true);
        settle();
        const std::wstring name = page->getName();
        const std::string saved = documentfiles::bytesOf(path);
        typePageNameInDiagrams("Second");
        const kel::u32 steps = undoSteps();
        prompt.acknowledgeMessage().whileAsked([this] { takeTheKeyboardAsABoxDoes(); });
        c.enter();
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was told";
        settle();
        // The edit's own focus loss to the box is not told again.
        pump(200);
        ASSERT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::Message});
        EXPECT_NE(prompt.asked()[0].message.find(L"'Second'"), std::wstring::npos) << prompt.asked()[0].message;
        prompt.forget();
        wxTextCtrl* edit = diagrams()->GetEditControl();
        ASSERT_NE(edit, nullptr) << "the name was dropped";
        EXPECT_EQ(edit->GetValue(), "Second");
        EXPECT_TRUE(dialog_test::pumpUntil([edit] { return wxWindow::FindFocus() == edit; }))
            << "the edit did not get the keyboard back";
        EXPECT_EQ(std::wstring(page->getName()), name);
        EXPECT_EQ(undoSteps(), steps);
        EXPECT_EQ(frame->GetSelectedElement(), shape) << "the click acted";
        EXPECT_EQ(documentfiles::bytesOf(path), saved) << "the file was written";

        const std::string free = "Mended " + std::to_string(++mended);
        input.selectAll();
        input.type(free.c_str());
        input.key(WXK_RETURN);
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return diagrams()->GetEditControl() == nullptr; }))
            << "the mended name is still being edited";
        settle();
        EXPECT_TRUE(prompt.asked().empty());
        EXPECT_EQ(wxString(page->getName()), wxString(free));
        EXPECT_EQ(undoSteps(), steps + 1);
        ASSERT_TRUE(sendCommand(ID_EDIT_UNDO));
        settle();
        EXPECT_EQ(std::wstring(page->getName()), name) << "Undo";
        ASSERT_TRUE(sendCommand(ID_EDIT_REDO));
        settle();
        EXPECT_EQ(wxString(page->getName()), wxString(free)) << "Redo";
    }
}

// Every command that saves, exports, prints, closes or replaces the document
// enters the typed value first, as its one undo step, before it asks or
// writes anything: what each first question sees is the entered value.
// Closing asks to save a change that exists only once the value is entered.
TEST_F(KeyRoutingInputTest, EveryCommandThatWritesOrClosesEntersTheTypedValueFirst)
{
    saveToFile();
    // The recent file the menu's first entry opens.
    const std::string other = folders.document("other.skmd");
    documentfiles::writeDocument(other);
    frame->AddRecentFile(widePath(other));
    frame->OpenPage(page, true);
    int seen = -1;
    auto look = [this, &seen] { seen = shape->getBorderWidth(); };
    const struct {
        const char* command;
        std::function<void()> script;
        std::function<void()> run;
    } cases[] = {
        {"Save As", [&] { prompt.chooseFileToSave(L"").whileAsked(look); }, [this] { sendCommand(ID_FILE_SAVE_AS); }},
        {"Export as Image", [&] { prompt.chooseFileToSave(L"").whileAsked(look); },
         [this] { sendCommand(ID_FILE_EXPORT_IMAGE); }},
        {"Export as PDF", [&] { prompt.chooseFileToSave(L"").whileAsked(look); },
         [this] { sendCommand(ID_FILE_EXPORT_PDF); }},
        {"Print", [&] { prompt.answerPageSetup(false).whileAsked(look); }, [this] { sendCommand(ID_FILE_PRINT); }},
        {"Print Preview", [&] { prompt.answerPageSetup(false).whileAsked(look); },
         [this] { sendCommand(ID_FILE_PRINT_PREVIEW); }},
        // It asks nothing: the value is seen once the picture is copied.
        {"Copy as Image", [] {}, [&] {
             sendCommand(ID_EDIT_COPY_AS_IMAGE);
             look();
         }},
        {"New", [&] { prompt.answerSaveQuestion(SaveChangesAnswer::Cancel).whileAsked(look); },
         [this] { sendCommand(ID_FILE_NEW); }},
        {"Open", [&] { prompt.answerSaveQuestion(SaveChangesAnswer::Cancel).whileAsked(look); },
         [this] { sendCommand(ID_FILE_OPEN); }},
        {"a recent file", [&] { prompt.answerSaveQuestion(SaveChangesAnswer::Cancel).whileAsked(look); },
         [this] { sendCommand(ID_FILE_RECENT_FIRST); }},
        {"Quit", [&] { prompt.answerSaveQuestion(SaveChangesAnswer::Cancel).whileAsked(look); },
         [this] { sendCommand(ID_FILE_QUIT); }},
        {"the window manager's close", [&] { prompt.answerSaveQuestion(SaveChangesAnswer::Cancel).whileAsked(look); },
         [this] {
             frame->Close();
             pump();
         }},
    };
    int width = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_FALSE(frame->GetDocumentSession().IsModified());
        // An export selects the page it exports.
        frame->SetSelectedElement(shape, true, true);
        settle();
        const std::string typed = std::to_string(++width);
        typeWithoutEnter(typed.c_str());
        const kel::u32 steps = undoSteps();
        seen = -1;
        c.script();
        c.run();
        ASSERT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; })) << "nothing was asked";
        settle();
        EXPECT_EQ(seen, width) << "the command asked before the value was entered";
        EXPECT_EQ(undoSteps(), steps + 1);
        ASSERT_EQ(getMainFrame(), frame) << "the answer Cancel closed the window";
        prompt.forget();
        // The next case starts from a saved document.
        ASSERT_TRUE(frame->SaveDocument());
        settle();
    }
}

// A text field of floating Properties being typed into keeps Ctrl+A,
// Ctrl+C, Ctrl+V and Ctrl+X, with the US layout and with us,ru switched to
// Russian, whose keys the field knows by their US letters: they act on its
// text, the Edit menu's commands never run, and the document keeps its nodes.
// Under Russian alone the field knows no such keys and leaves them to the
// Edit menu, whose commands act on the field's text the same.
TEST_F(KeyRoutingInputTest, AFieldInAFloatingPaneKeepsItsClipboardKeys)
{
    floatPane(properties());
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    const int width = shape->getBorderWidth();
    const size_t nodes = page->getChildren().size();
    auto clipboardText = []() -> wxString {
        wxClipboardLocker locker;
        wxTextDataObject text;
        return !!locker && wxTheClipboard->GetData(text) ? text.GetText() : wxString("<none>");
    };
    ReceivedCommands edits(frame, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_SELECT_ALL});
    const std::map<int, int> none;
    const std::map<int, int> menus = {{ID_EDIT_SELECT_ALL, 2}, {ID_EDIT_COPY, 1}, {ID_EDIT_PASTE, 1}, {ID_EDIT_CUT, 1}};
    const struct {
        const char* layout;
        std::vector<SKeySymbols> keys; // none: the layout as it is
        int group;
        const std::map<int, int>& edits; // the Edit menu's commands that ran
    } cases[] = {
        {"US", {}, 0, none},
        {"us,ru switched to Russian",
         {{kKeyA, {'a', 'A', XK_Cyrillic_ef, XK_Cyrillic_EF}},
          {kKeyC, {'c', 'C', XK_Cyrillic_es, XK_Cyrillic_ES}},
          {kKeyV, {'v', 'V', XK_Cyrillic_em, XK_Cyrillic_EM}},
          {kKeyX, {'x', 'X', XK_Cyrillic_che, XK_Cyrillic_CHE}}},
         1, none},
        {"Russian alone",
         {{kKeyA, {XK_Cyrillic_ef, XK_Cyrillic_EF}},
          {kKeyC, {XK_Cyrillic_es, XK_Cyrillic_ES}},
          {kKeyV, {XK_Cyrillic_em, XK_Cyrillic_EM}},
          {kKeyX, {XK_Cyrillic_che, XK_Cyrillic_CHE}}},
         0, menus},
    };
    clickValueOf("BorderWidth");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject("before"));
        }
        input.selectAll();
        input.type("93");
        auto* field = dynamic_cast<wxTextCtrl*>(grid()->GetEditorControl());
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(wxWindow::FindFocus(), field);
        ASSERT_TRUE(grid()->IsEditorsValueModified());
        ASSERT_EQ(field->GetValue(), "93");

        const ScopedKeyLayouts layout = switchLayout(c.keys, c.group);
        ASSERT_EQ(layout.size(), c.keys.size()) << "the display's keyboard cannot be read";
        // By the keys that carry the letters: under Russian alone no key
        // gives a Latin letter the simulator could look for.
        auto selectAll = [&] {
            ASSERT_TRUE(pressWithControl(kKeyA));
            EXPECT_TRUE(dialog_test::pumpUntil([field] {
                return !field->IsEmpty() && field->GetStringSelection() == field->GetValue();
            })) << "Ctrl+A selected " << field->GetStringSelection();
        };
        selectAll();
        ASSERT_TRUE(pressWithControl(kKeyC));
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return clipboardText() == "93"; }))
            << "Ctrl+C copied " << clipboardText();
        input.key(WXK_END);
        ASSERT_TRUE(pressWithControl(kKeyV));
        EXPECT_TRUE(dialog_test::pumpUntil([field] { return field->GetValue() == "9393"; }))
            << "Ctrl+V left " << field->GetValue();
        selectAll();
        ASSERT_TRUE(pressWithControl(kKeyX));
        EXPECT_TRUE(dialog_test::pumpUntil([field] { return field->GetValue().empty(); }))
            << "Ctrl+X left " << field->GetValue();
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return clipboardText() == "9393"; }))
            << "Ctrl+X cut " << clipboardText();
        settle();

        EXPECT_EQ(edits.counts, c.edits) << "the Edit commands that ran in place of the field's own keys";
        edits.counts.clear();
        EXPECT_EQ(shape->getBorderWidth(), width);
        EXPECT_EQ(page->getChildren().size(), nodes);
    }
    input.key(WXK_ESCAPE);
    view()->GetEditor()->SetFocus();
    settle();
    wxClipboardLocker locker;
    wxTheClipboard->Clear();
}

// The floating Element Browser's tree sees Ctrl+N before the menus under
// every layout: with US and with us,ru switched to Russian its own key
// binding takes the key to move its cursor to the next row, as GTK's trees
// do, and File > New never runs. Under
// Russian alone the tree knows no key for Ctrl+N and leaves it: File > New
// runs by the key that carries N, and asks about the unsaved change.
TEST_F(KeyRoutingInputTest, TheFloatingElementBrowserSeesCtrlNBeforeTheMenusUnderEveryLayout)
{
    showElementBrowser();
    frame->OpenPage(page, true);
    settle();
    {
        // A change of the document, not saved yet.
        UndoScope scope;
        shape->setBorderWidth(7, scope.getUndoManager());
    }
    frame->RefreshViews(RefreshFlags::Content);
    settle();
    const wxDataViewItem pageRow = browser()->GetItemOfElement(page);
    ASSERT_TRUE(pageRow.IsOk());
    const struct {
        const char* layout;
        std::vector<KeySym> symbols; // on the key of N; none: the layout as it is
        int group;
        bool treeTakesIt;
    } cases[] = {
        {"US", {}, 0, true},
        {"us,ru switched to Russian", {'n', 'N', XK_Cyrillic_te, XK_Cyrillic_TE}, 1, true},
        {"Russian alone", {XK_Cyrillic_te, XK_Cyrillic_TE}, 0, false},
    };
    ReceivedCommands received(frame, {ID_FILE_NEW});
    const TreeCursorMoves moves(browser()->GtkGetTreeView());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const wxRect rect = browser()->GetItemRect(pageRow);
        ASSERT_FALSE(rect.IsEmpty());
        clickInto(browser(), rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2), browser());
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return browser()->GetCurrentItem() == pageRow; }));
        received.counts.clear();
        const int movesBefore = moves.rows;
        if (!c.treeTakesIt)
            prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
        {
            const ScopedKeyLayouts layout = switchLayout(
                c.symbols.empty() ? std::vector<SKeySymbols>{} : std::vector<SKeySymbols>{{kKeyN, c.symbols}}, c.group);
            ASSERT_EQ(layout.size(), c.symbols.empty() ? 0u : 1u) << "the display's keyboard cannot be read";
            ASSERT_TRUE(pressWithControl(kKeyN));
            if (c.treeTakesIt) {
                EXPECT_TRUE(dialog_test::pumpUntil([&] { return moves.rows == movesBefore + 1; }))
                    << "the tree's own key did not move its cursor to the next row";
            } else {
                EXPECT_TRUE(dialog_test::pumpUntil([this] { return prompt.pending() == 0; }))
                    << "File > New asked nothing";
            }
            settle();
        }
        EXPECT_EQ(moves.rows, movesBefore + (c.treeTakesIt ? 1 : 0)) << "the tree's cursor moved so often";
        EXPECT_EQ(received.counts[ID_FILE_NEW], c.treeTakesIt ? 0 : 1) << "File > New ran so often";
        EXPECT_EQ(prompt.askedKinds().size(), c.treeTakesIt ? 0u : 1u);
        prompt.forget();
        ASSERT_EQ(getMainFrame(), frame);
        EXPECT_TRUE(frame->GetDocumentSession().IsModified()) << "the document was replaced";
        EXPECT_EQ(shape->getBorderWidth(), 7);
    }
}

// The shortcut is the menu item's, in the language the menus speak, and the
// key that carries its letter runs it under a layout that is not Latin: in
// German, Ctrl+S from floating Properties saves, with the Latin keyboard and
// with Russian alone.
TEST_F(KeyRoutingInputTest, GermanFloatingPropertiesSaveByCtrlSUnderEveryLayout)
{
    if (ranInFreshProcess())
        return;
    LanguageLoader().load("de");
    ASSERT_STREQ(sMenuFileSave, L"Speichern\tCtrl+S") << "the German texts are loaded";
    destroyFrame();
    buildFrame();
    populate();
    const std::string path = saveToFile();
    floatPane(properties());
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    settle();
    const struct {
        const char* layout;
        const char* width;
        std::vector<KeySym> symbols; // on the key of S; none: the layout as it is
    } cases[] = {
        {"Latin", "4", {}},
        {"Russian alone", "5", {XK_Cyrillic_yeru, XK_Cyrillic_YERU}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        typeBorderWidth(c.width);
        ASSERT_TRUE(frame->GetDocumentSession().IsModified()) << "nothing changed";
        ASSERT_TRUE(isInside(wxWindow::FindFocus(), properties()));
        const std::string before = documentfiles::bytesOf(path);
        {
            std::unique_ptr<ScopedKeyLayout> layout;
            if (!c.symbols.empty()) {
                layout = std::make_unique<ScopedKeyLayout>(kKeyS, c.symbols, 0);
                ASSERT_TRUE(layout->ready()) << "the display's keyboard cannot be read";
            }
            ASSERT_TRUE(pressWithControl(kKeyS));
            EXPECT_TRUE(dialog_test::pumpUntil([this] { return !frame->GetDocumentSession().IsModified(); }))
                << "Ctrl with the key of S saved nothing";
            settle();
        }
        EXPECT_NE(documentfiles::bytesOf(path), before) << "the file was not written";
        EXPECT_TRUE(prompt.asked().empty());
    }
}
