// The Edit commands of the main window through the real clipboard of the
// (virtual) display: what a text field does with them, and round trips of
// document elements between copy and paste. The clipboard belongs to the
// whole display, so these run with the input tests, one program at a time.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/paste/ClipboardTransfer.h"
#include "app/wx/MainView.h"
#include "dialogs/HeldPrompts.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "render/WebImage.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/ClipboardServer.h"
#include "tests/support/DocumentFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/HostileClipboardOwner.h"
#include "tests/support/ScopedNativeTextInput.h"
#include "shown_pixel.h"
#include "tests/support/ShownProgressDialog.h"
#include "tests/support/WindowDriving.h"

// Last: X's names (None, Status...) are macros.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#include "tests/support/NoKeyRepeat.h"
#include "tests/support/PopupMenuKeys.h"

namespace {

std::wstring clipboardText()
{
    wxClipboardLocker locker;
    wxTextDataObject text;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text))
        return L"<none>";
    return text.GetText().ToStdWstring();
}

bool clipboardHoldsElements()
{
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT));
}

void putOnClipboard(wxDataObject* data)
{
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    wxTheClipboard->Clear();
    ASSERT_TRUE(wxTheClipboard->SetData(data));
}

// The texts of the text nodes on the first page of the document file at path,
// in page order.
std::vector<std::wstring> savedTexts(const std::string& path)
{
    WebDocument* saved = new WebDocument();
    std::vector<std::wstring> texts;
    if (saved->loadFromFile(path.c_str()) == DOCUMENT_LOAD_OK && !saved->getChildren().empty())
        for (WebHierarchicalElement* child : (*saved->getChildren().begin())->getChildren())
            if (child->isType(ETI_TEXT)) {
                // Its runs as stored: a text read from a file counts its length at layout.
                std::wstring text;
                for (WebHierarchicalElement* run : child->getChildren())
                    if (run->isType(ETI_TEXT_SPAN))
                        text += static_cast<WebTextSpan*>(run)->getText().c_str();
                texts.push_back(text);
            }
    saved->drop();
    return texts;
}

// The text of the first text node on the first page of the document file at
// path; "<none>" when there is none.
std::wstring savedTextOfTheFirstText(const std::string& path)
{
    const std::vector<std::wstring> texts = savedTexts(path);
    return texts.empty() ? L"<none>" : texts.front();
}

// The same for the last text node.
std::wstring savedTextOfTheLastText(const std::string& path)
{
    const std::vector<std::wstring> texts = savedTexts(path);
    return texts.empty() ? L"<none>" : texts.back();
}

std::wstring nameOf(const WebHierarchicalElement* e)
{
    return e && e->getName() ? std::wstring(e->getName()) : L"";
}

} // namespace

class MainFrameEditTest : public MainFrameFixture {
protected:
    // Another program that gives "abc" in one piece, ms after a paste asks.
    static HostileClipboardOwner::Script abcAfter(int ms)
    {
        HostileClipboardOwner::Script script;
        script.answer = HostileClipboardOwner::Answer::TRICKLE;
        script.text = "abc";
        script.pieceBytes = 3;
        script.interval = ms;
        return script;
    }

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        document = frame->GetDocument();
        page = static_cast<Diagram*>(*document->getChildren().begin());
    }
    // The explorer has the focus, as when the user works in its tree.
    void focusExplorer()
    {
        frame->GetDocumentExplorer()->SetFocus();
        pump();
        ASSERT_TRUE(frame->IsExplorerActive());
    }
    WebDocumentShapeNode* shape(kel::s32 x)
    {
        WebDocumentShapeNode* node = new WebDocumentShapeNode(page, nullptr);
        node->setPosition(x, 40);
        node->drop();
        return node;
    }
    kel::u32 undoSteps() { return UndoManager::getInstance(true)->getUndoStepCount(); }
    // A text node holding content, selected and being edited on the canvas,
    // which has the focus; the canvas in *canvas.
    WebDocumentTextNode* editedText(const wchar_t* content, WebDocumentEditor** canvas)
    {
        WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
        text->setPosition(40, 40);
        text->setSize(300, 60);
        text->insertText(content, 0, nullptr);
        text->drop();
        frame->RefreshViews(RefreshFlags::Content);
        *canvas = frame->GetMainView()->GetCurrentPageView()->GetEditor();
        (*canvas)->SetFocus();
        frame->SetSelectedElement(text, true, true);
        (*canvas)->SetEditedTextNode(text);
        return text;
    }

    // editedText with the caret after its last character, once the canvas has
    // taken it in.
    WebDocumentTextNode* editedTextCaretAtEnd(const wchar_t* content, WebDocumentEditor** canvas)
    {
        WebDocumentTextNode* text = editedText(content, canvas);
        text->setCaretPosition(text->getTextLength());
        pump();
        return text;
    }

    WebDocument* document = nullptr;
    Diagram* page = nullptr;
};

TEST_F(MainFrameEditTest, MenuCommandsActOnTheFocusedTextField)
{
    wxTextCtrl* field = new wxTextCtrl(frame, wxID_ANY, "alpha beta");
    wxComboBox* combo = new wxComboBox(frame, wxID_ANY, "gamma delta");
    struct Case {
        const char* name;
        wxTextEntry* entry;
        wxWindow* window;
        long from, to;
        int command;
        const wchar_t* value;    // the field's text after the command
        const wchar_t* clipboard; // the clipboard's text after it
    };
    const Case cases[] = {
        {"copy", field, field, 0, 5, ID_EDIT_COPY, L"alpha beta", L"alpha"},
        {"cut", field, field, 6, 10, ID_EDIT_CUT, L"alpha ", L"beta"},
        {"paste in place of the selection", field, field, 0, 5, ID_EDIT_PASTE, L"beta ", L"beta"},
        {"delete the selection", field, field, 0, 1, ID_EDIT_DELETE, L"eta ", L"beta"},
        {"delete the character after the caret", field, field, 2, 2, ID_EDIT_DELETE, L"et ", L"beta"},
        {"combo box: copy", combo, combo, 6, 11, ID_EDIT_COPY, L"gamma delta", L"delta"},
        {"combo box: delete", combo, combo, 0, 6, ID_EDIT_DELETE, L"delta", L"delta"},
    };
    page->setName(L"Kept");
    frame->SetSelectedElement(page, true, false);
    const kel::u32 steps = undoSteps();
    for (const Case& c : cases) {
        c.window->SetFocus();
        pump();
        c.entry->SetSelection(c.from, c.to);
        sendCommand(c.command);
        EXPECT_EQ(c.entry->GetValue().ToStdWstring(), c.value) << c.name;
        EXPECT_EQ(clipboardText(), c.clipboard) << c.name;
    }
    // Select All selects the field's text.
    field->SetFocus();
    pump();
    field->SetSelection(0, 0);
    sendCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(field->GetStringSelection().ToStdWstring(), L"et ");
    // A read-only field keeps its text.
    field->SetEditable(false);
    field->SetSelection(0, 2);
    sendCommand(ID_EDIT_DELETE);
    EXPECT_EQ(field->GetValue().ToStdWstring(), L"et ");
    // The document saw none of it.
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(document->getChildren().size(), 1u);
    field->Destroy();
    combo->Destroy();
}

TEST_F(MainFrameEditTest, PageCopiedFromTheExplorerPastesBesideItWithItsShapesJoined)
{
    page->setName(L"Plan");
    WebDocumentShapeNode* a = shape(10);
    WebDocumentShapeNode* b = shape(200);
    WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(0, 0, a, nullptr);
    line->setTo(0, 0, b, nullptr);
    line->drop();
    focusExplorer();
    frame->SetSelectedElement(page, true, false);
    sendCommand(ID_EDIT_COPY);
    {
        wxClipboardLocker locker;
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT)));
        EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) << "no text selection was copied";
    }

    const kel::u32 steps = undoSteps();
    sendCommand(ID_EDIT_PASTE);
    ASSERT_EQ(document->getChildren().size(), 2u);
    WebHierarchicalElement* pasted = *++document->getChildren().begin();
    EXPECT_EQ(frame->GetSelectedElement(), pasted);
    EXPECT_EQ(nameOf(pasted), L"Plan1");
    ASSERT_EQ(pasted->getChildren().size(), 3u);
    auto children = pasted->getChildren().begin();
    WebHierarchicalElement* a2 = *children++;
    WebHierarchicalElement* b2 = *children++;
    auto* line2 = dynamic_cast<WebDocumentLineNode*>(*children);
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->getFromId(), a2->getId());
    EXPECT_EQ(line2->getToId(), b2->getId());
    EXPECT_NE(a2->getId(), a->getId());
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_TRUE(frame->IsModified());

    UndoManager::getInstance(true)->undo();
    pump();
    EXPECT_EQ(document->getChildren().size(), 1u);
}

