// The document session without a window: New, Open, Open Recent, Save, Save
// As, the start-up's and the desktop's loads and the close question, with a
// scripted prompt, private user folders and a stand-in for the main window.
// What the window makes of it (tabs, menus, pictures) is the main window's
// document test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentSession.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "tests/support/DocumentFiles.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/PrivateUserFolders.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TinyDisk.h"
#include "tests/support/UnprivilegedChild.h"
#include "texts/preferences.h"

namespace {

using kel::core::stringw;
using Kind = ScriptedPrompt::Kind;

// UTF-8 of a message, to pass it through a file.
std::string narrow(const std::wstring& text)
{
    return kel::core::wideToUTF8(kel::core::stringw(text.c_str())).c_str();
}

// How many descriptors this process holds.
std::size_t openDescriptors()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

using documentfiles::bytesOf;
using documentfiles::firstChild;
using documentfiles::writeDocument;
using documentfiles::writeLongDocument;

// The main window as the session sees it: one tab that shows the page it was
// last given, the title it was last told, and a log of what it was asked.
class StandInWindow : public IDocumentSessionHost {
public:
    void ReleaseDocument(DocumentRelease release) override
    {
        log.push_back(release == DocumentRelease::Close ? "close" : "replace");
        page = nullptr;
    }
    bool ShowFirstPage(WebHierarchicalElement* first) override
    {
        log.push_back("show");
        page = first;
        return page != nullptr;
    }
    WebHierarchicalElement* GetCurrentPage() override { return page; }
    void ApplyOutcome(const SEditOutcome& outcome) override
    {
        log.push_back("apply");
        applied = applied | outcome.refresh;
        if (hasFlag(outcome.refresh, RefreshFlags::Title))
            title = session->GetTitle().c_str();
    }
    void HoldPainting(bool held) override { log.push_back(held ? "hold" : "resume"); }

    DocumentSession* session = nullptr;
    WebHierarchicalElement* page = nullptr;
    std::vector<std::string> log;
    RefreshFlags applied = RefreshFlags::Nothing;
    std::wstring title;
};

class DocumentSessionTest : public ::testing::Test {
protected:
    DocumentSessionTest() { start(); }

    // The session as the main window starts it; a second start reads what
    // the first stored when it ended.
    void start()
    {
        session = std::make_unique<DocumentSession>(window);
        window.session = session.get();
        session->LoadRecentFiles();
        session->CreateTemplatesFolder();
        session->CreateNewDocument();
    }
    void restart()
    {
        session.reset();
        start();
    }

    WebDocument* document() const { return session->GetDocument(); }
    // One recorded change, as a command makes it.
    void edit(const wchar_t* name = L"Edited")
    {
        UndoScope scope;
        firstChild(document())->rename(name, scope.getUndoManager(), false);
    }
    void undo() { UndoManager::getInstance()->undo(); }
    void redo() { UndoManager::getInstance()->redo(); }
    std::wstring title() const { return session->GetTitle().c_str(); }

    bool saveAs(const std::string& path)
    {
        prompt.chooseFileToSave(widePath(path).c_str());
        return session->SaveDocumentAs();
    }
    // What the Open command does.
    bool open() { return session->ChooseAndOpenFile(session->GetDefaultFolder()); }
    std::wstring filePath() const { return document()->getFilePath().c_str(); }
    std::vector<std::wstring> recent() const
    {
        std::vector<std::wstring> list;
        for (kel::u32 i = 0; i < session->GetRecentFiles().size(); ++i)
            list.push_back(session->GetRecentFiles().get(i).c_str());
        return list;
    }
    std::vector<std::wstring> recentNames() const
    {
        std::vector<std::wstring> names;
        for (const std::wstring& path : recent())
            names.push_back(path.substr(path.rfind(L'/') + 1));
        return names;
    }

    PrivateUserFolders folders;
    ScriptedPrompt prompt;
    FreshUndoManager freshUndo;
    StandInWindow window;
    std::unique_ptr<DocumentSession> session;
};

} // namespace

TEST_F(DocumentSessionTest, TitleFollowsSavesEditsAndUndo)
{
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str());
    EXPECT_TRUE(session->SaveDocumentAs());
    EXPECT_EQ(filePath(), widePath(folders.document("plan.skmd")).c_str());
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.document("plan.skmd")));
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    EXPECT_EQ(window.title, title()) << "the window is told";
    edit();
    EXPECT_EQ(title(), L"Skemio - plan.skmd*");
    undo();
    EXPECT_EQ(title(), L"Skemio - plan.skmd");

    edit();
    EXPECT_TRUE(session->SaveDocument()); // no question: the document has its name
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    EXPECT_EQ(window.title, title()) << "the window is told";
    undo();
    EXPECT_EQ(title(), L"Skemio - plan.skmd*");
    redo();
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    undo();
    edit(L"Other"); // a new step after the saved one was undone
    EXPECT_EQ(title(), L"Skemio - plan.skmd*");

    EXPECT_EQ(recent(), std::vector<std::wstring>{widePath(folders.document("plan.skmd")).c_str()});
    EXPECT_EQ(getLastSaveFilePath(), widePath(folders.documentsFolder()));
    EXPECT_EQ(prompt.asked()[0].folder, widePath(folders.documentsFolder()).c_str());
    EXPECT_EQ(prompt.asked()[0].message, L"Please specify a file name to save the document at");
}

