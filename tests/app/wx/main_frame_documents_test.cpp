#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/wx/KelEditApp.h"
#include "app/wx/MainView.h"
#include "core/kelWxString.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebMindMap.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "editor/CommandIds.h"
#include "nodes/WebDocumentImageNode.h"
#include "render/WebImage.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "texts/preferences.h"
#include "tests/support/UnprivilegedChild.h"

namespace {

using kel::core::stringw;
using Kind = ScriptedPrompt::Kind;

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A document of one page named name, written to path.
void writeDocument(const std::string& path, const wchar_t* name = L"Page")
{
    WebDocument* document = new WebDocument;
    document->createPage(nullptr)->setName(name);
    ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
    document->drop();
}

WebHierarchicalElement* firstChild(WebHierarchicalElement* element)
{
    return element->getChildren().empty() ? nullptr : *element->getChildren().begin();
}

class DocumentCommandsTest : public MainFrameFixture {
protected:
    // One recorded change, as a command makes it.
    void edit(const wchar_t* name = L"Edited")
    {
        UndoScope scope;
        firstChild(frame->GetDocument())->rename(name, scope.getUndoManager(), false);
    }
    void undo() { UndoManager::getInstance()->undo(); }
    void redo() { UndoManager::getInstance()->redo(); }

    bool saveAs(const std::string& path)
    {
        prompt.chooseFileToSave(widePath(path).c_str());
        return frame->SaveDocumentAs();
    }
    std::wstring filePath() const { return frame->GetDocument()->getFilePath().c_str(); }
    std::vector<std::wstring> recent() const
    {
        std::vector<std::wstring> list;
        for (kel::u32 i = 0; i < frame->GetDocumentSession().GetRecentFiles().size(); ++i)
            list.push_back(frame->GetDocumentSession().GetRecentFiles().get(i).c_str());
        return list;
    }
    std::vector<std::wstring> recentNames() const
    {
        std::vector<std::wstring> names;
        for (const std::wstring& path : recent())
            names.push_back(path.substr(path.rfind(L'/') + 1));
        return names;
    }
};

} // namespace

TEST_F(DocumentCommandsTest, TitleFollowsSavesEditsAndUndo)
{
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str());
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(filePath(), widePath(folders.document("plan.skmd")).c_str());
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.document("plan.skmd")));
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    edit();
    EXPECT_EQ(title(), L"Skemio - plan.skmd*");
    undo();
    EXPECT_EQ(title(), L"Skemio - plan.skmd");

    edit();
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE)); // no question: the document has its name
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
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

TEST_F(DocumentCommandsTest, WhoIsAskedBeforeTheDocumentIsReplaced)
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
    const std::vector<Case> cases = {
        {New, Fresh, {Kind::Question}},
        {New, SavedWithHistory, {Kind::Question}},
        {New, Modified, {Kind::SaveQuestion}},
        {Open, Fresh, {Kind::OpenFile}},
        {Open, SavedWithHistory, {Kind::OpenFile}},
        {Open, Modified, {Kind::SaveQuestion, Kind::OpenFile}},
        {OpenRecent, Fresh, {Kind::Question}},
        {OpenRecent, SavedWithHistory, {Kind::Question}},
        {OpenRecent, Modified, {Kind::SaveQuestion}},
        {Desktop, Fresh, {}},
        {Desktop, SavedWithHistory, {Kind::Question}},
        {Desktop, Modified, {Kind::SaveQuestion}},
    };
    for (bool goOn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(&c - cases.data()) + (goOn ? " answered yes" : " cancelled"));
            frame->NewDocument(false);
            if (c.state == SavedWithHistory) {
                edit();
                ASSERT_TRUE(saveAs(folders.document("saved.skmd")));
            } else if (c.state == Modified) {
                edit();
            }
            frame->AddRecentFile(widePath(target));
            // Not recorded: marks the open document without changing its state.
            firstChild(frame->GetDocument())->setName(L"Marker");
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
                sendCommand(ID_FILE_NEW);
                break;
            case Open:
                sendCommand(ID_FILE_OPEN);
                break;
            case OpenRecent:
                sendCommand(ID_FILE_RECENT_FIRST);
                break;
            case Desktop:
                frame->LoadDocument(widePath(target), true, true);
                break;
            }
            EXPECT_EQ(prompt.askedKinds(), expected);
            const bool replaced = goOn || c.asked.empty();
            if (replaced) {
                EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), c.entry == New ? L"New Diagram" : L"Target");
            } else {
                EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"Marker");
            }
            if (!replaced) {
                EXPECT_EQ(frame->IsModified(), c.state == Modified);
            }
        }
    }
}

