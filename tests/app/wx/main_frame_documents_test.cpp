// The main window's side of the document commands: the File menu reaches the
// document session, the title and the recent-files submenu follow it, the
// tabs are reused or rebuilt for the new document, and pictures and the
// desktop's requests reach the window. The commands' own rules are the
// session's test (tests/app/document_session_test.cpp).
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/wx/KelEditApp.h"
#include "app/wx/MainView.h"
#include "core/kelStringUtils.h"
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
#include "nodes/WebDocumentTextNode.h"
#include "render/WebImage.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/DocumentFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PaneSnapshot.h"

namespace {

using documentfiles::bytesOf;
using documentfiles::firstChild;
using documentfiles::writeDocument;

class DocumentCommandsTest : public MainFrameFixture {
protected:
    // A test that stood the clock still gives the real one back, for the tests after it.
    ~DocumentCommandsTest() override { FakeClock::uninstall(); }

    // One recorded change, as a command makes it.
    void edit(const wchar_t* name = L"Edited")
    {
        UndoScope scope;
        firstChild(frame->GetDocument())->rename(name, scope.getUndoManager(), false);
    }
    void undo() { UndoManager::getInstance()->undo(); }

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

    // A document named name (bytes, UTF-8 or not) in the Documents folder,
    // whose page shows one width x height picture, stored under the same name
    // in every such document (its file is gone after the save), and
    // folderCount folders after it.
    void writePictureDocument(const std::string& name, int width, int height, kel::u32 folderCount)
    {
        PrivateUserFolders::makeFolder(folders.document("pictures"));
        const std::string picture = folders.document("pictures/pic.png");
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 200, 30, 40);
        ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
        WebDocument* document = documentfiles::newDocumentShowing(picture);
        for (kel::u32 i = 0; i < folderCount; ++i)
            (new WebFolder(document, nullptr))->drop();
        ASSERT_TRUE(document->saveToFile(widePath(folders.document("written.skmd")), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
        std::filesystem::remove_all(folders.document("pictures"));
        ASSERT_EQ(std::rename(folders.document("written.skmd").c_str(), folders.document(name).c_str()), 0);
    }
    // The size of the picture the open document's first picture node shows.
    wxSize shownPictureSize() const
    {
        WebDocument* document = frame->GetDocument();
        WebHierarchicalElement* node = document ? document->findFirstOfType(ETI_IMAGE, false) : nullptr;
        WebImage* image = node ? static_cast<WebDocumentImageNode*>(node)->getImage() : nullptr;
        return image ? wxSize(image->getWidth(), image->getHeight()) : wxSize();
    }
    // The folders the data folder holds for the pictures of opened documents.
    std::vector<std::string> pictureFolders() const
    {
        std::vector<std::string> names;
        const std::filesystem::path root = folders.dataFolder() + "/templatedata";
        if (std::filesystem::is_directory(root))
            for (const auto& entry : std::filesystem::directory_iterator(root))
                names.push_back(entry.path().filename().string());
        return names;
    }
};

} // namespace

// The File menu's commands reach the document session, and the window
// follows: the title with its mark, the tab of the new document.
TEST_F(DocumentCommandsTest, TheFileCommandsReachTheSessionAndTheTitleFollows)
{
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
    prompt.chooseFileToSave(widePath(folders.document("plan")).c_str());
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    edit();
    EXPECT_EQ(title(), L"Skemio - plan.skmd*");
    undo();
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    edit();
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE)); // no question: the document has its name
    EXPECT_EQ(title(), L"Skemio - plan.skmd");

    // Right after the save New loses nothing, and asks nothing.
    prompt.forget();
    EXPECT_TRUE(sendCommand(ID_FILE_NEW));
    EXPECT_TRUE(prompt.asked().empty());
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
    ASSERT_EQ(frame->GetMainView()->GetPageCount(), 1u);
    EXPECT_EQ(frame->GetMainView()->GetPageText(0), "New Diagram");

    prompt.chooseFileToOpen(widePath(folders.document("plan.skmd")).c_str());
    EXPECT_TRUE(sendCommand(ID_FILE_OPEN));
    EXPECT_EQ(title(), L"Skemio - plan.skmd");
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"Edited");
}