TEST_F(MainFrameEditTest, DeleteAndCutFollowTheirRules)
{
    Diagram* second = document->createPage(nullptr);
    second->setName(L"Second");
    WebDocumentShapeNode* node = shape(10);

    // A shape selected away from the canvas: nothing is copied, so Cut takes
    // nothing out; Delete removes it.
    frame->GetPropertyWindow()->SetFocus();
    pump();
    frame->SetSelectedElement(node, true, false);
    putOnClipboard(new wxTextDataObject("before"));
    const kel::u32 steps = undoSteps();
    sendCommand(ID_EDIT_CUT);
    EXPECT_EQ(node->getParent(), page);
    EXPECT_EQ(clipboardText(), L"before");
    EXPECT_EQ(undoSteps(), steps);
    frame->RunDeleteCommand();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(undoSteps(), steps + 1);
    // Nothing selected: the page in front is.
    EXPECT_EQ(frame->GetSelectedElement(), page);

    // A page from the explorer: cut to the clipboard and removed, its tab closed by the refresh.
    focusExplorer();
    frame->SetSelectedElement(second, true, false);
    const int closed = frame->GetMainView()->GetCalls().closeRemoved;
    sendCommand(ID_EDIT_CUT);
    EXPECT_EQ(document->getChildren().size(), 1u);
    EXPECT_GT(frame->GetMainView()->GetCalls().closeRemoved, closed);
    {
        wxClipboardLocker locker;
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT)));
    }
    EXPECT_EQ(undoSteps(), steps + 2);
    // and pasted back with the document selected.
    frame->SetSelectedElement(document, true, false);
    sendCommand(ID_EDIT_PASTE);
    ASSERT_EQ(document->getChildren().size(), 2u);
    EXPECT_EQ(nameOf(*++document->getChildren().begin()), L"Second");

    // The document itself is never deleted.
    frame->SetSelectedElement(document, true, false);
    sendCommand(ID_EDIT_DELETE);
    EXPECT_EQ(frame->GetDocument(), document);
    EXPECT_EQ(document->getChildren().size(), 2u);
}

TEST_F(MainFrameEditTest, ForeignBytesInOurFormatPasteNothingAndSaySo)
{
    focusExplorer();
    frame->SetSelectedElement(page, true, false);
    wxCustomDataObject* offered = new wxCustomDataObject(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT));
    const char junk[] = "qzwT0120\0\0\0\0\x02\0\xff\xff\xff\x7f";
    offered->SetData(sizeof junk, junk);
    putOnClipboard(offered);
    const kel::u32 steps = undoSteps();
    // Said once: the clipboard could not be read, nothing was pasted.
    prompt.acknowledgeMessage();
    sendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(document->getChildren().size(), 1u);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(frame->IsModified());
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].message, L"The content of the clipboard could not be read, so nothing was pasted.");

    // Plain text from another program goes into no page and no element.
    putOnClipboard(new wxTextDataObject("from elsewhere"));
    sendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(document->getChildren().size(), 1u);
    EXPECT_EQ(undoSteps(), steps);
}

// Our format offered by another program comes over the display: a stream of
// a page pastes the page, bytes that do not read are told about once.
TEST_F(MainFrameEditTest, ElementsFromAnotherProgramPasteOrAreToldAbout)
{
    focusExplorer();
    frame->SetSelectedElement(page, true, false);
    std::vector<char> stream;
    {
        WebDocument* source = new WebDocument();
        Diagram* copied = source->createPage(nullptr);
        copied->setName(L"Elsewhere");
        ClipboardTransfer::ElementList list;
        list.push_back(copied);
        ASSERT_TRUE(ClipboardTransfer::writeElementForm(list, stream));
        source->drop();
    }
    const std::string junk("qzwT0120\0\0\0\0\x02\0\xff\xff\xff\x7f", 16);
    const kel::u32 steps = undoSteps();
    {
        ClipboardServer server(junk, CLIPBOARD_ELEMENTS_FORMAT);
        ASSERT_TRUE(server.owns());
        pump();
        prompt.acknowledgeMessage();
        sendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(server.requests(), 1);
        ASSERT_EQ(prompt.asked().size(), 1u);
        EXPECT_EQ(prompt.asked()[0].message, L"The content of the clipboard could not be read, so nothing was pasted.");
        EXPECT_EQ(document->getChildren().size(), 1u);
        EXPECT_EQ(undoSteps(), steps);
    }
    ClipboardServer server(std::string(stream.begin(), stream.end()), CLIPBOARD_ELEMENTS_FORMAT);
    ASSERT_TRUE(server.owns());
    pump();
    frame->SetSelectedElement(page, true, false);
    sendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(server.requests(), 1);
    ASSERT_EQ(document->getChildren().size(), 2u);
    EXPECT_EQ(nameOf(*++document->getChildren().begin()), L"Elsewhere");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(prompt.asked().size(), 1u);
}

// A picture another program put on the clipboard cannot be pasted: nothing goes
// in, and the user hears so once, with what to do instead.
TEST_F(MainFrameEditTest, APictureOnTheClipboardIsToldAboutOnce)
{
    frame->GetMainView()->GetCurrentPageView()->GetEditor()->SetFocus();
    pump();
    wxImage picture(20, 10);
    picture.SetRGB(wxRect(0, 0, 20, 10), 200, 30, 30);
    putOnClipboard(new wxBitmapDataObject(wxBitmap(picture)));
    const kel::u32 steps = undoSteps();
    prompt.acknowledgeMessage();
    sendCommand(ID_EDIT_PASTE);
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].message, L"Pictures cannot be pasted from the clipboard. To place a picture, drop "
                                         L"its file onto the page or choose Insert > Image.");
    EXPECT_TRUE(page->getChildren().empty());
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(MainFrameEditTest, TextBeingEditedOnTheCanvasTakesTheEditCommands)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedText(L"hello world", &canvas);
    pump();
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();

    // Copy with a text selection: the characters as plain text, and as spans.
    text->setSelection(0, 5);
    sendCommand(ID_EDIT_COPY);
    EXPECT_EQ(clipboardText(), L"hello");
    EXPECT_TRUE(clipboardHoldsElements());
    // Without one the whole node goes, as elements only.
    text->setSelection(3, 3);
    sendCommand(ID_EDIT_COPY);
    EXPECT_EQ(clipboardText(), L"<none>");
    EXPECT_TRUE(clipboardHoldsElements());

    // Text from another program goes in at the caret as its own step, with
    // the real shortcut while the canvas has the focus, and the canvas lays
    // the page out again for it.
    putOnClipboard(new wxTextDataObject("XY"));
    text->setSelection(5, 5);
    text->setCaretPosition(5);
    const int layouts = canvas->GetLayoutCount();
    dialog_test::Input().key('V', wxMOD_CONTROL);
    dialog_test::pumpUntil([&] { return std::wstring(text->getText().c_str()) == L"helloXY world"; });
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"helloXY world");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_GT(canvas->GetLayoutCount(), layouts);
    UndoManager::getInstance(true)->undo();
    pump();
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello world");

    // Select All selects the node's text and leaves the page's selection.
    sendCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(std::wstring(text->getSelectedText().c_str()), L"hello world");
    EXPECT_EQ(frame->GetSelectedElement(), text);

    // Delete removes the selected characters, never the node, in one step;
    // Cut takes them to the clipboard first. Undone as the user does, so the
    // canvas lays the text out again.
    text->setSelection(0, 6);
    const kel::u32 beforeDelete = undoSteps();
    sendCommand(ID_EDIT_DELETE);
    EXPECT_EQ(text->getParent(), page);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"world");
    EXPECT_EQ(undoSteps(), beforeDelete + 1);
    sendCommand(ID_EDIT_UNDO);
    pump();
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello world");
    text->setSelection(6, 11);
    sendCommand(ID_EDIT_CUT);
    EXPECT_EQ(clipboardText(), L"world");
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello ");
    sendCommand(ID_EDIT_UNDO);
    pump();
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello world");

    // Copied characters paste back into the text at the caret, in place of
    // its selection, and not as a node of their own on the page.
    text->setSelection(0, 5);
    sendCommand(ID_EDIT_COPY);
    text->setSelection(6, 11);
    text->setCaretPosition(11);
    const size_t nodes = page->getChildren().size();
    sendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello hello");
    EXPECT_EQ(page->getChildren().size(), nodes);
    EXPECT_EQ(canvas->GetEditedTextNode(), text);
}

