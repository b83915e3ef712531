/*
 * Drives the update check panel from start-up to reply without waiting for its timer: the tests
 * store a last-check date, build the panel in a shown frame, send it timer and button events by
 * hand, then read back its widgets, its timer, the stored date and the counters its callbacks
 * raise. The date has to be stored before the panel is built, since start-up decides from it
 * whether the timer runs. The first tick waits, the second starts the request, and later ones poll
 * it until it is done. Replies come from a local scripted server.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/update/wx/UpdateCheckWindow.h"
#include "core/kelWxString.h"
#include "tests/support/ScriptedHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriving.h"
#include "texts/preferences.h"

using kel::core::stringc;
using kel::core::stringw;

namespace {

// Day, month, year, in the order of the stored text "10 6 2024". The ages in the tests count back
// from it: "5 6 2024" is five days old.
const SCalendarDate kToday{10, 6, 2024};

// The panel on a frame of its own, with private settings and an injected
// today; the pane's show and hide and the web-site button are counted.
class UpdateCheckWindowTest : public ::testing::Test {
protected:
    UpdateCheckWindowTest()
        : config("XDG_CONFIG_HOME", folder.path().c_str()), home("HOME", folder.path().c_str())
    {
    }
    // Ends the panel while the counters its callbacks raise still exist. After a test that has
    // already destroyed it, the second call finds an empty pointer and does nothing.
    ~UpdateCheckWindowTest() override { destroyPanel(); }

    // Null leaves the settings untouched, which is how a first start is set up; an empty text
    // would be stored as a date.
    void storeDate(const wchar_t* text)
    {
        if (text)
            setUpdateCheckLastDate(stringw(text));
    }

    // A panel whose check asks url (empty: checks off), plain http allowed.
    UpdateCheckWindow* makePanel(const std::string& url)
    {
        SUpdateCheckSetup setup;
        setup.url = stringc(url.c_str());
        setup.requestOptions.allowPlainHttp = true;
        // Far above what the local server takes on a busy machine.
        setup.requestOptions.connectTimeoutMs = 30000;
        setup.requestOptions.transferTimeoutMs = 30000;
        setup.today = [] { return kToday; };
        setup.showPane = [this] { ++shown; };
        setup.hidePane = [this] { ++hidden; };
        setup.openWebsite = [this] { ++websites; };
        frame = std::make_unique<dialog_test::ShownFrame>(wxSize(700, 200));
        // Buttons that travelled up would reach the frame: the main window's New, Open and
        // Open Recent carry the same ids.
        frame->get()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++reachedFrame; });
        panel = new UpdateCheckWindow(frame->get(), setup);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->get()->SetSizer(sizer);
        // Layout and the short pump give the buttons their final places, which the left-to-right
        // checks compare.
        frame->get()->Layout();
        dialog_test::pump(20);
        return panel;
    }
    void destroyPanel()
    {
        // The panel is a child window of the frame and goes with it, so the plain pointer is
        // cleared and never deleted here.
        frame.reset();
        panel = nullptr;
    }

    // A timer event, as the panel's timer sends it, without waiting for it.
    void tick()
    {
        // The event is built from the panel's own timer, so it carries the id a real tick has. The
        // getter hands out a const timer and the event wants a mutable one, hence the cast.
        // Handling is synchronous: its effects can be checked on return.
        wxTimerEvent event(const_cast<wxTimer&>(panel->GetCheckTimer()));
        panel->GetEventHandler()->ProcessEvent(event);
    }
    // Ticks (with short sleeps in place of the 500 ms) until the request is done.
    void tickUntilDone()
    {
        // Longer than the connect and transfer timeouts together (30 s + 30 s), so a stuck request
        // can end by its own timeout before this limit fails the test.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (panel->HasRequest() && std::chrono::steady_clock::now() < limit) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(panel->HasRequest());
    }
    void click(wxButton* button)
    {
        // Sent through the button's own handler, so the event climbs from button to panel as a
        // real click does, and on to the frame if the panel lets it pass.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    std::wstring storedDate() const { return getUpdateCheckLastDate().c_str(); }

    // The order matters: config and home are built from this folder's path, and are destroyed
    // before the folder.
    TempFolder folder;
    ScopedEnv config;
    ScopedEnv home;
    std::unique_ptr<dialog_test::ShownFrame> frame;
    UpdateCheckWindow* panel = nullptr;
    int shown = 0;
    int hidden = 0;
    int websites = 0;
    int reachedFrame = 0;
};

} // namespace

TEST_F(UpdateCheckWindowTest, StartUpDecidesFromTheStoredDate)
{
    struct Case {
        const char* name;
        const wchar_t* stored; // null: never stored
        bool checksOn;
        bool timerRuns;
        const wchar_t* storedAfter;
    };
    // Today is written on a first start and when a check is due; only a due check starts the
    // timer. Two days is too recent and five is due, while a date in the future counts as due too.
    // An unreadable date starts nothing and stays as it is, and with checks off the settings are
    // not touched.
    const Case cases[] = {
        {"first start", nullptr, true, false, L"10 6 2024"},
        {"two days old", L"8 6 2024", true, false, L"8 6 2024"},
        {"five days old", L"5 6 2024", true, true, L"10 6 2024"},
        {"in the future", L"1 1 2030", true, true, L"10 6 2024"},
        {"unreadable", L"x y z", true, false, L"x y z"},
        {"checks off, first start", nullptr, false, false, L""},
        {"checks off, five days old", L"5 6 2024", false, false, L"5 6 2024"},
    };
    // Checks on, towards a port where nothing listens (the test sends no tick anyway).
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(ScriptedHttpServer::closedPort()) + "/x";
    for (const Case& c : cases) {
        // Each case gets its own settings folder, or the first start would find the date an
        // earlier case stored.
        TempFolder fresh;
        ScopedEnv freshConfig("XDG_CONFIG_HOME", fresh.path().c_str());
        storeDate(c.stored);
        makePanel(c.checksOn ? nowhere : "");
        EXPECT_EQ(panel->GetCheckTimer().IsRunning(), c.timerRuns) << c.name;
        if (c.timerRuns) {
            EXPECT_EQ(panel->GetCheckTimer().GetInterval(), UpdateCheckWindow::kWaitIntervalMs) << c.name;
        }
        EXPECT_EQ(storedDate(), std::wstring(c.storedAfter)) << c.name;
        EXPECT_FALSE(panel->HasRequest()) << c.name;
        destroyPanel();
    }
}

TEST_F(UpdateCheckWindowTest, SecondTickAsksOnceAndAGoodReplyShowsThePane)
{
    struct Case {
        const char* name;
        std::string reply;
        bool showsPane;
        const wchar_t* message;
        bool remindShown;
        bool websiteShown;
    };
    // Flag 1 hides the remind button and flag 2 the web-site button, so 3 hides both and 0
    // neither. A reply without a line feed, with a blank message or with status 404 leaves the
    // pane unshown and both buttons in place. The UTF-8 literal is split before its last "e",
    // which would otherwise be read as another digit of the hex escape.
    const Case cases[] = {
        {"flags 3", ScriptedHttpServer::response(200, "3\nA new version is out.\r\n"), true,
         L"A new version is out.", false, false},
        {"flags 1", ScriptedHttpServer::response(200, "1\nnews"), true, L"news", false, true},
        {"flags 2", ScriptedHttpServer::response(200, "2\nnews"), true, L"news", true, false},
        {"flags 0, UTF-8", ScriptedHttpServer::response(200, "0\nGr\xC3\xBC\xC3\x9F" "e"), true,
         L"Gr\u00FC\u00DFe", true, true},
        {"blank message", ScriptedHttpServer::response(200, "0\n   "), false, L"", true, true},
        {"no line feed", ScriptedHttpServer::response(200, "3 news"), false, L"", true, true},
        {"404", ScriptedHttpServer::response(404, "3\nan error page"), false, L"", true, true},
    };
    for (const Case& c : cases) {
        shown = 0;
        ScriptedHttpServer server({{0, c.reply}});
        // Stored anew for each case, because the previous panel left today's date behind.
        storeDate(L"5 6 2024");
        makePanel(server.address() + "/skemio/updatecheck.php?version=2.0.2linux");

        tick();
        EXPECT_FALSE(panel->HasRequest()) << c.name << ": the first tick waits";
        EXPECT_EQ(panel->GetCheckTimer().GetInterval(), UpdateCheckWindow::kWaitIntervalMs) << c.name;
        tick();
        ASSERT_TRUE(panel->HasRequest()) << c.name << ": the second tick asks";
        EXPECT_EQ(panel->GetCheckTimer().GetInterval(), UpdateCheckWindow::kPollIntervalMs) << c.name;
        tickUntilDone();
        EXPECT_FALSE(panel->GetCheckTimer().IsRunning()) << c.name;
        EXPECT_EQ(shown, c.showsPane ? 1 : 0) << c.name;
        EXPECT_EQ(panel->GetMessageField()->GetValue().ToStdWstring(), std::wstring(c.message)) << c.name;
        EXPECT_EQ(panel->GetRemindButton()->IsShown(), c.remindShown) << c.name;
        EXPECT_EQ(panel->GetWebsiteButton()->IsShown(), c.websiteShown) << c.name;
        EXPECT_TRUE(panel->GetCloseButton()->IsShown()) << c.name;

        // The timer has stopped by now, so these ticks are sent by hand to prove that even a stray
        // one starts no second request.
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_FALSE(panel->HasRequest()) << c.name << ": one request per run";
        EXPECT_EQ(server.connections(), 1) << c.name;
        EXPECT_EQ(storedDate(), L"10 6 2024") << c.name;
        destroyPanel();
    }
}

TEST_F(UpdateCheckWindowTest, ButtonsHideThePaneOrOpenThePageAndStoreNothing)
{
    // One day old, so start-up leaves the date alone and a change at the end could only come from
    // the buttons.
    storeDate(L"9 6 2024");
    makePanel("http://127.0.0.1:" + std::to_string(ScriptedHttpServer::closedPort()) + "/x");
    EXPECT_FALSE(panel->GetMessageField()->IsEditable());
    EXPECT_EQ(panel->GetRemindButton()->GetLabel(), "Remind me later again");
    EXPECT_EQ(panel->GetWebsiteButton()->GetLabel(), "Goto Orvanta Website");
    EXPECT_EQ(panel->GetCloseButton()->GetLabel(), "Close");
    // Left to right: remind, web site, close.
    EXPECT_LT(panel->GetRemindButton()->GetPosition().x, panel->GetWebsiteButton()->GetPosition().x);
    EXPECT_LT(panel->GetWebsiteButton()->GetPosition().x, panel->GetCloseButton()->GetPosition().x);

    click(panel->GetCloseButton());
    EXPECT_EQ(hidden, 1);
    click(panel->GetRemindButton());
    EXPECT_EQ(hidden, 2);
    click(panel->GetWebsiteButton());
    EXPECT_EQ(websites, 1);
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(reachedFrame, 0) << "the panel's buttons stay in the panel";
    EXPECT_EQ(storedDate(), L"9 6 2024");
}

TEST_F(UpdateCheckWindowTest, ClosedWhileTheRequestRunsFreesEverything)
{
    ScriptedHttpServer silent({}, true);
    storeDate(L"1 1 2024");
    makePanel(silent.address() + "/skemio/updatecheck.php?version=2.0.2linux");
    tick();
    tick();
    ASSERT_TRUE(panel->HasRequest());
    // Ticked until the server has the connection (the limit is reached only when it never comes).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (silent.connections() == 0 && std::chrono::steady_clock::now() < limit) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_TRUE(panel->HasRequest());
    destroyPanel();
    EXPECT_EQ(shown, 0);
}
