#include "app/DocumentSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/DocumentReadProgress.h"
#include "core/filePathText.h"
#include "core/kelStringUtils.h"
#include "core/openRegularFile.h"
#include "core/osFolders.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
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

// The absolute name, as bytes, of the file the link to an open descriptor
// leads to (the same whichever folder it was opened from); name when the link
// cannot be read.
std::string absoluteNameOfLink(const std::string& link, const std::string& name)
{
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), &target[0], target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return name;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// What every replacement of the document brings up to date.
constexpr RefreshFlags kReplaced = RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content;

} // namespace

DocumentSession::DocumentSession(IDocumentSessionHost& host) : host(host) {}

DocumentSession::~DocumentSession()
{
    if (recentFiles.isChanged())
        recentFiles.save();
    if (document)
        document->drop();
}

bool DocumentSession::IsModified() const
{
    UndoManager* undo = UndoManager::getInstance(false);
    const kel::u64 newest = undo ? undo->getLastClosedStepSerial() : 0;
    return newest != savedStepSerial || (document && document->isChangedBeyondHistory());
}

stringw DocumentSession::GetTitle() const
{
    return makeWindowTitle(document ? document->getFilePath() : stringw(), IsModified());
}

void DocumentSession::LoadRecentFiles()
{
    recentFiles.load();
}

void DocumentSession::CreateTemplatesFolder()
{
    templatesFolder = stringw();
    stringw dataFolder;
    if (!kel::os::getAppDataFolderW(dataFolder))
        return;
    templatesFolder = dataFolder;
    templatesFolder += L"templates";
    createFolderW(templatesFolder.c_str());
}

bool DocumentSession::IsInTemplatesFolder(const stringw& path) const
{
    return isInTemplatesFolder(path, templatesFolder);
}

stringw DocumentSession::GetDefaultFolder() const
{
    stringw folder;
    if (getUserDocumentsFolderW(folder))
        return folder;
    const stringw last = getLastSaveFilePath();
    if (!last.empty() && pathIs(last, S_IFDIR))
        return last;
    return stringw();
}

void DocumentSession::Release(DocumentRelease release, ImageCache images)
{
    host.ReleaseDocument(release);
    if (document) {
        WebDocument* closing = document;
        document = nullptr;
        closing->drop();
    }
    UndoManager::getInstance(true)->clear();
    savedStepSerial = 0;
    ownFile = kel::io::SFileIdentity();
    unshownImagesTold = false;
    if (WebRenderer* current = images == ImageCache::Clear ? getCurrentRenderer() : nullptr)
        current->clearImageCache();
}

void DocumentSession::CloseDocument()
{
    Release(DocumentRelease::Close, ImageCache::Clear);
}

void DocumentSession::CreateNewDocument()
{
    // The selected tab shows the new page.
    Release(DocumentRelease::Replace, ImageCache::Clear);
    document = new WebDocument();
    host.ShowFirstPage(AddNewPage(nullptr));
    Apply(kReplaced);
}

Diagram* DocumentSession::AddNewPage(UndoManager* undo)
{
    if (!document)
        return nullptr;
    Diagram* page = document->createPage(undo);
    if (page)
        page->setName(sUntitledPage);
    return page;
}

bool DocumentSession::ConfirmReplace()
{
    return confirmDocumentReplace(getUserPrompt(), document && IsModified(), [this] { return SaveDocument(); });
}

bool DocumentSession::AskToSaveChanges()
{
    return askToSaveChanges(getUserPrompt(), [this] { return SaveDocument(); });
}

bool DocumentSession::NewDocument(bool ask)
{
    // Only unsaved changes are asked about: right after a save, or before any
    // change, New loses nothing.
    if (ask && document && !ConfirmReplace())
        return false;
    CreateNewDocument();
    Apply(RefreshFlags::Title);
    return true;
}

bool DocumentSession::LoadDocument(const stringw& path, bool templateCheck, bool ask)
{
    std::vector<SLoadFailure> failed;
    const bool opened = OpenFirstReadable({path}, templateCheck, ask, failed);
    TellLoadFailures(failed);
    return opened;
}

bool DocumentSession::OpenFirstReadable(const std::vector<stringw>& paths, bool templateCheck, bool ask,
                                        std::vector<SLoadFailure>& failed)
{
    return OpenFirst(paths.size(), failed,
                     [&](std::size_t i) { return Load(paths[i], templateCheck, ask && i == 0, failed); });
}

bool DocumentSession::OpenFirstReadableNamed(const std::vector<std::string>& names, bool templateCheck, bool ask,
                                             std::vector<SLoadFailure>& failed)
{
    return OpenFirst(names.size(), failed,
                     [&](std::size_t i) { return LoadNamed(names[i], templateCheck, ask && i == 0, failed); });
}

