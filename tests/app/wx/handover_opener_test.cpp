// Later starts handing documents to a main window that is closing: a real
// later start comes while the quit's save question is up, or was taken just
// before the quit began. Whatever the answer, the window neither crashes nor
// asks twice, and every handed-over document opens somewhere: in this window
// when the quit is refused, else in a program of its own.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/handover/HandoverQueue.h"
#include "app/handover/InstanceChannel.h"
#include "app/handover/wx/HandoverOpener.h"
#include "app/panes/PropertyGridModel.h"
#include "app/panes/wx/PropertyWindow.h"
#include "core/kelWxString.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/DocumentFiles.h"

// Last: the X11 headers define macros (None, Bool ...) that clash with other names.
#include <X11/Xlib.h>

#include "tests/support/WindowProperty.h"

using handoverMessage::SHandover;

namespace {

using Kind = ScriptedPrompt::Kind;

struct SQuitCase {
    const char* name;
    SaveChangesAnswer answer;
    bool windowStays;
};

void PrintTo(const SQuitCase& quit, std::ostream* os)
{
    *os << quit.name;
}

const SQuitCase kQuitCases[] = {
    {"Discard", SaveChangesAnswer::Discard, false},
    {"Save", SaveChangesAnswer::Save, false},
    {"Cancel", SaveChangesAnswer::Cancel, true},
};

// A main window serving the session's channel, its document first.skmd with
// an unsaved change; second.skmd is the document later starts hand over.
class HandoverOpenerTest : public MainFrameFixture, public ::testing::WithParamInterface<SQuitCase> {
protected:
    HandoverOpenerTest()
    {
        place = InstanceChannel::placeFromEnvironment();
        std::unique_ptr<InstanceChannel> channel;
        std::string reason;
        EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), channel, reason), InstanceStart::SERVING)
            << reason;
        opener = std::make_unique<HandoverOpener>(*frame, std::move(channel),
                                                  [this](const SHandover& request) { separate.push_back(request); });
        documentfiles::writeDocument(first, L"First");
        documentfiles::writeDocument(second, L"Second");
        EXPECT_TRUE(frame->LoadDocument(widePath(first), false, false));
        UndoScope scope;
        documentfiles::firstChild(frame->GetDocument())->rename(L"Edited", scope.getUndoManager(), false);
    }
    // The opener goes before a window that stayed.
    ~HandoverOpenerTest() override { opener.reset(); }

    // The open document's file, in UTF-8.
    std::string openPath() const
    {
        const WebDocument* document = frame->GetDocument();
        return document ? std::string(wxString(document->getFilePath().c_str()).utf8_str()) : std::string();
    }

    // A later start with request, run while the event loop serves it.
    InstanceStart start(const SHandover& request, std::string* why = nullptr)
    {
        std::future<std::pair<InstanceStart, std::string>> later = std::async(std::launch::async, [&] {
            std::unique_ptr<InstanceChannel> none;
            std::string reason;
            // Every outcome here is an answer; the waits end only when the test fails.
            const SInstanceTimes patient{dialog_test::kEventMs, dialog_test::kEventMs, {}};
            const InstanceStart result = InstanceChannel::claimOrHandOver(place, request, none, reason, patient);
            return std::make_pair(result, reason);
        });
        while (later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            dialog_test::pump(5);
        const std::pair<InstanceStart, std::string> result = later.get();
        if (why)
            *why = result.second;
        return result.first;
    }

    // A modal dialog over the window, as a question is, with a later start
    // of request coming while it is up.
    InstanceStart startWhileAModalIsUp(const SHandover& request, std::string* why = nullptr)
    {
        InstanceStart result = InstanceStart::SERVING;
        wxDialog box(frame, wxID_ANY, "Question");
        dialog_test::showModalWith(box, [&] {
            result = start(request, why);
            box.EndModal(wxID_OK);
        });
        return result;
    }

    // Ctrl+Q, then the event loop until the window went or the quit ended.
    void quit()
    {
        sendCommand(ID_FILE_QUIT);
        if (GetParam().windowStays) {
            pump(100);
            return;
        }
        ASSERT_TRUE(dialog_test::pumpUntil([] { return getMainFrame() == nullptr; }, 30000)) << "the window stayed";
        frame = nullptr;
    }

    // What the user sees after the quit: the window gone (a saved change kept
    // in first.skmd), or the window as it was, its change still unsaved.
    void expectOutcomeOfTheQuit()
    {
        if (GetParam().windowStays) {
            ASSERT_EQ(getMainFrame(), frame);
            EXPECT_FALSE(frame->IsClosing());
            EXPECT_TRUE(frame->IsModified());
            EXPECT_EQ(openPath(), first);
            return;
        }
        WebDocument* reread = new WebDocument;
        ASSERT_EQ(reread->loadFromFile(widePath(first)), DOCUMENT_LOAD_OK);
        const bool saved = GetParam().answer == SaveChangesAnswer::Save;
        EXPECT_EQ(std::wstring(documentfiles::firstChild(reread)->getName()), saved ? L"Edited" : L"First");
        reread->drop();
    }

    const std::string first = folders.document("first.skmd");
    const std::string second = folders.document("second.skmd");
    const SHandover later{"later-start", {second}};
    SInstancePlace place;
    std::vector<SHandover> separate;
    std::unique_ptr<HandoverOpener> opener;
};

