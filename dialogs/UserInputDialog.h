#pragma once
// The program's general modal prompt: a message, up to four single-line text
// fields (the first under the message, the others under their labels), up to
// two check boxes, and OK with an optional second button. The caller builds it
// on its stack, shows it modally and reads the result (wxID_OK, or wxID_CANCEL
// for the second button) and then the values.
//
// Every field carries a validator bound to its value, so both buttons copy the
// fields back; both copy the check boxes too. Escape and the close box take
// the toolkit's way out: they press the second button, or OK when there is
// none.
// Field texts are not checked: the callers clamp what they read.
#include <wx/dialog.h>
#include <wx/string.h>
#include "core/kelString.h"

class wxCheckBox;
class wxTextCtrl;

// Option bits of UserInputDialog.
constexpr int USER_INPUT_READ_ONLY = 0x02;       // fields read-only, the first neither selected nor focused
constexpr int USER_INPUT_NO_SECOND_BUTTON = 0x04;
constexpr int USER_INPUT_NO_FIRST_FIELD = 0x08;
constexpr int USER_INPUT_SECOND_BUTTON_NO = 0x10; // "No" in place of "Cancel"

// Every text field of the dialog carries this id.
constexpr int USER_INPUT_FIELD_ID = 3000;

class UserInputDialog : public wxDialog {
public:
    using stringw = kel::core::stringw;

    // Fields 2 to 4 and the check boxes are shown only when their label is not
    // empty; the first field unless USER_INPUT_NO_FIRST_FIELD.
    UserInputDialog(int options, wxWindow* parent, const stringw& caption, const stringw& message,
                    const stringw& value1, const stringw& label2, const stringw& value2, const stringw& label3,
                    const stringw& value3, const stringw& label4, const stringw& value4, const stringw& checkLabel1,
                    bool checkValue1, const stringw& checkLabel2, bool checkValue2);

    stringw GetValue() const;
    stringw GetValue2() const;
    stringw GetValue3() const;
    stringw GetValue4() const;
    bool GetCheckValue() const { return checkValue1; }
    bool GetCheckValue2() const { return checkValue2; }

private:
    void AddField(wxSizer* sizer, wxString* value, bool readOnly);
    void AddCheckBox(wxSizer* sizer, wxCheckBox*& box, const stringw& label, bool value);
    void CopyCheckBoxes();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    // The validators write these; they convert at the getters.
    wxString values[4];
    bool checkValue1;
    bool checkValue2;
    wxTextCtrl* fields[4] = {nullptr, nullptr, nullptr, nullptr};
    wxCheckBox* checkBox1 = nullptr;
    wxCheckBox* checkBox2 = nullptr;

    wxDECLARE_CLASS(UserInputDialog);
    wxDECLARE_EVENT_TABLE();
};
