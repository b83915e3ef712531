// Every command of the command table, sent the way its menu item, context-menu item, tool or
// list sends it, on a small document: afterwards the "Properties" pane and the current tab's
// two toolbars show what they show when built afresh for the selection the command left.
// A command the table gains must join the cases here or the commands this test leaves to
// others. The canvas's gestures (pointer and keys) have a table of their own below.
//
// Copy, Cut and Paste look at the keyboard focus, so this runs with the display to itself.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "dialogs/ColorButtonBase.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/FontIconComboBox.h"
#include "dialogs/IconComboBox.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/wx/DocEditorFileDropTarget.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/PaneSnapshot.h"
#include "tests/support/TestImage.h"
#include "tests/support/ToolbarDriving.h"

namespace {

using toolbardriving::choose;
using toolbardriving::clickTool;

// What is selected when a command runs.
enum class Scene {
    Shapes,     // two shapes, the first primary
    Text,       // a 14 pt bold text
    EditedText, // the same text in edit mode, two of its characters selected
    Line,       // a connector line: the line toolbar shows
    Cells,      // two cells of a table, the first primary
    Image,      // an image node smaller than its 64 x 48 picture
};

struct CommandCase;

class PanesFollowCommandsTest : public MainFrameFixture {
public:
    // What a command's case does with the window: run the command, or make
    // ready for it.
    using Step = std::function<void(PanesFollowCommandsTest&)>;
    // Every command of the table this test runs, each sent as its control
    // sends it (several for a command more than one control sends).
    static std::vector<CommandCase> commandCases();

protected:
    // The document's first page (Add Diagram puts a new one first).
    Diagram* page()
    {
        for (WebHierarchicalElement* child : frame->GetDocument()->getChildren())
            if (child->isType(ETI_PAGE))
                return static_cast<Diagram*>(child);
        return nullptr;
    }

    // The document back to one page holding the scene's nodes, its tab in
    // front and focused, the views and panes as at start, and the scene's
    // selection.
    void setScene(Scene scene)
    {
        if (view()) {
            view()->AdoptColorPopup(nullptr, 0);
            canvas()->SetEditedTextNode(nullptr);
        }
        frame->SetSelectedElement(nullptr, true, true);
        Diagram* kept = page();
        std::vector<WebHierarchicalElement*> others;
        for (WebHierarchicalElement* child : frame->GetDocument()->getChildren())
            if (child != kept)
                others.push_back(child);
        for (WebHierarchicalElement* other : others)
            other->removeFromParent(nullptr);
        while (!page()->getChildren().empty())
            (*page()->getChildren().begin())->removeFromParent(nullptr);
        frame->SetViewFlags(SViewFlags());
        for (wxWindow* pane :
             {static_cast<wxWindow*>(frame->GetDocumentExplorer()), static_cast<wxWindow*>(frame->GetPropertyWindow()),
              static_cast<wxWindow*>(frame->GetToolsetHost())})
            frame->GetDockingManager().GetPane(pane).Show();
        frame->GetDockingManager().GetPane(frame->GetElementBrowser()).Hide();
        frame->GetDockingManager().Update();

        first = addShape(20, 20, 80, 50);
        second = addShape(200, 60, 60, 40);
        text = new WebDocumentTextNode(page(), nullptr);
        text->drop();
        text->setPosition(40, 160);
        text->insertText(L"Hello", 0, nullptr);
        STextAttributeChanges look;
        look.size = 14;
        look.bold = true;
        text->changeTextAttributes(nullptr, true, look);
        line = new WebDocumentLineNode(page(), nullptr, ETI_LINE);
        line->drop();
        line->setFrom(300, 40, nullptr, nullptr);
        line->setTo(450, 120, nullptr, nullptr);
        table = new WebDocumentNodeTable(page(), nullptr);
        table->drop();
        table->createCells(2, 2);
        table->setPosition(300, 200);
        image = new WebDocumentImageNode(page(), nullptr);
        image->drop();
        image->setPosition(40, 260);
        image->setSize(10, 10);
        TestImage* picture = new TestImage(L"photo.png", 64, 48);
        image->setImage(picture);
        picture->drop();
        UndoManager::getInstance(true)->clear();

        frame->OpenPage(page(), true);
        frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
        frame->GetMainView()->FocusEditor(view());
        pump();
        switch (scene) {
        case Scene::Shapes:
            select(first, second);
            break;
        case Scene::Text:
            select(text, nullptr);
            break;
        case Scene::EditedText:
            select(text, nullptr);
            canvas()->SetEditedTextNode(text);
            text->setSelection(1, 3);
            frame->RefreshViews(RefreshFlags::Selection);
            break;
        case Scene::Line:
            select(line, nullptr);
            break;
        case Scene::Cells: {
            auto cell = table->getChildren().begin();
            WebHierarchicalElement* primary = *cell;
            select(primary, static_cast<WebDocumentNode*>(*++cell));
            break;
        }
        case Scene::Image:
            select(image, nullptr);
            break;
        }
        pump();
    }

