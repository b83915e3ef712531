/*
 * Tests the updates pane inside the real main window: its buttons, and a message fetched from a
 * scripted local server. Two global hooks replace the panel's setup and the browser launch, and
 * the fixture class clears them after each test. Timer events are sent by hand, so a check runs
 * without waiting for the real intervals. The setup hook has to be in place before buildFrame(),
 * since the panel decides at construction whether to start a check.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/update/wx/UpdateCheckWindow.h"
#include "app/wx/mainFrameWindows.h"
#include "app/wx/urlOpening.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/ScriptedHttpServer.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

namespace {

using kel::core::stringw;

class MainFrameUpdatesTest : public MainFrameFixture {
protected:
    // Runs before the base fixture's destructor. The hooks capture locals of a test body that has
    // already ended, so they are cleared here before another frame could call them.
    ~MainFrameUpdatesTest() override
    {
        destroyFrame();
        setUpdatePanelSetupForTesting(nullptr);
        setUrlLauncherForTesting(nullptr);
    }

    // Asked from the frame each time, because rebuilding the frame replaces the panel.
    UpdateCheckWindow* panel() const { return frame->GetUpdatePanel(); }
    bool paneShown() const { return !frame->IsPaneHidden(panel()); }

    void click(wxButton* button)
    {
        // The event carries the button's id and object, as a real click does, so handlers bound by
        // either will find it.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        pump();
    }
    // The panel's timer events, sent at once instead of every 5 s and 500 ms.
    void tick()
    {
        // The event takes its id from the timer and needs a non-const reference, while the getter
        // returns a const one.
        wxTimerEvent event(const_cast<wxTimer&>(panel()->GetCheckTimer()));
        panel()->GetEventHandler()->ProcessEvent(event);
    }
};

} // namespace

TEST_F(MainFrameUpdatesTest, TestsAskNoOneAndTheButtonsActThroughTheFrame)
{
    EXPECT_FALSE(panel()->GetCheckTimer().IsRunning()) << "the fixture's endpoint is empty";
    EXPECT_FALSE(panel()->HasRequest());
    EXPECT_TRUE(getUpdateCheckLastDate().empty()) << "a check that is off stores nothing";
    EXPECT_FALSE(paneShown());

    std::vector<std::wstring> launched;
    setUrlLauncherForTesting([&](const stringw& url) {
        launched.push_back(url.c_str());
        return true;
    });
    // Remembered because New or Open would replace the document, which the comparison at the end
    // would reveal.
    WebDocument* document = frame->GetDocument();
    for (wxButton* hides : {panel()->GetCloseButton(), panel()->GetRemindButton()}) {
        frame->ShowUpdatesPane();
        ASSERT_TRUE(paneShown());
        click(hides);
        EXPECT_FALSE(paneShown()) << hides->GetLabel();
    }
    frame->ShowUpdatesPane();
    click(panel()->GetWebsiteButton());
    EXPECT_EQ(launched, std::vector<std::wstring>{sAppProductWebsiteURL});
    EXPECT_TRUE(paneShown());
    // The buttons share their ids with New, Open and Open Recent, which never ran.
    EXPECT_EQ(frame->GetDocument(), document);
    EXPECT_TRUE(getUpdateCheckLastDate().empty());
}

TEST_F(MainFrameUpdatesTest, AMessageFromTheServerShowsTheUpdatesPane)
{
    // One scripted reply: a first line of 1, then the message. The trailing line break must not
    // appear in the field.
    ScriptedHttpServer server({{0, ScriptedHttpServer::response(200, "1\nSkemio 2.1 is out.\r\n")}});
    // The fixture's frame was built with checks off, so it is replaced once date, server and hook
    // are ready.
    destroyFrame();
    setUpdateCheckLastDate(L"1 1 2024");
    const std::string url = server.address() + "/skemio/updatecheck.php?version=2.0.2linux";
    setUpdatePanelSetupForTesting([&](SUpdateCheckSetup& setup) {
        EXPECT_TRUE(setup.url.empty()) << "the fixture's empty endpoint";
        setup.url = url.c_str();
        setup.requestOptions.allowPlainHttp = true;
        // A fixed day, later than the stored one, makes the check due and the stored date
        // predictable.
        setup.today = [] { return SCalendarDate{10, 6, 2024}; };
    });
    buildFrame();
    ASSERT_TRUE(panel()->GetCheckTimer().IsRunning());
    EXPECT_EQ(std::wstring(getUpdateCheckLastDate().c_str()), L"10 6 2024");
    EXPECT_FALSE(paneShown());

    // The loop below runs only while a request exists, so these two ticks have to get it started.
    tick();
    tick();
    // Beyond the request's own time-outs: the loop sees the request end, however slowly.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (panel()->HasRequest() && std::chrono::steady_clock::now() < limit) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pump();
    // The many ticks sent while waiting must not have caused a second request.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(paneShown());
    EXPECT_EQ(panel()->GetMessageField()->GetValue(), "Skemio 2.1 is out.");
    EXPECT_FALSE(panel()->GetRemindButton()->IsShown());
    EXPECT_TRUE(panel()->GetWebsiteButton()->IsShown());
    EXPECT_GT(panel()->GetMessageField()->GetSize().GetHeight(), 0);

    click(panel()->GetCloseButton());
    EXPECT_FALSE(paneShown());
}
