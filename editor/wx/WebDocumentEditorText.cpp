// The canvas's in-place text editing (own caret and native control), its
// keyboard outside editing (Delete, nudging, mind-map topic keys) and the
// mind-map markers. The decisions are made by window-free classes beside the
// canvas (CanvasKeyMap, NativeTextSync, MindMapTopicAdder, SelectionNudge);
// this file only turns toolkit events into their calls and back.
#include <pango/pango.h>
#include <wx/fontutil.h>

#include "core/kelWxString.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoScope.h"
#include "editor/CanvasKeyMap.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/MindMapTopicAdder.h"
#include "editor/NativeTextSync.h"
#include "editor/SelectionModel.h"
#include "editor/SelectionNudge.h"
#include "editor/wx/InDocumentTextEditorCtrl.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/WebRendererWxWidgets.h"
#include "texts/uiTexts.h"

using kel::s32;
using kel::core::rect;

// The key map speaks the toolkit's key codes without including it.
static_assert(canvaskeys::kBack == WXK_BACK && canvaskeys::kTab == WXK_TAB && canvaskeys::kReturn == WXK_RETURN &&
                  canvaskeys::kEscape == WXK_ESCAPE && canvaskeys::kDelete == WXK_DELETE,
              "control keys");
static_assert(canvaskeys::kClear == WXK_CLEAR && canvaskeys::kEnd == WXK_END && canvaskeys::kHome == WXK_HOME &&
                  canvaskeys::kLeft == WXK_LEFT && canvaskeys::kUp == WXK_UP && canvaskeys::kRight == WXK_RIGHT &&
                  canvaskeys::kDown == WXK_DOWN && canvaskeys::kInsert == WXK_INSERT && canvaskeys::kHelp == WXK_HELP,
              "navigation keys");
static_assert(canvaskeys::kF1 == WXK_F1 && canvaskeys::kF12 == WXK_F12 && canvaskeys::kNumLock == WXK_NUMLOCK &&
                  canvaskeys::kPageUp == WXK_PAGEUP && canvaskeys::kPageDown == WXK_PAGEDOWN,
              "function keys");
static_assert(canvaskeys::kNumpadSpace == WXK_NUMPAD_SPACE && canvaskeys::kNumpadTab == WXK_NUMPAD_TAB &&
                  canvaskeys::kNumpadEnter == WXK_NUMPAD_ENTER && canvaskeys::kNumpadHome == WXK_NUMPAD_HOME &&
                  canvaskeys::kNumpadLeft == WXK_NUMPAD_LEFT && canvaskeys::kNumpadUp == WXK_NUMPAD_UP &&
                  canvaskeys::kNumpadRight == WXK_NUMPAD_RIGHT && canvaskeys::kNumpadDown == WXK_NUMPAD_DOWN &&
                  canvaskeys::kNumpadPageUp == WXK_NUMPAD_PAGEUP &&
                  canvaskeys::kNumpadPageDown == WXK_NUMPAD_PAGEDOWN && canvaskeys::kNumpadEnd == WXK_NUMPAD_END &&
                  canvaskeys::kNumpadInsert == WXK_NUMPAD_INSERT && canvaskeys::kNumpadDelete == WXK_NUMPAD_DELETE,
              "keypad keys");
static_assert(canvaskeys::kWindowsLeft == WXK_WINDOWS_LEFT && canvaskeys::kWindowsMenu == WXK_WINDOWS_MENU,
              "system keys");

