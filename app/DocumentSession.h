#pragma once
// The open document and what belongs to it between the commands that replace,
// load and save it: the serial of the undo step of the last save (the
// modified mark), the recent-files list and the templates folder. It runs
// New, Open, Open Recent, Save, Save As, the start-up's and the desktop's
// loads and the close of the program, asking through the installed prompt
// (dialogs/UserPrompt.h) in the order the questions come, and tells the
// window that shows the document what to do through IDocumentSessionHost.
//
// An unsaved change is never thrown away without a question: a modified
// document asks Save, Discard or Cancel before New, Open, Open Recent or a
// desktop open replaces it, and a failed or cancelled save cancels the
// command. A file that cannot be read, or a read the user cancelled, leaves
// the open document as it was; a failed save leaves the old file as it was
// and the document modified.
//
// Every file the session writes goes through WriteDocumentFile, and every
// document it reads is put in place by AdoptLoadedDocument; the mark of the
// last save is set in MarkSaved alone. Both remember which file the document's
// path named then (its identity), and Save writes over that path only while
// it still names the same file, unchanged: a file changed or replaced since
// (by another program, or by a symbolic link put in its place) is the user's
// to overwrite or to leave by saving elsewhere.
//
// Window-free: the main window implements the host; tests run the session
// with a stand-in host and a scripted prompt, without a display.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RecentFilesList.h"
#include "app/documentCommandRules.h"
#include "core/fileIdentity.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "editor/EditOutcome.h"

class Diagram;
class UndoManager;
class WebDocument;
class WebHierarchicalElement;

// How the open document goes: for good, or for another document whose first
// page the selected tab waits to show.
enum class DocumentRelease {
    Close,   // every tab closes
    Replace, // every tab but the selected one closes; that one waits, empty
};

// What the session asks of the window that shows its document.
class IDocumentSessionHost {
public:
    virtual ~IDocumentSessionHost() = default;

    // The open document is about to go: the tool returns to Select, the
    // selection empties and its tabs close as release says.
    virtual void ReleaseDocument(DocumentRelease release) = 0;
    // A new document is in place: its page (null for none) opens in an
    // activated tab, the waiting one when it can, and becomes the selection;
    // a waiting tab that nothing took closes. True when a tab shows the page.
    virtual bool ShowFirstPage(WebHierarchicalElement* page) = 0;
    // The page of the selected tab, or null.
    virtual WebHierarchicalElement* GetCurrentPage() = 0;
    // Brings the window up to date with what a step changed; ends in the
    // window's one refresh entry point.
    virtual void ApplyOutcome(const SEditOutcome& outcome) = 0;
    // While held, nothing of the window paints: a document being replaced
    // shows at once, whole, when the hold ends.
    virtual void HoldPainting(bool held) = 0;
};

class DocumentSession {
public:
    using stringw = kel::core::stringw;

    // No document until CreateNewDocument or a load; the host is told of
    // every change from then on.
    explicit DocumentSession(IDocumentSessionHost& host);
    // Drops the document; stores the recent files when they changed.
    ~DocumentSession();
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    // ---- State
    // Null only before the first document and while one is being replaced.
    WebDocument* GetDocument() const { return document; }
    // The slot the document pointer lives in, for a reader that must follow
    // every replacement (the main window's own code).
    WebDocument* const& GetDocumentSlot() const { return document; }
    // The newest closed undo step is not the one of the last save. Steps are
    // compared by serial, which never repeats, not by address.
    bool IsModified() const;
    // The window title for the document as it is (makeWindowTitle).
    stringw GetTitle() const;

    // ---- Start: the stored recent files, and the templates folder created.
    void LoadRecentFiles();
    void CreateTemplatesFolder();
    // The per-user data folder + "templates"; empty without a data folder.
    const stringw& GetTemplatesFolder() const { return templatesFolder; }
    bool IsInTemplatesFolder(const stringw& path) const;
    const RecentFilesList& GetRecentFiles() const { return recentFiles; }
    // Where file choosers start: the Documents folder, else the stored
    // "LastSaveFilePath" when it is a folder, else empty.
    stringw GetDefaultFolder() const;