TEST_F(DocumentCommandsTest, SavingFromTheQuestionSavesFirstAndAFailedSaveStops)
{
    edit(L"Mine");
    // Save runs Save As for the untitled document; cancelling its chooser stops New.
    prompt.answerSaveQuestion(SaveChangesAnswer::Save).chooseFileToSave(L"");
    EXPECT_FALSE(frame->NewDocument(true));
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"Mine");

    prompt.answerSaveQuestion(SaveChangesAnswer::Save).chooseFileToSave(widePath(folders.document("first")).c_str());
    EXPECT_TRUE(frame->NewDocument(true));
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"New Diagram");
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.document("first.skmd")));

    // A save that fails stops the command and keeps the document.
    edit(L"Again");
    prompt.answerSaveQuestion(SaveChangesAnswer::Save)
        .chooseFileToSave(widePath(folders.document("gone/second")).c_str()) // no such folder
        .acknowledgeMessage();
    EXPECT_FALSE(frame->NewDocument(true));
    EXPECT_EQ(prompt.asked().back().message, L"Could not write file");
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"Again");
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(DocumentCommandsTest, RecentFilesMoveToTheFrontAndKeepFive)
{
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        const std::string path = folders.document(std::string(name) + ".skmd");
        writeDocument(path, widePath(name).c_str());
        prompt.chooseFileToOpen(widePath(path).c_str());
        EXPECT_TRUE(sendCommand(ID_FILE_OPEN));
    }
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"F.skmd", L"E.skmd", L"D.skmd", L"C.skmd", L"B.skmd"}));
    wxMenu* menu = frame->GetRecentFilesMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        wxMenuItem* item = menu->FindItemByPosition(static_cast<size_t>(i));
        EXPECT_EQ(item->GetId(), ID_FILE_RECENT_FIRST + i);
        EXPECT_EQ(item->GetItemLabel().ToStdWstring(), recent()[static_cast<size_t>(i)]);
    }

    // Reopening D asks, loads it and moves it first.
    prompt.answerQuestion(true);
    sendCommand(ID_FILE_RECENT_FIRST + 2);
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"D");
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));
    // The open file itself: nothing happens, nothing is asked.
    sendCommand(ID_FILE_RECENT_FIRST);
    EXPECT_EQ(prompt.pending(), 0u);
    // An entry beyond the list does nothing.
    sendCommand(ID_FILE_RECENT_FIRST + 7);

    // A missing entry gives the load error and still moves to the front.
    std::filesystem::remove(folders.document("C.skmd"));
    WebDocument* open = frame->GetDocument();
    prompt.answerQuestion(true).acknowledgeMessage();
    sendCommand(ID_FILE_RECENT_FIRST + 3);
    EXPECT_EQ(frame->GetDocument(), open);
    EXPECT_EQ(prompt.asked().back().caption, L"Loading Failed");
    EXPECT_EQ(prompt.asked().back().message,
              L"Error loading document '" + std::wstring(widePath(folders.document("C.skmd")).c_str()) +
                  L"', the file could not be opened.");
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"C.skmd", L"D.skmd", L"F.skmd", L"E.skmd", L"B.skmd"}));

    // The list is stored when the window closes and read at the next start.
    destroyFrame();
    buildFrame();
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"C.skmd", L"D.skmd", L"F.skmd", L"E.skmd", L"B.skmd"}));
    EXPECT_EQ(frame->GetRecentFilesMenu()->GetMenuItemCount(), 5u);
}

TEST_F(DocumentCommandsTest, NonAsciiPathsStayWholeInTitleRecentListAndMenu)
{
    const std::string path = folders.document("Pl\xC3\xA4ne \xE2\x9C\x93 R&D.skmd");
    ASSERT_TRUE(saveAs(path));
    EXPECT_EQ(title(), L"Skemio - Pl\u00e4ne \u2713 R&D.skmd");
    EXPECT_EQ(recent(), std::vector<std::wstring>{widePath(path).c_str()});
    EXPECT_EQ(frame->GetRecentFilesMenu()->FindItemByPosition(0)->GetItemLabelText().ToStdWstring(),
              std::wstring(widePath(path).c_str()));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(path)));

    frame->NewDocument(false);
    EXPECT_TRUE(frame->LoadDocument(widePath(path), false, false));
    EXPECT_EQ(title(), L"Skemio - Pl\u00e4ne \u2713 R&D.skmd");
}

