#pragma once
// The events a toolbar's tools and lists send when a user works them, sent
// without real input: a tool clicked, an entry chosen in a list. For tests of
// the page tab's formatting toolbars, alone or in the main window.
#include <gtest/gtest.h>
#include <wx/ctrlsub.h>
#include <wx/toolbar.h>
#include <wx/window.h>

namespace toolbardriving {

// A tool clicked: the toolbar flips a check tool, then sends its event.
inline void clickTool(wxToolBar* bar, int id)
{
    wxToolBarToolBase* tool = bar->FindById(id);
    ASSERT_NE(tool, nullptr) << id;
    bool checked = false;
    if (tool->CanBeToggled()) {
        checked = !tool->IsToggled();
        bar->ToggleTool(id, checked);
    }
    wxCommandEvent event(wxEVT_TOOL, id);
    event.SetEventObject(bar);
    event.SetInt(checked);
    bar->GetEventHandler()->ProcessEvent(event);
}

// An entry chosen in a list, as the list reports it.
inline void choose(wxItemContainer* list, wxWindow* window, int entry)
{
    list->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, window->GetId());
    event.SetEventObject(window);
    event.SetInt(entry);
    event.SetString(list->GetString(static_cast<unsigned int>(entry)));
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace toolbardriving
