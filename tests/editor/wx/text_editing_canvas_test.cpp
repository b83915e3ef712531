// In-place text editing and the canvas's keyboard in a real tab: character
// events as GTK sends them, the Delete command, nudging, mind-map topic keys
// through the topic timer, the markers, and the native text control laid over
// the edited node. Each change is checked as one undo step.
#include <gtest/gtest.h>

#include <pango/pango.h>
#include <wx/fontutil.h>
#include <wx/textctrl.h>

#include <set>

#include "editor/CommandIds.h"
#include "editor/SelectionModel.h"
#include "editor/wx/InDocumentTextEditorCtrl.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/ScopedNativeTextInput.h"
#include "tests/support/UndoContract.h"

namespace {

using kel::video::SColor;

// Drives a tab's canvas with hand-made events and reads the outcome from the node's text, the undo
// step count and the fake host. The base fixture puts text nodes on the page and opens the tab
// when the first edit needs it; one derived fixture adds a mind-map root and fires the topic timer
// by hand, another turns on the native text control. Tests read the step count just before an
// action and compare it afterwards, so set-up has to be finished by then. Input handled by the
// native control arrives through the event loop, so those tests pump events before they look at
// the node.
class TextEditingCanvasTest : public TabFixture {
protected:
    TextEditingCanvasTest() { host.viewFlags.showGrid = false; }

    // Creates the node as a child of the page and drops the creator's reference, which leaves the
    // page holding it. The returned pointer is borrowed: a test that takes the node off the page
    // must grab it first.
    WebDocumentTextNode* addText(const wchar_t* text, int x = 100, int y = 80, int w = 200, int h = 60)
    {
        auto* node = new WebDocumentTextNode(page, nullptr);
        node->setPosition(x, y);
        node->setSize(w, h);
        node->insertText(text, 0, nullptr);
        node->drop();
        return node;
    }
    // Opens the tab, selects the node and puts it into edit mode as the
    // second click does.
    void edit(WebDocumentTextNode* node)
    {
        // The tab is opened on the first call only, so a test can edit several nodes, or the same
        // one at several zooms, in one canvas.
        if (!canvas)
            openTab();
        canvas->Redraw(false);
        host.SetSelectedElement(node, true, false);
        canvas->SetEditedTextNode(node);
    }
    // One character event as GTK delivers it to the canvas.
    bool key(int code, int unicode, int modifiers = wxMOD_NONE)
    {
        // Key code and character are set separately because GTK sends both: a letter has the same
        // value in each, an arrow has a code and character 0, and Ctrl+A arrives as 1 and 1 with
        // Ctrl down. Of the modifiers only Ctrl and Shift are passed on.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.m_uniChar = static_cast<wxChar>(unicode);
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetEventObject(canvas);
        // Handled before the call returns, so a test can check the effect on its next line. The
        // result is true when a handler took the key and false when it was skipped.
        return canvas->GetEventHandler()->ProcessEvent(event);
    }
    // Uses the character as its own key code, which holds for the plain ASCII letters the tests
    // type.
    void type(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c)
            key(*c, *c);
    }
    // The node's text as the next paint shows it (the node counts its
    // characters when it is laid out).
    std::wstring textOf(WebDocumentTextNode* node)
    {
        if (canvas)
            canvas->UpdateLayout();
        return node->getText().c_str();
    }

    // Must stay above undo, which is initialised from it: members are built in the order of their
    // declaration.
    FreshUndoManager fresh;
    UndoManager* undo = fresh.undo;
};