bool DocumentSession::OpenFirst(std::size_t count, const std::vector<SLoadFailure>& failed,
                                const std::function<LoadOutcome(std::size_t)>& load)
{
    const std::size_t failedBefore = failed.size();
    LoadOutcome outcome = LoadOutcome::Failed;
    for (std::size_t i = 0; i < count && outcome == LoadOutcome::Failed; ++i)
        outcome = load(i);
    if (outcome != LoadOutcome::Opened && failed.size() > failedBefore)
        Apply(kReplaced | RefreshFlags::Title);
    return outcome == LoadOutcome::Opened;
}

void DocumentSession::TellLoadFailures(const std::vector<SLoadFailure>& failed)
{
    if (!failed.empty())
        getUserPrompt().tell(makeLoadFailuresMessage(failed), sMeshFileLoadFailedCaption, PromptMessageKind::Error);
}

DocumentSession::LoadOutcome DocumentSession::Load(const stringw& path, bool templateCheck, bool ask,
                                                   std::vector<SLoadFailure>& failed)
{
    // The window repaints and its timers run while a long read goes on; an open
    // asked for from there would replace the document being read, so it is let
    // go. (The desktop's requests wait for the read: IsReading.)
    if (reading)
        return LoadOutcome::Stopped;
    if (ask && !ConfirmReplace())
        return LoadOutcome::Stopped;
    SSource source;
    source.readPath = path;
    source.shownPath = path;
    return Read(source, templateCheck, failed);
}

DocumentSession::LoadOutcome DocumentSession::LoadNamed(const std::string& name, bool templateCheck, bool ask,
                                                        std::vector<SLoadFailure>& failed)
{
    stringw path;
    if (name.empty() || kel::io::utf8PathToWide(name.c_str(), path))
        return Load(path, templateCheck, ask, failed);
    if (reading)
        return LoadOutcome::Stopped;
    if (ask && !ConfirmReplace())
        return LoadOutcome::Stopped;
    // Opened by its bytes, the file is read through the system's link to the
    // descriptor, a path that is text. That link names this process and a
    // number, another at every run: the pictures the document embeds go to the
    // folder of the file's own name, which the next open of it finds again.
    SSource source;
    source.shownPath = shownFileName(name);
    source.descriptor = kel::os::openRegularFile(name.c_str());
    if (source.descriptor < 0) {
        failed.push_back(SLoadFailure{source.shownPath, DOCUMENT_LOAD_NO_FILE});
        return LoadOutcome::Failed;
    }
    const std::string link = "/proc/self/fd/" + std::to_string(source.descriptor);
    source.readPath = kel::core::UTF8ToWide(kel::core::string<char>(link.c_str()));
    source.namedAs = distinctFileName(absoluteNameOfLink(link, name));
    const LoadOutcome outcome = Read(source, templateCheck, failed);
    ::close(source.descriptor);
    return outcome;
}

DocumentSession::LoadOutcome DocumentSession::Read(const SSource& source, bool templateCheck,
                                                   std::vector<SLoadFailure>& failed)
{
    // The file is known as it was before the reading: a change while it is
    // read is a change since. A file opened by its bytes gets no path to know.
    const bool keepsPath = source.descriptor < 0;
    const kel::io::SFileIdentity file =
        keepsPath ? kel::io::readFileIdentity(source.readPath.c_str()) : kel::io::SFileIdentity();
    WebDocument* loaded = new WebDocument();
    const kel::s32 result = ReadDocumentFile(*loaded, source);
    // Cancelling loses nothing and needs no word: the open document, its file,
    // its history and the recent files are as they were.
    if (result == DOCUMENT_LOAD_CANCELLED) {
        loaded->drop();
        return LoadOutcome::Stopped;
    }
    if (result != DOCUMENT_LOAD_OK) {
        loaded->drop();
        // Told by the caller, with every other file that failed, over the
        // window as it then is.
        failed.push_back(SLoadFailure{source.shownPath, result});
        return LoadOutcome::Failed;
    }
    AdoptLoadedDocument(loaded, source, templateCheck, file);
    // The messages come over the window as it now is.
    if (!keepsPath)
        getUserPrompt().tell(makeNameNotKeptMessage(source.shownPath), sAppTitleShort, PromptMessageKind::Warning);
    if (document->isDamaged())
        getUserPrompt().tell(makeDamagedDocumentMessage(source.shownPath), sAppTitleShort, PromptMessageKind::Warning);
    // Pictures that cannot be shown stay in the document; the user hears of them
    // once, with the folder and the reason where the disk was the cause.
    const WebDocument::SExtractionFailure& notPutOut = document->getExtractionFailure();
    if (notPutOut.reason != 0 && !unshownImagesTold) {
        unshownImagesTold = true;
        getUserPrompt().tell(makePicturesNotPutOutMessage(notPutOut.folder, notPutOut.reason), sAppTitleShort,
                             PromptMessageKind::Warning);
    }
    if (!document->getUnshownImages().empty())
        TellUnshownImagesOnce();
    return LoadOutcome::Opened;
}