TEST_F(DocumentSessionTest, WhoIsAskedBeforeTheDocumentIsReplaced)
{
    const std::string target = folders.document("target.skmd");
    writeDocument(target, L"Target");
    enum Entry { New, Open, OpenRecent, Desktop };
    enum State { Fresh, SavedWithHistory, Modified };
    struct Case {
        Entry entry;
        State state;
        std::vector<Kind> asked;
    };
    // Every way in asks about unsaved changes only: before any change and
    // right after a save there is nothing to lose.
    const std::vector<Case> cases = {
        {New, Fresh, {}},
        {New, SavedWithHistory, {}},
        {New, Modified, {Kind::SaveQuestion}},
        {Open, Fresh, {Kind::OpenFile}},
        {Open, SavedWithHistory, {Kind::OpenFile}},
        {Open, Modified, {Kind::SaveQuestion, Kind::OpenFile}},
        {OpenRecent, Fresh, {}},
        {OpenRecent, SavedWithHistory, {}},
        {OpenRecent, Modified, {Kind::SaveQuestion}},
        {Desktop, Fresh, {}},
        {Desktop, SavedWithHistory, {}},
        {Desktop, Modified, {Kind::SaveQuestion}},
    };
    for (bool goOn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(&c - cases.data()) + (goOn ? " answered yes" : " cancelled"));
            session->NewDocument(false);
            if (c.state == SavedWithHistory) {
                edit();
                ASSERT_TRUE(saveAs(folders.document("saved.skmd")));
            } else if (c.state == Modified) {
                edit();
            }
            session->AddRecentFile(widePath(target));
            // Not recorded: marks the open document without changing its state.
            firstChild(document())->setName(L"Marker");
            prompt.forget();
            std::vector<Kind> expected = c.asked;
            if (!goOn && c.entry == Open && c.state == Modified)
                expected.pop_back(); // cancelled before the chooser
            for (Kind kind : expected) {
                if (kind == Kind::Question)
                    prompt.answerQuestion(goOn);
                else if (kind == Kind::SaveQuestion)
                    prompt.answerSaveQuestion(goOn ? SaveChangesAnswer::Discard : SaveChangesAnswer::Cancel);
                else
                    prompt.chooseFileToOpen(goOn ? widePath(target).c_str() : L"");
            }
            switch (c.entry) {
            case New:
                session->NewDocument(true);
                break;
            case Open:
                open();
                break;
            case OpenRecent:
                session->OpenRecentFile(0);
                break;
            case Desktop:
                session->LoadDocument(widePath(target), true, true);
                break;
            }
            EXPECT_EQ(prompt.askedKinds(), expected);
            const bool replaced = goOn || c.asked.empty();
            if (replaced) {
                EXPECT_STREQ(firstChild(document())->getName(), c.entry == New ? L"New Diagram" : L"Target");
            } else {
                EXPECT_STREQ(firstChild(document())->getName(), L"Marker");
            }
            if (!replaced) {
                EXPECT_EQ(session->IsModified(), c.state == Modified);
            }
        }
    }
}

// The user's walk: Ctrl+N, then File > Open Recent. Nothing is at stake, so
// nothing is asked (the scripted prompt fails on any question); with an
// unsaved change the save question comes, and Save writes it first.
TEST_F(DocumentSessionTest, OpenRecentAsksOnlyWhenChangesAreUnsaved)
{
    const std::string first = folders.document("first.skmd");
    const std::string second = folders.document("second.skmd");
    writeDocument(first, L"First");
    writeDocument(second, L"Second");
    session->AddRecentFile(widePath(second));
    session->AddRecentFile(widePath(first));
    EXPECT_TRUE(session->NewDocument(true));
    EXPECT_TRUE(session->OpenRecentFile(0));
    EXPECT_STREQ(firstChild(document())->getName(), L"First");
    EXPECT_TRUE(prompt.asked().empty());

    edit(L"First edited");
    prompt.answerSaveQuestion(SaveChangesAnswer::Save);
    EXPECT_TRUE(session->OpenRecentFile(1));
    EXPECT_STREQ(firstChild(document())->getName(), L"Second");
    EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::SaveQuestion});
    EXPECT_EQ(prompt.asked()[0].message, L"Do you want to save the changes to the current document first?");
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"second.skmd", L"first.skmd"}));
    prompt.forget();
    session->OpenRecentFile(1);
    EXPECT_STREQ(firstChild(document())->getName(), L"First edited") << "saved before it was replaced";
    EXPECT_TRUE(prompt.asked().empty());
}

TEST_F(DocumentSessionTest, SavingFromTheQuestionSavesFirstAndAFailedSaveStops)
{
    edit(L"Mine");
    // Save runs Save As for the untitled document; cancelling its chooser stops New.
    prompt.answerSaveQuestion(SaveChangesAnswer::Save).chooseFileToSave(L"");
    EXPECT_FALSE(session->NewDocument(true));
    EXPECT_STREQ(firstChild(document())->getName(), L"Mine");

    prompt.answerSaveQuestion(SaveChangesAnswer::Save).chooseFileToSave(widePath(folders.document("first")).c_str());
    EXPECT_TRUE(session->NewDocument(true));
    EXPECT_STREQ(firstChild(document())->getName(), L"New Diagram");
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.document("first.skmd")));

    // A save that fails stops the command and keeps the document.
    edit(L"Again");
    prompt.answerSaveQuestion(SaveChangesAnswer::Save)
        .chooseFileToSave(widePath(folders.document("gone/second")).c_str()) // no such folder
        .acknowledgeMessage();
    EXPECT_FALSE(session->NewDocument(true));
    EXPECT_EQ(prompt.asked().back().message, L"Could not write the file '" +
                                                 std::wstring(widePath(folders.document("gone/second.skmd")).c_str()) +
                                                 L"'. The folder it should go into does not exist.");
    EXPECT_STREQ(firstChild(document())->getName(), L"Again");
    EXPECT_TRUE(session->IsModified());
}

TEST_F(DocumentSessionTest, RecentFilesMoveToTheFrontAndKeepFive)
{
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        const std::string path = folders.document(std::string(name) + ".skmd");
        writeDocument(path, widePath(name).c_str());
        prompt.chooseFileToOpen(widePath(path).c_str());
        EXPECT_TRUE(open());
    }
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"F.skmd", L"E.skmd", L"D.skmd", L"C.skmd", L"B.skmd"}));
    EXPECT_TRUE(hasFlag(window.applied, RefreshFlags::RecentFiles)) << "the window is told";

    // Reopening D loads it and moves it first.
    session->OpenRecentFile(2);
    EXPECT_STREQ(firstChild(document())->getName(), L"D");
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));
    // The open file itself: nothing happens, nothing is asked.
    EXPECT_FALSE(session->OpenRecentFile(0));
    EXPECT_EQ(prompt.pending(), 0u);
    // An entry beyond the list does nothing.
    EXPECT_FALSE(session->OpenRecentFile(7));

    // A missing entry gives the load error and stays where it is.
    std::filesystem::remove(folders.document("C.skmd"));
    WebDocument* open = document();
    prompt.acknowledgeMessage();
    EXPECT_FALSE(session->OpenRecentFile(3));
    EXPECT_EQ(document(), open);
    EXPECT_EQ(prompt.asked().back().caption, L"Loading Failed");
    EXPECT_EQ(prompt.asked().back().message, L"Error loading document '" +
                                                 std::wstring(widePath(folders.document("C.skmd")).c_str()) +
                                                 L"', the file could not be opened.");
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));

    // A file that does not open through Open never joins the list.
    std::ofstream(folders.document("notes.txt")) << "not a document";
    for (const char* name : {"notes.txt", "gone.skmd"}) {
        prompt.chooseFileToOpen(widePath(folders.document(name)).c_str()).acknowledgeMessage();
        EXPECT_FALSE(this->open()) << name;
    }
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));

    // The list is stored when the session ends and read at the next start.
    restart();
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));
}