    // ---- Replacing the document
    // Tool back to Select, selection cleared, document released, undo
    // history cleared, tabs closed and the image cache emptied.
    void CloseDocument();
    // Closes the document and puts a new one in its place with the page
    // "New Diagram" open in a tab.
    void CreateNewDocument();
    // A page "New Diagram" at the top of the document (recorded in undo when
    // given), or null without a document.
    Diagram* AddNewPage(UndoManager* undo);
    // New; with ask, the save question first when the document is modified
    // (nothing is asked otherwise). False when the user cancelled.
    bool NewDocument(bool ask);
    // The one load routine. templateCheck: a file inside the templates
    // folder opens untitled. ask: a question first when there is undo
    // history (or the save question when modified). A file that cannot be
    // loaded keeps the open document as it was and says why. A read that
    // outlasts a second shows progress that the user may cancel: the open
    // document then stays as it was, without a word. True when the file was
    // loaded; false, doing nothing, while another file is being read.
    bool LoadDocument(const stringw& path, bool templateCheck, bool ask);
    // Several documents named at once (a start's command line, a later start's
    // request): the window holds one document, so the first of them that can
    // be read opens, tried in order as LoadDocument loads (ask: its question
    // once, before the first). Files that could not be read are added to
    // failed rather than told one by one, so that TellLoadFailures tells them
    // all in one message. A question declined or a read cancelled ends the
    // trying. True when a document opened.
    bool OpenFirstReadable(const std::vector<stringw>& paths, bool templateCheck, bool ask,
                           std::vector<SLoadFailure>& failed);
    // The same for documents named by the system (a start's command line, a
    // later start's request): names as bytes, UTF-8 or not. A path here is
    // text, so a name that is not UTF-8 cannot be a document's path: its file
    // is opened by its bytes as an unsaved copy, and the user is told why, in
    // a message that shows the name as far as it can be shown.
    bool OpenFirstReadableNamed(const std::vector<std::string>& names, bool templateCheck, bool ask,
                                std::vector<SLoadFailure>& failed);
    // One message for all of failed (makeLoadFailuresMessage); none for none.
    void TellLoadFailures(const std::vector<SLoadFailure>& failed);
    // A file is being read: the window answers meanwhile, but opens nothing
    // else (LoadDocument lets such an open go) and must not touch the document.
    bool IsReading() const { return reading; }
    // Start-up: the documents named after the program's own name, as the
    // system gave them (OpenFirstReadableNamed with the template rule, no
    // question, failures in one message), else a new one.
    void OpenFromCommandLine(const std::vector<std::string>& names);
    // Open: the save question when modified, the chooser, then the load; a
    // file that opened joins the recent files.
    bool ChooseAndOpenFile(const stringw& folder);
    // Open Recent: the entry at index (nothing when it is the open file); it
    // moves to the front when it opened.
    bool OpenRecentFile(kel::u32 index);
    // Moves the path to the front of the recent files.
    void AddRecentFile(const stringw& path);

    // ---- Saving
    // The selected tab's page becomes the document's ActivePageId; without
    // one the stored id stays.
    void StoreCurrentPageInDocument();
    // Save (Save As for an untitled document); false when cancelled or failed.
    bool SaveDocument();
    bool SaveDocumentAs();
    // Save, Discard or Cancel for a modified document: true when the caller
    // may go on (Discard, or Save succeeded).
    bool AskToSaveChanges();
    // Before the program closes: the save question for a modified document,
    // the close question for one with undo history; true when it may close.
    bool ConfirmClose();
    // Pictures of the open document found undecodable after it opened (they are decoded
    // in the background): the user hears of them unless already told at the open.
    void TellUnshownImagesOnce();

private:
    // The document goes; a document just loaded keeps the image cache its
    // reader filled (its nodes find their pictures there by the names the
    // file stores, and saving finds there the pictures it could not show).
    enum class ImageCache { Clear, Keep };
    void Release(DocumentRelease release, ImageCache images);
    // One file of an open: Opened; Failed, the file added to failed; or
    // Stopped (question declined, read cancelled, another read under way).
    enum class LoadOutcome { Opened, Failed, Stopped };
    LoadOutcome Load(const stringw& path, bool templateCheck, bool ask, std::vector<SLoadFailure>& failed);
    // Tries load on 0, 1 ... count - 1 until one opens or stops; the views
    // follow when failures were added to failed and nothing opened.
    bool OpenFirst(std::size_t count, const std::vector<SLoadFailure>& failed,
                   const std::function<LoadOutcome(std::size_t)>& load);
    // Load for a name as the system gives it; one that is not UTF-8 is opened
    // by its bytes.
    LoadOutcome LoadNamed(const std::string& name, bool templateCheck, bool ask, std::vector<SLoadFailure>& failed);
    // Where a document is read from: a file's own path, or, for a file opened by
    // the bytes of its name, the system's link to the descriptor it was opened
    // with, while messages show the name as far as it can be shown and its
    // pictures' folder is named after the name whole (distinctFileName).
    struct SSource {
        stringw readPath;
        stringw shownPath;
        // What the folder of its pictures is named after; empty: readPath.
        stringw namedAs;
        // Open while the file is read, else -1.
        int descriptor = -1;
    };
    // The read and adoption Load and LoadNamed share; the caller asked first.
    LoadOutcome Read(const SSource& source, bool templateCheck, std::vector<SLoadFailure>& failed);
    // Reads the file into loaded, with progress once the read outlasts a second
    // (DOCUMENT_LOAD_CANCELLED when the user stopped it).
    kel::s32 ReadDocumentFile(WebDocument& loaded, const SSource& source);
    // A document just read takes the open one's place and opens its stored page;
    // file is the identity its path had when the reading began.
    void AdoptLoadedDocument(WebDocument* loaded, const SSource& source, bool templateCheck,
                             const kel::io::SFileIdentity& file);
    // How Save may write over the document's own file at path: as usual when it
    // is still the file last read or written (or gone), else as the user chose.
    enum class OwnFileWrite { AsUsual, ReplacingLink, Elsewhere, Cancelled };
    OwnFileWrite CheckOwnFile(const stringw& path);
    bool ConfirmReplace();
    // Writes the document to path; a failure is told, naming the file and the
    // system's reason. True when written.
    bool WriteDocumentFile(const stringw& path, kel::u32 flags);
    void MarkSaved();
    void Apply(RefreshFlags flags);

    IDocumentSessionHost& host;
    // The document's one long-lived reference.
    WebDocument* document = nullptr;
    kel::u64 savedStepSerial = 0;
    // What the document's path named when it was last read or written; nothing
    // for a document without a file.
    kel::io::SFileIdentity ownFile;
    // The unshown-pictures message came for the open document: it comes once.
    bool unshownImagesTold = false;
    // A file is being read (the window answers meanwhile).
    bool reading = false;
    RecentFilesList recentFiles;
    stringw templatesFolder;
};