kel::s32 DocumentSession::ReadDocumentFile(WebDocument& loaded, const SSource& source)
{
    reading = true;
    // The document's pictures come after it opens, so a page of large pictures paints at once.
    WebRenderer* renderer = getCurrentRenderer();
    if (renderer)
        renderer->setBackgroundDecoding(true);
    kel::s32 result = DOCUMENT_LOAD_NO_FILE;
    {
        // Gone before the document is put in place or a message comes.
        DocumentReadProgress progress(getUserPrompt(), source.shownPath);
        result = loaded.loadFromFile(source.readPath, &progress, source.namedAs);
    }
    if (renderer)
        renderer->setBackgroundDecoding(false);
    reading = false;
    return result;
}

void DocumentSession::TellUnshownImagesOnce()
{
    if (unshownImagesTold || !document)
        return;
    unshownImagesTold = true;
    getUserPrompt().tell(sDocumentImagesNotShown, sAppTitleShort, PromptMessageKind::Warning);
}

void DocumentSession::AdoptLoadedDocument(WebDocument* loaded, const SSource& source, bool templateCheck,
                                          const kel::io::SFileIdentity& file)
{
    // Nothing is painted until the new document is in place: on the way the
    // tabs close and open, and each would repaint the window's damage.
    host.HoldPainting(true);
    // The selected tab shows the new document's page when it can, rather
    // than being closed and built again.
    Release(DocumentRelease::Replace, ImageCache::Keep);
    document = loaded;
    // A template, a document that could not be read whole, or one whose name
    // cannot be its path opens as an unsaved copy: the first Save asks for a
    // name and the file stays.
    const bool isTemplate = templateCheck && IsInTemplatesFolder(source.shownPath);
    if (isTemplate || document->isDamaged() || source.descriptor >= 0)
        document->setFilePath(L"");
    if (!document->getFilePath().empty())
        ownFile = file;
    WebHierarchicalElement* page = nullptr;
    const kel::s32 pageId = document->getActivePageId();
    if (pageId != -1) {
        WebHierarchicalElement* found = document->findById(pageId, true);
        if (found && found->isType(ETI_PAGE))
            page = found;
    }
    // A tab just opened on the new document has laid its page out already
    // (or will at its first paint), so the content flag would only lay a
    // large page out a second time.
    const bool openedTab = host.ShowFirstPage(page);
    RefreshFlags flags = RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Title;
    if (!openedTab)
        flags = flags | RefreshFlags::Content;
    Apply(flags);
    host.HoldPainting(false);
}

void DocumentSession::OpenFromCommandLine(const std::vector<std::string>& names)
{
    if (names.empty()) {
        NewDocument(false);
        return;
    }
    std::vector<SLoadFailure> failed;
    OpenFirstReadableNamed(names, true, false, failed);
    TellLoadFailures(failed);
}

bool DocumentSession::ChooseAndOpenFile(const stringw& folder)
{
    if (!ConfirmReplace())
        return false;
    const stringw path = getUserPrompt().chooseFileToOpen(
        SFileChoice{sDocumentFileLoadDialogCaption, folder, stringw(), sDocumentFileSaveDialogExtensions});
    if (path.empty())
        return false;
    setLastSaveFilePath(folderOfPath(path));
    // Only a document that opened joins the recent files.
    if (!LoadDocument(path, false, false))
        return false;
    AddRecentFile(path);
    return true;
}

bool DocumentSession::OpenRecentFile(kel::u32 index)
{
    if (index >= recentFiles.size())
        return false;
    // A copy: the list changes below.
    const stringw entry = recentFiles.get(index);
    if (document && document->getFilePath() == entry)
        return false;
    // Asked as Open asks: only unsaved changes are at stake.
    if (!ConfirmReplace())
        return false;
    // An entry that opened moves to the front; one that did not stays where it
    // is (its disk may only be away for now).
    if (!LoadDocument(entry, false, false))
        return false;
    AddRecentFile(entry);
    return true;
}

void DocumentSession::AddRecentFile(const stringw& path)
{
    recentFiles.add(path);
    Apply(RefreshFlags::RecentFiles);
}

void DocumentSession::StoreCurrentPageInDocument()
{
    WebHierarchicalElement* page = document ? host.GetCurrentPage() : nullptr;
    if (page)
        document->setActivePageId(page->getId());
}

bool DocumentSession::WriteDocumentFile(const stringw& path, kel::u32 flags)
{
    int error = 0;
    if (document->saveToFile(path, flags, &error))
        return true;
    const stringw& picture = document->getPictureNotSaved();
    getUserPrompt().tell(picture.empty() ? makeWriteFailureMessage(path, error) : makePictureNotSavedMessage(path, picture),
                         sAppTitleShort, PromptMessageKind::Error);
    return false;
}