TEST_F(DocumentSessionTest, FailedSavesKeepTheOldFileAndTheMark)
{
    // A folder the ordinary user may write, holding a write-protected document.
    const std::string shared = folders.homeFolder() + "/shared";
    PrivateUserFolders::makeFolder(shared);
    const std::string path = shared + "/locked.skmd";
    ASSERT_TRUE(saveAs(path));
    edit();
    const std::string old = bytesOf(path);
    ::chmod(folders.homeFolder().c_str(), 0755);
    ::chmod(shared.c_str(), 0777);
    ::chmod(path.c_str(), 0444);
    // Root writes any file, so the save runs as an ordinary user.
    const int refused = runUnprivileged([&] {
        prompt.acknowledgeMessage();
        const bool saved = session->SaveDocument();
        const bool told = !prompt.asked().empty() &&
                          prompt.asked().back().message == L"Could not write the file '" + std::wstring(filePath()) +
                                                               L"'. You have no permission to write there.";
        return !saved && told ? 0 : 1;
    });
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(title(), L"Skemio - locked.skmd*");

    // A folder that went away: the message says so, the mark stays.
    std::filesystem::remove_all(shared);
    prompt.acknowledgeMessage();
    EXPECT_FALSE(session->SaveDocument());
    EXPECT_EQ(prompt.asked().back().message,
              L"Could not write the file '" + filePath() + L"'. The folder it should go into does not exist.");
    EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Error);
    EXPECT_EQ(title(), L"Skemio - locked.skmd*");

    // Save As onto something that is no file: refused, left as it was.
    PrivateUserFolders::makeFolder(folders.document("taken.skmd"));
    prompt.chooseFileToSave(widePath(folders.document("taken.skmd")).c_str()).acknowledgeMessage();
    EXPECT_FALSE(session->SaveDocumentAs());
    EXPECT_EQ(prompt.asked().back().message, L"Could not write the file '" +
                                                 std::wstring(widePath(folders.document("taken.skmd")).c_str()) +
                                                 L"'. A folder of that name is in the way.");
    EXPECT_TRUE(std::filesystem::is_directory(folders.document("taken.skmd")));
    EXPECT_EQ(title(), L"Skemio - locked.skmd*");
    EXPECT_EQ(recent().size(), 1u); // only the file that was written
}

// Every reason a save can fail for, made real: the message names the file and
// says why in plain words. The read-only folder is met as an ordinary user (root
// may write anywhere), the full disk on a small disk of a child process's own.
TEST_F(DocumentSessionTest, AFailedSaveNamesTheFileAndTheReason)
{
    const std::string readOnly = folders.homeFolder() + "/read-only";
    const std::string full = folders.homeFolder() + "/full";
    PrivateUserFolders::makeFolder(readOnly);
    PrivateUserFolders::makeFolder(full);
    PrivateUserFolders::makeFolder(folders.document("in-the-way.skmd"));
    ::chmod(folders.homeFolder().c_str(), 0755);
    ::chmod(readOnly.c_str(), 0555);
    // Whatever a child process was told, where the test can read it.
    const std::string told = folders.homeFolder() + "/told";
    PrivateUserFolders::makeFolder(told);
    ::chmod(told.c_str(), 0777);

    enum class Where { Here, AsOrdinaryUser, OnAFullDisk };
    struct Case {
        const char* what;
        std::string path;
        Where where;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"read-only folder", readOnly + "/plan.skmd", Where::AsOrdinaryUser, L"You have no permission to write there."},
        {"a folder in the way", folders.document("in-the-way.skmd"), Where::Here,
         L"A folder of that name is in the way."},
        {"missing folder", folders.document("missing/plan.skmd"), Where::Here,
         L"The folder it should go into does not exist."},
        {"full disk", full + "/plan.skmd", Where::OnAFullDisk, L"There is no space left on the disk."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = told + "/" + c.what;
        // Save As to the path; what was told, written down for the parent.
        const auto save = [&]() {
            if (c.where == Where::OnAFullDisk) {
                // The disk is filled to its last byte first.
                std::ofstream filler(full + "/filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), block.size()))
                    filler.flush();
            }
            prompt.chooseFileToSave(widePath(c.path).c_str()).acknowledgeMessage();
            const bool saved = session->SaveDocumentAs();
            std::ofstream(record, std::ios::binary)
                << (prompt.asked().empty() ? std::string() : narrow(prompt.asked().back().message));
            return saved ? 1 : 0;
        };
        int status = 0;
        switch (c.where) {
        case Where::Here:
            status = save();
            break;
        case Where::AsOrdinaryUser:
            status = runUnprivileged(save);
            break;
        case Where::OnAFullDisk:
            status = runOnTinyDisk(full, 16, save);
            break;
        }
        if (status == kTinyDiskUnavailable) {
            // The reason's words are checked apart (DocumentRules); here the system would
            // have to lend a disk to fill.
            std::cout << "[ SKIPPED  ] " << c.what << ": this system lets the test mount no disk of its own\n";
            continue;
        }
        EXPECT_EQ(status, 0) << "nothing was saved";
        EXPECT_EQ(bytesOf(record),
                  narrow(L"Could not write the file '" + std::wstring(widePath(c.path).c_str()) + L"'. " + c.reason));
        EXPECT_EQ(title(), L"Skemio - Unsaved Document");
        if (c.where == Where::Here) {
            EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Error);
            prompt.forget();
        }
    }
    ::chmod(readOnly.c_str(), 0755);
}

