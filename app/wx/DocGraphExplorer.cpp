/*
 * Creates an empty panel that only keeps its three switches for the getters to report.
 */
#include "app/wx/DocGraphExplorer.h"

DocGraphExplorer::DocGraphExplorer(wxWindow* parent, bool browserOnly, bool deleteKey, bool editable)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(150, 100)), browserOnly(browserOnly), deleteKey(deleteKey),
      editable(editable)
{
}