DocumentSession::OwnFileWrite DocumentSession::CheckOwnFile(const stringw& path)
{
    const kel::io::SFileIdentity now = kel::io::readFileIdentity(path.c_str());
    // A file gone since is not overwritten: the save puts the document there again.
    if (!ownFile.exists || !now.exists || kel::io::isSameFile(ownFile, now))
        return OwnFileWrite::AsUsual;
    switch (getUserPrompt().askOverwriteOrSaveElsewhere(makeChangedFileQuestion(path), sAppTitleShort)) {
    case OverwriteAnswer::Overwrite:
        break;
    case OverwriteAnswer::SaveElsewhere:
        return OwnFileWrite::Elsewhere;
    case OverwriteAnswer::Cancel:
        return OwnFileWrite::Cancelled;
    }
    // The link the document was read through is followed as ever; a link put in
    // its place since is replaced by the document, and what it leads to stays.
    const bool sameLink =
        ownFile.isLink && now.isLink && ownFile.entryDevice == now.entryDevice && ownFile.entryInode == now.entryInode;
    return now.isLink && !sameLink ? OwnFileWrite::ReplacingLink : OwnFileWrite::AsUsual;
}

bool DocumentSession::SaveDocument()
{
    if (!document || document->getFilePath().empty())
        return SaveDocumentAs();
    StoreCurrentPageInDocument();
    // A copy: the document's own path is not to be read while it is written.
    const stringw path = document->getFilePath();
    kel::u32 flags = DOCUMENT_WRITE_EMBEDDED_FILES;
    switch (CheckOwnFile(path)) {
    case OwnFileWrite::AsUsual:
        break;
    case OwnFileWrite::ReplacingLink:
        flags |= DOCUMENT_WRITE_REPLACE_LINK;
        break;
    case OwnFileWrite::Elsewhere:
        return SaveDocumentAs();
    case OwnFileWrite::Cancelled:
        return false;
    }
    if (!WriteDocumentFile(path, flags))
        return false;
    MarkSaved();
    Apply(RefreshFlags::Title);
    return true;
}

bool DocumentSession::SaveDocumentAs()
{
    if (!document)
        return false;
    int filter = 0;
    const stringw chosen = getUserPrompt().chooseFileToSave(
        SFileChoice{sDocumentFileSaveDialogCaption, GetDefaultFolder(), stringw(), sDocumentFileSaveDialogExtensions},
        &filter);
    if (chosen.empty())
        return false;
    bool appended = false;
    const stringw path = applySaveAsExtension(chosen, filter, &appended);
    if (isOnlyAnExtension(path)) {
        getUserPrompt().tell(makeOnlyAnExtensionMessage(path), sAppTitleShort, PromptMessageKind::Warning);
        return false;
    }
    if (!confirmReplaceOfExtendedName(getUserPrompt(), path, appended))
        return false;
    StoreCurrentPageInDocument();
    if (!WriteDocumentFile(path, DOCUMENT_WRITE_REMEMBER_PATH | DOCUMENT_WRITE_EMBEDDED_FILES))
        return false;
    // Only a written file joins the recent files; templates never do.
    RefreshFlags changed = RefreshFlags::Title;
    const stringw folder = folderOfPath(path);
    if (!IsInTemplatesFolder(folder)) {
        setLastSaveFilePath(folder);
        recentFiles.add(path);
        changed = changed | RefreshFlags::RecentFiles;
    }
    MarkSaved();
    Apply(changed);
    return true;
}

void DocumentSession::MarkSaved()
{
    UndoManager* undo = UndoManager::getInstance(false);
    savedStepSerial = undo ? undo->getLastClosedStepSerial() : 0;
    if (document)
        document->clearChangedBeyondHistory();
    // Typing on after the save is a change of its own, which undo takes
    // back to what was written.
    if (undo)
        undo->sealLastClosedStep();
    // The file just written is the one the next Save may write over unasked.
    ownFile = document && !document->getFilePath().empty() ? kel::io::readFileIdentity(document->getFilePath().c_str())
                                                           : kel::io::SFileIdentity();
}

bool DocumentSession::ConfirmClose()
{
    UndoManager* undo = UndoManager::getInstance(false);
    // Unsaved changes are offered a save; a cancelled or failed save keeps
    // the program open.
    if (IsModified())
        return AskToSaveChanges();
    return !(undo && undo->hasHistory()) || getUserPrompt().askOkCancel(sAreYouSureChangesLost, sAppTitleShort);
}

void DocumentSession::Apply(RefreshFlags flags)
{
    SEditOutcome outcome;
    outcome.refresh = flags;
    host.ApplyOutcome(outcome);
}