// Save writes over the document's own file unasked only while it is the file
// last read or written there, unchanged. Anything else done to it since (a
// change in place, another file put there, a symbolic link put in its place, a
// link pointed elsewhere) asks whether to overwrite it or save elsewhere. The
// link the document was read through is followed as ever.
TEST_F(DocumentSessionTest, SaveAsksBeforeWritingOverAFileThatChangedSince)
{
    const std::string plan = folders.document("plan.skmd");
    const std::string other = folders.document("other.txt");
    const std::string victim = folders.document("victim.txt");
    const std::string target = folders.document("target.skmd");
    const std::string link = folders.document("link.skmd");
    const std::wstring question = L"The file '" + std::wstring(widePath(plan).c_str()) +
                                  L"' was changed or replaced since it was opened or last saved. Do you want to "
                                  L"overwrite it, or save the document elsewhere?";
    // Replaces path with a file of the same size and time as the one there.
    const auto replaceKeepingSizeAndTime = [](const std::string& path) {
        const std::string swap = path + ".new";
        std::ofstream(swap, std::ios::binary) << bytesOf(path);
        std::filesystem::last_write_time(swap, std::filesystem::last_write_time(path));
        std::filesystem::rename(swap, path);
    };
    enum class Change { None, InPlace, Replaced, LinkPutInItsPlace, Removed };
    struct Case {
        const char* what;
        Change change;
        OverwriteAnswer answer;
    };
    const Case cases[] = {
        {"unchanged", Change::None, OverwriteAnswer::Cancel},
        {"changed in place, cancelled", Change::InPlace, OverwriteAnswer::Cancel},
        {"changed in place, overwritten", Change::InPlace, OverwriteAnswer::Overwrite},
        {"replaced by a file of the same size and time", Change::Replaced, OverwriteAnswer::Overwrite},
        {"a link put in its place, cancelled", Change::LinkPutInItsPlace, OverwriteAnswer::Cancel},
        {"a link put in its place, overwritten", Change::LinkPutInItsPlace, OverwriteAnswer::Overwrite},
        {"a link put in its place, saved elsewhere", Change::LinkPutInItsPlace, OverwriteAnswer::SaveElsewhere},
        {"removed", Change::Removed, OverwriteAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(plan);
        writeDocument(plan, L"Plan");
        std::ofstream(victim, std::ios::binary) << "someone else's file";
        session->LoadDocument(widePath(plan), false, false);
        edit(L"Mine");
        prompt.forget();
        // Saved once: that save's file is the document's own too.
        ASSERT_TRUE(session->SaveDocument());
        EXPECT_TRUE(prompt.asked().empty());
        edit(L"Mine again");

        switch (c.change) {
        case Change::None:
            break;
        case Change::InPlace:
            std::ofstream(plan, std::ios::binary | std::ios::app) << "more";
            break;
        case Change::Replaced:
            replaceKeepingSizeAndTime(plan);
            break;
        case Change::LinkPutInItsPlace:
            std::filesystem::remove(plan);
            std::filesystem::create_symlink(victim, plan);
            break;
        case Change::Removed:
            std::filesystem::remove(plan);
            break;
        }
        const bool asks = c.change != Change::None && c.change != Change::Removed;
        if (asks)
            prompt.answerOverwriteQuestion(c.answer);
        if (asks && c.answer == OverwriteAnswer::SaveElsewhere)
            prompt.chooseFileToSave(widePath(folders.document("elsewhere")).c_str());
        const std::string before = bytesOf(plan);
        const bool saved = session->SaveDocument();

        EXPECT_EQ(saved, !asks || c.answer != OverwriteAnswer::Cancel);
        if (asks) {
            ASSERT_FALSE(prompt.asked().empty());
            EXPECT_EQ(prompt.asked()[0].kind, Kind::OverwriteQuestion);
            EXPECT_EQ(prompt.asked()[0].message, question);
        } else {
            EXPECT_TRUE(prompt.asked().empty());
        }
        EXPECT_EQ(bytesOf(victim), "someone else's file") << "what a link put there leads to stays";
        if (asks && c.answer == OverwriteAnswer::Overwrite) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(plan))) << "no link now";
        }
        if (!saved || c.answer == OverwriteAnswer::SaveElsewhere) {
            EXPECT_EQ(bytesOf(plan), before) << "left as it was";
        }
        if (c.answer == OverwriteAnswer::SaveElsewhere && asks) {
            EXPECT_EQ(title(), L"Skemio - elsewhere.skmd");
        } else {
            EXPECT_EQ(title(), saved ? L"Skemio - plan.skmd" : L"Skemio - plan.skmd*");
        }
        // Whatever was decided, an unchanged file is saved over unasked next time.
        if (saved) {
            prompt.forget();
            edit(L"Once more");
            EXPECT_TRUE(session->SaveDocument());
            EXPECT_TRUE(prompt.asked().empty());
        }
        std::filesystem::remove(folders.document("elsewhere.skmd"));
    }

    // A document read through a link: saves follow the link, unasked, and the
    // link stays; a change of the file it leads to asks, and Overwrite still
    // writes through the link.
    writeDocument(target, L"Target");
    std::filesystem::create_symlink(target, link);
    session->LoadDocument(widePath(link), false, false);
    edit(L"Through the link");
    prompt.forget();
    const std::string old = bytesOf(target);
    ASSERT_TRUE(session->SaveDocument());
    EXPECT_TRUE(prompt.asked().empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(bytesOf(target), old);
    edit(L"Again through the link");
    std::ofstream(target, std::ios::binary | std::ios::app) << "more";
    prompt.answerOverwriteQuestion(OverwriteAnswer::Overwrite);
    EXPECT_TRUE(session->SaveDocument());
    EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::OverwriteQuestion});
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    WebDocument* reread = new WebDocument;
    ASSERT_EQ(reread->loadFromFile(widePath(target)), DOCUMENT_LOAD_OK);
    EXPECT_STREQ(firstChild(reread)->getName(), L"Again through the link");
    reread->drop();
}

TEST_F(DocumentSessionTest, SaveAsAsksBeforeReplacingTheNameItAppended)
{
    const std::string existing = folders.document("plan.skmd");
    writeDocument(existing, L"Old");
    const std::string old = bytesOf(existing);

    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str()).answerQuestion(false);
    EXPECT_FALSE(session->SaveDocumentAs());
    EXPECT_EQ(prompt.asked().back().message, L"The file '" + std::wstring(widePath(existing).c_str()) +
                                                 L"' already exists. Do you want to replace it?");
    EXPECT_EQ(bytesOf(existing), old);
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str()).answerQuestion(true);
    EXPECT_TRUE(session->SaveDocumentAs());
    EXPECT_NE(bytesOf(existing), old);

    // The name as typed is the chooser's to confirm: no second question.
    prompt.chooseFileToSave(widePath(existing).c_str());
    EXPECT_TRUE(session->SaveDocumentAs());

    // Into the templates folder: neither the recent files nor the last folder change.
    const stringw lastFolder = getLastSaveFilePath();
    const size_t recentCount = recent().size();
    prompt.chooseFileToSave(widePath(folders.templatesFolder() + "/mine.skmt").c_str());
    EXPECT_TRUE(session->SaveDocumentAs());
    EXPECT_EQ(recent().size(), recentCount);
    EXPECT_EQ(getLastSaveFilePath(), lastFolder);
}