TEST_F(TextEditingCanvasTest, OwnCaretTypingTheKeyTableAndEscape)
{
    WebDocumentTextNode* node = addText(L"");
    edit(node);
    ASSERT_EQ(canvas->GetEditedTextNode(), node);
    // Read after edit(), so that selecting the node and entering edit mode cannot count as part of
    // the typing.
    const kel::u32 before = undo->getUndoStepCount();
    type(L"abc");
    // Only the node's part of the window is painted again after a key.
    const wxRect damaged = canvas->GetLastInvalidated();
    // The node lies at 100,80 and is 200 by 60, so its far corner is 300,140 on the page; pixelOf
    // turns both corners into window pixels.
    const wxRect nodeArea(pixelOf(100, 80), pixelOf(300, 140));
    EXPECT_TRUE(damaged.Contains(nodeArea)) << damaged.x << "," << damaged.y << " " << damaged.width << "x"
                                            << damaged.height;
    // Containing the node is not enough, since a repaint of the whole window would contain it as
    // well. A damaged area narrower than the window rules that out.
    EXPECT_LT(damaged.width, canvas->GetClientSize().x);
    EXPECT_EQ(textOf(node), L"abc");
    EXPECT_EQ(undo->getUndoStepCount(), before + 1) << "typing within a second is one step";
    key(WXK_BACK, WXK_BACK);
    EXPECT_EQ(textOf(node), L"ab");
    // Backspace left "ab" with the caret at 2. Left moves it to 1, so X lands between the letters
    // and gives "aXb".
    key(WXK_LEFT, 0);
    type(L"X");
    EXPECT_EQ(textOf(node), L"aXb");
    // Keys that change nothing while editing, and keys that never type.
    for (int code : {WXK_F5, WXK_PAGEUP, WXK_TAB, WXK_INSERT})
        key(code, code == WXK_TAB ? 9 : 0);
    // Neither a key code nor a character: nothing may be inserted for it.
    key(WXK_NONE, 0);
    key(3, 3);                  // a control character without Ctrl
    key(2, 2, wxMOD_CONTROL);   // Ctrl+B is no letter b
    EXPECT_EQ(textOf(node), L"aXb");
    // Ctrl+A in its GTK form selects all; the next key replaces it.
    key(1, 1, wxMOD_CONTROL);
    EXPECT_TRUE(node->hasSelection());
    type(L"z");
    EXPECT_EQ(textOf(node), L"z");
    // The keypad's Home is Home.
    key(WXK_NUMPAD_HOME, 0);
    EXPECT_EQ(node->getCaretPosition(), 0);
    // Escape ends editing but keeps what was typed; going back is left to undo.
    key(WXK_ESCAPE, 27);
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
    EXPECT_EQ(textOf(node), L"z");
    undo->undo();
    // Checks that the last text is gone, without fixing how many of the earlier keys the same step
    // takes back.
    EXPECT_NE(textOf(node), L"z");
}

TEST_F(TextEditingCanvasTest, DeleteGoesThroughTheCommandAndDeletesForwardWhileEditing)
{
    WebDocumentTextNode* node = addText(L"abc");
    edit(node);
    // Caret between a and b. The first forward delete removes b and leaves "ac" with the caret
    // still at 1, so the second removes c and leaves "a".
    node->setCaretPosition(1);
    // The key deletes forward in the text, never the edited node.
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return textOf(node); },
                                  [&](UndoManager*) { key(WXK_DELETE, WXK_DELETE); }));
    // The helper ends with the change applied, so the test can go on from the new text.
    EXPECT_EQ(textOf(node), L"ac");
    // The canvas used the key for the text itself; had it reached the host as a command, the whole
    // node would have been at stake.
    EXPECT_EQ(host.deleteCommands, 0);
    // What the Delete command of the menu asks the canvas.
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return textOf(node); },
                                  [&](UndoManager*) { EXPECT_TRUE(canvas->HandleDeleteInTextEdit()); }));
    EXPECT_EQ(textOf(node), L"a");
    canvas->SetEditedTextNode(nullptr);
    // False tells the caller that no text is being edited and the command has to deal with the
    // selection instead.
    EXPECT_FALSE(canvas->HandleDeleteInTextEdit());
    // Outside editing Delete and Backspace delete the selection through the command.
    key(WXK_DELETE, WXK_DELETE);
    key(WXK_BACK, WXK_BACK);
    EXPECT_EQ(host.deleteCommands, 2);
}

