/*
 * Runs the update check from the panel's own timer, on the user-interface thread. The constructor
 * builds the controls and calls ScheduleCheck, which may start the timer; each tick goes through
 * OnTimer to RunCheckStep, which creates the request, polls it and at its end hands a usable reply
 * to ShowReply. The tick count and the started flag carry the progress between ticks, and the
 * buttons only call back into the setup.
 */
#include "app/update/wx/UpdateCheckWindow.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/kelWxString.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

namespace {

wxString text(const wchar_t* uiText)
{
    return toWxString(kel::core::stringw(uiText));
}

// Calling an empty std::function throws, so this test lets a setup leave out callbacks it has no
// use for.
void callIfSet(const std::function<void()>& action)
{
    if (action)
        action();
}

} // namespace

wxBEGIN_EVENT_TABLE(UpdateCheckWindow, wxPanel)
    EVT_BUTTON(UpdateCheckWindow::ID_CLOSE, UpdateCheckWindow::OnCloseButton)
    EVT_BUTTON(UpdateCheckWindow::ID_GOTO_WEBSITE, UpdateCheckWindow::OnGotoWebsite)
    EVT_BUTTON(UpdateCheckWindow::ID_REMIND_LATER, UpdateCheckWindow::OnRemindMeLater)
    EVT_TIMER(UpdateCheckWindow::ID_CHECK_TIMER, UpdateCheckWindow::OnTimer)
wxEND_EVENT_TABLE()

UpdateCheckWindow::UpdateCheckWindow(wxWindow* parent, SUpdateCheckSetup setupGiven)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      setup(std::move(setupGiven)), timer(this, ID_CHECK_TIMER)
{
    SetSize(FromDIP(wxSize(200, 100)));
    remindButton = new wxButton(this, ID_REMIND_LATER, text(sUpdateWindowRemindMeLater));
    closeButton = new wxButton(this, ID_CLOSE, text(sUpdateWindowClose));
    websiteButton = new wxButton(this, ID_GOTO_WEBSITE, text(sUpdateWindowGotoOrvantaWebsite));

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(remindButton, 0, wxEXPAND | wxALL, 5);
    buttons->Add(websiteButton, 0, wxEXPAND | wxALL, 5);
    buttons->Add(closeButton, 0, wxEXPAND | wxALL, 5);

    // Plain text only, never rich text or links: the message comes from a server.
    messageField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(200, 50)),
                                  wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    messageField->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    main->Add(messageField, 1, wxEXPAND | wxALL, 2);
    main->Add(buttons, 0, wxEXPAND, 0);
    SetSizer(main);

    ScheduleCheck();
}

UpdateCheckWindow::~UpdateCheckWindow()
{
    // The timer goes first, so that no tick can create or poll a request while the panel is being
    // destroyed.
    timer.Stop();
    request.reset();
}

void UpdateCheckWindow::ScheduleCheck()
{
    if (setup.url.empty())
        return;
    // Read once, so that the decision and the stored date agree even when midnight passes in
    // between.
    const SCalendarDate today = setup.today ? setup.today() : localDateToday();
    const SUpdateCheckDecision decision =
        isUpdateCheckDue(getUpdateCheckLastDate(), today, getUpdateCheckIntervalDays());
    if (decision.due)
        timer.Start(kWaitIntervalMs, wxTIMER_CONTINUOUS);
    // Stored when scheduled, so a check that fails waits for the next interval.
    if (decision.storeToday)
        setUpdateCheckLastDate(formatUpdateCheckDate(today));
}

void UpdateCheckWindow::RunCheckStep()
{
    // With 5000 ms ticks, the first does nothing and the second, at 10 s, creates the request and
    // also polls it for the first time below. Starting the running timer again replaces its
    // interval with 500 ms.
    if (!started && tickCount >= 2) {
        request = std::make_unique<UpdateCheckRequest>(setup.url, setup.requestOptions);
        started = true;
        timer.Start(kPollIntervalMs, wxTIMER_CONTINUOUS);
    }
    if (!request)
        return;
    request->poll();
    if (!request->isFinished())
        return;
    timer.Stop();
    // The HTTP code is 0 until the transfer has ended, so hasFailed means something only after
    // isFinished. ShowReply still reads the request, which is why the reset comes last.
    if (!request->hasFailed() && !request->getResponseText().empty())
        ShowReply();
    // At most one request per run: the started flag stays.
    request.reset();
}

void UpdateCheckWindow::ShowReply()
{
    messageField->ChangeValue(toWxString(request->getMessage()));
    const int flags = request->getFlags();
    if (flags & 1)
        remindButton->Hide();
    if (flags & 2)
        websiteButton->Hide();
    // Hiding a button does not move the others; the layout closes the gap before the pane appears.
    Layout();
    callIfSet(setup.showPane);
}

void UpdateCheckWindow::OnCloseButton(wxCommandEvent&)
{
    callIfSet(setup.hidePane);
}

void UpdateCheckWindow::OnGotoWebsite(wxCommandEvent&)
{
    callIfSet(setup.openWebsite);
}

// Does the same as Close: the stored date is not touched, so the next check depends on the date
// stored when this one was scheduled.
void UpdateCheckWindow::OnRemindMeLater(wxCommandEvent&)
{
    callIfSet(setup.hidePane);
}

void UpdateCheckWindow::OnTimer(wxTimerEvent&)
{
    ++tickCount;
    RunCheckStep();
}