// Names that cannot be saved under are refused with what stands in the way,
// and nothing is written: a name that is only the extension, and a folder of
// the name, typed in full or reached by the appended extension (never asked
// about as a file to replace).
TEST_F(DocumentSessionTest, SaveAsRefusesANameThatIsOnlyAnExtensionOrAFolder)
{
    std::filesystem::create_directory(folders.document("plan.skmd"));
    std::filesystem::create_directory(folders.document("box.skmt"));
    const std::wstring onlyExtension =
        L"' is only an extension, so the document was not saved. Please type a name in front of it.";
    const std::wstring folderInTheWay = L"'. A folder of that name is in the way.";
    const struct {
        std::string typed;
        int filter;
        std::string refused;
        const std::wstring& because;
    } cases[] = {
        {".skmt", 0, ".skmt", onlyExtension},
        {".SKMD", 0, ".SKMD", onlyExtension},
        {".", 1, ".skmt", onlyExtension},
        {"plan", 0, "plan.skmd", folderInTheWay},
        {"plan.skmd", 0, "plan.skmd", folderInTheWay},
        {"box.", 1, "box.skmt", folderInTheWay},
    };
    for (const auto& c : cases) {
        prompt.chooseFileToSave(widePath(folders.document(c.typed)).c_str(), c.filter).acknowledgeMessage();
        EXPECT_FALSE(session->SaveDocumentAs()) << c.typed;
        const std::vector<Kind> kinds = prompt.askedKinds();
        ASSERT_GE(kinds.size(), 2u);
        EXPECT_EQ(std::vector<Kind>(kinds.end() - 2, kinds.end()), (std::vector<Kind>{Kind::SaveFile, Kind::Message}))
            << c.typed << ": told, never asked";
        const std::wstring message = prompt.asked().back().message;
        EXPECT_NE(message.find(L"'" + std::wstring(widePath(folders.document(c.refused)).c_str()) + c.because),
                  std::wstring::npos)
            << c.typed << ": " << std::string(message.begin(), message.end());
        EXPECT_EQ(title(), L"Skemio - Unsaved Document") << c.typed;
    }
    EXPECT_FALSE(std::filesystem::exists(folders.document(".skmt")));
    EXPECT_FALSE(std::filesystem::exists(folders.document(".skmd")));
    EXPECT_TRUE(recent().empty());

    // A name ending in a dot takes the extension after it.
    prompt.chooseFileToSave(widePath(folders.document("x.")).c_str());
    EXPECT_TRUE(session->SaveDocumentAs());
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.document("x.skmd")));
    EXPECT_EQ(title(), L"Skemio - x.skmd");
}

// "Skemio Template (*.skmt)" chosen and a bare name typed: a template is
// written, in the document format, and it opens as one.
TEST_F(DocumentSessionTest, SaveAsWithTheTemplateFilterWritesATemplate)
{
    edit(L"Letterhead");
    const std::string folder = folders.templatesFolder();
    prompt.chooseFileToSave(widePath(folder + "/tpl1").c_str(), 1);
    EXPECT_TRUE(session->SaveDocumentAs());
    EXPECT_EQ(prompt.asked()[0].wildcard,
              L"Skemio Document (*.skmd)|*.skmd|Skemio Template (*.skmt)|*.skmt|All files (*.*)|*.*");
    EXPECT_EQ(title(), L"Skemio - tpl1.skmt");
    EXPECT_FALSE(std::filesystem::exists(folder + "/tpl1.skmd"));
    ASSERT_TRUE(std::filesystem::is_regular_file(folder + "/tpl1.skmt"));

    // Started with it, the template opens as an unsaved copy of itself.
    session->NewDocument(false);
    session->OpenFromCommandLine({folder + "/tpl1.skmt"});
    EXPECT_STREQ(firstChild(document())->getName(), L"Letterhead");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // A typed extension wins over the filter.
    prompt.chooseFileToSave(widePath(folders.document("plan.skmd")).c_str(), 1);
    EXPECT_TRUE(session->SaveDocumentAs());
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
}

TEST_F(DocumentSessionTest, ADamagedDocumentOpensUntitledAndItsFileStays)
{
    const std::string path = folders.document("damaged.skmd");
    {
        WebDocument* damaged = new WebDocument;
        for (int i = 0; i < 5; ++i)
            damaged->createPage(nullptr);
        ASSERT_TRUE(damaged->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        damaged->drop();
    }
    std::string bytes = bytesOf(path);
    bytes.resize(bytes.size() - 30);
    std::ofstream(path, std::ios::binary) << bytes;
    {
        WebDocument* probe = new WebDocument;
        ASSERT_EQ(probe->loadFromFile(widePath(path)), DOCUMENT_LOAD_OK);
        ASSERT_TRUE(probe->isDamaged());
        probe->drop();
    }

    prompt.chooseFileToOpen(widePath(path).c_str()).acknowledgeMessage();
    EXPECT_TRUE(open());
    EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Warning);
    EXPECT_NE(prompt.asked().back().message.find(L"could not be read"), std::wstring::npos);
    EXPECT_EQ(filePath(), L"");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // The first Save asks for a name; the damaged file stays as it was.
    prompt.chooseFileToSave(widePath(folders.document("rescued")).c_str());
    EXPECT_TRUE(session->SaveDocument());
    EXPECT_EQ(bytesOf(path), bytes);
    EXPECT_EQ(title(), L"Skemio - rescued.skmd");
}

TEST_F(DocumentSessionTest, PicturesFoundUnshownAfterTheOpenAreToldOncePerDocument)
{
    // Pictures decoded in the background may turn out damaged one by one.
    prompt.acknowledgeMessage();
    session->TellUnshownImagesOnce();
    session->TellUnshownImagesOnce();
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked().back().kind, Kind::Message);
    EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Warning);

    // The next document may tell again.
    session->NewDocument(false);
    prompt.acknowledgeMessage();
    session->TellUnshownImagesOnce();
    EXPECT_EQ(prompt.asked().size(), 2u);
}