TEST_F(DocumentCommandsTest, TheRecentFilesMenuFollowsTheList)
{
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        const std::string path = folders.document(std::string(name) + ".skmd");
        writeDocument(path, widePath(name).c_str());
        frame->AddRecentFile(widePath(path));
    }
    wxMenu* menu = frame->GetRecentFilesMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        wxMenuItem* item = menu->FindItemByPosition(static_cast<size_t>(i));
        EXPECT_EQ(item->GetId(), ID_FILE_RECENT_FIRST + i);
        EXPECT_EQ(item->GetItemLabel().ToStdWstring(), recent()[static_cast<size_t>(i)]);
    }

    // Reopening D loads it, unasked (nothing is unsaved), and moves it first.
    sendCommand(ID_FILE_RECENT_FIRST + 2);
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"D");
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel().ToStdWstring(), recent()[0]);

    // The list is stored when the window closes and read at the next start.
    destroyFrame();
    buildFrame();
    EXPECT_EQ(recentNames(), (std::vector<std::wstring>{L"D.skmd", L"F.skmd", L"E.skmd", L"C.skmd", L"B.skmd"}));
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
        // A text selected, so the formatting controls are enabled and set from it.
        auto* text = new WebDocumentTextNode(tab->GetDocumentElement(), nullptr);
        text->insertText(L"selected", 0, nullptr);
        frame->SetSelectedElement(text, true, true);
        text->drop();
        ASSERT_TRUE(tab->GetFontSizeList()->IsEnabled());
        ASSERT_TRUE(step.replace());
        pump();
        // The toolbars and properties show what they show once built afresh.
        EXPECT_EQ(panes::snapshotPanes(*frame), panes::freshPanes(*frame));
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

// The toolkit runs the window's timers and posted calls inside a long read's
// progress. The pictures of the document on screen are not delivered then, and
// one of them that turns out undecodable is not told: not over the progress,
// and not after it, as a picture of the document just read.
TEST_F(DocumentCommandsTest, PicturesWaitWhileADocumentIsReadAndThoseOfTheOneReplacedGoUntold)
{
    // A picture whose header reads but whose pixels are damaged: it is decoded
    // in the background after the document opened, and fails then.
    const std::string pictured = folders.document("pictured.skmd");
    documentfiles::writeDocumentWithDamagedPicture(folders.document("damaged.png"), pictured);
    const std::string longPath = folders.document("long.skmd");
    documentfiles::writeLongDocument(longPath, 3000, L"Long");

    // Opened without a pause: its picture is still on its way.
    ASSERT_TRUE(frame->LoadDocument(widePath(pictured), false, false));
    WebHierarchicalElement* node = frame->GetDocument()->findFirstOfType(ETI_IMAGE, false);
    ASSERT_NE(node, nullptr);
    WebImage* const shown = static_cast<WebDocumentImageNode*>(node)->getImage();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isPending());

    auto* renderer = dynamic_cast<WebRendererWxWidgets*>(getCurrentRenderer());
    ASSERT_NE(renderer, nullptr);
    int updates = 0;
    bool deliveredDuringRead = false;
    prompt.duringProgress([&] {
        // At the first update the worker is let finish the picture, so its
        // result waits to be taken; then whatever the progress dialog lets
        // run, runs.
        if (updates++ == 0)
            renderer->waitForPendingDecodes();
        dialog_test::pump(20);
        deliveredDuringRead = deliveredDuringRead || !shown->isPending();
    });
    FakeClock::tickOnEveryRead(100);
    const bool opened = frame->LoadDocument(widePath(longPath), false, false);
    FakeClock::install(100000);
    prompt.duringProgress(nullptr);
    ASSERT_TRUE(opened);
    ASSERT_GT(updates, 0) << "the read showed no progress";
    EXPECT_FALSE(deliveredDuringRead);
    EXPECT_STREQ(firstChild(frame->GetDocument())->getName(), L"Long");
    // The replaced document's picture comes to nobody: no word of it. Once no
    // picture is pending any more, the short pump gives a message that should
    // not come (it would be held for the event loop) the time to show.
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return renderer->getPendingDecodeCount() == 0; }));
    dialog_test::pump(800);
    EXPECT_TRUE(prompt.asked().empty());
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

