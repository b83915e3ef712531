#pragma once
// The property window: the property grid of the primary selected element.
//
// Until it is built this is an empty panel that counts the refreshes it is
// asked for, which the main window's tests read.
#include <wx/panel.h>

class PropertyWindow : public wxPanel {
public:
    PropertyWindow(wxWindow* parent, const wxSize& size);

    // Shows the properties of the current selection again.
    void RefreshProperties() { ++refreshCount; }
    int GetRefreshCount() const { return refreshCount; }

private:
    int refreshCount = 0;
};