// "x", Ctrl+S and "w" typed in a row: the "w" comes within the time in which
// typing joins the last step, but the save sealed that step, so the title
// shows the change at once, the file holds what was saved, and undo comes
// back to it. The clock stands still, so the keys always come "at once".
TEST_F(MainFrameEditTest, KeysTypedRightAfterASaveMarkTheTitleAndUndoComesBackToTheSave)
{
    const std::string path = folders.document("typed.skmd");
    prompt.chooseFileToSave(widePath(path).c_str());
    ASSERT_TRUE(frame->SaveDocumentAs());
    FakeClock::install(100000);
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);

    wxUIActionSimulator sim;
    sim.Char('x');
    sim.Char('S', wxMOD_CONTROL);
    sim.Char('w');
    const bool typed = dialog_test::pumpUntil([&] { return std::wstring(text->getText().c_str()) == L"HELLOxw"; });
    FakeClock::uninstall();
    ASSERT_TRUE(typed) << std::wstring(text->getText().c_str()).size();

    EXPECT_TRUE(frame->IsModified());
    EXPECT_NE(title().find(L"*"), std::wstring::npos) << "the title agrees with Quit's question";
    EXPECT_EQ(savedTextOfTheFirstText(path), L"HELLOx");

    sendCommand(ID_EDIT_UNDO);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOx");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(title().find(L"*"), std::wstring::npos);
}

// Undo and Redo sent in one burst with other keys, faster than the program
// handles them, act in their place among them: a letter after Ctrl+Z goes in
// after the undo, a letter after Ctrl+Y after the redo, and Ctrl+S after
// Ctrl+Z saves the undone text. With the in-place text control, a letter
// typed into it just before Ctrl+Z is in the node before the undo, which
// takes it back with the step it joined, and one typed just before Ctrl+S is
// saved with it. The clock stands still, so typing
// always joins the last step.
TEST_F(MainFrameEditTest, UndoAndRedoActInTheirPlaceAmongKeysSentAtOnce)
{
    struct Case {
        const char* name;
        bool nativeControl;
        // "zz" undone before the burst.
        bool undone;
        std::function<void(wxUIActionSimulator&)> burst;
        const wchar_t* after;
        // What Ctrl+S saved; null: the burst has no Ctrl+S.
        const wchar_t* saved;
    };
    const Case cases[] = {
        {"Ctrl+Z, b", false, false,
         [](wxUIActionSimulator& sim) {
             sim.Char('Z', wxMOD_CONTROL);
             sim.Char('b');
         },
         L"HELLOb", nullptr},
        {"Ctrl+Y, b", false, true,
         [](wxUIActionSimulator& sim) {
             sim.Char('Y', wxMOD_CONTROL);
             sim.Char('b');
         },
         L"HELLOzzb", nullptr},
        {"Ctrl+Z, Ctrl+S", false, false,
         [](wxUIActionSimulator& sim) {
             sim.Char('Z', wxMOD_CONTROL);
             sim.Char('S', wxMOD_CONTROL);
         },
         L"HELLO", L"HELLO"},
        {"b, Ctrl+Z in the in-place control", true, false,
         [](wxUIActionSimulator& sim) {
             sim.Char('b');
             sim.Char('Z', wxMOD_CONTROL);
         },
         L"HELLO", nullptr},
        {"b, Ctrl+S in the in-place control", true, false,
         [](wxUIActionSimulator& sim) {
             sim.Char('b');
             sim.Char('S', wxMOD_CONTROL);
         },
         L"HELLOzzb", L"HELLOzzb"},
    };
    const std::string path = folders.document("burst.skmd");
    prompt.chooseFileToSave(widePath(path).c_str());
    ASSERT_TRUE(frame->SaveDocumentAs());
    // The clock as it was, however the test ends.
    struct StillClock {
        StillClock() { FakeClock::install(100000); }
        ~StillClock() { FakeClock::uninstall(); }
    } still;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedNativeTextInput native(c.nativeControl);
        WebDocumentEditor* canvas = nullptr;
        WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
        ASSERT_EQ(canvas->GetEditedTextNode(), text);
        dialog_test::Input().type("zz");
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return std::wstring(text->getText().c_str()) == L"HELLOzz"; }));
        if (c.undone) {
            sendCommand(ID_EDIT_UNDO);
            ASSERT_EQ(std::wstring(text->getText().c_str()), L"HELLO");
        }

        // All sent before the program handles any of them.
        wxUIActionSimulator sim;
        c.burst(sim);
        dialog_test::pumpUntil(
            [&] { return std::wstring(text->getText().c_str()) == c.after && (!c.saved || !frame->IsModified()); });
        EXPECT_EQ(std::wstring(text->getText().c_str()), c.after);
        if (c.saved) {
            EXPECT_FALSE(frame->IsModified()) << "Ctrl+S saved before the keys ahead of it";
            EXPECT_EQ(savedTextOfTheLastText(path), c.saved);
        }
        canvas->SetEditedTextNode(nullptr);
        pump();
    }
}

TEST_F(MainFrameEditTest, PastedTextTooLongOrUnreadableIsRefusedAndTheWindowAnswersAfterALongPaste)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"hello", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();

    // Longer than a paste takes, and bytes that are not UTF-8: a message each,
    // the text and the history as they were.
    putOnClipboard(new wxTextDataObject(wxString(CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS + 1, 'x')));
    wxCustomDataObject* unreadable = new wxCustomDataObject(wxDataFormat(wxDF_UNICODETEXT));
    const char notUtf8[] = "ab\xff\xfe\xc0";
    prompt.acknowledgeMessage().acknowledgeMessage();
    dialog_test::Input().key('V', wxMOD_CONTROL);
    dialog_test::pumpUntil([&] { return prompt.asked().size() == 1; });
    unreadable->SetData(sizeof notUtf8 - 1, notUtf8);
    putOnClipboard(unreadable);
    dialog_test::Input().key('V', wxMOD_CONTROL);
    dialog_test::pumpUntil([&] { return prompt.asked().size() == 2; });
    ASSERT_EQ(prompt.asked().size(), 2u);
    EXPECT_NE(prompt.asked()[0].message.find(L"2\u202F000\u202F001"), std::wstring::npos) << "its length";
    EXPECT_NE(prompt.asked()[1].message.find(L"UTF-8"), std::wstring::npos);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
    EXPECT_EQ(undoSteps(), steps);

    // A long paste in lines: once it is in, the canvas repaints and the next
    // key is handled.
    std::wstring lines;
    for (int i = 0; i < 2000; ++i)
        lines += std::wstring(79, L'a' + i % 26) + L"\n";
    putOnClipboard(new wxTextDataObject(lines));
    int paints = 0;
    const auto onPaint = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    canvas->Bind(wxEVT_PAINT, onPaint);
    dialog_test::Input().key('V', wxMOD_CONTROL);
    dialog_test::pumpUntil([&paints] { return paints > 0; });
    EXPECT_EQ(text->getTextLength(), static_cast<kel::s32>(5 + lines.size()));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_GT(paints, 0);
    dialog_test::Input().key('Z');
    dialog_test::pumpUntil([&] { return text->getTextLength() == static_cast<kel::s32>(6 + lines.size()); });
    EXPECT_EQ(text->getTextLength(), static_cast<kel::s32>(6 + lines.size()));
    canvas->Unbind(wxEVT_PAINT, onPaint);
}