TEST_F(TextEditingCanvasTest, ArrowsNudgeTheSelectionOneStepPerKey)
{
    WebDocumentShapeNode* box = addBox(100, 80, 50, 40, SColor(255, 200, 0, 0));
    openTab();
    host.SetSelectedElement(box, true, false);
    for (int code : {WXK_RIGHT, WXK_RIGHT, WXK_NUMPAD_DOWN}) {
        const kel::u32 before = undo->getUndoStepCount();
        // Changes close together in time can join into one undo step. Moving the clock far ahead
        // before each key keeps the nudges apart, so each one must add a step of its own.
        FakeClock::advance(60000);
        key(code, 0);
        EXPECT_EQ(undo->getUndoStepCount(), before + 1);
    }
    // From 100,80: two keys to the right give x 102, one down on the keypad gives y 81.
    EXPECT_EQ(box->getPosition(), kel::core::position2d<kel::s32>(102, 81));
    key(WXK_RETURN, 13);
    EXPECT_EQ(box->getPosition(), kel::core::position2d<kel::s32>(102, 81)) << "plain Enter does nothing";
    // Takes back the last key alone, the one down, so y returns to 80 while x stays at 102.
    undo->undo();
    EXPECT_EQ(box->getPosition(), kel::core::position2d<kel::s32>(102, 80));
}

// Starts each test with a lone mind-map root in an open tab, so a test selects a node and sends
// keys at once. Nothing in this set-up adds an undo step, which lets a test compare the count with
// zero.
class TopicKeyTest : public TextEditingCanvasTest {
protected:
    TopicKeyTest()
    {
        root = new WebDocumentMindMapRoot(page, nullptr);
        root->setPosition(250, 200);
        root->drop();
        openTab();
    }
    // Searches from the page downwards, so a topic that ended up outside the root would be counted
    // too. The root has a type of its own and is not included: a page with just the root gives 0.
    std::size_t topicCount()
    {
        WebHierarchicalElement::ChildList topics;
        page->collectAllOfType(ETI_MIND_MAP_NODE, topics, false);
        return topics.size();
    }
    WebDocumentMindMapRoot* root;
};

TEST_F(TopicKeyTest, TabOnTheRootAddsATopicThroughTheTimerSelectedAndEdited)
{
    host.SetSelectedElement(root, true, false);
    EXPECT_TRUE(key(WXK_TAB, 9)) << "taken: passed on, a Tab would move the focus away";
    EXPECT_TRUE(canvas->GetAddTopicTimer().IsRunning());
    EXPECT_EQ(topicCount(), 0u) << "the topic comes with the timer";
    // Taken after the key but before the timer, so the one new step must come from the timer's
    // work.
    const kel::u32 before = undo->getUndoStepCount();
    // Runs the timer's handler directly instead of waiting for it to elapse.
    tick(canvas->GetAddTopicTimer());
    EXPECT_FALSE(canvas->GetAddTopicTimer().IsRunning());
    ASSERT_EQ(topicCount(), 1u);
    auto* topic = static_cast<WebDocumentMindMapNode*>(*root->getChildren().begin());
    EXPECT_EQ(host.selection.GetSelectedElement(), topic);
    EXPECT_EQ(canvas->GetEditedTextNode(), topic);
    EXPECT_EQ(topic->getSize().width, 132);
    EXPECT_EQ(undo->getUndoStepCount(), before + 1);
    // The new topic is edited: Tab there does nothing, Ctrl+Enter neither.
    key(WXK_TAB, 9);
    key(WXK_RETURN, 13, wxMOD_CONTROL);
    EXPECT_FALSE(canvas->GetAddTopicTimer().IsRunning());
    EXPECT_EQ(undo->getUndoStepCount(), before + 1);
    EXPECT_EQ(textOf(topic), L"");
    // A single undo removes the topic, although the timer also selected it and opened it for
    // editing.
    undo->undo();
    EXPECT_EQ(topicCount(), 0u);
    // The undo changes the document only. The canvas still has to drop its pointer to the edited
    // topic, and this redraw is where the test lets it do so.
    canvas->Redraw(false);
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr) << "the removed topic is no longer edited";
}

TEST_F(TopicKeyTest, ShiftEnterOnTheRootDoesNothing)
{
    host.SetSelectedElement(root, true, false);
    key(WXK_RETURN, 13, wxMOD_SHIFT);
    EXPECT_FALSE(canvas->GetAddTopicTimer().IsRunning());
    // Asked directly to see the answer as well as the effect: false means the key was not taken.
    // Shift+Enter asks for a sibling, and the root has no topic above it to hold one.
    EXPECT_FALSE(canvas->HandleTopicKey(WXK_RETURN, true, false));
    host.selection.Clear();
    EXPECT_FALSE(canvas->HandleTopicKey(WXK_TAB, false, false)) << "nothing selected";
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
}

