#pragma once
// A dialog's OK or Cancel button that shows the label it is given, in the
// language the program speaks.
//
// Made under a standard id with a label equal to the toolkit's own
// translation of it ("Abbrechen" for Cancel once the toolkit speaks German),
// a button is handed to GTK as a stock button, and GTK then labels it in the
// system's language, which need not be the program's. So the button is made
// under a plain id and takes its standard id afterwards: dialogs, Escape and
// button sizers still know it as OK or Cancel, and its label stays ours.
class wxButton;
class wxString;
class wxWindow;

namespace dialogButton {

wxButton* make(wxWindow* parent, int standardId, const wxString& label);

} // namespace dialogButton