// A picture read from the document file is saved from there or from its
// put-out copy, whichever still holds it; with both changed on the disk since
// the open, Save is refused with a message naming the picture, the file stays
// as it was and the document stays modified.
TEST_F(DocumentSessionTest, SaveIsRefusedWhenAPictureIsWholeNowhere)
{
    registerNodeTypes();
    RecordingRenderer renderer;
    renderer.loadsFromDisk = true;
    setCurrentRenderer(&renderer);
    const std::string picture = folders.homeFolder() + "/gone/picture.png";
    const std::string plan = folders.document("plan.skmd");
    std::string pixels(256 * 1024, '\0');
    for (size_t at = 0; at < pixels.size(); ++at)
        pixels[at] = static_cast<char>(at * 7 + (at >> 9));
    const struct {
        const char* what;
        bool copyCutShort;
        bool reloadedFirst;
        bool saved;
    } cases[] = {
        {"document file rewritten", false, false, true},
        {"document file rewritten and the copy cut short", true, false, false},
        {"reloaded from the copy, then the copy cut short", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture's own file is gone once the document holds it.
        PrivateUserFolders::makeFolder(folders.homeFolder() + "/gone");
        std::ofstream(picture, std::ios::binary) << pixels;
        WebDocument* written = documentfiles::newDocumentShowing(picture);
        ASSERT_TRUE(written->saveToFile(widePath(plan), DOCUMENT_WRITE_EMBEDDED_FILES));
        written->drop();
        std::filesystem::remove_all(folders.homeFolder() + "/gone");
        renderer.clearImageCache();
        ASSERT_TRUE(session->LoadDocument(widePath(plan), false, false));
        edit(L"Mine");

        // Another program writes zeros over the picture in the document file.
        std::string onDisk = bytesOf(plan);
        const size_t at = onDisk.find(pixels);
        ASSERT_NE(at, std::string::npos);
        const int descriptor = ::open(plan.c_str(), O_WRONLY);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::pwrite(descriptor, std::string(pixels.size(), '\0').data(), pixels.size(), static_cast<off_t>(at)),
                  static_cast<ssize_t>(pixels.size()));
        const timespec times[2] = {{978307200, 0}, {978307200, 0}};
        ASSERT_EQ(::futimens(descriptor, times), 0);
        ::close(descriptor);
        if (c.copyCutShort) {
            size_t copies = 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.homeFolder()))
                if (entry.is_regular_file() && bytesOf(entry.path().string()) == pixels) {
                    // Reload Image from Disk took the copy as it was; it changed after.
                    if (c.reloadedFirst)
                        session->GetDocument()->takePictureFileAsItIs(widePath(entry.path().string()));
                    std::filesystem::resize_file(entry.path(), 1000);
                    ++copies;
                }
            ASSERT_EQ(copies, 1u) << "the picture is put out once";
        }

        prompt.forget();
        prompt.answerOverwriteQuestion(OverwriteAnswer::Overwrite);
        if (!c.saved)
            prompt.acknowledgeMessage();
        const std::string before = bytesOf(plan);
        EXPECT_EQ(session->SaveDocument(), c.saved);
        if (c.saved) {
            EXPECT_NE(bytesOf(plan).find(pixels), std::string::npos) << "the picture saved whole";
            EXPECT_EQ(title(), L"Skemio - plan.skmd");
        } else {
            ASSERT_EQ(prompt.asked().size(), 2u);
            EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Error);
            EXPECT_EQ(prompt.asked().back().message,
                      L"Could not write the file '" + std::wstring(widePath(plan).c_str()) +
                          L"'. The picture '" + std::wstring(widePath(picture).c_str()) +
                          L"' was changed or cut short on the disk since it was last read or saved, wherever it was "
                          L"kept, so it could not be saved. The file was left as it was. To save the picture as "
                          L"its file holds it now, right-click it and choose Reload Image from Disk, then save "
                          L"again; or delete it from the page.");
            EXPECT_TRUE(bytesOf(plan) == before) << "a refused save changed the file";
            EXPECT_EQ(title(), L"Skemio - plan.skmd*");
        }
        session->NewDocument(false);
        renderer.clearImageCache();
        std::filesystem::remove(plan);
    }
    setCurrentRenderer(nullptr);
}

// A read that outlasts a second shows progress naming the file; a quicker one
// shows none. Meanwhile the window answers, but opens nothing else.
TEST_F(DocumentSessionTest, ALongReadShowsProgressAndAQuickOneNone)
{
    const std::string path = folders.document("long.skmd");
    writeLongDocument(path, 3000, L"Long");
    ASSERT_TRUE(session->LoadDocument(widePath(path), false, false)) << "the clock stands still";
    EXPECT_TRUE(prompt.progressShown().empty());

    session->NewDocument(false);
    const std::string other = folders.document("other.skmd");
    writeDocument(other, L"Other");
    int reentered = 0;
    prompt.duringProgress([&] { reentered += session->LoadDocument(widePath(other), false, true) ? 10 : 1; });
    FakeClock::tickOnEveryRead(100);
    const bool loaded = session->LoadDocument(widePath(path), false, false);
    FakeClock::install(100000);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(prompt.progressShown().size(), 1u);
    const ScriptedPrompt::Progress& shown = prompt.progressShown()[0];
    EXPECT_EQ(shown.caption, L"Opening Document");
    EXPECT_EQ(shown.message, L"Reading 'long.skmd'...");
    EXPECT_TRUE(shown.cancellable);
    EXPECT_TRUE(shown.ended);
    ASSERT_GE(shown.updates.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shown.updates.begin(), shown.updates.end()));
    EXPECT_GT(shown.updates.front(), 0.f);
    EXPECT_LE(shown.updates.back(), 1.f);
    EXPECT_EQ(reentered, static_cast<int>(shown.updates.size())) << "each open asked for meanwhile is let go";
    EXPECT_STREQ(firstChild(document())->getName(), L"Long");
    EXPECT_TRUE(prompt.asked().empty());
}

// Cancelling the progress loses nothing and says nothing, whichever way the
// file was opened: the document, its file, its mark and history, the recent
// files and the window stay as they were.
TEST_F(DocumentSessionTest, ACancelledReadLeavesEverythingAsItWas)
{
    const std::string longPath = folders.document("long.skmd");
    writeLongDocument(longPath, 3000, L"Long");
    const std::string ownPath = folders.document("own.skmd");
    writeDocument(ownPath, L"Own");
    for (const std::string& path : {longPath, ownPath}) {
        prompt.chooseFileToOpen(widePath(path).c_str());
        ASSERT_TRUE(open());
    }
    edit();
    WebDocument* const before = document();
    const kel::u64 step = UndoManager::getInstance()->getLastClosedStepSerial();
    const std::vector<std::wstring> recentBefore = recent();
    const size_t logBefore = window.log.size();
    const std::wstring titleBefore = title();

    enum Entry { Open, OpenRecent, Desktop, CommandLine };
    for (Entry entry : {Open, OpenRecent, Desktop, CommandLine}) {
        SCOPED_TRACE(entry);
        prompt.forget();
        prompt.cancelProgressAt(1);
        FakeClock::tickOnEveryRead(100);
        const stringw wide = widePath(longPath);
        bool opened = false;
        std::vector<Kind> asked = {Kind::SaveQuestion};
        switch (entry) {
        case Open:
            prompt.answerSaveQuestion(SaveChangesAnswer::Discard).chooseFileToOpen(wide.c_str());
            opened = open();
            asked.push_back(Kind::OpenFile);
            break;
        case OpenRecent:
            prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
            opened = session->OpenRecentFile(1);
            break;
        case Desktop:
            prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
            opened = session->LoadDocument(wide, true, true);
            break;
        case CommandLine:
            session->OpenFromCommandLine({longPath});
            asked.clear();
            break;
        }
        FakeClock::install(100000);
        EXPECT_FALSE(opened);
        EXPECT_EQ(prompt.askedKinds(), asked) << "no message";
        EXPECT_EQ(prompt.progressShown().back().updates.size(), 1u);
        EXPECT_TRUE(prompt.progressShown().back().ended);
        EXPECT_EQ(document(), before);
        EXPECT_EQ(filePath(), std::wstring(widePath(ownPath).c_str()));
        EXPECT_TRUE(session->IsModified());
        EXPECT_EQ(UndoManager::getInstance()->getLastClosedStepSerial(), step);
        EXPECT_EQ(UndoManager::getInstance()->getUndoStepCount(), 1u);
        EXPECT_EQ(recent(), recentBefore);
        EXPECT_EQ(window.log.size(), logBefore) << "the window was not touched";
        EXPECT_EQ(title(), titleBefore);
    }

    // Not cancelled, the same file opens.
    prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
    EXPECT_TRUE(session->OpenRecentFile(1));
    EXPECT_STREQ(firstChild(document())->getName(), L"Long");
    EXPECT_FALSE(session->IsModified());
}