TEST_F(DocumentCommandsTest, TheCurrentTabsPageIsStoredAndOpensOnLoad)
{
    WebDocument* document = frame->GetDocument();
    document->createFolder(nullptr);
    Diagram* second = document->createPage(nullptr);
    const kel::s32 secondId = second->getId();
    frame->OpenPage(second, true);
    ASSERT_TRUE(saveAs(folders.document("pages.skmd")));

    frame->NewDocument(false);
    ASSERT_TRUE(frame->LoadDocument(widePath(folders.document("pages.skmd")), false, false));
    EXPECT_EQ(frame->GetDocument()->getActivePageId(), secondId);
    WebHierarchicalElement* page = frame->GetDocument()->findById(secondId, true);
    ASSERT_NE(page, nullptr);
    // The stored page opens alone, in the selected tab, and is selected.
    EXPECT_EQ(frame->GetMainView()->GetPageCount(), 1u);
    EXPECT_EQ(frame->GetCurrentPage(), page);
    EXPECT_EQ(frame->GetSelectedElement(), page);

    // Without a tab the stored id stays as it is; one naming a folder opens none.
    frame->GetMainView()->CloseAllPages();
    frame->GetDocument()->setActivePageId(frame->GetDocument()->findFirstOfType(ETI_FOLDER, false)->getId());
    ASSERT_TRUE(saveAs(folders.document("folder.skmd")));
    ASSERT_TRUE(frame->LoadDocument(widePath(folders.document("folder.skmd")), false, false));
    EXPECT_EQ(frame->GetMainView()->GetPageCount(), 0u);
    EXPECT_EQ(frame->GetCurrentPage(), nullptr);
}