namespace {

// Sets a flag for the life of the object and puts back what it was.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag(flag), before(flag) { flag = true; }
    ~FlagGuard() { flag = before; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag;
    bool before;
};

constexpr int kTopicKeyDelay = 50; // ms
constexpr int kControlMarginX = 5;
constexpr int kControlMarginY = 2;

wxColour toWxColour(kel::video::SColor c)
{
    return wxColour(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

// The colour behind the node's text: a gradient shows its middle.
kel::video::SColor nativeBackground(const WebDocumentNode* node)
{
    switch (node->getBackgroundMode()) {
    case WebDocumentNode::BACKGROUND_NONE:
    case WebDocumentNode::BACKGROUND_COLOR:
    case WebDocumentNode::BACKGROUND_IMAGE:
        return node->getBackgroundColor();
    case WebDocumentNode::BACKGROUND_GRADIENT: {
        const kel::video::SColorf a(node->getBackgroundColor()), b(node->getGradientBeginColor());
        return kel::video::SColorf((a.r + b.r) / 2.f, (a.g + b.g) / 2.f, (a.b + b.b) / 2.f, (a.a + b.a) / 2.f)
            .toSColor();
    }
    default: return kel::video::SColor(255, 255, 255, 255);
    }
}

long alignmentStyle(kel::u32 alignment)
{
    switch (alignment) {
    case SFontStyle::ALIGN_CENTRE:
        return wxTE_CENTRE;
    case SFontStyle::ALIGN_RIGHT:
        return wxTE_RIGHT;
    default: return wxTE_LEFT;
    }
}

wxTextAttrAlignment paragraphAlignment(kel::u32 alignment)
{
    switch (alignment) {
    case SFontStyle::ALIGN_CENTRE:
        return wxTEXT_ALIGNMENT_CENTRE;
    case SFontStyle::ALIGN_LEFT:
        return wxTEXT_ALIGNMENT_LEFT;
    case SFontStyle::ALIGN_RIGHT:
        return wxTEXT_ALIGNMENT_RIGHT;
    default: return wxTEXT_ALIGNMENT_DEFAULT;
    }
}

// What a key that changed the edited text asks of the views: a new layout,
// or none when the canvas repainted the text itself.
SEditOutcome textTyped(bool relayout)
{
    SEditOutcome outcome;
    outcome.relayout = relayout;
    outcome.textToolbar = true;
    // The property window shows the node's text and size: the tabs need no
    // more than this canvas's own repaint.
    outcome.refresh = RefreshFlags::Properties;
    return outcome;
}

// The page area the edited node's frame, text and caret cover.
rect<s32> editedTextArea(const WebDocumentTextNode* node)
{
    if (!node)
        return rect<s32>();
    rect<s32> area = node->getLayoutRect();
    area.addInternalRect(node->getTextBounds());
    area.addInternalRect(node->getCaretRect());
    return area;
}

// The arrow keys outside text editing, in one undo step.
SEditOutcome nudge(Diagram* page, WebDocumentNode* primary, int dx, int dy)
{
    SEditOutcome outcome;
    {
        UndoScope scope;
        outcome.relayout = nudgeSelection(page, primary, editorHost().GetSelection().GetSelectedNodes(), dx, dy,
                                          scope.getUndoManager());
    }
    // The property window shows the new position.
    if (outcome.relayout)
        outcome.refresh = RefreshFlags::Properties;
    return outcome;
}

// The control takes the node's first font, colour and alignment, sized as
// the drawn text is at the zoom.
void styleNativeControl(InDocumentTextEditorCtrl* nativeControl, WebDocumentTextNode* node, float zoom)
{
    SFontStyle style;
    node->getFirstSpanFont(style);
    // The drawn text's size and face rules, in pixels, so the control's text
    // lies over it at any zoom.
    const s32 pixels = WebRendererWxWidgets::computeFontPixelSize(style.size, zoom, false);
    wxFontInfo info(10);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style(style.isItalic() ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight(style.isBold() ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
        .Underlined(style.isUnderlined() || node->hasNodeLink())
        .FaceName(WebRendererWxWidgets::resolveFaceName(style))
        .Encoding(wxFONTENCODING_DEFAULT);
    wxFont font(info);
    const wxNativeFontInfo* native = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    if (native && native->description)
        pango_font_description_set_absolute_size(const_cast<wxNativeFontInfo*>(native)->description,
                                                 static_cast<double>(pixels) * PANGO_SCALE);
    else if (font.IsOk())
        font.SetFractionalPointSize(pixels * 0.75);
    nativeControl->SetFont(font);
    nativeControl->SetForegroundColour(toWxColour(style.color));
    if (nativeControl->IsMultiLine()) {
        // GTK styles a text view by ranges only: the default style for what
        // is typed, and one range over all there is. A style keeps a font's
        // size in points and would read the pixel size as points, a third
        // larger than the node's text: its font gets the size in points.
        wxFont styleFont(font);
        if (styleFont.IsOk())
            styleFont.SetFractionalPointSize(pixels * 0.75);
        wxTextAttr attr(toWxColour(style.color), wxNullColour, styleFont, paragraphAlignment(style.getAlignment()));
        nativeControl->SetDefaultStyle(attr);
        nativeControl->SetStyle(0, nativeControl->GetLastPosition(), attr);
    } else {
        // An entry has no character styles: its alignment is a style bit.
        const long bits = nativeControl->GetWindowStyleFlag() & ~(wxTE_LEFT | wxTE_CENTRE | wxTE_RIGHT);
        nativeControl->SetWindowStyleFlag(bits | alignmentStyle(style.getAlignment()));
    }
}

// The control lies over the node's text with a small margin, in the node's
// background colour.
void placeNativeControl(InDocumentTextEditorCtrl* nativeControl, WebDocumentTextNode* node,
                        const CanvasViewport& viewport)
{
    const rect<s32> bounds = node->getTextBounds();
    const kel::core::position2d<s32> corner = viewport.documentToWindow(bounds.upperLeftCorner);
    const int x = corner.x, y = corner.y;
    const float zoom = viewport.getZoom();
    const wxRect wanted(
        x - kControlMarginX, y - kControlMarginY + 1,
        kel::core::saturatingToS32(static_cast<float>(bounds.getWidth()) * zoom + 2 * kControlMarginX),
        kel::core::saturatingToS32(static_cast<float>(bounds.getHeight()) * zoom + 2 * kControlMarginY));
    if (nativeControl->GetRect() != wanted)
        nativeControl->SetSize(wanted.x, wanted.y, wanted.width, wanted.height, wxSIZE_AUTO);
    const wxColour background = toWxColour(nativeBackground(node));
    const wxColour opaque(background.Red(), background.Green(), background.Blue(), 255);
    if (nativeControl->GetBackgroundColour() != opaque)
        nativeControl->SetBackgroundColour(opaque);
}

} // namespace

// ---- Edit mode

void WebDocumentEditor::SetEditedTextNode(WebHierarchicalElement* node)
{
    WebDocumentTextNode* next = node && node->isType(ETI_TEXT) ? static_cast<WebDocumentTextNode*>(node) : nullptr;
    if (next == editedTextNode.get())
        return;
    // What was typed into the control belongs to the node it was typed over.
    SyncNativeText();
    if (next)
        next->endMouseSelection();
    editedTextNode = kel::RefPtr<WebDocumentTextNode>::share(next);
    if (!useNativeTextInput) {
        RetireNativeControl();
        return;
    }
    UpdateNativeTextControl(true, true);
    if (nativeControl && editedTextNode) {
        nativeControl->SetFocus();
        if (nativeControl->GetValue() == wxString(sWebInitialTextAreaContent))
            nativeControl->SelectAll();
    }
    Redraw(true);
}

bool WebDocumentEditor::HandleDeleteInTextEdit()
{
    if (!editedTextNode)
        return false;
    const bool handled = editedTextNode->handleKeyCommand(WebDocumentTextNode::KEY_DELETE, false, false);
    if (handled)
        ApplyOutcome(textTyped(true));
    return handled;
}

void WebDocumentEditor::FollowEditedNode()
{
    if (!editedTextNode)
        return;
    // Undone, redone or deleted elsewhere: nothing is edited any more.
    if (!page || editedTextNode->getPage(false) != page) {
        SetEditedTextNode(nullptr);
        return;
    }
    if (nativeControl && !updatingNativeControl)
        UpdateNativeTextControl(true, false);
}

// ---- Keys

void WebDocumentEditor::OnChar(wxKeyEvent& event)
{
    RunCanvasKey(event);
}

void WebDocumentEditor::RunCanvasKey(wxKeyEvent& event)
{
    SCanvasKey key;
    key.keyCode = event.GetKeyCode();
    key.unicode = static_cast<kel::u32>(event.GetUnicodeKey());
    key.control = event.ControlDown();
    key.shift = event.ShiftDown();
    key.editing = editedTextNode.get() != nullptr;
    const SCanvasKeyResult r = mapCanvasKey(key);
    const rect<s32> before = editedTextArea(editedTextNode.get());
    bool handled = false;
    switch (r.action) {
    case CanvasKeyAction::DeleteCommand:
        // In edit mode the key is the text's: the Delete command would leave
        // the edited node alone, and must never delete it.
        if (key.editing)
            HandleDeleteInTextEdit();
        else
            editorHost().RunDeleteCommand();
        return;
    case CanvasKeyAction::EndEditing: {
        SEditOutcome ended;
        ended.endEditing = true;
        ended.redraw = true;
        ApplyOutcome(ended);
        return;
    }
    case CanvasKeyAction::NodeCommand:
        handled = editedTextNode->handleKeyCommand(r.command, key.control, key.shift);
        break;
    case CanvasKeyAction::Character:
        handled = editedTextNode->handleCharacter(r.character, key.control, key.shift);
        break;
    case CanvasKeyAction::TopicKey:
        // The topic comes with the timer. The key stops here: passed on, a
        // Tab would move the keyboard focus to the next window of the frame.
        HandleTopicKey(key.keyCode, key.control, key.shift);
        return;
    case CanvasKeyAction::Nudge:
        ApplyOutcome(nudge(page, GetSelectedNode(false, true), r.dx, r.dy));
        return;
    case CanvasKeyAction::Nothing:
        // Keys the canvas does not use go on to the menu shortcuts (Ctrl+S, Ctrl+Z...):
        // on GTK the focused window sees them first.
        event.Skip();
        return;
    }
    if (!handled) {
        event.Skip();
        return;
    }
    // Only what the key changed is painted again; the rest is the outcome's.
    RedrawEditedText(before);
    ApplyOutcome(textTyped(false));
}

void WebDocumentEditor::RedrawEditedText(const rect<s32>& before)
{
    WebDocumentTextNode* node = editedTextNode.get();
    if (!node || !IsShownOnScreen()) {
        Redraw(false);
        return;
    }
    const rect<s32> frameBefore = node->getLayoutRect();
    UpdateLayout();
    // A node of the page that kept its place and size changed nothing but
    // its own text: only that is painted again, not the whole window. Other
    // nodes (a topic that grew, a table cell, a node inside another) may move
    // their neighbours, so the window is painted whole.
    if (!editedTextNode || node->getLayoutRect() != frameBefore ||
        node->getParent() != static_cast<WebHierarchicalElement*>(page)) {
        Invalidate(nullptr, false);
        return;
    }
    rect<s32> area = before;
    area.addInternalRect(editedTextArea(editedTextNode.get()));
    const kel::core::position2d<s32> a = viewport.documentToWindow(area.upperLeftCorner);
    const kel::core::position2d<s32> b = viewport.documentToWindow(area.lowerRightCorner);
    // The selection frame and handles lie a few pixels outside the node.
    const int margin = 12;
    const wxRect damaged(a.x - margin, a.y - margin, b.x - a.x + 2 * margin + 1, b.y - a.y + 2 * margin + 1);
    Invalidate(&damaged, false);
}

// ---- Mind-map topics and markers

bool WebDocumentEditor::HandleTopicKey(int keyCode, bool control, bool shift)
{
    SCanvasKey key;
    key.keyCode = keyCode;
    key.control = control;
    key.shift = shift;
    const TopicKey asked = topicKeyOf(key);
    if (asked == TopicKey::None)
        return false;
    const bool asChild = asked == TopicKey::Child;
    WebDocumentNode* anchor = GetSelectedNode(false, true);
    if (!anchor)
        return false;
    const bool topic = anchor->isType(ETI_MIND_MAP_NODE);
    if (asChild ? !(topic || anchor->isType(ETI_MIND_MAP_ROOT)) : !topic)
        return false;
    run.pendingTopicAsChild = asChild;
    run.pendingTopicAnchor = kel::RefPtr<WebDocumentNode>::share(anchor);
    addTopicTimer.Start(kTopicKeyDelay, wxTIMER_ONE_SHOT);
    return true;
}

void WebDocumentEditor::OnAddTopicTimer(wxTimerEvent&)
{
    addTopicTimer.Stop();
    AddMindMapTopic(run.pendingTopicAsChild);
}

void WebDocumentEditor::AddMindMapTopic(bool asChild)
{
    // The anchor of the key, unless it left the page meanwhile; a click after
    // the key must not turn a sibling into a topic beside the page.
    kel::RefPtr<WebDocumentNode> anchor = std::move(run.pendingTopicAnchor);
    run.pendingTopicAnchor = kel::RefPtr<WebDocumentNode>();
    WebDocumentNode* from = anchor.get();
    if (!from || from->getPage(false) != page)
        from = GetSelectedNode(false, true);
    if (!page)
        return;
    IEditorHost& host = editorHost();
    {
        UndoScope scope;
        MindMapTopicAdder adder(
            page, view ? &view->GetStyleEntries() : nullptr, [this] { UpdateLayout(); },
            [this, &host](WebDocumentMindMapNode* topic) {
                host.SetSelectedElement(topic, true, false);
                SetEditedTextNode(nullptr);
            });
        WebDocumentMindMapNode* topic = adder.add(from, asChild, scope.getUndoManager());
        if (!topic)
            return;
        ScrollRectIntoView(topic->getLayoutRect());
        SetEditedTextNode(topic);
    }
    // The adder laid the page out. The other views show the new topic as
    // the selection, once the step is closed.
    SEditOutcome outcome;
    outcome.redraw = true;
    outcome.toolbars = true;
    outcome.refresh = RefreshFlags::Selection;
    ApplyOutcome(outcome);
    // Typing goes on in the new topic, whichever view the selection refreshed.
    if (!useNativeTextInput && IsShownOnScreen())
        SetFocus();
}

void WebDocumentEditor::ActivateMarker(EditorHandle handle)
{
    if (handle == EditorHandle::AddTopic) {
        AddMindMapTopic(true);
        return;
    }
    if (handle != EditorHandle::Expand && handle != EditorHandle::Collapse)
        return;
    WebDocumentNode* selected = GetSelectedNode(false, true);
    if (!selected || !selected->isType(ETI_MIND_MAP_NODE))
        return;
    {
        UndoScope scope;
        static_cast<WebDocumentMindMapNode*>(selected)->setExpanded(handle == EditorHandle::Expand,
                                                                    scope.getUndoManager());
    }
    SEditOutcome outcome;
    outcome.relayout = true;
    outcome.refresh = RefreshFlags::Properties;
    ApplyOutcome(outcome);
}

// ---- The native control

void WebDocumentEditor::RetireNativeControl()
{
    if (!nativeControl)
        return;
    // A change still on its way is written before the control goes.
    SyncNativeText();
    if (!nativeControl)
        return;
    InDocumentTextEditorCtrl* old = nativeControl;
    nativeControl = nullptr;
    const bool focused = FindFocus() == old;
    old->Hide();
    if (focused)
        SetFocus();
    // Maybe inside one of the control's own handlers (wheel, menu, text
    // change): it goes once that has returned. Should the canvas go first,
    // the control goes with it and this call with the canvas's queue.
    CallAfter([old] { old->Destroy(); });
}

void WebDocumentEditor::UpdateNativeTextControl(bool updateText, bool updateStyle)
{
    if (!useNativeTextInput || !editedTextNode) {
        RetireNativeControl();
        return;
    }
    SyncNativeText();
    if (!nativeControl && !editedTextNode)
        return;
    FlagGuard guard(updatingNativeControl);
    WebDocumentTextNode* node = editedTextNode.get();
    bool created = false;
    s32 firstIndex = -1;
    if (!nativeControl) {
        SFontStyle font;
        node->getFirstSpanFont(font);
        long style = wxNO_BORDER | wxTE_NO_VSCROLL;
        // GTK's default wrap breaks a word anywhere ("Chil-d"): the control
        // breaks lines where the node does, between words, or not at all.
        style |= node->wrapsAtNodeWidth() ? wxTE_WORDWRAP : wxTE_DONTWRAP;
        if (node->allowsLineBreaks())
            style |= wxTE_MULTILINE;
        else
            style |= alignmentStyle(font.getAlignment());
        nativeControl = new InDocumentTextEditorCtrl(this, style, ID_EDITOR_TEXT_CONTROL, this);
        created = true;
        // Where the own caret would go for the press that started editing.
        s32 index = -1;
        if (node->getLayoutRect().isPointInside(state.pressPoint) &&
            node->charIndexFromPoint(state.pressPoint.x, state.pressPoint.y, index))
            firstIndex = NativeTextSync::plainIndexOfNodeIndex(node, index);
    }
    if (updateText || created) {
        const wxString text = toWxString(NativeTextSync::plainText(node));
        if (nativeControl->GetValue() != text)
            nativeControl->ChangeValue(text);
    }
    if (updateStyle || created)
        styleNativeControl(nativeControl, node, GetZoom());
    placeNativeControl(nativeControl, node, viewport);
    if (created && firstIndex >= 0)
        nativeControl->SetInsertionPoint(firstIndex);
}

void WebDocumentEditor::OnNativeTextChanged(wxCommandEvent& event)
{
    if (!nativeControl || event.GetEventObject() != nativeControl || updatingNativeControl || !useNativeTextInput ||
        !editedTextNode || run.nativeSyncPending)
        return;
    // GTK replaces a selection by a deletion and an insertion, each with its
    // own event: both are in the control by the time this runs.
    run.nativeSyncPending = true;
    CallAfter([this] { SyncNativeText(); });
}

void WebDocumentEditor::SyncNativeText()
{
    if (!run.nativeSyncPending)
        return;
    run.nativeSyncPending = false;
    if (!nativeControl || !useNativeTextInput || !editedTextNode)
        return;
    // The edited node itself, never whatever is selected now: after an undo
    // the selection may name another node.
    WebDocumentTextNode* node = editedTextNode.get();
    if (!page || node->getPage(false) != page) {
        SetEditedTextNode(nullptr);
        return;
    }
    FlagGuard guard(updatingNativeControl);
    bool changed = false;
    {
        UndoScope scope;
        changed = NativeTextSync::apply(node, toKelString(nativeControl->GetValue()), scope.getUndoManager());
    }
    if (!changed)
        return;
    SEditOutcome outcome;
    outcome.refresh = RefreshFlags::Content;
    ApplyOutcome(outcome);
    if (nativeControl)
        UpdateNativeTextControl(false, false);
}