// Text another program offers in one form only pastes as that form reads:
// UTF-8 as the desktop's Unicode text, Latin-1 as X's plain STRING (each byte
// one character), which older programs offer alone, labelling their answer
// as STRING whatever they were asked for.
TEST_F(MainFrameEditTest, TextFromAnotherProgramPastesInTheOneFormItIsOfferedIn)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedText(L">", &canvas);
    pump();
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const struct {
        const char* target;
        bool answersUtf8Requests;
        std::string bytes;
        std::wstring pasted;
    } cases[] = {
        {"UTF8_STRING", false, "caf\xc3\xa9 \xe2\x82\xac", L"caf\u00e9 \u20ac"},
        {"STRING", false, "caf\xe9 \xb5", L"caf\u00e9 \u00b5"},
        {"STRING", false, "plain", L"plain"},
        // Asked for UTF-8, it answers with Latin-1 and says so.
        {"STRING", true, "\xbd caf\xe9", L"\u00bd caf\u00e9"},
    };
    for (const auto& c : cases) {
        text->setSelection(1, text->getTextLength());
        text->setCaretPosition(text->getTextLength());
        ClipboardServer server(c.bytes, c.target, c.answersUtf8Requests);
        ASSERT_TRUE(server.owns()) << c.target;
        pump();
        const kel::u32 steps = undoSteps();
        sendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(server.requests(), 1) << c.target << " came from the other program";
        EXPECT_EQ(std::wstring(text->getText().c_str()), L">" + c.pasted) << c.target;
        EXPECT_EQ(undoSteps(), steps + 1) << c.target;
    }
    EXPECT_TRUE(prompt.asked().empty());
}

// 50 MB of text from another program: refused once past the limit (from its
// announced size before a byte arrives, else at the piece that passes it),
// with the transfer left there, told once, while the window's timers keep
// running as the paste waits for the other program; the next key goes into
// the text as usual.
TEST_F(MainFrameEditTest, HugeTextFromAnotherProgramIsRefusedWhileTheWindowAnswers)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"hello", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();

    std::string lines;
    lines.reserve(50000000);
    while (lines.size() < 50000000)
        lines += std::string(79, 'a' + lines.size() / 80 % 26) + '\n';
    const std::size_t length = lines.size();
    ClipboardServer server(std::move(lines));
    ASSERT_TRUE(server.owns());
    pump();

    // The other program answers once the window's timer has ticked a few
    // times (the bound only keeps a broken build from hanging).
    int ticks = 0;
    wxStopWatch bound;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (++ticks >= 3 || bound.Time() > 60000)
            server.holdRequests(false);
    });
    server.holdRequests(true);
    ticker.Start(2);
    prompt.acknowledgeMessage();
    // The command itself, with nothing pumped around it: whatever ticked
    // ticked while the paste ran.
    const int before = ticks;
    wxCommandEvent paste(wxEVT_MENU, ID_EDIT_PASTE);
    paste.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(paste);
    const int during = ticks - before;
    ticker.Stop();
    EXPECT_EQ(server.requests(), 1) << "the text came from the other program";
    EXPECT_EQ(server.transfersDone(), 0) << "the transfer was left past the bound";
    EXPECT_GT(during, 0) << "the window's timers ran while the text arrived";
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_GT(length, CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS);
    EXPECT_EQ(prompt.asked()[0].message,
              L"The text on the clipboard has more than 2\u202F000\u202F000 characters. At most 2\u202F000\u202F000 "
              L"characters can be pasted into a text at once, so nothing was pasted.");
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
    EXPECT_EQ(undoSteps(), steps);

    // Announced as small, the text is stopped as it arrives, at the piece
    // that takes it past the limit.
    {
        std::string again(length, 'b');
        ClipboardServer small(std::move(again));
        small.announceSize(1);
        ASSERT_TRUE(small.owns());
        pump();
        prompt.acknowledgeMessage();
        frame->GetEventHandler()->ProcessEvent(paste);
        EXPECT_EQ(small.requests(), 1);
        EXPECT_EQ(small.transfersDone(), 0) << "the transfer was left past the bound";
        ASSERT_EQ(prompt.asked().size(), 2u);
        EXPECT_EQ(prompt.asked()[1].message, prompt.asked()[0].message);
        EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
        EXPECT_EQ(undoSteps(), steps);
    }

    dialog_test::Input().key('Z');
    dialog_test::pumpUntil([&] { return text->getTextLength() == 6; });
    EXPECT_EQ(text->getTextLength(), 6);
}

// A message that comes due while another program's text arrives (a picture of
// the open document that the picture timer finds undecodable) is held: the
// paste completes, or is refused with its own message, and the message comes
// after the command, from the event loop. Then the window takes the next key.
TEST_F(MainFrameEditTest, AMessageDueWhileAPasteArrivesComesAfterItAndTheWindowAnswers)
{
    struct Case {
        const char* what;
        std::size_t length;
        bool pastes;
    };
    const Case cases[] = {
        {"a text that pastes", 12, true},
        {"a text too long, in many chunks", CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS + 100000, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folders.document("pictured" + std::to_string(++round) + ".skmd");
        ASSERT_NO_FATAL_FAILURE(documentfiles::writeDocumentWithDamagedPicture(
            folders.document("damaged" + std::to_string(round) + ".png"), path));
        // Opened without a pause: its picture is still on its way.
        ASSERT_TRUE(frame->LoadDocument(widePath(path), false, false));
        document = frame->GetDocument();
        page = static_cast<Diagram*>(documentfiles::firstChild(document));
        WebHierarchicalElement* node = document->findFirstOfType(ETI_IMAGE, false);
        ASSERT_NE(node, nullptr);
        WebImage* const picture = static_cast<WebDocumentImageNode*>(node)->getImage();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->isPending());
        WebDocumentEditor* canvas = nullptr;
        WebDocumentTextNode* text = editedText(L"hello", &canvas);
        text->setCaretPosition(5);
        const kel::u32 steps = undoSteps();

        // The other program answers only once the picture came due inside the
        // paste's wait (the bound only keeps a broken build from hanging).
        ClipboardServer server(std::string(c.length, 'q'));
        ASSERT_TRUE(server.owns());
        server.holdRequests(true);
        bool dueInsideTheWait = false;
        wxStopWatch bound;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!picture->isPending() || bound.Time() > 60000) {
                dueInsideTheWait = !picture->isPending();
                server.holdRequests(false);
                watch.Stop();
            }
        });
        watch.Start(5);
        if (!c.pastes)
            prompt.acknowledgeMessage();
        prompt.acknowledgeMessage();
        wxCommandEvent paste(wxEVT_MENU, ID_EDIT_PASTE);
        paste.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(paste);
        watch.Stop();
        EXPECT_TRUE(dueInsideTheWait) << "the picture was found undecodable while the text arrived";
        // A text that pastes arrives whole; one too long is stopped as it arrives.
        EXPECT_EQ(server.transfersDone(), c.pastes ? 1 : 0);

        // The paste's own outcome, and nothing else yet.
        if (c.pastes) {
            EXPECT_TRUE(prompt.asked().empty());
            EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello" + std::wstring(c.length, L'q'));
            EXPECT_EQ(undoSteps(), steps + 1);
        } else {
            ASSERT_EQ(prompt.asked().size(), 1u);
            EXPECT_EQ(prompt.asked()[0].message, std::wstring(ClipboardTransfer::makePasteTextTooLongMessage(
                                                                  CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS,
                                                                  CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS, true)
                                                                  .c_str()));
            EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
            EXPECT_EQ(undoSteps(), steps);
        }
        // Then the message held in the wait, once.
        const std::size_t told = c.pastes ? 1 : 2;
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return prompt.asked().size() >= told; }, 30000));
        ASSERT_EQ(prompt.asked().size(), told);
        EXPECT_NE(prompt.asked().back().message.find(L"Some pictures in this document"), std::wstring::npos);

        const kel::s32 length = text->getTextLength();
        dialog_test::Input().key('Z');
        dialog_test::pumpUntil([&] { return text->getTextLength() == length + 1; });
        EXPECT_EQ(text->getTextLength(), length + 1) << "the next key went into the text";
        prompt.forget();
    }
}