// A document opened by the bytes of a name that is not UTF-8 is read through
// the link to its descriptor, and its pictures are put out under its name.
// They stay its own: a read of another such document, cancelled while it is
// open, must not put its pictures in their place, and saved under a new name
// the document keeps them.
TEST_F(DocumentCommandsTest, PicturesOfADocumentOpenedByTheBytesOfItsNameStayItsOwn)
{
    const auto pictureSize = [](WebDocument* document) {
        WebHierarchicalElement* node = document ? document->findFirstOfType(ETI_IMAGE, false) : nullptr;
        WebImage* image = node ? static_cast<WebDocumentImageNode*>(node)->getImage() : nullptr;
        return image ? wxSize(image->getWidth(), image->getHeight()) : wxSize();
    };
    const std::string first = "first\xE9.skmd";
    const std::string second = "second\xE9.skmd";
    writePictureDocument(first, 7, 5, 0);
    writePictureDocument(second, 3, 9, 3000);

    auto* renderer = dynamic_cast<WebRendererWxWidgets*>(getCurrentRenderer());
    ASSERT_NE(renderer, nullptr);
    prompt.acknowledgeMessage();
    frame->GetDocumentSession().OpenFromCommandLine({folders.document(first)});
    EXPECT_EQ(filePath(), L"");
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return renderer->getPendingDecodeCount() == 0; }));
    EXPECT_EQ(pictureSize(frame->GetDocument()), wxSize(7, 5));

    // The second is read until its picture is out and half its folders are in.
    prompt.forget();
    prompt.duringProgress([&] {
        if (prompt.progressShown().back().updates.back() > 0.5f)
            prompt.cancelProgressAt(0);
    });
    FakeClock::tickOnEveryRead(100);
    std::vector<SLoadFailure> failed;
    const bool opened =
        frame->GetDocumentSession().OpenFirstReadableNamed({folders.document(second)}, true, false, failed);
    FakeClock::install(100000);
    prompt.duringProgress(nullptr);
    ASSERT_FALSE(opened);
    ASSERT_EQ(prompt.progressShown().size(), 1u) << "the read was not long enough to cancel";
    EXPECT_TRUE(prompt.asked().empty());

    ASSERT_TRUE(saveAs(folders.document("kept.skmd")));
    WebDocument* reread = new WebDocument;
    ASSERT_EQ(reread->loadFromFile(widePath(folders.document("kept.skmd"))), DOCUMENT_LOAD_OK);
    EXPECT_EQ(pictureSize(reread), wxSize(7, 5)) << "the picture of the other document was saved";
    reread->drop();
}