TEST_F(TopicKeyTest, ASiblingKeyThenAClickStillAddsBesideTheAnchor)
{
    // A topic below the root, unlike the root itself, can have a sibling, so here the same key is
    // taken.
    auto* first = new WebDocumentMindMapNode(root, nullptr);
    first->setPosition(140, -20);
    first->drop();
    canvas->Redraw(false);
    host.SetSelectedElement(first, true, false);
    EXPECT_TRUE(canvas->HandleTopicKey(WXK_RETURN, true, false));
    // A click on the empty page before the timer fires selects the page.
    host.SetSelectedElement(page, true, false);
    // The selection is now the page. The new topic still has to go beside the one selected when
    // the key came, so the anchor must be remembered at the key and not looked up when the timer
    // fires.
    tick(canvas->GetAddTopicTimer());
    ASSERT_EQ(root->getChildren().size(), 2u);
    // The count under the root would not reveal an extra topic hung on the page, so the page's own
    // children are checked as well.
    for (WebHierarchicalElement* child : page->getChildren())
        EXPECT_FALSE(child->isType(ETI_MIND_MAP_NODE)) << "no topic directly on the page";
}

TEST_F(TopicKeyTest, TheMarkersAddExpandAndCollapseEachInOneStep)
{
    auto* topic = new WebDocumentMindMapNode(root, nullptr);
    topic->setPosition(140, -20);
    topic->drop();
    (new WebDocumentMindMapNode(topic, nullptr))->drop();
    canvas->Redraw(false);
    // ActivateMarker is told the marker but no node, so the topic is made the selected one first.
    host.SetSelectedElement(topic, true, false);
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return topic->isExpanded(); },
                                  [&](UndoManager*) { canvas->ActivateMarker(EditorHandle::Collapse); }));
    EXPECT_FALSE(topic->isExpanded());
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return topic->isExpanded(); },
                                  [&](UndoManager*) { canvas->ActivateMarker(EditorHandle::Expand); }));
    EXPECT_TRUE(topic->isExpanded());
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return topic->getChildren().size(); },
                                  [&](UndoManager*) { canvas->ActivateMarker(EditorHandle::AddTopic); }));
    // One child from the set-up and one from the marker.
    EXPECT_EQ(topic->getChildren().size(), 2u);
}

// ---- The native control

class NativeTextControlTest : public TextEditingCanvasTest {
protected:
    // Ask again after each step that may open or close the editor: the canvas gives null once
    // editing has ended, and a kept pointer may outlive its window.
    InDocumentTextEditorCtrl* control() { return canvas->GetNativeTextControl(); }
    // The control's font size in pixels as Pango holds it.
    int controlPixelSize()
    {
        const wxFont font = control()->GetFont();
        const wxNativeFontInfo* info = font.GetNativeFontInfo();
        // A description sized in points has no pixel size to compare. The -1 can equal no real
        // size, so the test fails instead of comparing different units.
        if (!info || !info->description || !pango_font_description_get_size_is_absolute(info->description))
            return -1;
        // Pango stores sizes in units of 1/1024, its PANGO_SCALE: 26 pixels are held as 26624.
        return pango_font_description_get_size(info->description) / PANGO_SCALE;
    }

    // As a member it is in force before the test body opens a tab, and stays so until the fixture
    // is torn down.
    ScopedNativeTextInput nativeInput{true};
};

TEST_F(NativeTextControlTest, ANewNodeShowsItsPlaceholderSelectedAndTheFirstKeyReplacesIt)
{
    WebDocumentTextNode* node = addText(L"Edit text here");
    edit(node);
    ASSERT_NE(control(), nullptr);
    EXPECT_EQ(control()->GetId(), ID_EDITOR_TEXT_CONTROL);
    EXPECT_EQ(control()->GetValue(), "Edit text here");
    long from = 0, to = 0;
    control()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // "Edit text here" has 14 characters, so 0 to 14 is the whole text and the first character
    // written replaces all of it.
    EXPECT_EQ(to, 14);
    const kel::u32 before = undo->getUndoStepCount();
    control()->WriteText("Q");
    // The control reports its change through events; without running the loop the node would still
    // hold the old text.
    dialog_test::pump(20);
    EXPECT_EQ(textOf(node), L"Q");
    EXPECT_EQ(undo->getUndoStepCount(), before + 1);
    EXPECT_TRUE(host.refreshes.size() > 0 && hasFlag(host.refreshes.back(), RefreshFlags::Content));
    // Escape does not end native editing: the control has the keys.
    canvas->SetEditedTextNode(nullptr);
    EXPECT_EQ(control(), nullptr);
}

