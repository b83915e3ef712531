// The main window's side of the document commands: their handlers, which run
// the document session's commands, and what the session asks of the window
// when it replaces the document (the tool, the selection, the tabs, the
// painting) and when its recent files change (the submenu).
#include "app/wx/MainFrame.h"

#include <wx/menu.h>

#include "app/wx/MainView.h"
#include "core/kelWxString.h"
#include "dialogs/ToplevelPaintFreeze.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "editor/CommandIds.h"

using kel::core::stringw;

namespace {

// A path as a menu label: "&" would mark a mnemonic.
wxString menuLabelOf(const stringw& path)
{
    wxString label = toWxString(path);
    label.Replace("&", "&&");
    return label;
}

} // namespace

void MainFrame::AddNewPage(UndoManager* undo)
{
    if (Diagram* page = session.AddNewPage(undo))
        OpenPage(page, true);
}

void MainFrame::ReleaseDocument(DocumentRelease release)
{
    ClosePrintPreview();
    SelectTool(ETI_UNKNOWN);
    // The pages going are never selected in place of nothing, and a page of
    // the next document that gets the address of one of them is new.
    releasingDocument = true;
    pageInFront.forget();
    SetSelectedElement(nullptr, true, true);
    if (notebook && release == DocumentRelease::Replace)
        notebook->CloseAllPagesKeepingSpare();
    else if (notebook)
        notebook->CloseAllPages();
    releasingDocument = false;
}

bool MainFrame::ShowFirstPage(WebHierarchicalElement* page)
{
    const bool shown = OpenPage(page, true) != nullptr;
    if (notebook)
        notebook->CloseSparePage();
    return shown;
}

void MainFrame::HoldPainting(bool held)
{
    // On GTK every synchronous repaint on the way (the notebook repaints
    // itself after its last tab closes and when a tab opens) would paint all
    // of the window's damage, the closing tabs and the side panes included.
    // The hold is the drawing layer's alone: a freeze through the toolkit
    // library freezes every window inside as well, and each one's thaw then
    // queues a repaint of all it holds, changed or not (the tab's toolbars
    // among them). Held this way, the release paints what changed, once.
    if (held) {
        paintingHeld = ToplevelPaintFreeze::begin(this);
        if (!paintingHeld)
            Freeze();
    } else if (paintingHeld) {
        ToplevelPaintFreeze::end(this);
        paintingHeld = false;
    } else {
        Thaw();
    }
}

bool MainFrame::ConfirmReplaceOfExtendedName(const stringw& path, bool appended)
{
    return confirmReplaceOfExtendedName(getUserPrompt(), path, appended);
}

void MainFrame::RebuildRecentFilesMenu()
{
    if (!recentFilesMenu)
        return;
    while (recentFilesMenu->GetMenuItemCount() > 0)
        recentFilesMenu->Destroy(recentFilesMenu->FindItemByPosition(0));
    const RecentFilesList& recentFiles = session.GetRecentFiles();
    const kel::u32 slots = ID_FILE_RECENT_LAST - ID_FILE_RECENT_FIRST + 1;
    for (kel::u32 i = 0; i < recentFiles.size() && i < slots; ++i)
        recentFilesMenu->Append(ID_FILE_RECENT_FIRST + static_cast<int>(i), menuLabelOf(recentFiles.get(i)),
                                wxString(), wxITEM_NORMAL);
}

void MainFrame::OnNew(wxCommandEvent&)
{
    NewDocument(true);
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    ChooseAndOpenFile(GetDefaultFolder());
}

void MainFrame::OnOpenRecentFile(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_FILE_RECENT_FIRST;
    if (index >= 0)
        OpenRecentFile(static_cast<kel::u32>(index));
}

void MainFrame::OnSave(wxCommandEvent&)
{
    SaveDocument();
}

void MainFrame::OnSaveAs(wxCommandEvent&)
{
    SaveDocumentAs();
}