    WebDocumentShapeNode* addShape(int x, int y, int width, int height)
    {
        auto* shape = new WebDocumentShapeNode(page(), nullptr, makeElementTypeId("sha3"));
        shape->drop();
        shape->setPosition(x, y);
        shape->setSize(width, height);
        return shape;
    }
    void select(WebHierarchicalElement* primary, WebDocumentNode* other)
    {
        frame->SetSelectedElement(primary, true, false);
        if (other)
            frame->AddSelectedNode(other);
        frame->RefreshViews(RefreshFlags::Selection);
    }

    // Waits for the property window's rebuild, then compares the panes with
    // those built afresh.
    void expectPanesAsBuiltAfresh()
    {
        dialog_test::pumpUntil([this] { return !frame->GetPropertyWindow()->IsRebuildPending(); });
        pump();
        const panes::SPaneSnapshot shown = panes::snapshotPanes(*frame);
        EXPECT_EQ(shown, panes::freshPanes(*frame));
    }

    // The canvas's pointer as the toolkit sends it, at page points.
    wxPoint pixelOf(int x, int y) const { return canvastest::pixelOf(*canvas(), x, y); }
    void dragOnCanvas(const wxPoint& from, const wxPoint& to)
    {
        sendMouse(canvas(), wxEVT_LEFT_DOWN, from);
        sendMouse(canvas(), wxEVT_MOTION, (from + to) / 2);
        sendMouse(canvas(), wxEVT_MOTION, to);
        sendMouse(canvas(), wxEVT_LEFT_UP, to);
    }
    void clickOnCanvas(const wxPoint& at)
    {
        sendMouse(canvas(), wxEVT_LEFT_DOWN, at);
        sendMouse(canvas(), wxEVT_LEFT_UP, at);
    }
    void typeOnCanvas(const std::string& keys)
    {
        for (const char key : keys)
            sendKey(canvas(), wxEVT_CHAR, key);
    }
    WebDocumentView* view() const { return frame->GetMainView()->GetCurrentPageView(); }
    WebDocumentEditor* canvas() const { return view()->GetEditor(); }

    // A colour picked in the popup of a colour button of the tab.
    void pickColour(ColorButtonBase* button)
    {
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        ASSERT_NE(view()->GetColorPopup(), nullptr);
        view()->OnTransientColorChanged(kel::video::SColorf(0.2f, 0.4f, 0.6f, 1.f),
                                        kel::video::SColorf(0.f, 0.f, 0.f, 1.f));
        view()->AdoptColorPopup(nullptr, 0);
    }

    // Menu bar and toolbar commands reach the main window as menu events.
    static Step menu(int id)
    {
        return [id](PanesFollowCommandsTest& t) { t.sendCommand(id); };
    }
    // The canvas's context menu sends the canvas's own id to the canvas.
    static Step contextMenu(int canvasId)
    {
        return [canvasId](PanesFollowCommandsTest& t) { t.sendCommand(canvasId, t.canvas()); };
    }
    static Step textTool(int id)
    {
        return [id](PanesFollowCommandsTest& t) { clickTool(t.view()->GetTextToolbar(), id); };
    }
    static Step lineTool(int id)
    {
        return [id](PanesFollowCommandsTest& t) { clickTool(t.view()->GetLineToolbar(), id); };
    }
    template <class List>
    static Step entry(List* (WebDocumentView::*list)(), int index)
    {
        return [list, index](PanesFollowCommandsTest& t) {
            List* box = (t.view()->*list)();
            choose(box, box, index);
        };
    }
    template <class List>
    static Step entry(List* (WebDocumentView::*list)() const, int index)
    {
        return [list, index](PanesFollowCommandsTest& t) {
            List* box = (t.view()->*list)();
            choose(box, box, index);
        };
    }

