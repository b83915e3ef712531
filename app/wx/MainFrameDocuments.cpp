// The main window's document commands: new, open, open recent, save and
// save as, the one load routine they share with the start-up and the
// desktop, the recent-files list and the templates folder.
//
// An unsaved change is never thrown away without a question: a modified
// document asks Save, Discard or Cancel before New, Open, Open Recent or a
// desktop open replaces it, and a failed or cancelled save cancels the
// command. A file that cannot be read leaves the open document as it was; a
// failed save leaves the old file as it was and the document modified.
#include "app/wx/MainFrame.h"

#include <sys/stat.h>

#include <wx/menu.h>
#include <wx/wupdlock.h>

#include "app/wx/MainView.h"
#include "core/filePathText.h"
#include "core/kelWxString.h"
#include "core/osFolders.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "render/WebRenderer.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

using kel::core::stringw;

namespace {

bool pathIs(const stringw& path, mode_t type)
{
    kel::core::string<char> utf8;
    struct stat status;
    return kel::io::widePathToUtf8(path.c_str(), utf8) && ::stat(utf8.c_str(), &status) == 0 &&
           (status.st_mode & S_IFMT) == type;
}

bool pathExists(const stringw& path)
{
    kel::core::string<char> utf8;
    struct stat status;
    return kel::io::widePathToUtf8(path.c_str(), utf8) && ::stat(utf8.c_str(), &status) == 0;
}

// A path as a menu label: "&" would mark a mnemonic.
wxString menuLabelOf(const stringw& path)
{
    wxString label = toWxString(path);
    label.Replace("&", "&&");
    return label;
}

} // namespace

void MainFrame::CreateTemplatesFolder()
{
    templatesFolder = stringw();
    stringw dataFolder;
    if (!kel::os::getAppDataFolderW(dataFolder))
        return;
    templatesFolder = dataFolder;
    templatesFolder += L"templates";
    createFolderW(templatesFolder.c_str());
}

bool MainFrame::IsInTemplatesFolder(const stringw& path) const
{
    return isInTemplatesFolder(path, templatesFolder);
}

void MainFrame::CloseDocument(bool clearImages, bool keepSpareTab)
{
    ClosePrintPreview();
    SelectTool(ETI_UNKNOWN);
    SetSelectedElement(nullptr, true, true);
    if (document) {
        WebDocument* closing = document;
        document = nullptr;
        closing->drop();
    }
    UndoManager::getInstance(true)->clear();
    savedStepSerial = 0;
    if (notebook && keepSpareTab)
        notebook->CloseAllPagesKeepingSpare();
    else if (notebook)
        notebook->CloseAllPages();
    if (WebRenderer* current = clearImages ? getCurrentRenderer() : nullptr)
        current->clearImageCache();
}

void MainFrame::CreateNewDocument()
{
    // The open tab shows the new page (see MainView::CloseAllPagesKeepingSpare).
    CloseDocument(true, true);
    document = new WebDocument();
    AddNewPage(nullptr);
    if (notebook)
        notebook->CloseSparePage();
    RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
}

void MainFrame::AddNewPage(UndoManager* undo)
{
    if (!document)
        return;
    Diagram* page = document->createPage(undo);
    if (!page)
        return;
    page->setName(sUntitledPage);
    OpenPage(page, true);
}

bool MainFrame::ConfirmReplace(ReplaceQuestion question, const wchar_t* questionText)
{
    UndoManager* undo = UndoManager::getInstance(false);
    return confirmDocumentReplace(getUserPrompt(), document && IsModified(), undo && undo->hasHistory(), question,
                                  questionText, [this] { return SaveDocument(); });
}

bool MainFrame::AskToSaveChanges()
{
    return askToSaveChanges(getUserPrompt(), [this] { return SaveDocument(); });
}

bool MainFrame::NewDocument(bool ask)
{
    if (ask && document && !ConfirmReplace(ReplaceQuestion::OwnQuestion, sAreYouSureNewFileChangesLost))
        return false;
    CloseDocument(true, true);
    CreateNewDocument();
    UpdateTitle(false);
    return true;
}

bool MainFrame::LoadDocument(const stringw& path, bool templateCheck, bool ask)
{
    if (ask && !ConfirmReplace(ReplaceQuestion::OnlyWithHistory, sAreYouSureOpenFileChangesLost))
        return false;
    // The reader empties the image cache before it reads (the images of the
    // open document keep their own references).
    WebDocument* loaded = new WebDocument();
    const kel::s32 result = loaded->loadFromFile(path.c_str());
    const bool ok = result == DOCUMENT_LOAD_OK;
    if (ok) {
        ShowLoadedDocument(loaded, path, templateCheck);
    } else {
        loaded->drop();
        RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    }
    UpdateTitle(false);
    if (!ok)
        getUserPrompt().tell(makeLoadFailureMessage(path, result), sMeshFileLoadFailedCaption, PromptMessageKind::Error);
    else if (document->isDamaged())
        getUserPrompt().tell(makeDamagedDocumentMessage(path), sAppTitleShort, PromptMessageKind::Warning);
    // Pictures that cannot be shown stay in the document; the user hears of them once.
    if (ok && !document->getUnshownImages().empty())
        getUserPrompt().tell(sDocumentImagesNotShown, sAppTitleShort, PromptMessageKind::Warning);
    return ok;
}

