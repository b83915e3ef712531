/*
 * Wraps a FloatColorSelectionPane in a modal dialog with two buttons. The pane holds the colour
 * and the dialog keeps no copy, so GetColour gives the pane's present state whichever button ended
 * the dialog.
 */
#include "dialogs/FloatColorSelectionDialog.h"
#include <wx/button.h>
#include <wx/sizer.h>
#include "dialogs/dialogButton.h"
#include "texts/uiTexts.h"

using kel::video::SColorf;

wxBEGIN_EVENT_TABLE(FloatColorSelectionDialog, wxDialog)
    EVT_BUTTON(wxID_OK, FloatColorSelectionDialog::OnOK)
wxEND_EVENT_TABLE()

FloatColorSelectionDialog::FloatColorSelectionDialog(wxWindow* parent, const SColorf& initialColour)
    : FloatColorSelectionDialog(parent, COLOR_PANE_ALL, initialColour)
{
}

FloatColorSelectionDialog::FloatColorSelectionDialog(wxWindow* parent, int paneOptions, const SColorf& initialColour)
    : wxDialog(parent, wxID_ANY, wxS("Select Color"), wxDefaultPosition, wxDefaultSize, wxSTATIC_BORDER,
               wxS("dialog"))
{
    (void)paneOptions;
    SetSize(FromDIP(wxSize(400, 200)));
    // No receiver is passed: the caller learns the colour from GetColour once the dialog has
    // ended, not while the user tries colours.
    pane = new FloatColorSelectionPane(this, nullptr, initialColour);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = dialogButton::make(this, wxID_OK, sOK);
    buttons->Add(ok);
    buttons->AddSpacer(10);
    buttons->Add(dialogButton::make(this, wxID_CANCEL, sCancel));

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(pane, 1, wxEXPAND);
    outer->AddSpacer(10);
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    outer->SetSizeHints(this);
    SetSizer(outer);
    ok->SetDefault();
}

const SColorf& FloatColorSelectionDialog::GetColour() const
{
    // The reference points into the pane, a child window, so copy the colour before the dialog is
    // destroyed.
    return pane->GetColour();
}

void FloatColorSelectionDialog::OnOK(wxCommandEvent& event)
{
    // The dialog's own OK handling ends the modal loop.
    event.Skip();
}
