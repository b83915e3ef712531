#pragma once
// The toolkit's progress dialog while one is up: the window the prompt's
// progress opened, found among the top-level windows, for a test to look at
// or to press its Cancel.
#include <wx/progdlg.h>
#include <wx/toplevel.h>

namespace progressdialog {

// The progress dialog now shown, or nullptr while none is.
inline wxProgressDialog* shown()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxProgressDialog*>(window))
            if (dialog->IsShown())
                return dialog;
    return nullptr;
}

} // namespace progressdialog