    WebDocumentShapeNode* first = nullptr;
    WebDocumentShapeNode* second = nullptr;
    WebDocumentTextNode* text = nullptr;
    WebDocumentLineNode* line = nullptr;
    WebDocumentNodeTable* table = nullptr;
    WebDocumentImageNode* image = nullptr;
};

struct CommandCase {
    std::string name;
    int row; // the command table's id of the command
    Scene scene;
    PanesFollowCommandsTest::Step prepare;
    PanesFollowCommandsTest::Step run;
};

// The cases of one name: one command sent by the same kind of control, or a
// range of commands sent alike (the ten table commands from the menu bar).
struct CommandFamily {
    std::string name;
    std::vector<CommandCase> cases;
};

// A family's name in the test's: its words run together.
std::string commandFamilyTestName(const ::testing::TestParamInfo<CommandFamily>& info)
{
    std::string name;
    bool wordStart = true;
    for (const char c : info.param.name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

void PrintTo(const CommandFamily& family, std::ostream* out)
{
    *out << family.name << ", " << family.cases.size() << " commands";
}

// Rows of the command table this test does not run, and why.
const std::map<int, const char*> kLeftToOthers = {
    {ID_FILE_NEW, "replaces the document: the document commands' tests"},
    {ID_FILE_OPEN, "a file chooser and a file: the document commands' tests"},
    {ID_FILE_OPEN_RECENT, "holds the recent-files submenu"},
    {ID_FILE_SAVE, "writes a file: the document commands' tests"},
    {ID_FILE_SAVE_AS, "writes a file: the document commands' tests"},
    {ID_FILE_EXPORT_IMAGE, "writes a file: the export tests"},
    {ID_EDIT_COPY_AS_IMAGE, "a picture on the clipboard: the export tests"},
    {ID_FILE_EXPORT_PDF, "writes a file: the export tests"},
    {ID_FILE_PRINT, "the print dialog: the export tests"},
    {ID_FILE_PRINT_PREVIEW, "the preview frame: the export tests"},
    {ID_FILE_PRINT_SETUP, "the page setup dialog: the export tests"},
    {ID_FILE_QUIT, "closes the window"},
    {ID_FILE_RECENT_FIRST, "opens a file: the document commands' tests"},
    {ID_TEXT_SYMBOL_RULE_FIRST, "no item carries it"},
    {ID_HELP_ABOUT, "a modal dialog and nothing else"},
    {ID_HELP_DOCUMENTATION, "the browser"},
    {ID_HELP_WEBSITE, "the browser"},
    {ID_HELP_SUPPORT, "the browser"},
    {ID_TAB_ADD_TOPIC, "mind-map pages only: the topic tests"},
    {ID_TAB_TOPIC_LINE_COLOR, "mind-map pages only: the toolbar tests"},
    {ID_TAB_RESERVED_6114, "no control carries it"},
};

std::vector<CommandCase> PanesFollowCommandsTest::commandCases()
{
    std::vector<CommandCase> cases;
    auto add = [&cases](const std::string& name, int row, Scene scene, Step run, Step prepare = nullptr) {
        cases.push_back({name, row, scene, std::move(prepare), std::move(run)});
    };
    for (int id = ID_EXPORT_RESOLUTION_FIRST; id <= ID_EXPORT_RESOLUTION_LAST; ++id)
        add("export resolution", id, Scene::Shapes, menu(id));
    // History: a change made from the toolbar first.
    add("undo", ID_EDIT_UNDO, Scene::Text, menu(ID_EDIT_UNDO), textTool(ID_TAB_BOLD));
    add("redo", ID_EDIT_REDO, Scene::Text, menu(ID_EDIT_REDO), [](PanesFollowCommandsTest& t) {
        clickTool(t.view()->GetTextToolbar(), ID_TAB_BOLD);
        t.sendCommand(ID_EDIT_UNDO);
    });
    add("cut", ID_EDIT_CUT, Scene::Shapes, menu(ID_EDIT_CUT));
    add("copy", ID_EDIT_COPY, Scene::Text, menu(ID_EDIT_COPY));
    add("paste a 14 pt bold text", ID_EDIT_PASTE, Scene::Text, menu(ID_EDIT_PASTE), menu(ID_EDIT_COPY));
    add("delete", ID_EDIT_DELETE, Scene::Shapes, menu(ID_EDIT_DELETE));
    add("select all", ID_EDIT_SELECT_ALL, Scene::Line, menu(ID_EDIT_SELECT_ALL));
    for (int id = ID_INSERT_TEXT_SYMBOL_FIRST; id <= ID_INSERT_TEXT_SYMBOL_LAST; ++id)
        add("text symbol", id, Scene::EditedText, menu(id));
    for (int id : {ID_VIEW_DOCUMENT_EXPLORER, ID_VIEW_PROPERTIES, ID_VIEW_TOOLSET, ID_VIEW_OBJECT_OUTLINES,
                   ID_VIEW_ELEMENT_BROWSER, ID_VIEW_GRID, ID_VIEW_SNAP_TO_GRID})
        add("view switch", id, Scene::Shapes, menu(id));
    for (int id = ID_MOVE_FIRST; id <= ID_MOVE_LAST; ++id) {
        add("stacking from the menu bar", id, Scene::Shapes, menu(id));
        add("stacking from the context menu", id, Scene::Shapes, contextMenu(findCommand(id)->canvasId));
    }
    for (int id = ID_ALIGN_FIRST; id <= ID_ALIGN_LAST; ++id) {
        add("alignment from the menu bar", id, Scene::Shapes, menu(id));
        add("alignment from the context menu", id, Scene::Shapes, contextMenu(id));
    }
    for (int id = ID_TABLE_FIRST; id <= ID_TABLE_LAST; ++id) {
        add("table from the menu bar", id, Scene::Cells, menu(id));
        add("table from the context menu", id, Scene::Cells, contextMenu(id));
    }
    for (int id : {ID_IMAGE_ORIGINAL_SIZE, ID_IMAGE_RELOAD})
        add("image from the context menu", id, Scene::Image, contextMenu(id));
    add("add diagram", ID_ADD_PAGE, Scene::Shapes, [](PanesFollowCommandsTest& t) {
        t.prompt.answerModal([](wxDialog&) { return wxID_OK; });
        t.sendCommand(ID_ADD_PAGE);
    });
    add("add folder", ID_ADD_FOLDER, Scene::Shapes, menu(ID_ADD_FOLDER));
    add("options", ID_OPTIONS, Scene::Text, [](PanesFollowCommandsTest& t) {
        t.prompt.answerModal([](wxDialog&) { return wxID_CANCEL; });
        t.sendCommand(ID_OPTIONS);
    });
    // The tab's toolbars.
    add("zoom", ID_ZOOM_BOX, Scene::Text,
        [](PanesFollowCommandsTest& t) { choose(t.view()->GetTextZoomBox(), t.view()->GetTextZoomBox(), 14); });
    for (int id = ID_TAB_ALIGN_LEFT; id <= ID_TAB_UNDERLINE; ++id)
        add("text tool", id, Scene::Text, textTool(id));
    add("bold on selected characters", ID_TAB_BOLD, Scene::EditedText, textTool(ID_TAB_BOLD));
    add("text colour", ID_TAB_TEXT_COLOR, Scene::Text,
        [](PanesFollowCommandsTest& t) { t.pickColour(t.view()->GetTextColorButton()); });
    add("font size", ID_TAB_FONT_SIZE, Scene::Text, entry<IconComboBox>(&WebDocumentView::GetFontSizeList, 11));
    add("font face", ID_TAB_FONT_FACE, Scene::Text, entry<FontIconComboBox>(&WebDocumentView::GetFontFaceList, 0));
    add("background colour", ID_TAB_BACKGROUND_COLOR, Scene::Shapes,
        [](PanesFollowCommandsTest& t) { t.pickColour(t.view()->GetBackgroundButton()); });
    add("style", ID_TAB_STYLE, Scene::Shapes, entry<IconComboBox>(&WebDocumentView::GetStyleList, 7));
    add("dash", ID_TAB_LINE_DASH, Scene::Line, entry<IconComboBox>(&WebDocumentView::GetDashList, 2));
    add("line colour", ID_TAB_LINE_COLOR, Scene::Line,
        [](PanesFollowCommandsTest& t) { t.pickColour(t.view()->GetLineColorButton()); });
    add("end head", ID_TAB_LINE_END_HEAD, Scene::Line, entry<IconComboBox>(&WebDocumentView::GetEndHeadList, 2));
    add("start head", ID_TAB_LINE_START_HEAD, Scene::Line, entry<IconComboBox>(&WebDocumentView::GetStartHeadList, 3));
    for (int id = ID_TAB_LINE_STYLE_DIRECT; id <= ID_TAB_LINE_STYLE_ROUND_RECTANGULAR; ++id)
        add("line style", id, Scene::Line, lineTool(id));
    add("head size", ID_TAB_LINE_HEAD_SIZE, Scene::Line, entry<wxComboBox>(&WebDocumentView::GetHeadSizeBox, 4),
        entry<IconComboBox>(&WebDocumentView::GetEndHeadList, 1));

    return cases;
}

// Every row of the table is run by a case below or left to others, on purpose.
TEST(PanesFollowCommandsCases, CoverEveryRowOfTheCommandTableOrLeaveItToOthers)
{
    std::set<int> covered;
    for (const CommandCase& c : PanesFollowCommandsTest::commandCases())
        covered.insert(c.row);
    for (std::size_t i = 0; i < getCommandTableSize(); ++i) {
        const int id = getCommandTable()[i].id;
        EXPECT_TRUE(covered.count(id) + kLeftToOthers.count(id) == 1) << "command " << id;
    }
}

// The cases in families, in their order.
std::vector<CommandFamily> commandFamilies()
{
    std::vector<CommandFamily> families;
    for (const CommandCase& c : PanesFollowCommandsTest::commandCases()) {
        auto family = std::find_if(families.begin(), families.end(),
                                   [&c](const CommandFamily& f) { return f.name == c.name; });
        if (family == families.end())
            family = families.insert(families.end(), CommandFamily{c.name, {}});
        family->cases.push_back(c);
    }
    return families;
}

// A test a family: every test stays short under a sanitizer, which makes
// each command many times slower (all in one test took most of ctest's
// bound), while a test program's start stays rare enough for the display's
// one-at-a-time stage.
class PanesFollowCommandFamily : public PanesFollowCommandsTest,
                                 public ::testing::WithParamInterface<CommandFamily> {};

TEST_P(PanesFollowCommandFamily, LeavesPropertiesAndToolbarsAsBuiltAfresh)
{
    const int resolution = frame->GetExportResolution();
    for (const CommandCase& c : GetParam().cases) {
        SCOPED_TRACE(c.name + ", command " + std::to_string(c.row));
        setScene(c.scene);
        if (c.prepare)
            c.prepare(*this);
        pump();
        c.run(*this);
        expectPanesAsBuiltAfresh();
    }
    frame->SetExportResolution(resolution);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, PanesFollowCommandFamily, ::testing::ValuesIn(commandFamilies()),
                         commandFamilyTestName);

struct Gesture {
    std::string name;
    Scene scene;
    std::function<void()> run;
    std::function<bool()> happened; // the gesture's own evidence, so that no row passes by doing nothing
};

TEST_F(PanesFollowCommandsTest, EveryGestureLeavesPropertiesAndToolbarsAsBuiltAfresh)
{
    using point = kel::core::position2d<kel::s32>;
    using size = kel::core::dimension2d<kel::s32>;
    const std::vector<Gesture> gestures = {
        // The first shape by its margin, with the second selected beside it.
        {"drag-move", Scene::Shapes, [this] { dragOnCanvas(pixelOf(24, 24), pixelOf(64, 44)); },
         [this] { return first->getPosition() != point(20, 20); }},
        {"resize", Scene::Shapes,
         [this] {
             const wxPoint corner = canvastest::handleCentre(*canvas(), EditorHandle::BottomRight);
             dragOnCanvas(corner, corner + wxPoint(30, 20));
         },
         [this] { return first->getSize() != size(80, 50); }},
        {"three arrow nudges", Scene::Shapes,
         [this] {
             for (int i = 0; i < 3; ++i)
                 sendKey(canvas(), wxEVT_CHAR, WXK_RIGHT);
         },
         [this] { return first->getPosition() == point(23, 20); }},
        // Replaces the two selected characters of the 14 pt bold text.
        {"typing in place", Scene::EditedText, [this] { typeOnCanvas("ab"); },
         [this] { return text->getText() == L"Hablo"; }},
        {"line drawing", Scene::Shapes,
         [this] {
             frame->SelectTool(ETI_LINE);
             dragOnCanvas(pixelOf(60, 45), pixelOf(230, 80));
         },
         [this] {
             WebHierarchicalElement* made = frame->GetSelectedElement();
             return made && made != line && made->isType(ETI_LINE);
         }},
        // A shape from a line: the toolbars change rows.
        {"insertion", Scene::Line,
         [this] {
             frame->SelectTool(makeElementTypeId("sha1"));
             clickOnCanvas(pixelOf(150, 400));
         },
         [this] {
             WebHierarchicalElement* made = frame->GetSelectedElement();
             return made && made != first && made != second && made->getType() == first->getType();
         }},
        // A picture file dropped beside the selected text, which stays selected.
        {"file drop", Scene::Text,
         [this] {
             const std::string path = folders.document("dropped.png");
             wxImage picture(50, 40);
             picture.SetRGB(wxRect(0, 0, 50, 40), 200, 30, 30);
             ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
             auto* target = dynamic_cast<DocEditorFileDropTarget*>(canvas()->GetDropTarget());
             ASSERT_NE(target, nullptr);
             wxArrayString files;
             files.Add(path);
             const wxPoint at = pixelOf(150, 400);
             target->OnDropFiles(at.x, at.y, files);
             pump();
         },
         [this] {
             WebHierarchicalElement* last = nullptr;
             for (WebHierarchicalElement* child : page()->getChildren())
                 last = child;
             return last && last->isType(ETI_IMAGE) && last != image && frame->GetSelectedElement() == text;
         }},
        {"click on a shape", Scene::Text, [this] { clickOnCanvas(pixelOf(24, 24)); },
         [this] { return frame->GetSelectedElement() == first; }},
        {"rubber band", Scene::Text, [this] { dragOnCanvas(pixelOf(10, 10), pixelOf(280, 110)); },
         [this] { return frame->GetSelectedElement() == first || frame->GetSelectedElement() == second; }},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        setScene(g.scene);
        g.run();
        EXPECT_TRUE(g.happened()) << "the gesture did not do its work";
        expectPanesAsBuiltAfresh();
    }
}

// The two faults users met, checked by what they saw.
TEST_F(PanesFollowCommandsTest, APastedBoldTextAndADottedLineShowAtOnce)
{
    setScene(Scene::Text);
    sendCommand(ID_EDIT_COPY);
    sendCommand(ID_EDIT_PASTE);
    ASSERT_NE(frame->GetSelectedElement(), text) << "the pasted copy is selected";
    PropertyWindow* properties = frame->GetPropertyWindow();
    dialog_test::pumpUntil([properties] { return !properties->IsRebuildPending(); });
    ASSERT_NE(properties->FindRow("Text"), nullptr);
    EXPECT_EQ(properties->FindRow("Text")->GetValueAsString(), "Hello");
    EXPECT_EQ(view()->GetFontSizeList()->GetValue(), "14");
    EXPECT_TRUE(view()->GetTextToolbar()->GetToolState(ID_TAB_BOLD));

    setScene(Scene::Line);
    choose(view()->GetDashList(), view()->GetDashList(), 2);
    dialog_test::pumpUntil([properties] { return !properties->IsRebuildPending(); });
    wxPGProperty* mode = properties->FindRow("DrawMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(mode->GetValueAsString(), "Solid");
    EXPECT_EQ(panes::snapshotPanes(*frame), panes::freshPanes(*frame));
}

} // namespace