// Replacing the document starts the selected tab over on the new document's
// page when the tab was built for that kind of page (a mind map or not), and
// builds a new tab otherwise; every other tab closes and the old pages are let go.
TEST_F(DocumentCommandsTest, ReplacingTheDocumentReusesTheSelectedTabOfTheSameKind)
{
    auto write = [](const std::string& path, bool mindMap, const wchar_t* name) {
        WebDocument* written = new WebDocument;
        written->createPage(nullptr)->setName(L"First");
        Diagram* shown = mindMap ? written->createMindMap(nullptr) : written->createPage(nullptr);
        shown->setName(name);
        written->setActivePageId(shown->getId());
        ASSERT_TRUE(written->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
        written->drop();
    };
    write(folders.document("plan.skmd"), false, L"Plan");
    write(folders.document("map.skmd"), true, L"Map");
    write(folders.document("other map.skmd"), true, L"Other map");
    MainView* notebook = frame->GetMainView();
    // A second tab, changes to undo and a zoom on the tab that stays selected.
    frame->OpenPage(frame->GetDocument()->createPage(nullptr), true);
    frame->OpenPage(firstChild(frame->GetDocument()), true);
    edit();
    WebDocumentView* tab = notebook->GetCurrentPageView();
    tab->GetEditor()->SetZoom(1.5f);
    tab->UpdateZoomAndToolbars(false, true, false);
    ASSERT_EQ(notebook->GetPageCount(), 2u);

    const struct {
        const char* what;
        std::function<bool()> replace;
        bool sameTab;
        const wchar_t* caption;
        bool mindMap;
    } steps[] = {
        {"open a diagram", [&] { return frame->LoadDocument(widePath(folders.document("plan.skmd")), false, false); },
         true, L"Plan", false},
        {"open a mind map", [&] { return frame->LoadDocument(widePath(folders.document("map.skmd")), false, false); },
         false, L"Map", true},
        {"open another mind map",
         [&] { return frame->LoadDocument(widePath(folders.document("other map.skmd")), false, false); }, true,
         L"Other map", true},
        {"new after a mind map", [&] { return frame->NewDocument(false); }, false, L"New Diagram", false},
        {"new after a diagram", [&] { return frame->NewDocument(false); }, true, L"New Diagram", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        tab = notebook->GetCurrentPageView();
        ASSERT_NE(tab, nullptr);
        // Marked: a new tab may come at the old one's address.
        tab->SetName("the tab before");
        const kel::RefPtr<WebHierarchicalElement> oldPage =
            kel::RefPtr<WebHierarchicalElement>::share(tab->GetDocumentElement());
        ASSERT_TRUE(step.replace());
        pump();
        ASSERT_EQ(notebook->GetPageCount(), 1u);
        WebDocumentView* shown = notebook->GetCurrentPageView();
        EXPECT_EQ(shown->GetName() == "the tab before", step.sameTab);
        // Only this test still holds the old page.
        EXPECT_EQ(oldPage->getReferenceCount(), 1);
        WebHierarchicalElement* page = shown->GetDocumentElement();
        ASSERT_TRUE(page && frame->GetDocument()->containsElement(page));
        EXPECT_EQ(frame->GetSelectedElement(), page);
        EXPECT_EQ(notebook->GetPageText(0), wxString(step.caption));
        EXPECT_EQ(shown->GetEditor()->GetZoom(), 1.f);
        EXPECT_EQ(shown->GetTextZoomBox()->GetValue(), "100%");
        EXPECT_FALSE(UndoManager::getInstance()->hasHistory());
        EXPECT_NE(title().back(), L'*');
        // The page kind's toolbar and presets.
        EXPECT_EQ(shown->GetEditor()->IsMindMapPage(), step.mindMap);
        EXPECT_EQ(shown->GetStyleEntries().size(), step.mindMap ? 57u : 53u);
        EXPECT_EQ(shown->GetTextToolbar()->FindById(ID_TAB_ADD_TOPIC) != nullptr, step.mindMap);
        EXPECT_EQ(shown->GetTopicLineColorButton() != nullptr, step.mindMap);
        // The next step replaces a document with history.
        edit();
    }
}

TEST_F(DocumentCommandsTest, FailedSavesKeepTheOldFileAndTheMark)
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
    // Root writes any file, so the save runs as an ordinary user. The child
    // touches no window: the prompt is the scripted one.
    const int refused = runUnprivileged([&] {
        prompt.acknowledgeMessage();
        const bool saved = frame->SaveDocument();
        const bool told = !prompt.asked().empty() && prompt.asked().back().message == L"Could not write file";
        return !saved && told ? 0 : 1;
    });
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(title(), L"Skemio - locked.skmd*");

    // A folder that went away: the same message, the mark stays.
    std::filesystem::remove_all(shared);
    prompt.acknowledgeMessage();
    EXPECT_FALSE(frame->SaveDocument());
    EXPECT_EQ(prompt.asked().back().message, L"Could not write file");
    EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Error);
    EXPECT_EQ(title(), L"Skemio - locked.skmd*");

    // Save As onto something that is no file: refused, left as it was.
    PrivateUserFolders::makeFolder(folders.document("taken.skmd"));
    prompt.chooseFileToSave(widePath(folders.document("taken.skmd")).c_str()).acknowledgeMessage();
    EXPECT_FALSE(frame->SaveDocumentAs());
    EXPECT_TRUE(std::filesystem::is_directory(folders.document("taken.skmd")));
    EXPECT_EQ(title(), L"Skemio - locked.skmd*");
    EXPECT_EQ(recent().size(), 1u); // only the file that was written
}

TEST_F(DocumentCommandsTest, SaveAsAsksBeforeReplacingTheNameItAppended)
{
    const std::string existing = folders.document("plan.skmd");
    writeDocument(existing, L"Old");
    const std::string old = bytesOf(existing);

    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str()).answerQuestion(false);
    EXPECT_FALSE(frame->SaveDocumentAs());
    EXPECT_EQ(prompt.asked().back().message,
              L"The file '" + std::wstring(widePath(existing).c_str()) + L"' already exists. Do you want to replace it?");
    EXPECT_EQ(bytesOf(existing), old);
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str()).answerQuestion(true);
    EXPECT_TRUE(frame->SaveDocumentAs());
    EXPECT_NE(bytesOf(existing), old);

    // The name as typed is the chooser's to confirm: no second question.
    prompt.chooseFileToSave(widePath(existing).c_str());
    EXPECT_TRUE(frame->SaveDocumentAs());

    // Into the templates folder: neither the recent files nor the last folder change.
    const stringw lastFolder = getLastSaveFilePath();
    const size_t recentCount = recent().size();
    prompt.chooseFileToSave(widePath(folders.templatesFolder() + "/mine.skmt").c_str());
    EXPECT_TRUE(frame->SaveDocumentAs());
    EXPECT_EQ(recent().size(), recentCount);
    EXPECT_EQ(getLastSaveFilePath(), lastFolder);
}

