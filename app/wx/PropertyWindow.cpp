/*
 * Passes parent and size to wxPanel, leaving the position to the toolkit.
 */
#include "app/wx/PropertyWindow.h"

PropertyWindow::PropertyWindow(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size)
{
}
