#include "dialogs/FloatColorSelectionTransientWindow.h"
#include <wx/sizer.h>
#include "core/kelTimer.h"
#include "dialogs/IColorTransientWindowChangeReceiver.h"

using kel::video::SColorf;

wxBEGIN_EVENT_TABLE(FloatColorSelectionTransientWindow, wxPopupTransientWindow)
wxEND_EVENT_TABLE()

FloatColorSelectionTransientWindow::FloatColorSelectionTransientWindow(wxWindow* parent,
                                                                       IColorTransientWindowChangeReceiver* receiver,
                                                                       const SColorf& initialColour)
    : FloatColorSelectionTransientWindow(parent, COLOR_PANE_ALL, receiver, initialColour)
{
}

FloatColorSelectionTransientWindow::FloatColorSelectionTransientWindow(wxWindow* parent, int paneOptions,
                                                                       IColorTransientWindowChangeReceiver* receiver,
                                                                       const SColorf& initialColour)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE | wxPU_CONTAINS_CONTROLS), receiver(receiver)
{
    (void)paneOptions;
    SetSize(FromDIP(wxSize(400, 200)));
    pane = new FloatColorSelectionPane(this, receiver, initialColour);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 1, wxEXPAND);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    sizer->Fit(this);
    Layout();
}

void FloatColorSelectionTransientWindow::Dismiss()
{
    dismissTime = kel::os::Timer::getRealTime();
    dismissed = true;
    wxPopupTransientWindow::Dismiss();
    if (receiver)
        receiver->OnTransientColorWindowClosed();
}