// Text another program offered that does not arrive (it dies on the way, or
// answers in a type or format no paste reads, or names a property it never
// wrote) pastes nothing and is told about once; so are elements that do not.
TEST_F(MainFrameEditTest, APasteThatDoesNotArriveIsToldAbout)
{
    using Answer = HostileClipboardOwner::Answer;
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"hello", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();
    const struct {
        const char* name;
        Answer answer;
        std::size_t pieces;
    } cases[] = {
        {"a death mid-transfer", Answer::DIES, 2},
        {"an atom", Answer::ATOM_TYPE, 0},
        {"16-bit data", Answer::FORMAT_16, 0},
        {"32-bit data", Answer::FORMAT_32, 0},
        {"a deleted property", Answer::DELETED_PROPERTY, 0},
    };
    std::size_t told = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostileClipboardOwner::Script script;
        script.answer = c.answer;
        script.text = "abcdef";
        script.pieces = c.pieces;
        HostileClipboardOwner owner(script);
        ASSERT_TRUE(owner.owns());
        pump();
        prompt.acknowledgeMessage();
        sendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(owner.requests().size(), 1u) << "asked the other program";
        ASSERT_EQ(prompt.asked().size(), ++told);
        EXPECT_EQ(prompt.asked().back().message,
                  L"The content of the clipboard could not be read, so nothing was pasted.");
        EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
        EXPECT_EQ(undoSteps(), steps);
    }

    // Elements in our format from an owner that dies on the way.
    canvas->SetEditedTextNode(nullptr);
    focusExplorer();
    frame->SetSelectedElement(page, true, false);
    HostileClipboardOwner::Script script;
    script.answer = Answer::DIES;
    script.target = CLIPBOARD_ELEMENTS_FORMAT;
    script.text = "qzwT0120";
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();
    prompt.acknowledgeMessage();
    sendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(owner.requests().size(), 1u);
    ASSERT_EQ(prompt.asked().size(), ++told);
    EXPECT_EQ(prompt.asked().back().message, L"The content of the clipboard could not be read, so nothing was pasted.");
    EXPECT_EQ(document->getChildren().size(), 1u);
    EXPECT_EQ(undoSteps(), steps);
}

// An owner whose list of forms is empty gives nothing a paste can use: the
// text being edited and the page keep what they have, and it is told once,
// as when the forms listed were refused.
TEST_F(MainFrameEditTest, AnOwnerThatListsNoFormsIsToldAbout)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"hello", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();
    HostileClipboardOwner::Script script;
    script.listsNothing = true;
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "into a text being edited" : "onto the page");
        if (!editing) {
            canvas->SetEditedTextNode(nullptr);
            focusExplorer();
            frame->SetSelectedElement(page, true, false);
        }
        const std::size_t before = prompt.asked().size();
        prompt.acknowledgeMessage();
        sendCommand(ID_EDIT_PASTE);
        ASSERT_EQ(prompt.asked().size(), before + 1);
        EXPECT_EQ(prompt.asked().back().message,
                  L"The content of the clipboard could not be read, so nothing was pasted.");
        EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
        EXPECT_EQ(document->getChildren().size(), 1u);
        EXPECT_EQ(undoSteps(), steps);
    }
}

namespace {

// The toolkit's progress (a real dialog), every message recorded instead of
// shown: the prompt in use from its construction until restore() (or its
// end) gives the scripted one back.
class ToolkitProgressPrompt : public IUserPrompt {
public:
    ToolkitProgressPrompt() : scripted(setUserPrompt(nullptr)), toolkit(getUserPrompt()) { setUserPrompt(this); }
    ~ToolkitProgressPrompt() override { restore(); }
    ToolkitProgressPrompt(const ToolkitProgressPrompt&) = delete;
    ToolkitProgressPrompt& operator=(const ToolkitProgressPrompt&) = delete;

    void restore()
    {
        if (inUse)
            setUserPrompt(scripted);
        inUse = false;
    }

    bool askOkCancel(const kel::core::stringw&, const kel::core::stringw&) override { return false; }
    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw& message, const kel::core::stringw&) override
    {
        saveQuestions.push_back(message.c_str());
        return SaveChangesAnswer::Cancel;
    }
    OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw&, const kel::core::stringw&) override
    {
        return OverwriteAnswer::Cancel;
    }
    void tell(const kel::core::stringw& message, const kel::core::stringw&, PromptMessageKind) override
    {
        told.push_back(message.c_str());
    }
    kel::core::stringw chooseFileToOpen(const SFileChoice&) override { return kel::core::stringw(); }
    kel::core::stringw chooseFileToSave(const SFileChoice&, int*) override { return saveAs.c_str(); }
    int runModal(wxDialog&) override { return wxID_CANCEL; }
    bool choosePageSetup(wxPageSetupDialogData&) override { return false; }
    bool print(wxPrintout&, wxPrintDialogData&) override { return false; }
    void beginProgress(const kel::core::stringw& caption, const kel::core::stringw& message, bool cancellable) override
    {
        toolkit.beginProgress(caption, message, cancellable);
    }
    bool updateProgress(float fraction) override { return toolkit.updateProgress(fraction); }
    void endProgress() override { toolkit.endProgress(); }

    std::vector<std::wstring> told;
    // The questions whether to save the changes first (all cancelled).
    std::vector<std::wstring> saveQuestions;
    // The name Save As is given (none: it is cancelled).
    std::wstring saveAs;

private:
    IUserPrompt* scripted;
    IUserPrompt& toolkit;
    bool inUse = true;
};

} // namespace

// Another program that sends a byte a second: after a moment the paste shows
// its progress with Cancel, which Escape presses; the receive ends then, the
// transfer is abandoned, nothing is pasted or said, and the window takes the
// next key.
TEST_F(MainFrameEditTest, ATrickleShowsProgressAndEscapeStopsIt)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"hello", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();

    HostileClipboardOwner::Script script;
    script.answer = HostileClipboardOwner::Answer::TRICKLE;
    script.text = std::string(1000, 't');
    script.interval = 1000;
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();

    ToolkitProgressPrompt shown;
    // Once the dialog shows, it gets the keyboard (as a window manager gives
    // a new dialog) and Escape is pressed; the bound only keeps a broken build
    // from hanging.
    bool dialogShown = false;
    bool escaped = false;
    wxStopWatch bound;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* dialog = progressdialog::shown();
        if (dialog && !escaped) {
            dialogShown = true;
            dialog->Raise();
            wxUIActionSimulator().Char(WXK_ESCAPE);
            escaped = true;
        }
        if (bound.Time() > 60000)
            watch.Stop();
    });
    watch.Start(50);
    const auto start = std::chrono::steady_clock::now();
    wxCommandEvent paste(wxEVT_MENU, ID_EDIT_PASTE);
    paste.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(paste);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(dialogShown) << "the progress showed";
    EXPECT_LT(took, 30000) << "Escape ended the receive";
    EXPECT_TRUE(shown.told.empty()) << "a cancelled paste says nothing";
    EXPECT_TRUE(owner.waitUntil([&] { return !owner.abandoned().empty(); })) << "the transfer was abandoned";
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(dialog_test::pumpUntil([] { return progressdialog::shown() == nullptr; }));

    // The keyboard is the text's again once the window is active again (as a
    // window manager makes it when a dialog closes), without a click.
    frame->Raise();
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return wxWindow::FindFocus() == canvas; }, 30000))
        << "the progress gave the keyboard back to where it was";
    dialog_test::Input().key('Z');
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return text->getTextLength() == 6; }, 30000))
        << "the next key went into the text";

    // A paste that fails after the cancelled one says so.
    HostileClipboardOwner::Script atom;
    atom.answer = HostileClipboardOwner::Answer::ATOM_TYPE;
    atom.text = "abc";
    HostileClipboardOwner unusable(atom);
    ASSERT_TRUE(unusable.owns());
    pump();
    prompt.acknowledgeMessage();
    sendCommand(ID_EDIT_PASTE);
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked().back().message,
              L"The content of the clipboard could not be read, so nothing was pasted.");
}

