#pragma once
// Drives modal dialogs for real under the test display: the test's actions run
// inside the dialog's own modal loop, buttons are pressed through the events a
// click sends, and message boxes are answered through the toolkit's modal hook.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/window.h>
#include <functional>
#include <vector>

// Shows the dialog modally and runs action once its modal loop runs. A
// watchdog ends a dialog the action failed to close with wxID_ABORT, so a
// broken test fails instead of hanging.
inline int showModalAndRun(wxDialog& dialog, std::function<void()> action, int timeoutMs = 15000)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog was still open when the watchdog fired";
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(timeoutMs);
    dialog.CallAfter(action);
    const int result = dialog.ShowModal();
    watchdog.Stop();
    return result;
}

// Sends the event a click on the button with this id sends; it travels up to
// the dialog as a real click's does.
inline void pressButton(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Every child window of class T, in creation order.
template <typename T>
std::vector<T*> childrenOf(wxWindow& window)
{
    std::vector<T*> found;
    for (wxWindow* child : window.GetChildren()) {
        if (T* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    }
    return found;
}

// While it lives, message boxes are answered with a fixed button without being
// shown, and what they said is kept; other dialogs show normally.
class MessageBoxAnswerer : public wxModalDialogHook {
public:
    explicit MessageBoxAnswerer(int answer = wxID_OK) : answer(answer) { Register(); }
    ~MessageBoxAnswerer() override { Unregister(); }

    int count = 0;
    wxString message;
    wxString caption;

protected:
    int Enter(wxDialog* dialog) override
    {
        wxMessageDialogBase* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box)
            return wxID_NONE;
        ++count;
        message = box->GetMessage();
        caption = box->GetTitle();
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    int answer;
};
