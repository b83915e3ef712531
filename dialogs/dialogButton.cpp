#include "dialogs/dialogButton.h"

#include <wx/button.h>

namespace dialogButton {

wxButton* make(wxWindow* parent, int standardId, const wxString& label)
{
    // Any id that is not a standard one keeps the toolkit from choosing a
    // stock button; it is never seen, as the standard id follows at once.
    auto* button = new wxButton(parent, wxID_HIGHEST + 1, label);
    button->SetId(standardId);
    return button;
}

} // namespace dialogButton