// A program that hangs holding the clipboard (stopped: it answers nothing, not
// even what it offers) holds the window no longer than the user wants: after
// a moment the paste shows its progress, the window's timers run meanwhile,
// and Escape ends it even when a click made the disabled main window the
// active one. Nothing is pasted or said.
TEST_F(MainFrameEditTest, AProgramThatHangsHoldingTheClipboardIsEndedByEscapeFromTheMainWindow)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"hello", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const kel::u32 steps = undoSteps();

    HostileClipboardOwner::Script script;
    script.answer = HostileClipboardOwner::Answer::WHOLE;
    script.text = "abc";
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    owner.hang();
    pump();

    ToolkitProgressPrompt shown;
    // Once the progress shows, the main window is made the active one, and
    // once it is, Escape is pressed there.
    enum class Step { WAITING, ACTIVATING, ESCAPED } step = Step::WAITING;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (step == Step::WAITING && progressdialog::shown()) {
            frame->Raise();
            step = Step::ACTIVATING;
        } else if (step == Step::ACTIVATING && frame->IsActive()) {
            wxUIActionSimulator().Char(WXK_ESCAPE);
            step = Step::ESCAPED;
        }
    });
    watch.Start(50);
    const auto start = std::chrono::steady_clock::now();
    wxUIActionSimulator().Char('V', wxMOD_CONTROL);
    // Each question GTK asks on its own waits 30 s; the paste's bound is 60 s.
    const bool ended =
        dialog_test::pumpUntil([&] { return step == Step::ESCAPED && !progressdialog::shown(); }, 120000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(ended) << "the progress showed and Escape in the main window ended it";
    EXPECT_LT(took, 30000) << "not waited out";
    EXPECT_TRUE(shown.told.empty()) << "a cancelled paste says nothing";
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"hello");
    EXPECT_EQ(undoSteps(), steps);
}

// What the user types while another program's paste begins acts after the
// paste, in order, whether its progress showed or not: the letters go in
// after the pasted ones, and Ctrl+S saves the result.
TEST_F(MainFrameEditTest, KeysPressedAsAPasteBeginsActAfterItInOrder)
{
    struct Case {
        const char* name;
        // Milliseconds before the owner's piece, and before its end mark.
        int interval;
        bool showsProgress;
    };
    const Case cases[] = {
        {"a paste that shows its progress", 1500, true},
        {"a quick paste", 0, false},
    };
    const std::string path = folders.document("keys.skmd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebDocumentEditor* canvas = nullptr;
        WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
        ASSERT_EQ(canvas->GetEditedTextNode(), text);

        const HostileClipboardOwner::Script script = abcAfter(c.interval);
        HostileClipboardOwner owner(script);
        ASSERT_TRUE(owner.owns());
        pump();

        ToolkitProgressPrompt shown;
        shown.saveAs = widePath(path).c_str();
        bool progressShowed = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { progressShowed = progressShowed || progressdialog::shown(); });
        watch.Start(20);
        // All sent before the program handles any of it: the paste begins
        // with the letters and Ctrl+S already on their way.
        wxUIActionSimulator keys;
        keys.Char('V', wxMOD_CONTROL);
        keys.Text("xyz");
        keys.Char('S', wxMOD_CONTROL);
        const bool done = dialog_test::pumpUntil(
            [&] { return std::wstring(text->getText().c_str()) == L"HELLOabcxyz" && !frame->IsModified(); }, 60000);
        watch.Stop();
        shown.restore();

        EXPECT_TRUE(done);
        EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOabcxyz");
        EXPECT_FALSE(frame->IsModified()) << "Ctrl+S saved";
        if (c.showsProgress) {
            EXPECT_TRUE(progressShowed);
        }
        EXPECT_TRUE(shown.told.empty());
        canvas->SetEditedTextNode(nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path)));
}

namespace {

// Whether another program may grab the pointer now: not while a window of
// this program holds it.
bool anotherProgramCanGrabThePointer()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    if (grabbed == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return grabbed == GrabSuccess;
}

// The window manager's close of a top-level window, as its close button sends it.
void closeAsTheWindowManagerDoes(wxWindow& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const Window target = GDK_WINDOW_XID(gtk_widget_get_window(window.GetHandle()));
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = target;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, target, False, NoEventMask, &close);
    XCloseDisplay(display);
}

// A paste's receive is going on (it is a wait) and its progress is not up yet.
bool pasteIsQuiet()
{
    return getHeldPrompts().waiting() && !progressdialog::shown();
}

} // namespace

// A click on a shape begun while another program's paste is quiet and ended
// once its progress shows comes back whole after the paste: the shape is
// selected, nothing is left mid-gesture, no grab of the pointer outlives the
// paste, and a move with no button afterwards moves nothing. The progress's
// Cancel takes the pointer meanwhile.
TEST_F(MainFrameEditTest, AClickMadeWhileAPasteWaitsComesBackWithItsRelease)
{
    WebDocumentShapeNode* box = canvastest::addBox(page, 100, 80);
    frame->RefreshViews(RefreshFlags::Content);
    pump();
    WebDocumentEditor* canvas = frame->GetMainView()->GetCurrentPageView()->GetEditor();
    canvas->SetFocus();
    dialog_test::Input input;
    input.moveTo(canvas, canvastest::pixelOf(*canvas, 160, 110));
    const kel::core::position2d<kel::s32> placed = box->getPosition();
    const kel::u32 steps = undoSteps();

    HostileClipboardOwner::Script script;
    script.answer = HostileClipboardOwner::Answer::WHOLE;
    script.text = "abc";
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    owner.hang();
    pump();

    ToolkitProgressPrompt shown;
    enum class Step { WAITING, PRESSED, RELEASED, CANCELLED } step = Step::WAITING;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxProgressDialog* progress = progressdialog::shown();
        if (step == Step::WAITING && pasteIsQuiet()) {
            sim.MouseDown();
            step = Step::PRESSED;
        } else if (step == Step::PRESSED && progress) {
            sim.MouseUp();
            step = Step::RELEASED;
        } else if (step == Step::RELEASED && progress) {
            wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
            sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
            sim.MouseClick();
            step = Step::CANCELLED;
        }
    });
    watch.Start(20);
    sim.Char('V', wxMOD_CONTROL);
    const bool ended = dialog_test::pumpUntil(
        [&] { return step == Step::CANCELLED && !progressdialog::shown() && !getHeldPrompts().waiting(); },
        120000);
    watch.Stop();
    shown.restore();
    ASSERT_TRUE(ended);

    EXPECT_TRUE(dialog_test::pumpUntil([&] { return frame->GetSelection().GetSelectedElement() == box; }))
        << "the click came back and selected the shape";
    EXPECT_FALSE(canvas->HasCapture()) << "the release came back with the press";
    EXPECT_TRUE(anotherProgramCanGrabThePointer());
    input.moveTo(canvas, canvastest::pixelOf(*canvas, 300, 250));
    input.clickAt(canvas, canvastest::pixelOf(*canvas, 320, 260));
    EXPECT_EQ(box->getPosition(), placed) << "nothing was left to drag";
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(shown.told.empty()) << "a cancelled paste says nothing";
}

// Escape ends another program's paste whenever it is pressed, also before the
// progress shows, and is the paste's: the text stays in editing.
TEST_F(MainFrameEditTest, EscapeBeforeTheProgressShowsEndsThePaste)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);

    HostileClipboardOwner::Script script;
    script.answer = HostileClipboardOwner::Answer::WHOLE;
    script.text = "abc";
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    owner.hang();
    pump();

    ToolkitProgressPrompt shown;
    bool escaped = false;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!escaped && pasteIsQuiet()) {
            sim.Char(WXK_ESCAPE);
            escaped = true;
        }
    });
    watch.Start(20);
    const auto start = std::chrono::steady_clock::now();
    sim.Char('V', wxMOD_CONTROL);
    const bool ended = dialog_test::pumpUntil([&] { return escaped && !getHeldPrompts().waiting(); }, 120000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(ended);
    EXPECT_LT(took, 30000) << "Escape ended the paste, far before its bound";
    EXPECT_TRUE(shown.told.empty()) << "a cancelled paste says nothing";
    // A key typed after it shows that nothing held was given back in between.
    dialog_test::Input().key('x');
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return text->getTextLength() == 6; }));
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOx");
    EXPECT_EQ(canvas->GetEditedTextNode(), text) << "the Escape was the paste's, not the text's";
}