TEST_F(DocumentSessionTest, TheCommandLineOpensItsDocumentOrANewOne)
{
    edit();
    session->OpenFromCommandLine({}); // no question at start-up
    ASSERT_EQ(document()->getChildren().size(), 1u);
    EXPECT_STREQ(firstChild(document())->getName(), L"New Diagram");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // A template, named through a path that differs from the templates folder
    // only in letter case, opens as an unsaved copy.
    writeDocument(folders.templatesFolder() + "/Letter.skmt", L"Template");
    std::filesystem::create_directory_symlink(folders.dataFolder(), folders.homeFolder() + "/.local/share/SKEMIO");
    session->OpenFromCommandLine({folders.homeFolder() + "/.local/share/SKEMIO/templates/Letter.skmt"});
    EXPECT_STREQ(firstChild(document())->getName(), L"Template");
    EXPECT_EQ(filePath(), L"");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // The Open command applies no template rule.
    session->NewDocument(false);
    ASSERT_TRUE(session->LoadDocument(widePath(folders.templatesFolder() + "/Letter.skmt"), false, false));
    EXPECT_EQ(title(), L"Skemio - Letter.skmt");

    // A missing file: the message, and the empty document stays.
    session->NewDocument(false);
    WebDocument* empty = document();
    prompt.acknowledgeMessage();
    session->OpenFromCommandLine({folders.document("missing.skmd")});
    EXPECT_EQ(prompt.asked().back().caption, L"Loading Failed");
    EXPECT_EQ(document(), empty);
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
}

// Names as the system gives them are bytes, and need not be UTF-8 (a file from
// an old archive, a name made in another locale): such a file opens by its
// bytes. Its name cannot be the document's path, so it opens as an unsaved
// copy, a message says why, and the file stays as it was. Whatever names it,
// names it as far as it can be shown.
TEST_F(DocumentSessionTest, ANameThatIsNotUtf8OpensByItsBytesAsAnUnsavedCopy)
{
    const auto placeAt = [](const std::string& written, const std::string& name) {
        ASSERT_EQ(std::rename(written.c_str(), name.c_str()), 0) << name;
    };
    const std::string latin1 = folders.document("caf\xE9.skmd");
    writeDocument(folders.document("written.skmd"), L"Caf\u00e9");
    placeAt(folders.document("written.skmd"), latin1);
    const std::string bytes = bytesOf(latin1);
    const std::wstring folder = widePath(folders.documentsFolder()).c_str();
    const std::size_t descriptors = openDescriptors();

    edit();
    prompt.acknowledgeMessage();
    session->OpenFromCommandLine(std::vector<std::string>{latin1});
    EXPECT_STREQ(firstChild(document())->getName(), L"Caf\u00e9");
    EXPECT_EQ(filePath(), L"");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
    EXPECT_FALSE(session->IsModified());
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].messageKind, PromptMessageKind::Warning);
    EXPECT_EQ(prompt.asked()[0].message,
              L"The name of the document '" + folder +
                  L"/caf\uFFFD.skmd' holds characters that cannot be read as text (shown as \uFFFD), so the "
                  L"document cannot be saved under that name. It opens as an unsaved copy: Save asks for a new "
                  L"name, and the file stays as it was.");

    // Save asks for a name; the file named by the bytes stays as it was.
    prompt.chooseFileToSave(widePath(folders.document("cafe")).c_str());
    EXPECT_TRUE(session->SaveDocument());
    EXPECT_EQ(title(), L"Skemio - cafe.skmd");
    EXPECT_EQ(bytesOf(latin1), bytes);

    // A later start's request: the same, after the question about unsaved changes.
    edit();
    std::vector<SLoadFailure> failed;
    prompt.forget();
    prompt.answerSaveQuestion(SaveChangesAnswer::Discard).acknowledgeMessage();
    EXPECT_TRUE(session->OpenFirstReadableNamed({latin1}, true, true, failed));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveQuestion, Kind::Message}));
    EXPECT_EQ(filePath(), L"");

    // Files that cannot be opened, or are no documents, are told in the one
    // message, by their names as far as they can be shown; the open document stays.
    const std::string text = folders.document("notes\xFF\xC3\xB6.txt");
    std::ofstream(text) << "just some text\n";
    WebDocument* const open = document();
    prompt.forget();
    prompt.acknowledgeMessage();
    session->OpenFromCommandLine(std::vector<std::string>{folders.document("gone\xE9.skmd"), text});
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].message,
              std::wstring(makeLoadFailuresMessage(
                               {{(folder + L"/gone\uFFFD.skmd").c_str(), DOCUMENT_LOAD_NO_FILE},
                                {(folder + L"/notes\uFFFD\u00f6.txt").c_str(), DOCUMENT_LOAD_NOT_A_DOCUMENT}})
                               .c_str()));
    EXPECT_EQ(document(), open);

    // A long read's progress names the file as it can be shown, not the way it
    // is read.
    const std::string longName = folders.document("long\xE9.skmd");
    writeLongDocument(folders.document("written.skmd"), 3000, L"Long");
    placeAt(folders.document("written.skmd"), longName);
    prompt.forget();
    prompt.acknowledgeMessage();
    FakeClock::tickOnEveryRead(100);
    const bool opened = session->OpenFirstReadableNamed({longName}, true, false, failed);
    FakeClock::install(100000);
    EXPECT_TRUE(opened);
    ASSERT_EQ(prompt.progressShown().size(), 1u);
    EXPECT_EQ(prompt.progressShown()[0].message, L"Reading 'long\uFFFD.skmd'...");
    EXPECT_STREQ(firstChild(document())->getName(), L"Long");

    // Nothing stays open once the documents are gone.
    session->NewDocument(false);
    EXPECT_EQ(openDescriptors(), descriptors);
}

