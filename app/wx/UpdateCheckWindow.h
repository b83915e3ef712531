#pragma once
// The "Updates" panel: news and update notices from the maker's server.
// Until it is built this is an empty panel; its pane starts hidden.
#include <wx/panel.h>

class UpdateCheckWindow : public wxPanel {
public:
    explicit UpdateCheckWindow(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
};
