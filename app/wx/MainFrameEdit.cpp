// The Edit commands Cut, Copy, Paste, Delete and Select All. A focused text
// field or combo box takes each of them for its own text. Otherwise they act
// on the document: these handlers find the focus and move bytes through the
// toolkit's clipboard, and ClipboardTransfer and DeleteAndSelectAll decide
// everything in between.
//
// A menu command is called on the field itself: on GTK a skipped menu event
// travels up to the parent windows and never reaches the native entry.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textentry.h>

#include "app/DeleteAndSelectAll.h"
#include "app/keys/wx/keyRouting.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/paste/PasteDroppedInputNote.h"
#include "app/paste/wx/PasteInputHold.h"
#include "app/paste/wx/clipboardFetch.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "core/kelWxString.h"
#include "dialogs/HeldPrompts.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/inputRefusals.h"
#include "editor/wx/WebDocumentEditor.h"

namespace {

// The focused text field or combo box (a combo box's own entry is a text
// field too), or null.
wxTextEntry* focusedTextEntry()
{
    return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
}

// Forward delete in a field: its selection, else the character after the
// insertion point. A read-only field keeps its text.
void deleteInTextEntry(wxTextEntry& entry)
{
    if (!entry.IsEditable())
        return;
    long from = 0;
    long to = 0;
    entry.GetSelection(&from, &to);
    if (from == to) {
        from = entry.GetInsertionPoint();
        to = from + 1;
    }
    if (from < entry.GetLastPosition())
        entry.Remove(from, std::min(to, entry.GetLastPosition()));
}

bool isWithin(const wxWindow* window, const wxWindow* container)
{
    for (; window; window = window->GetParent())
        if (window == container)
            return true;
    return false;
}

} // namespace

SEditFocus MainFrame::GetEditFocus()
{
    SEditFocus focus;
    focus.canvasPage = GetCurrentPage();
    focus.explorerActive = IsExplorerActive();
    // Each tab of the notebook is a page's canvas: a focus inside the
    // notebook is on the current tab's canvas. That canvas tells its text
    // node in edit mode, which paste aims at wherever the focus is.
    focus.onCanvas = notebook && focus.canvasPage && isWithin(wxWindow::FindFocus(), notebook);
    if (WebDocumentEditor* canvas = GetCurrentCanvas())
        focus.editedTextNode = canvas->GetEditedTextNode();
    return focus;
}

bool MainFrame::CopySelectionToClipboard()
{
    SClipboardContent content;
    if (!ClipboardTransfer::copy(*this, GetEditFocus(), content))
        return false;
    wxClipboardLocker locker;
    if (!locker)
        return false;
    wxTheClipboard->Clear();
    wxDataObjectComposite* composite = new wxDataObjectComposite();
    if (content.hasText)
        composite->Add(new wxTextDataObject(toWxString(content.text)));
    if (!content.elements.empty()) {
        wxCustomDataObject* elements = new wxCustomDataObject(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT));
        elements->SetData(content.elements.size(), content.elements.data());
        composite->Add(elements, true);
    }
    // The clipboard owns what it accepted; what it refused is ours.
    if (!wxTheClipboard->SetData(composite)) {
        delete composite;
        return false;
    }
    return true;
}

namespace {

// Asks the clipboard what it offers and takes what the focus can paste.
// Another program's bytes arrive while the toolkit runs the window's timers
// and finished processes: this is a wait (HeldPrompts), and nothing is told
// before it ended. False when the clipboard could not be opened.
bool receivePaste(const SEditFocus& focus, const PasteInputHold& hold, SReceivedPaste& received)
{
    const HeldPrompts::Wait receiving(getHeldPrompts());
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // Any program may offer the element format: its bytes are read like a
    // file from a stranger, and an offer beyond the paste limit is refused as
    // it arrives.
    received = clipboardFetch::receive(focus.editedTextNode != nullptr, &hold);
    return true;
}

} // namespace

bool MainFrame::PasteFromClipboard()
{
    const SEditFocus focus = GetEditFocus();
    // What the user does while the paste waits acts after it, in order: the
    // hold gives it back when the paste, its message included, is done. A
    // second paste pressed meanwhile pastes again only if this one succeeded.
    PasteInputHold hold([this](const SHeldKey& key) {
        return menuCommandOfKey(*this, key.keysym, key.keycode, key.modifiers) == ID_EDIT_PASTE;
    });
    PasteDroppedInputNote note([&hold] { return hold.droppedInput(); });
    const bool pasted = PasteReceived(focus, hold);
    hold.pasteEnded(pasted);
    note.finish();
    // The hold goes after the note: its last look, as it gives back, finds
    // a key let go while the note was up, whose release the note's box took.
    return pasted;
}

bool MainFrame::PasteReceived(const SEditFocus& focus, const PasteInputHold& hold)
{
    SReceivedPaste received;
    if (!receivePaste(focus, hold, received))
        return false;
    switch (received.kind) {
    case SReceivedPaste::Kind::ELEMENTS: {
        // Bytes that could not be fetched are told about like bytes that do not read.
        kel::u32 pasted = 0;
        ApplyOutcome(ClipboardTransfer::pasteElements(*this, focus, received.elements.get(), &pasted));
        return pasted > 0;
    }
    case SReceivedPaste::Kind::TEXT: {
        const SEditOutcome outcome = ClipboardTransfer::pastePlainText(focus, received.text);
        // The node holds the text now: the received characters go before the
        // layout and the repaint, which take the most memory of the paste.
        received.text = SPastedText();
        ApplyOutcome(outcome);
        return outcome.any();
    }
    case SReceivedPaste::Kind::PICTURE:
        // A picture from another program pastes nothing: the user hears why, once.
        inputRefusals::tellPictureNotPasted();
        return false;
    case SReceivedPaste::Kind::NOTHING:
        break;
    }
    return false;
}

void MainFrame::OnCut(wxCommandEvent&)
{
    if (wxTextEntry* entry = focusedTextEntry()) {
        entry->Cut();
        return;
    }
    // Only what reached the clipboard is taken out of the document.
    if (document && CopySelectionToClipboard())
        RunDeleteCommand();
}

void MainFrame::OnCopy(wxCommandEvent&)
{
    if (!document)
        return;
    if (wxTextEntry* entry = focusedTextEntry()) {
        entry->Copy();
        return;
    }
    CopySelectionToClipboard();
}

void MainFrame::OnPaste(wxCommandEvent&)
{
    if (!document || !notebook)
        return;
    if (wxTextEntry* entry = focusedTextEntry()) {
        entry->Paste();
        return;
    }
    PasteFromClipboard();
}

void MainFrame::OnDelete(wxCommandEvent&)
{
    RunDeleteCommand();
}

void MainFrame::RunDeleteCommand()
{
    if (wxTextEntry* entry = focusedTextEntry()) {
        deleteInTextEntry(*entry);
        return;
    }
    // Text in edit mode deletes forward in the text and never loses its node.
    // The canvas's own Delete key does this itself; the menu and Cut come here.
    const SEditFocus focus = GetEditFocus();
    if (focus.onCanvas && focus.editedTextNode) {
        if (WebDocumentEditor* canvas = GetCurrentCanvas())
            canvas->HandleDeleteInTextEdit();
        return;
    }
    ApplyOutcome(DeleteAndSelectAll::deleteSelection(*this, focus));
}

void MainFrame::OnSelectAll(wxCommandEvent&)
{
    if (wxTextEntry* entry = focusedTextEntry()) {
        entry->SelectAll();
        return;
    }
    ApplyOutcome(DeleteAndSelectAll::selectAll(*this, GetEditFocus()));
}