// Several documents named at once (a start's command line, a later start's
// request): the first that can be read opens, the ones after it are not read,
// and every one that could not be opened is told in one message.
TEST_F(DocumentSessionTest, SeveralDocumentsOpenTheFirstReadableAndOneMessageTellsTheRest)
{
    const std::string text = folders.document("notes.txt");
    std::ofstream(text) << "just some text\n";
    writeDocument(folders.document("good.skmd"), L"Good");
    writeDocument(folders.document("later.skmd"), L"Later");
    const std::vector<stringw> paths = {widePath(folders.document("missing.skmd")), widePath(text),
                                        widePath(folders.document("good.skmd")),
                                        widePath(folders.document("later.skmd"))};
    std::vector<SLoadFailure> failed;
    EXPECT_TRUE(session->OpenFirstReadable(paths, true, false, failed));
    EXPECT_STREQ(firstChild(document())->getName(), L"Good");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].path, paths[0]);
    EXPECT_EQ(failed[1].result, DOCUMENT_LOAD_NOT_A_DOCUMENT);
    EXPECT_TRUE(prompt.asked().empty()) << "told by the caller, once";
    prompt.acknowledgeMessage();
    session->TellLoadFailures(failed);
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].caption, L"Loading Failed");
    EXPECT_EQ(prompt.asked()[0].messageKind, PromptMessageKind::Error);
    EXPECT_EQ(prompt.asked()[0].message, std::wstring(makeLoadFailuresMessage(failed).c_str()));

    // With changes the question comes once, before the first file; declined,
    // nothing is read or told.
    edit();
    prompt.forget();
    prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
    failed.clear();
    EXPECT_FALSE(session->OpenFirstReadable(paths, true, true, failed));
    EXPECT_TRUE(failed.empty());
    EXPECT_STREQ(firstChild(document())->getName(), L"Edited");
    prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
    EXPECT_TRUE(session->OpenFirstReadable(paths, true, true, failed));
    EXPECT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveQuestion, Kind::SaveQuestion}));
    EXPECT_EQ(failed.size(), 2u);

    // The command line, as `skemio *.skmd` in a folder of damaged files: one
    // message, the empty document stays.
    session->NewDocument(false);
    WebDocument* empty = document();
    std::vector<std::string> missing;
    for (int i = 0; i < 40; ++i)
        missing.push_back(folders.document("gone" + std::to_string(i) + ".skmd"));
    prompt.forget();
    prompt.acknowledgeMessage();
    session->OpenFromCommandLine(missing);
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_NE(prompt.asked()[0].message.find(L"And 35 more."), std::wstring::npos) << narrow(prompt.asked()[0].message);
    EXPECT_EQ(document(), empty);
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // One that opens after one that does not: the one message is the load
    // error as ever.
    prompt.acknowledgeMessage();
    session->OpenFromCommandLine({missing[0], folders.document("later.skmd")});
    EXPECT_STREQ(firstChild(document())->getName(), L"Later");
    EXPECT_EQ(prompt.asked().back().message,
              std::wstring(makeLoadFailureMessage(widePath(missing[0]), DOCUMENT_LOAD_NO_FILE).c_str()));
}

TEST_F(DocumentSessionTest, FileChoosersStartInTheDocumentsFolderElseTheLastOne)
{
    EXPECT_EQ(session->GetDefaultFolder(), widePath(folders.documentsFolder()));
    std::filesystem::remove_all(folders.documentsFolder());
    EXPECT_EQ(session->GetDefaultFolder(), stringw());
    const std::string last = folders.homeFolder() + "/last";
    PrivateUserFolders::makeFolder(last);
    setLastSaveFilePath(widePath(last));
    EXPECT_EQ(session->GetDefaultFolder(), widePath(last));
    setLastSaveFilePath(widePath(folders.homeFolder() + "/nowhere"));
    EXPECT_EQ(session->GetDefaultFolder(), stringw());
}

// The window lets the old document go before the session does, shows the new
// one's first page, and is brought up to date; a load holds its painting
// all the while, and a failed load replaces nothing.
TEST_F(DocumentSessionTest, TheWindowFollowsEveryReplacement)
{
    const std::string path = folders.document("stored.skmd");
    {
        WebDocument* written = new WebDocument;
        written->createPage(nullptr)->setName(L"First");
        Diagram* stored = written->createPage(nullptr);
        stored->setName(L"Stored");
        written->setActivePageId(stored->getId());
        ASSERT_TRUE(written->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        written->drop();
    }
    const RefreshFlags replaced = RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Title;
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> log;
        RefreshFlags applied;
        const wchar_t* shown;
    };
    const Step steps[] = {
        {"new",
         [&] { session->NewDocument(false); },
         {"replace", "show", "apply", "apply"},
         replaced | RefreshFlags::Content,
         L"New Diagram"},
        // The stored page's tab is laid out as it opens: no content refresh.
        {"load",
         [&] { session->LoadDocument(widePath(path), false, false); },
         {"hold", "replace", "show", "apply", "resume"},
         replaced,
         L"Stored"},
        {"failed load",
         [&] {
             prompt.acknowledgeMessage();
             session->LoadDocument(widePath(folders.document("missing.skmd")), false, false);
         },
         {"apply"},
         replaced | RefreshFlags::Content,
         L"Stored"},
        {"close", [&] { session->CloseDocument(); }, {"close"}, RefreshFlags::Nothing, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        window.log.clear();
        window.applied = RefreshFlags::Nothing;
        step.run();
        EXPECT_EQ(window.log, step.log);
        EXPECT_EQ(window.applied, step.applied);
        if (step.shown) {
            ASSERT_NE(window.page, nullptr);
            EXPECT_TRUE(document()->containsElement(window.page));
            EXPECT_STREQ(window.page->getName(), step.shown);
            EXPECT_EQ(window.title, title());
        } else {
            EXPECT_EQ(window.page, nullptr);
            EXPECT_EQ(document(), nullptr);
        }
        EXPECT_FALSE(UndoManager::getInstance()->hasHistory());
    }
}

TEST_F(DocumentSessionTest, TheShownPageIsStoredWhenSaving)
{
    Diagram* second = document()->createPage(nullptr);
    window.page = second;
    ASSERT_TRUE(saveAs(folders.document("pages.skmd")));
    EXPECT_EQ(document()->getActivePageId(), second->getId());
    // Without a page in front the stored id stays as it is.
    window.page = nullptr;
    document()->setActivePageId(firstChild(document())->getId());
    EXPECT_TRUE(session->SaveDocument());
    EXPECT_EQ(document()->getActivePageId(), firstChild(document())->getId());
}

TEST_F(DocumentSessionTest, ClosingAsksForChangesAndHistoryOnly)
{
    EXPECT_TRUE(session->ConfirmClose()) << "no history: no question";
    EXPECT_TRUE(prompt.asked().empty());

    edit();
    prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
    EXPECT_FALSE(session->ConfirmClose());
    prompt.answerSaveQuestion(SaveChangesAnswer::Save).chooseFileToSave(widePath(folders.document("closed")).c_str());
    EXPECT_TRUE(session->ConfirmClose());
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.document("closed.skmd"))) << "saved before closing";

    // History without changes (the save marked them): the close question.
    prompt.answerQuestion(false).answerQuestion(true);
    EXPECT_FALSE(session->ConfirmClose());
    EXPECT_TRUE(session->ConfirmClose());
    EXPECT_EQ(prompt.asked().back().message, L"Are you sure you want to close this program now?");
}