// Whether a window at or below window carries the desktop start-up id (the
// property GTK sets on a window given one).
bool carriesStartupId(Display* display, Window window, const std::string& id)
{
    bool found = windowproperty::read(display, window, "_NET_STARTUP_ID").bytes == id;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (!found && XQueryTree(display, window, &root, &parent, &children, &childCount)) {
        for (unsigned int i = 0; i < childCount && !found; ++i)
            found = carriesStartupId(display, children[i], id);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

// The desktop's start-up id of a start handed over reaches the window, so the
// desktop ends that start's busy feedback and lets the window take the focus.
// The toolkit has no call for it: the opener calls GTK's own, which a toolkit
// upgrade could lose.
using HandoverStartupIdTest = HandoverOpenerTest;
TEST_F(HandoverStartupIdTest, TheWindowTakesTheStartupIdOfAStartItServes)
{
    // An id of this process's alone: other tests' windows share the display.
    const SHandover request{"startup-" + std::to_string(getpid()), {second}};
    prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
    ASSERT_EQ(start(request), InstanceStart::HANDED_OVER);
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return openPath() == second; }, 30000));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(carriesStartupId(display, DefaultRootWindow(display), request.startupId));
    XCloseDisplay(display);
}

// A value typed into Properties and not entered is entered before a handed-
// over document replaces the open one, as before File > Open: the save
// question sees it, one undo step, and the saved file holds it.
using HandoverTypedValueTest = HandoverOpenerTest;
TEST_F(HandoverTypedValueTest, AValueTypedIntoPropertiesIsEnteredBeforeAHandedOverDocumentOpens)
{
    Diagram* page = static_cast<Diagram*>(documentfiles::firstChild(frame->GetDocument()));
    auto* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    shape->setSize(120, 60);
    shape->drop();
    frame->OpenPage(page, true);
    frame->SetSelectedElement(shape, true, true);
    pump(50);
    PropertyWindow* properties = frame->GetPropertyWindow();
    ASSERT_TRUE(dialog_test::pumpUntil([properties] { return !properties->IsRebuildPending(); }));
    wxPropertyGrid* grid = properties->GetGrid();
    wxPGProperty* row = properties->FindRow(toWxString(PropertyGridModel::propertyLabel("BorderWidth")));
    ASSERT_NE(row, nullptr);
    grid->SelectProperty(row, true);
    auto* field = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(field, nullptr);
    field->SetValue("7"); // as typed: the grid takes the field's text event
    ASSERT_TRUE(grid->IsEditorsValueModified());
    const kel::u32 steps = UndoManager::getInstance(true)->getUndoStepCount();
    int seen = -1;
    kel::u32 stepsSeen = 0;
    prompt.answerSaveQuestion(SaveChangesAnswer::Save).whileAsked([&] {
        seen = shape->getBorderWidth();
        stepsSeen = UndoManager::getInstance(true)->getUndoStepCount();
    });
    ASSERT_EQ(start(later), InstanceStart::HANDED_OVER);
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return openPath() == second; }, 30000));
    EXPECT_EQ(seen, 7) << "the document was replaced before the value was entered";
    EXPECT_EQ(stepsSeen, steps + 1);
    WebDocument* reread = new WebDocument;
    ASSERT_EQ(reread->loadFromFile(widePath(first)), DOCUMENT_LOAD_OK);
    WebHierarchicalElement* savedPage = documentfiles::firstChild(reread);
    ASSERT_FALSE(savedPage->getChildren().empty());
    EXPECT_EQ(static_cast<WebDocumentNode*>(*savedPage->getChildren().begin())->getBorderWidth(), 7);
    reread->drop();
}

// The user: the start comes while the quit asks. It is told no and
// runs on its own, so its document opens there; the window asks once. After
// a refused quit the window takes later starts again.
TEST_P(HandoverOpenerTest, ALaterStartWhileTheQuitAsksRunsOnItsOwn)
{
    InstanceStart laterStart = InstanceStart::SERVING;
    std::string why;
    prompt.answerSaveQuestion(GetParam().answer).whileAsked([&] { laterStart = startWhileAModalIsUp(later, &why); });
    quit();

    EXPECT_EQ(laterStart, InstanceStart::ALONE);
    EXPECT_NE(why.find("refused"), std::string::npos) << why;
    EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::SaveQuestion});
    EXPECT_TRUE(separate.empty());
    expectOutcomeOfTheQuit();

    if (GetParam().windowStays) {
        prompt.forget();
        prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
        EXPECT_EQ(start(later), InstanceStart::HANDED_OVER);
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return openPath() == second; }, 30000));
        EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::SaveQuestion});
    }
}

// A start taken while a dialog held the window, its turn not come when the
// quit begins: a refused quit opens it in the window (after the open's own
// question about the unsaved change); a quit that goes through starts it as a
// program of its own.
TEST_P(HandoverOpenerTest, AStartTakenBeforeTheQuitOpensInTheWindowOrOnItsOwn)
{
    ASSERT_EQ(startWhileAModalIsUp(later), InstanceStart::HANDED_OVER);
    ASSERT_NE(opener->Waiting(), nullptr);
    ASSERT_EQ(opener->Waiting()->requestCount(), 1u);
    // The dialog's end has queued the open; the quit comes first.
    prompt.answerSaveQuestion(GetParam().answer);
    if (GetParam().windowStays)
        prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
    quit();

    if (GetParam().windowStays) {
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return openPath() == second; }, 30000));
        EXPECT_EQ(prompt.askedKinds(), (std::vector<Kind>{Kind::SaveQuestion, Kind::SaveQuestion}));
        EXPECT_TRUE(separate.empty());
    } else {
        EXPECT_EQ(prompt.askedKinds(), std::vector<Kind>{Kind::SaveQuestion});
        EXPECT_EQ(separate, std::vector<SHandover>{later});
        expectOutcomeOfTheQuit();
    }
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, HandoverOpenerTest, ::testing::ValuesIn(kQuitCases),
                         [](const ::testing::TestParamInfo<SQuitCase>& info) { return std::string(info.param.name); });