// A second Ctrl+V pressed while a paste waits is for the paste: after one that
// was cancelled it is dropped (it would ask the same program again), after
// one that succeeded it pastes again. What was typed after it comes back
// either way.
TEST_F(MainFrameEditTest, ASecondPasteKeyPastesAgainOnlyAfterAPasteThatSucceeded)
{
    struct Case {
        const char* name;
        bool hangs;
        const wchar_t* after;
    };
    const Case cases[] = {
        {"a paste cancelled", true, L"HELLOx"},
        {"a paste that succeeds", false, L"HELLOabcabcx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebDocumentEditor* canvas = nullptr;
        WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
        ASSERT_EQ(canvas->GetEditedTextNode(), text);

        HostileClipboardOwner::Script script = abcAfter(1500);
        if (c.hangs)
            script.answer = HostileClipboardOwner::Answer::WHOLE;
        HostileClipboardOwner owner(script);
        ASSERT_TRUE(owner.owns());
        if (c.hangs)
            owner.hang();
        pump();

        ToolkitProgressPrompt shown;
        enum class Step { WAITING, AGAIN, ESCAPED } step = Step::WAITING;
        wxUIActionSimulator sim;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (step == Step::WAITING && pasteIsQuiet()) {
                sim.Char('V', wxMOD_CONTROL);
                sim.Char('x');
                step = Step::AGAIN;
            } else if (step == Step::AGAIN && c.hangs && progressdialog::shown()) {
                sim.Char(WXK_ESCAPE);
                step = Step::ESCAPED;
            }
        });
        watch.Start(20);
        sim.Char('V', wxMOD_CONTROL);
        const bool done = dialog_test::pumpUntil(
            [&] { return std::wstring(text->getText().c_str()) == c.after && !getHeldPrompts().waiting(); });
        watch.Stop();
        shown.restore();

        EXPECT_TRUE(done);
        EXPECT_EQ(std::wstring(text->getText().c_str()), c.after);
        EXPECT_FALSE(getHeldPrompts().waiting()) << "no paste waits again";
        EXPECT_TRUE(shown.told.empty());
        canvas->SetEditedTextNode(nullptr);
    }
}

// Every key typed while a paste waits acts after it, in order: before its
// progress shows, as it appears and while it shows. A space typed into the
// progress does not press its Cancel, and Ctrl+S saves the text with all of
// them.
TEST_F(MainFrameEditTest, KeysTypedWhileThePasteShowsItsProgressActAfterIt)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    const std::string path = folders.document("typed.skmd");

    const HostileClipboardOwner::Script script = abcAfter(1500);
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();

    ToolkitProgressPrompt shown;
    shown.saveAs = widePath(path).c_str();
    // A key a tick from the start of the wait until a few after the progress
    // showed, a space first among those, then Ctrl+S. A tick leaves the
    // program time to read the key it sent before the next.
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm0123456789";
    std::wstring typed;
    int afterShown = -1;
    bool saved = false;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (saved || !getHeldPrompts().waiting())
            return;
        if (afterShown < 0 && progressdialog::shown())
            afterShown = 0;
        if (afterShown >= 8) {
            sim.Char('S', wxMOD_CONTROL);
            saved = true;
            return;
        }
        const char key = afterShown == 0 ? ' ' : letters[typed.size() % letters.size()];
        sim.Char(key);
        typed += static_cast<wchar_t>(key);
        if (afterShown >= 0)
            ++afterShown;
    });
    watch.Start(100);
    sim.Char('V', wxMOD_CONTROL);
    const std::wstring pasted = L"HELLOabc";
    const bool done = dialog_test::pumpUntil(
        [&] { return saved && std::wstring(text->getText().c_str()) == pasted + typed && !frame->IsModified(); },
        60000);
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(done);
    EXPECT_TRUE(saved) << "the progress showed, and keys were typed into it";
    EXPECT_EQ(std::wstring(text->getText().c_str()), pasted + typed);
    EXPECT_FALSE(frame->IsModified()) << "Ctrl+S saved, after the keys before it";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path)));
    EXPECT_TRUE(shown.told.empty());
}

// A key pressed while another program's paste waits and let go once it is
// done comes back pressed, and its release acts as it comes: the letter is
// typed after the pasted ones, a held Ctrl+S saves. Nothing is told.
TEST_F(MainFrameEditTest, AKeyStillDownAsThePasteEndsActsAfterIt)
{
    struct Case {
        const char* name;
        int key;
        int modifiers;
        const wchar_t* after;
    };
    const Case cases[] = {
        {"a letter", 'q', wxMOD_NONE, L"HELLOabcq"},
        {"Ctrl+S", 'S', wxMOD_CONTROL, L"HELLOabc"},
    };
    const std::string path = folders.document("held.skmd");
    const NoKeyRepeat noRepeat;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebDocumentEditor* canvas = nullptr;
        WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
        ASSERT_EQ(canvas->GetEditedTextNode(), text);

        const HostileClipboardOwner::Script script = abcAfter(300);
        HostileClipboardOwner owner(script);
        ASSERT_TRUE(owner.owns());
        pump();

        ToolkitProgressPrompt shown;
        shown.saveAs = widePath(path).c_str();
        enum class Step { WAITING, DOWN, UP } step = Step::WAITING;
        wxUIActionSimulator sim;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (step == Step::WAITING && pasteIsQuiet()) {
                sim.KeyDown(c.key, c.modifiers);
                step = Step::DOWN;
            } else if (step == Step::DOWN && !getHeldPrompts().waiting() &&
                       std::wstring(text->getText().c_str()).rfind(L"HELLOabc", 0) == 0) {
                // The paste is in, and nothing yields after it: the hold has
                // given back what it kept.
                sim.KeyUp(c.key, c.modifiers);
                step = Step::UP;
            }
        });
        watch.Start(20);
        sim.Char('V', wxMOD_CONTROL);
        const bool done = dialog_test::pumpUntil(
            [&] {
                return step == Step::UP && std::wstring(text->getText().c_str()) == c.after &&
                       (c.modifiers == wxMOD_NONE || !frame->IsModified());
            },
            60000);
        watch.Stop();
        shown.restore();

        EXPECT_TRUE(done);
        EXPECT_EQ(std::wstring(text->getText().c_str()), c.after);
        if (c.modifiers == wxMOD_CONTROL) {
            EXPECT_FALSE(frame->IsModified()) << "the held Ctrl+S saved";
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path)));
        }
        EXPECT_TRUE(shown.told.empty());
        EXPECT_TRUE(anotherProgramCanGrabThePointer());
        canvas->SetEditedTextNode(nullptr);
    }
}