TEST_F(NativeTextControlTest, TheFontFollowsTheRenderersPixelSizeAtEveryZoom)
{
    WebDocumentTextNode* node = addText(L"sized");
    openTab();
    // Goes down as well as up and ends at 1, so a size left over from the zoom before would show.
    for (float zoom : {2.f, 0.5f, 1.f}) {
        SCOPED_TRACE(zoom);
        zoomTo(zoom);
        edit(node);
        canvas->UpdateNativeTextControl(false, true);
        ASSERT_NE(control(), nullptr);
        EXPECT_EQ(controlPixelSize(), WebRendererWxWidgets::computeFontPixelSize(10, zoom, false));
        EXPECT_EQ(control()->GetFont().GetFaceName(), "Arial");
    }
    // The loop compares the control with the renderer's own function and would still pass if both
    // changed together. This pins one result: size 10 at zoom 2 is 26 pixels.
    EXPECT_EQ(WebRendererWxWidgets::computeFontPixelSize(10, 2.f, false), 26);
}

TEST_F(NativeTextControlTest, AGradientGivesItsMiddleAsTheBackground)
{
    WebDocumentTextNode* node = addText(L"grey");
    node->setBackgroundMode(2);
    node->setBackgroundColor(SColor(255, 255, 255, 255));
    node->setGradientBeginColor(SColor(255, 0, 0, 0));
    edit(node);
    ASSERT_NE(control(), nullptr);
    const wxColour bg = control()->GetBackgroundColour();
    // A native control has one plain background colour, so the gradient is reduced to its middle:
    // halfway from 0 to 255 is 127.5, and the tolerance of 1 accepts it rounded either way.
    EXPECT_NEAR(bg.Red(), 127, 1);
    EXPECT_NEAR(bg.Green(), 127, 1);
    EXPECT_NEAR(bg.Blue(), 127, 1);
}

TEST_F(NativeTextControlTest, UndoWhileEditingRefillsTheControlAndEditsGoToTheEditedNode)
{
    WebDocumentTextNode* node = addText(L"abc");
    WebDocumentTextNode* other = addText(L"other", 100, 300);
    edit(node);
    ASSERT_NE(control(), nullptr);
    // The insertion point goes to the end first, as text written over a selection would replace
    // it.
    control()->SetInsertionPointEnd();
    control()->WriteText("d");
    dialog_test::pump(20);
    ASSERT_EQ(textOf(node), L"abcd");
    undo->undo();
    canvas->Redraw(false); // what the host's refresh after an undo does
    EXPECT_EQ(control()->GetValue(), "abc");
    // The selection moves elsewhere behind the control: edits still go to the edited node.
    host.selection.SetSelectedElement(other, true);
    control()->SetInsertionPointEnd();
    control()->WriteText("e");
    dialog_test::pump(20);
    EXPECT_EQ(textOf(node), L"abce");
    EXPECT_EQ(textOf(other), L"other");
}

TEST_F(NativeTextControlTest, AChangeForANodeRemovedBehindTheControlClosesIt)
{
    WebDocumentTextNode* node = addText(L"gone");
    edit(node);
    ASSERT_NE(control(), nullptr);
    // Holds the node past its removal, because the test reads its text at the end. The drop on the
    // last line balances this.
    node->grab();
    {
        // The scope closes before the steps are counted, so the removal's own step is already
        // included and any further one would come from the late change.
        UndoScope scope;
        node->removeFromParent(scope.getUndoManager());
    }
    const kel::u32 steps = undo->getUndoStepCount();
    control()->SetInsertionPointEnd();
    control()->WriteText("!");
    // No redraw has followed the removal, so the control is still open when this change arrives.
    // The canvas has to notice here that the node has left the page, close the control and write
    // nothing.
    dialog_test::pump(20);
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
    EXPECT_EQ(control(), nullptr);
    EXPECT_EQ(std::wstring(node->getText().c_str()), L"gone");
    EXPECT_EQ(undo->getUndoStepCount(), steps);
    node->drop();
}