void MainFrame::ShowLoadedDocument(WebDocument* loaded, const stringw& path, bool templateCheck)
{
    // Nothing is painted until the new document is in place. On GTK every
    // synchronous repaint on the way (the notebook repaints itself after its
    // last tab closes and when a tab opens) paints all of the window's
    // damage, the closing tabs and the side panes included.
    wxWindowUpdateLocker frozen(this);
    // The open tab shows the new document's page when it can, rather than
    // being closed and built again.
    CloseDocument(false, true);
    document = loaded;
    UpdateTitle(false);
    // A template, or a document that could not be read whole, opens as
    // an unsaved copy: the first Save asks for a name and the file stays.
    if ((templateCheck && IsInTemplatesFolder(path)) || document->isDamaged())
        document->setFilePath(L"");
    bool openedTab = false;
    const kel::s32 pageId = document->getActivePageId();
    if (pageId != -1) {
        WebHierarchicalElement* page = document->findById(pageId, true);
        if (page && page->isType(ETI_PAGE))
            openedTab = OpenPage(page, true) != nullptr;
    }
    if (notebook)
        notebook->CloseSparePage();
    // Every tab of the old document is closed; a tab just opened on the new
    // one has laid its page out already (or will at its first paint), so the
    // content flag would only lay a large page out a second time.
    RefreshFlags flags = RefreshFlags::PagesRemoved | RefreshFlags::Structure;
    if (!openedTab)
        flags = flags | RefreshFlags::Content;
    RefreshViews(flags);
}

void MainFrame::OpenFromCommandLine(int argc, const wchar_t* const* argv)
{
    if (argc > 1 && argv && argv[1])
        LoadDocument(argv[1], true, false);
    else
        NewDocument(false);
}

stringw MainFrame::GetDefaultFolder() const
{
    stringw folder;
    if (getUserDocumentsFolderW(folder))
        return folder;
    const stringw last = getLastSaveFilePath();
    if (!last.empty() && pathIs(last, S_IFDIR))
        return last;
    return stringw();
}

bool MainFrame::ChooseAndOpenFile(const stringw& folder)
{
    if (!ConfirmReplace(ReplaceQuestion::NoQuestion, nullptr))
        return false;
    const stringw path = getUserPrompt().chooseFileToOpen(
        SFileChoice{sDocumentFileLoadDialogCaption, folder, stringw(), sDocumentFileSaveDialogExtensions});
    if (path.empty())
        return false;
    setLastSaveFilePath(folderOfPath(path));
    AddRecentFile(path);
    return LoadDocument(path, false, false);
}

bool MainFrame::OpenRecentFile(kel::u32 index)
{
    if (index >= recentFiles.size())
        return false;
    // A copy: the list changes below.
    const stringw entry = recentFiles.get(index);
    if (document && document->getFilePath() == entry)
        return false;
    if (!ConfirmReplace(ReplaceQuestion::OwnQuestion, sAreYouSureOpenFileChangesLost))
        return false;
    const bool loaded = LoadDocument(entry, false, false);
    AddRecentFile(entry);
    return loaded;
}

void MainFrame::AddRecentFile(const stringw& path)
{
    recentFiles.add(path);
    RebuildRecentFilesMenu();
}

void MainFrame::RebuildRecentFilesMenu()
{
    if (!recentFilesMenu)
        return;
    while (recentFilesMenu->GetMenuItemCount() > 0)
        recentFilesMenu->Destroy(recentFilesMenu->FindItemByPosition(0));
    const kel::u32 slots = ID_FILE_RECENT_LAST - ID_FILE_RECENT_FIRST + 1;
    for (kel::u32 i = 0; i < recentFiles.size() && i < slots; ++i)
        recentFilesMenu->Append(ID_FILE_RECENT_FIRST + static_cast<int>(i), menuLabelOf(recentFiles.get(i)),
                                wxString(), wxITEM_NORMAL);
}

void MainFrame::StoreCurrentPageInDocument()
{
    if (!document || !notebook || !notebook->GetCurrentPageView())
        return;
    WebHierarchicalElement* page = notebook->GetCurrentPageElement();
    document->setActivePageId(page ? page->getId() : -1);
}

bool MainFrame::SaveDocument()
{
    if (!document || document->getFilePath().empty())
        return SaveDocumentAs();
    StoreCurrentPageInDocument();
    if (!document->save(nullptr, DOCUMENT_WRITE_EMBEDDED_FILES)) {
        getUserPrompt().tell(sErrorWhileSavingDocument, sAppTitleShort, PromptMessageKind::Error);
        return false;
    }
    MarkSaved();
    UpdateTitle(false);
    return true;
}

bool MainFrame::ConfirmReplaceOfExtendedName(const stringw& path, bool appended)
{
    // The chooser asked about the name as typed; the name written is another.
    return !appended || !pathExists(path) || getUserPrompt().askOkCancel(makeReplaceFileQuestion(path), sAppTitleShort);
}

bool MainFrame::SaveDocumentAs()
{
    if (!document)
        return false;
    const stringw chosen = getUserPrompt().chooseFileToSave(
        SFileChoice{sDocumentFileSaveDialogCaption, GetDefaultFolder(), stringw(), sDocumentFileSaveDialogExtensions});
    if (chosen.empty())
        return false;
    bool appended = false;
    const stringw path = applySaveAsExtension(chosen, &appended);
    if (!ConfirmReplaceOfExtendedName(path, appended))
        return false;
    StoreCurrentPageInDocument();
    if (!document->saveToFile(path, DOCUMENT_WRITE_REMEMBER_PATH | DOCUMENT_WRITE_EMBEDDED_FILES)) {
        getUserPrompt().tell(sErrorWhileSavingDocument, sAppTitleShort, PromptMessageKind::Error);
        return false;
    }
    // Only a written file joins the recent files; templates never do.
    const stringw folder = folderOfPath(path);
    if (!IsInTemplatesFolder(folder)) {
        setLastSaveFilePath(folder);
        AddRecentFile(path);
    }
    MarkSaved();
    UpdateTitle(false);
    return true;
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
