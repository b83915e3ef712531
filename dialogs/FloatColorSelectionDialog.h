#pragma once
// The modal colour dialog: the colour picker with OK and Cancel, without caption bar or
// close box. It ends with wxID_OK (5100) or wxID_CANCEL (5101; Escape too); the caller
// reads GetColour after OK. Nothing typed or picked in it closes it.
#include <wx/dialog.h>
#include "core/SColor.h"
#include "dialogs/FloatColorSelectionPane.h"

class FloatColorSelectionDialog : public wxDialog {
public:
    FloatColorSelectionDialog(wxWindow* parent, const kel::video::SColorf& initialColour);
    // paneOptions: EColorPaneOptions bits; the whole pane is shown for every combination.
    FloatColorSelectionDialog(wxWindow* parent, int paneOptions, const kel::video::SColorf& initialColour);

    const kel::video::SColorf& GetColour() const;
    FloatColorSelectionPane* GetPane() const { return pane; }

private:
    void OnOK(wxCommandEvent& event);

    FloatColorSelectionPane* pane = nullptr;

    wxDECLARE_EVENT_TABLE();
};