TEST_F(NativeTextControlTest, AWheelEventOnTheControlEndsEditingSafely)
{
    WebDocumentTextNode* node = addText(L"wheel");
    edit(node);
    ASSERT_NE(control(), nullptr);
    // Kept because control() gives null once editing ends, while the test still has to look at the
    // window.
    wxWindow* shown = control();
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(shown);
    // One notch towards the user: a rotation of -120 at 120 per notch.
    event.m_wheelRotation = -120;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    // The control is inside its own event handler when editing ends. Deleting it there would pull
    // the object from under the running code, so it is hidden now and destroyed later.
    shown->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
    EXPECT_EQ(control(), nullptr);
    EXPECT_FALSE(shown->IsShown()) << "hidden at once";
    // From here on the pointer in shown may be dangling, which is why the next check searches by
    // id.
    dialog_test::pump(30);
    EXPECT_EQ(canvas->FindWindow(ID_EDITOR_TEXT_CONTROL), nullptr) << "and gone once the event is over";
}

// The lines GTK shows in the control and the lines the node is laid out on.
int shownLineCount(InDocumentTextEditorCtrl* control)
{
    // Each distinct top is one line: characters at y 3, 3, 3 and 20 make two. Empty text has no
    // positions to visit and gives 0.
    std::set<int> tops;
    for (long pos = 0; pos < control->GetLastPosition(); ++pos) {
        const wxPoint at = control->PositionToCoords(pos);
        EXPECT_NE(at, wxDefaultPosition);
        tops.insert(at.y);
    }
    return static_cast<int>(tops.size());
}

int laidOutLineCount(const WebDocumentTextNode* node)
{
    // Counts the same way on the node's side: blocks on one line share a y, so the set keeps one
    // entry per line.
    std::set<kel::s32> tops;
    for (kel::u32 i = 0; i < node->getBlocks().size(); ++i)
        tops.insert(node->getBlocks()[i].position.y);
    return static_cast<int>(tops.size());
}

TEST_F(NativeTextControlTest, TheControlBreaksLinesWhereTheNodeDoesAtEveryZoom)
{
    // A sub-topic never wraps ("Chil-d" was GTK breaking inside the word);
    // a text node wraps between words at its width.
    auto* root = new WebDocumentMindMapRoot(page, nullptr);
    root->setPosition(250, 300);
    root->drop();
    openTab();
    host.SetSelectedElement(root, true, false);
    canvas->AddMindMapTopic(true);
    auto* topic = static_cast<WebDocumentMindMapNode*>(*root->getChildren().begin());
    host.SetSelectedElement(topic, true, false);
    canvas->AddMindMapTopic(true);
    auto* child = static_cast<WebDocumentMindMapNode*>(*topic->getChildren().begin());
    // The test depends on this kind of topic, so it stops here if the second level was not made a
    // sub-topic.
    ASSERT_TRUE(child->isSubNode());
    child->insertText(L"Child", 0, nullptr);
    WebDocumentTextNode* text = addText(L"Several short words wrap between them", 100, 80, 120, 80);
    // Font sizes are whole pixels, so text does not grow exactly with the zoom, and a line that
    // just fits at one zoom may not at another.
    for (float zoom : {0.5f, 1.f, 1.5f, 3.f}) {
        // The cast gives both entries one type, which a braced list in a range-for needs.
        for (WebDocumentTextNode* node : {static_cast<WebDocumentTextNode*>(child), text}) {
            SCOPED_TRACE(::testing::Message()
                         << "zoom " << zoom << ", \"" << wxString(node->getText().c_str()) << "\"");
            zoomTo(zoom);
            edit(node);
            canvas->UpdateLayout();
            canvas->UpdateNativeTextControl(true, true);
            ASSERT_NE(control(), nullptr);
            dialog_test::pump(30);
            EXPECT_EQ(shownLineCount(control()), laidOutLineCount(node));
            // Closes the control, so the next round begins with a new one rather than with the
            // sizes of this one.
            canvas->SetEditedTextNode(nullptr);
        }
    }
}

} // namespace