// A paste chosen from the context menu of a text being edited keeps what is
// typed while it waits, as Edit > Paste and Ctrl+V do: the letters go in
// after the pasted ones, and the text takes the keys typed after it.
TEST_F(MainFrameEditTest, KeysTypedWhileAPasteFromTheContextMenuWaitsActAfterIt)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);

    const HostileClipboardOwner::Script script = abcAfter(1500);
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();

    ToolkitProgressPrompt shown;
    enum class Step { WAITING, FIRST, SECOND } step = Step::WAITING;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (step == Step::WAITING && pasteIsQuiet()) {
            sim.Text("xy");
            step = Step::FIRST;
        } else if (step == Step::FIRST && progressdialog::shown()) {
            sim.Text("zw");
            step = Step::SECOND;
        }
    });
    watch.Start(20);
    // Right of the text's last letter, inside its frame: the caret stays at the end.
    const wxPoint inText = canvas->ClientToScreen(canvastest::pixelOf(*canvas, 300, 50));
    const bool opened = menukeys::chooseFromPopup(
        canvas, [canvas](wxMenu* menu) { return menu == canvas->GetContextMenu(); },
        [&] {
            sim.MouseMove(inText);
            pump(30);
            sim.MouseDown(wxMOUSE_BTN_RIGHT);
            pump(30);
            sim.MouseUp(wxMOUSE_BTN_RIGHT);
        },
        [&](wxMenu&, wxUIActionSimulator& keys) {
            keys.MouseMove(canvas->ClientToScreen(wxPoint(5, canvas->GetClientSize().y - 5)));
            // Cut, Copy, Paste.
            for (int n = 0; n < 3; ++n)
                keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        });
    const bool done = dialog_test::pumpUntil(
        [&] { return step == Step::SECOND && !getHeldPrompts().waiting() && text->getTextLength() >= 12; }, 60000);
    watch.Stop();
    shown.restore();

    ASSERT_TRUE(opened);
    EXPECT_TRUE(done);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOabcxyzw");
    // The window takes the next key too.
    dialog_test::Input().key('k');
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return text->getTextLength() == 13; }));
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOabcxyzwk");
    EXPECT_TRUE(shown.told.empty());
}

// An Undo typed while another program's paste waits acts in its place among
// the keys given back after it: the paste goes in, the Undo takes it back,
// and the letter typed after the Undo follows.
TEST_F(MainFrameEditTest, AnUndoTypedWhileAPasteWaitsActsBeforeTheKeysTypedAfterIt)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);
    dialog_test::Input().type("zz");
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return std::wstring(text->getText().c_str()) == L"HELLOzz"; }));

    const HostileClipboardOwner::Script script = abcAfter(1500);
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();

    ToolkitProgressPrompt shown;
    bool typed = false;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!typed && pasteIsQuiet()) {
            sim.Char('Z', wxMOD_CONTROL);
            sim.Char('b');
            typed = true;
        }
    });
    watch.Start(20);
    sim.Char('V', wxMOD_CONTROL);
    const bool done = dialog_test::pumpUntil(
        [&] { return typed && !getHeldPrompts().waiting() && std::wstring(text->getText().c_str()) == L"HELLOzzb"; },
        60000);
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(done);
    EXPECT_TRUE(typed) << "the keys came while the paste waited";
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOzzb");
    EXPECT_TRUE(shown.told.empty());
    canvas->SetEditedTextNode(nullptr);
}

// Moves of the pointer to and fro across the window while a paste hangs, far
// more than the hold keeps, and then keys: only where the pointer ended up is
// kept of the moves, so the keys are kept and act after the paste, which
// Escape ends. Nothing is said to be dropped.
TEST_F(MainFrameEditTest, ManyMovesWhileAPasteHangsLeaveRoomForTheKeys)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);

    HostileClipboardOwner::Script script;
    script.answer = HostileClipboardOwner::Answer::WHOLE;
    script.text = "abc";
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    owner.hang();
    pump();

    // From the canvas to the explorer and back, crossing windows each time.
    const wxPoint onCanvas = canvas->GetScreenRect().GetPosition() + wxPoint(20, 20);
    const wxRect explorer = frame->GetDocumentExplorer()->GetScreenRect();
    const wxPoint onExplorer = explorer.GetPosition() + explorer.GetSize() / 2;
    ToolkitProgressPrompt shown;
    enum class Step { WAITING, MOVED, ESCAPED } step = Step::WAITING;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (step == Step::WAITING && pasteIsQuiet()) {
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            for (int n = 0; n < 15000; ++n) {
                const wxPoint at = n % 2 ? onExplorer : onCanvas;
                XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
            }
            XSync(display, False);
            XCloseDisplay(display);
            sim.Text("xyz");
            step = Step::MOVED;
        } else if (step == Step::MOVED && progressdialog::shown()) {
            sim.Char(WXK_ESCAPE);
            step = Step::ESCAPED;
        }
    });
    watch.Start(20);
    sim.Char('V', wxMOD_CONTROL);
    const bool done = dialog_test::pumpUntil(
        [&] { return step == Step::ESCAPED && std::wstring(text->getText().c_str()) == L"HELLOxyz"; }, 120000);
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(done);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOxyz");
    EXPECT_TRUE(shown.told.empty()) << "nothing was dropped";
}

namespace {

// Dark pixels, as of text, that the display server shows within rect of
// window (in its client coordinates).
int darkPixelsShown(wxWindow* window, const wxRect& rect)
{
    const wxPoint at = window->ClientToScreen(rect.GetPosition());
    return shownDarkPixelsIn(at.x, at.y, rect.width, rect.height);
}

} // namespace

// A megabyte of text from another program pasted into a text being edited,
// again and again: each time the display shows the pasted words on the
// text's first line, right of what it held, once the paste is in.
TEST_F(MainFrameEditTest, ABigPasteShowsOnTheCanvasEveryTime)
{
    std::string words;
    while (words.size() < (1u << 20))
        words += "pasted words ";
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        WebDocumentEditor* canvas = nullptr;
        WebDocumentTextNode* text = editedTextCaretAtEnd(L"Paste here", &canvas);
        ASSERT_EQ(canvas->GetEditedTextNode(), text);
        canvas->Update();
        // The first line, right of "Paste here".
        const wxPoint from = canvastest::pixelOf(*canvas, 200, 44);
        const wxPoint to = canvastest::pixelOf(*canvas, 330, 56);
        const wxRect band(from, to);
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return darkPixelsShown(canvas, band) == 0; }))
            << "nothing is shown there before";

        HostileClipboardOwner::Script script;
        script.answer = HostileClipboardOwner::Answer::TRICKLE;
        script.text = words;
        script.pieceBytes = 64 * 1024;
        HostileClipboardOwner owner(script);
        ASSERT_TRUE(owner.owns());
        pump();
        ToolkitProgressPrompt shown;
        wxUIActionSimulator().Char('V', wxMOD_CONTROL);
        const bool in = dialog_test::pumpUntil(
            [&] { return text->getTextLength() > static_cast<kel::s32>(words.size()) && !getHeldPrompts().waiting(); },
            60000);
        shown.restore();
        ASSERT_TRUE(in);
        EXPECT_TRUE(frame->IsModified());
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return darkPixelsShown(canvas, band) > 50; }))
            << "the canvas shows the pasted text";
        EXPECT_TRUE(shown.told.empty());
        canvas->SetEditedTextNode(nullptr);
        frame->SetSelectedElement(page, true, false);
        page->removeChild(text, nullptr);
        frame->RefreshViews(RefreshFlags::Content);
    }
}

// The window manager's close pressed while a paste is quiet is kept like a
// key: the paste goes on through its progress, and the close asks its
// question after it.
TEST_F(MainFrameEditTest, ACloseWhileAPasteWaitsAsksAfterThePaste)
{
    WebDocumentEditor* canvas = nullptr;
    WebDocumentTextNode* text = editedTextCaretAtEnd(L"HELLO", &canvas);
    ASSERT_EQ(canvas->GetEditedTextNode(), text);

    const HostileClipboardOwner::Script script = abcAfter(1500);
    HostileClipboardOwner owner(script);
    ASSERT_TRUE(owner.owns());
    pump();

    ToolkitProgressPrompt shown;
    bool closed = false;
    bool progressShowed = false;
    wxUIActionSimulator sim;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        progressShowed = progressShowed || progressdialog::shown();
        if (!closed && pasteIsQuiet()) {
            closeAsTheWindowManagerDoes(*frame);
            closed = true;
        }
    });
    watch.Start(20);
    sim.Char('V', wxMOD_CONTROL);
    const bool asked = dialog_test::pumpUntil([&] { return !shown.saveQuestions.empty(); }, 60000);
    watch.Stop();
    shown.restore();

    EXPECT_TRUE(asked) << "the close asked its question";
    EXPECT_TRUE(progressShowed);
    EXPECT_EQ(std::wstring(text->getText().c_str()), L"HELLOabc") << "after the paste";
    EXPECT_EQ(shown.saveQuestions.size(), 1u);
    EXPECT_EQ(getMainFrame(), frame) << "the question was cancelled";
}