TEST_F(DocumentCommandsTest, ADamagedDocumentOpensUntitledAndItsFileStays)
{
    const std::string path = folders.document("damaged.skmd");
    {
        WebDocument* document = new WebDocument;
        for (int i = 0; i < 5; ++i)
            document->createPage(nullptr);
        ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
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
    EXPECT_TRUE(sendCommand(ID_FILE_OPEN));
    EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Warning);
    EXPECT_NE(prompt.asked().back().message.find(L"could not be read"), std::wstring::npos);
    EXPECT_EQ(filePath(), L"");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // The first Save asks for a name; the damaged file stays as it was.
    prompt.chooseFileToSave(widePath(folders.document("rescued")).c_str());
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE));
    EXPECT_EQ(bytesOf(path), bytes);
    EXPECT_EQ(title(), L"Skemio - rescued.skmd");
}

TEST_F(DocumentCommandsTest, PicturesThatCannotBeShownAreToldOnceAndSavedBack)
{
    // Two nodes show one picture whose file held damaged bytes when it was saved.
    const std::string picture = folders.document("sketch.png");
    wxImage image(6, 4);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
    const std::string path = folders.document("sketches.skmd");
    {
        WebDocument* document = new WebDocument;
        Diagram* page = document->createPage(nullptr);
        for (int i = 0; i < 2; ++i) {
            WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
            node->setImageName(widePath(picture), nullptr);
            node->drop();
        }
        std::ofstream(picture, std::ios::binary) << "\x89PNG damaged";
        ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
    }
    std::filesystem::remove(picture);
    const std::string bytes = bytesOf(path);

    prompt.chooseFileToOpen(widePath(path).c_str()).acknowledgeMessage();
    EXPECT_TRUE(sendCommand(ID_FILE_OPEN));
    ASSERT_FALSE(prompt.asked().empty());
    EXPECT_EQ(prompt.asked().back().messageKind, PromptMessageKind::Warning);
    EXPECT_NE(prompt.asked().back().message.find(L"too large or damaged"), std::wstring::npos);
    EXPECT_EQ(filePath(), std::wstring(widePath(path).c_str())) << "the document itself was read whole";

    // A file that fails to open leaves the open document as it was, kept pictures too.
    const std::string text = folders.document("notes.txt");
    std::ofstream(text) << "just some text\n";
    prompt.chooseFileToOpen(widePath(text).c_str()).acknowledgeMessage();
    EXPECT_TRUE(sendCommand(ID_FILE_OPEN));
    EXPECT_EQ(prompt.asked().back().caption, L"Loading Failed");

    // Saved again, the document still carries the picture's bytes, unchanged.
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE));
    EXPECT_EQ(bytesOf(path), bytes);
}

