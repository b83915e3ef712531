/*
 * Shows a modal form of text fields and check boxes and hands back what was entered. The
 * constructor copies the caller's texts into values and binds each text control it creates to its
 * slot there through a validator, so TransferDataFromWindow writes the edited text straight back.
 * Both button handlers then copy the check boxes and end the modal loop. The getters read these
 * members, not the controls, so a field or check box that was not shown still returns what the
 * caller passed in.
 */
#include "dialogs/UserInputDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "core/kelWxString.h"
#include "dialogs/dialogButton.h"
#include "texts/uiTexts.h"

wxIMPLEMENT_CLASS(UserInputDialog, wxDialog);

wxBEGIN_EVENT_TABLE(UserInputDialog, wxDialog)
    EVT_BUTTON(wxID_OK, UserInputDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, UserInputDialog::OnCancel)
wxEND_EVENT_TABLE()

namespace {
constexpr int kFieldWidth = 300;
}

UserInputDialog::UserInputDialog(int options, wxWindow* parent, const stringw& caption, const stringw& message,
                                 const stringw& value1, const stringw& label2, const stringw& value2,
                                 const stringw& label3, const stringw& value3, const stringw& label4,
                                 const stringw& value4, const stringw& checkLabel1, bool checkValue1,
                                 const stringw& checkLabel2, bool checkValue2)
    : wxDialog(parent, wxID_ANY, toWxString(caption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      checkValue1(checkValue1), checkValue2(checkValue2)
{
    wxBusyCursor busy;
    // Filled before any control is made, because AddField takes both the initial text and the
    // validator's target from these slots.
    values[0] = toWxString(value1);
    values[1] = toWxString(value2);
    values[2] = toWxString(value3);
    values[3] = toWxString(value4);
    const bool readOnly = (options & USER_INPUT_READ_ONLY) != 0;

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateTextSizer(toWxString(message)), 0, wxALL, 10);
    if (!(options & USER_INPUT_NO_FIRST_FIELD))
        AddField(sizer, &values[0], readOnly);
    // Label i belongs to slot i + 1, since slot 0 is the field under the message. With only label3
    // given, i = 1 creates fields[2] on values[2], and fields[1] stays null.
    const stringw* labels[3] = {&label2, &label3, &label4};
    for (int i = 0; i < 3; ++i) {
        if (labels[i]->empty())
            continue;
        sizer->Add(CreateTextSizer(toWxString(*labels[i])), 0, wxALL, 10);
        AddField(sizer, &values[i + 1], readOnly);
    }
    // Pointers of fields that were not created are still null, so this finds out whether the
    // separator would have anything to separate.
    bool anyField = false;
    for (wxTextCtrl* field : fields)
        anyField = anyField || field;
    if (!checkLabel1.empty()) {
        // A line sets the check box apart from the fields above it.
        if (anyField) {
            sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
            sizer->Add(CreateTextSizer(wxString()), 0, wxALL, 10);
        }
        AddCheckBox(sizer, checkBox1, checkLabel1, checkValue1);
    }
    if (!checkLabel2.empty())
        AddCheckBox(sizer, checkBox2, checkLabel2, checkValue2);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = dialogButton::make(this, wxID_OK, toWxString(sOK));
    ok->SetDefault();
    // OK keeps the focus when the first field is absent or read-only; otherwise the end of the
    // constructor moves it there.
    ok->SetFocus();
    buttons->AddButton(ok);
    if (!(options & USER_INPUT_NO_SECOND_BUTTON)) {
        // Only the label changes: a "No" button still has wxID_CANCEL, so it runs OnCancel and the
        // caller sees wxID_CANCEL.
        const wchar_t* second = (options & USER_INPUT_SECOND_BUTTON_NO) ? sNo : sCancel;
        buttons->AddButton(dialogButton::make(this, wxID_CANCEL, toWxString(second)));
    }
    // Realize arranges the buttons in the platform's order, so it has to follow the last
    // AddButton.
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);

    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);
    // Centring needs the final size, so it comes after the sizer has fitted the dialog.
    Centre(wxBOTH);

    if (!readOnly && fields[0]) {
        // With the proposed text selected, typing replaces it at once.
        fields[0]->SelectAll();
        fields[0]->SetFocus();
    }
}

void UserInputDialog::AddField(wxSizer* sizer, wxString* value, bool readOnly)
{
    // value must point into values: the distance from its start is the slot, so &values[2] gives 2
    // and the control lands in fields[2].
    const int index = static_cast<int>(value - values);
    fields[index] = new wxTextCtrl(this, USER_INPUT_FIELD_ID, *value, wxDefaultPosition, wxSize(kFieldWidth, -1),
                                   readOnly ? wxTE_READONLY : 0, wxTextValidator(wxFILTER_NONE, value));
    sizer->Add(fields[index], 0, wxEXPAND | wxLEFT | wxRIGHT, 15);
}

// box is a reference to the member pointer, so creating the control is also what marks it as
// present for CopyCheckBoxes.
void UserInputDialog::AddCheckBox(wxSizer* sizer, wxCheckBox*& box, const stringw& label, bool value)
{
    box = new wxCheckBox(this, wxID_ANY, toWxString(label), wxDefaultPosition, wxSize(kFieldWidth, -1));
    box->SetValue(value);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 15);
}

UserInputDialog::stringw UserInputDialog::GetValue() const
{
    return toKelString(values[0]);
}

UserInputDialog::stringw UserInputDialog::GetValue2() const
{
    return toKelString(values[1]);
}

UserInputDialog::stringw UserInputDialog::GetValue3() const
{
    return toKelString(values[2]);
}

UserInputDialog::stringw UserInputDialog::GetValue4() const
{
    return toKelString(values[3]);
}

void UserInputDialog::CopyCheckBoxes()
{
    if (checkBox1)
        checkValue1 = checkBox1->GetValue();
    if (checkBox2)
        checkValue2 = checkBox2->GetValue();
}

void UserInputDialog::OnOK(wxCommandEvent&)
{
    // A failed check or transfer leaves the dialog open with the input intact.
    if (!Validate() || !TransferDataFromWindow())
        return;
    CopyCheckBoxes();
    EndModal(wxID_OK);
}

void UserInputDialog::OnCancel(wxCommandEvent&)
{
    // Unlike OnOK, this closes the dialog even when the transfer fails; the check box values then
    // stay as the constructor received them.
    if (Validate() && TransferDataFromWindow())
        CopyCheckBoxes();
    EndModal(wxID_CANCEL);
}