// The link a document opened by the bytes of its name is read through names
// this process and a descriptor, another at every run; its pictures' folder is
// named after the file's own name instead, so every open of that file, from
// whatever folder, finds the folder of the last one and no open leaves one more.
// Another name, though it shows alike, has its own.
TEST_F(DocumentCommandsTest, ADocumentOpenedByTheBytesOfItsNameKeepsOneFolderOfPictures)
{
    const std::string latin1 = "plan\xE9.skmd";
    const std::string other = "plan\xE8.skmd";
    writePictureDocument(latin1, 7, 5, 0);
    writePictureDocument(other, 3, 9, 0);
    auto* renderer = dynamic_cast<WebRendererWxWidgets*>(getCurrentRenderer());
    ASSERT_NE(renderer, nullptr);
    const auto open = [&](const std::string& name) {
        prompt.forget();
        prompt.acknowledgeMessage();
        frame->GetDocumentSession().OpenFromCommandLine({name});
        EXPECT_EQ(prompt.asked().size(), 1u) << "not opened as an unsaved copy";
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return renderer->getPendingDecodeCount() == 0; }));
    };

    struct KeptWorkingFolder {
        const std::filesystem::path folder = std::filesystem::current_path();
        ~KeptWorkingFolder() { std::filesystem::current_path(folder); }
    };
    for (int run = 0; run < 3; ++run) {
        KeptWorkingFolder kept;
        // The last time by a relative name, as a shell in the Documents folder gives it.
        if (run == 2)
            std::filesystem::current_path(folders.documentsFolder());
        open(run == 2 ? latin1 : folders.document(latin1));
        EXPECT_EQ(shownPictureSize(), wxSize(7, 5)) << "open " << run;
        const std::vector<std::string> pictures = pictureFolders();
        ASSERT_EQ(pictures.size(), 1u) << "open " << run;
        // Its name shows as far as it is text.
        EXPECT_EQ(pictures[0].rfind("plan\xEF\xBF\xBD_", 0), 0u) << pictures[0];
    }

    open(folders.document(other));
    EXPECT_EQ(shownPictureSize(), wxSize(3, 9));
    EXPECT_EQ(pictureFolders().size(), 2u);
}

// Reload Image from Disk takes what the picture's file holds now, which the
// next save writes: the title shows the document changed though no undo step
// records it, closing asks to save it, and the save clears the mark.
TEST_F(DocumentCommandsTest, AReloadedPictureMarksTheDocumentChangedUntilItIsSaved)
{
    writePictureDocument("reloaded.skmd", 7, 5, 0);
    auto* renderer = dynamic_cast<WebRendererWxWidgets*>(getCurrentRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(frame->LoadDocument(widePath(folders.document("reloaded.skmd")), false, false));
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return renderer->getPendingDecodeCount() == 0; }));
    ASSERT_EQ(shownPictureSize(), wxSize(7, 5));
    EXPECT_EQ(title(), L"Skemio - reloaded.skmd");

    // Another program draws the put-out picture anew.
    WebHierarchicalElement* node = frame->GetDocument()->findFirstOfType(ETI_IMAGE, false);
    ASSERT_NE(node, nullptr);
    const kel::core::stringw shownFile = static_cast<WebDocumentImageNode*>(node)->getImage()->getName();
    const std::string putOut = kel::core::wideToUTF8(shownFile).c_str();
    wxImage redrawn(11, 4);
    ASSERT_TRUE(redrawn.SaveFile(wxString::FromUTF8(putOut.c_str()), wxBITMAP_TYPE_PNG));

    frame->SetSelectedElement(node, true, true);
    const kel::u32 steps = UndoManager::getInstance()->getUndoStepCount();
    WebDocumentEditor* canvas = frame->GetMainView()->GetCurrentPageView()->GetEditor();
    ASSERT_TRUE(sendCommand(ID_IMAGE_RELOAD, canvas));
    EXPECT_EQ(shownPictureSize(), wxSize(11, 4));
    EXPECT_EQ(UndoManager::getInstance()->getUndoStepCount(), steps) << "a reload records no undo step";
    EXPECT_EQ(title(), L"Skemio - reloaded.skmd*");
    EXPECT_TRUE(frame->IsModified());

    // Closing asks to save; cancelled, the document stays as it is.
    prompt.forget();
    prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
    EXPECT_FALSE(frame->GetDocumentSession().ConfirmClose());
    EXPECT_EQ(prompt.askedKinds(), std::vector<ScriptedPrompt::Kind>{ScriptedPrompt::Kind::SaveQuestion});

    prompt.forget();
    EXPECT_TRUE(sendCommand(ID_FILE_SAVE));
    EXPECT_EQ(title(), L"Skemio - reloaded.skmd");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_NE(bytesOf(folders.document("reloaded.skmd")).find(bytesOf(putOut)), std::string::npos)
        << "the save wrote the picture as it was read, not as reloaded";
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
