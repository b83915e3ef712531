#pragma once
// The "Updates" panel: a read-only message field over the buttons "Remind me
// later again", "Goto Orvanta Website" and "Close".
//
// At construction the panel decides from the stored last-check date whether a
// check is due (isUpdateCheckDue). When it is, today is stored at once and a
// timer starts: its first tick waits, the second (ten seconds after start-up)
// starts the one request of this run, and from then on every tick takes one
// non-blocking step of it. A complete reply with a message shows that message,
// as plain text, hides the buttons its flags name and shows the pane; anything
// else shows nothing. The buttons and the timer carry ids that the main
// window's commands use too (6000-6003); the panel's own event table takes them,
// so they never travel up to the main window.
//
// Everything the panel does outside itself goes through its setup: the request
// address (empty: no check in this run), the date of today, and showing or
// hiding the pane and opening the product page, which the main window provides.
#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "app/update/UpdateCheckRequest.h"
#include "app/update/updateCheckRules.h"

class wxButton;
class wxTextCtrl;

struct SUpdateCheckSetup {
    kel::core::stringc url;                     // empty: checks are off, nothing is stored
    SUpdateCheckRequestOptions requestOptions;  // the program keeps the defaults
    std::function<SCalendarDate()> today = localDateToday;
    std::function<void()> showPane;
    std::function<void()> hidePane;
    std::function<void()> openWebsite;
};

class UpdateCheckWindow : public wxPanel {
public:
    enum : int { ID_CLOSE = 6000, ID_GOTO_WEBSITE = 6001, ID_REMIND_LATER = 6002, ID_CHECK_TIMER = 6003 };
    static constexpr int kWaitIntervalMs = 5000;
    static constexpr int kPollIntervalMs = 500;

    UpdateCheckWindow(wxWindow* parent, SUpdateCheckSetup setup);
    // Abandons a running request.
    ~UpdateCheckWindow() override;

    // The start-up decision; called by the constructor.
    void ScheduleCheck();
    // One timer step, after the tick count was increased.
    void RunCheckStep();

    const wxTimer& GetCheckTimer() const { return timer; }
    bool HasRequest() const { return request != nullptr; }
    wxTextCtrl* GetMessageField() const { return messageField; }
    wxButton* GetRemindButton() const { return remindButton; }
    wxButton* GetWebsiteButton() const { return websiteButton; }
    wxButton* GetCloseButton() const { return closeButton; }

private:
    void OnCloseButton(wxCommandEvent& event);
    void OnGotoWebsite(wxCommandEvent& event);
    void OnRemindMeLater(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void ShowReply();

    SUpdateCheckSetup setup;
    std::unique_ptr<UpdateCheckRequest> request;
    wxTextCtrl* messageField = nullptr;
    wxTimer timer;
    wxButton* remindButton = nullptr;
    wxButton* closeButton = nullptr;
    wxButton* websiteButton = nullptr;
    bool started = false;
    int tickCount = 0;

    wxDECLARE_EVENT_TABLE();
};