TEST_F(DocumentCommandsTest, AFailedLoadKeepsTheOpenDocumentWithItsImages)
{
    // A picture on the page, read from a file that is gone afterwards.
    const std::string picture = folders.document("picture.png");
    wxImage image(7, 5);
    image.SetRGB(wxRect(0, 0, 7, 5), 200, 30, 40);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
    Diagram* page = static_cast<Diagram*>(firstChild(frame->GetDocument()));
    WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
    node->setImageName(widePath(picture), nullptr);
    ASSERT_NE(node->getImage(), nullptr);
    node->drop();
    std::filesystem::remove(picture);
    edit();
    frame->SetSelectedElement(page, true, false);
    WebDocument* open = frame->GetDocument();
    const std::wstring titleBefore = title();

    const std::string text = folders.document("notes.txt");
    std::ofstream(text) << "just some text\n";
    // Discarding the changes for a file that then cannot be read loses nothing.
    prompt.answerSaveQuestion(SaveChangesAnswer::Discard).chooseFileToOpen(widePath(text).c_str()).acknowledgeMessage();
    EXPECT_FALSE(frame->ChooseAndOpenFile(frame->GetDefaultFolder()));
    EXPECT_EQ(prompt.asked().back().caption, L"Loading Failed");
    EXPECT_EQ(prompt.asked().back().message, L"Error loading document '" + std::wstring(widePath(text).c_str()) +
                                                 L"', the document is corrupted or is no Skemio file.");
    EXPECT_EQ(frame->GetDocument(), open);
    EXPECT_EQ(frame->GetSelectedElement(), page);
    EXPECT_TRUE(UndoManager::getInstance()->canUndo());
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(title(), titleBefore);

    // Saved after the failed load, the picture is still in the document.
    ASSERT_TRUE(saveAs(folders.document("kept.skmd")));
    WebDocument* reread = new WebDocument;
    ASSERT_EQ(reread->loadFromFile(widePath(folders.document("kept.skmd"))), DOCUMENT_LOAD_OK);
    WebHierarchicalElement* found = reread->findFirstOfType(ETI_IMAGE, false);
    ASSERT_NE(found, nullptr);
    WebImage* kept = static_cast<WebDocumentImageNode*>(found)->getImage();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getWidth(), 7);
    EXPECT_EQ(kept->getHeight(), 5);
    reread->drop();
}

TEST_F(DocumentCommandsTest, TheCommandLineOpensItsDocumentOrANewOne)
{
    const wchar_t* none[] = {L"skemio", nullptr};
    edit();
    frame->OpenFromCommandLine(1, none); // no question at start-up
    ASSERT_EQ(frame->GetDocument()->getChildren().size(), 1u);
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"New Diagram");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // A template, named through a path that differs from the templates folder
    // only in letter case, opens as an unsaved copy.
    writeDocument(folders.templatesFolder() + "/Letter.skmt", L"Template");
    std::filesystem::create_directory_symlink(folders.dataFolder(), folders.homeFolder() + "/.local/share/SKEMIO");
    const stringw upper = widePath(folders.homeFolder() + "/.local/share/SKEMIO/templates/Letter.skmt");
    const wchar_t* withTemplate[] = {L"skemio", upper.c_str(), nullptr};
    frame->OpenFromCommandLine(2, withTemplate);
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"Template");
    EXPECT_EQ(filePath(), L"");
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    // The Open command applies no template rule.
    frame->NewDocument(false);
    ASSERT_TRUE(frame->LoadDocument(widePath(folders.templatesFolder() + "/Letter.skmt"), false, false));
    EXPECT_EQ(title(), L"Skemio - Letter.skmt");

    // A missing file: the message, and the empty document stays.
    frame->NewDocument(false);
    WebDocument* empty = frame->GetDocument();
    const stringw missing = widePath(folders.document("missing.skmd"));
    const wchar_t* withMissing[] = {L"skemio", missing.c_str(), nullptr};
    prompt.acknowledgeMessage();
    frame->OpenFromCommandLine(2, withMissing);
    EXPECT_EQ(prompt.asked().back().caption, L"Loading Failed");
    EXPECT_EQ(frame->GetDocument(), empty);
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
}

TEST_F(DocumentCommandsTest, FileChoosersStartInTheDocumentsFolderElseTheLastOne)
{
    EXPECT_EQ(frame->GetDefaultFolder(), widePath(folders.documentsFolder()));
    std::filesystem::remove_all(folders.documentsFolder());
    EXPECT_EQ(frame->GetDefaultFolder(), stringw());
    const std::string last = folders.homeFolder() + "/last";
    PrivateUserFolders::makeFolder(last);
    setLastSaveFilePath(widePath(last));
    EXPECT_EQ(frame->GetDefaultFolder(), widePath(last));
    setLastSaveFilePath(widePath(folders.homeFolder() + "/nowhere"));
    EXPECT_EQ(frame->GetDefaultFolder(), stringw());
}

TEST_F(DocumentCommandsTest, DesktopOpenRequestsBeforeTheWindowExistAreIgnored)
{
    wxAppConsole* const testApp = wxApp::GetInstance();
    {
        KelEditApp app;
        app.MacOpenFile(toWxString(widePath(folders.document("any.skmd"))));
        app.MacOpenFile(wxString());
        EXPECT_EQ(app.GetMainFrame(), nullptr);
    }
    wxApp::SetInstance(testApp);
    EXPECT_TRUE(prompt.asked().empty());
}
