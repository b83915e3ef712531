#pragma once
// What the "Properties" pane and the current page tab's two formatting
// toolbars show, written out as lines, so that a test can compare the panes
// as a command or gesture left them with the panes built afresh for the same
// selection (panes::freshPanes): any difference is a pane left stale.
//
// Properties: "label = value" per grid row, the "Type" row first. Toolbars:
// which row is shown, each tool's check mark and enabling, each list's
// choice and each colour button's colour. The enabling of the line toolbar's
// lists is left out: the main window's update-UI pass enables those at idle
// times whatever the toolbar's refresh said.
#include <wx/combobox.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toolbar.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "dialogs/ColorButtonBase.h"
#include "dialogs/ColorPickerButton.h"
#include "dialogs/DropDownColorPickerButton.h"
#include "dialogs/FontIconComboBox.h"
#include "dialogs/IconComboBox.h"
#include "editor/CommandIds.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "tests/support/WindowDriving.h"

namespace panes {

struct SPaneSnapshot {
    std::vector<std::string> properties;
    std::vector<std::string> toolbars;

    bool operator==(const SPaneSnapshot& other) const
    {
        return properties == other.properties && toolbars == other.toolbars;
    }
    bool operator!=(const SPaneSnapshot& other) const { return !(*this == other); }
};

inline void PrintTo(const SPaneSnapshot& shown, std::ostream* out)
{
    *out << "\n  Properties:";
    for (const std::string& line : shown.properties)
        *out << "\n    " << line;
    *out << "\n  Toolbars:";
    for (const std::string& line : shown.toolbars)
        *out << "\n    " << line;
}

inline std::string onOff(bool on)
{
    return on ? "on" : "off";
}

inline std::string colourOf(const ColorButtonBase* button)
{
    if (!button)
        return "none";
    return button->GetColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + (button->IsEnabled() ? "" : " disabled");
}

inline std::string choiceOf(const wxItemContainerImmutable* list)
{
    const int selected = list->GetSelection();
    return selected == wxNOT_FOUND ? "-" : list->GetString(static_cast<unsigned int>(selected)).utf8_string();
}

inline void addTools(wxToolBar* bar, std::initializer_list<int> ids, std::vector<std::string>& out)
{
    for (int id : ids)
        if (wxToolBarToolBase* tool = bar->FindById(id))
            out.push_back(std::to_string(id) + " " + (tool->IsToggled() ? "checked" : "unchecked") +
                          (tool->IsEnabled() ? "" : " disabled"));
}

inline SPaneSnapshot snapshotPanes(MainFrame& frame)
{
    SPaneSnapshot shown;
    if (PropertyWindow* window = frame.GetPropertyWindow()) {
        for (wxPropertyGridIterator it = window->GetGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
            shown.properties.push_back(((*it)->GetLabel() + " = " + (*it)->GetValueAsString()).utf8_string());
    }
    WebDocumentView* view = frame.GetMainView() ? frame.GetMainView()->GetCurrentPageView() : nullptr;
    if (!view)
        return shown;
    std::vector<std::string>& out = shown.toolbars;
    out.push_back(std::string("line row shown: ") + onOff(view->IsLineToolbarShown()));
    addTools(view->GetTextToolbar(),
             {ID_TAB_ADD_TOPIC, ID_TAB_ALIGN_LEFT, ID_TAB_ALIGN_RIGHT, ID_TAB_ALIGN_CENTER, ID_TAB_ALIGN_JUSTIFY,
              ID_TAB_BOLD, ID_TAB_ITALIC, ID_TAB_UNDERLINE},
             out);
    out.push_back("size " + view->GetFontSizeList()->GetValue().utf8_string() +
                  (view->GetFontSizeList()->IsEnabled() ? "" : " disabled"));
    out.push_back("face " + choiceOf(view->GetFontFaceList()) +
                  (view->GetFontFaceList()->IsEnabled() ? "" : " disabled"));
    out.push_back("text colour " + colourOf(view->GetTextColorButton()));
    out.push_back("background " + colourOf(view->GetBackgroundButton()));
    out.push_back("topic line colour " + colourOf(view->GetTopicLineColorButton()));
    out.push_back("style " + choiceOf(view->GetStyleList()) + (view->GetStyleList()->IsEnabled() ? "" : " disabled"));
    if (!view->HasLineToolbar())
        return shown;
    addTools(view->GetLineToolbar(),
             {ID_TAB_LINE_STYLE_DIRECT, ID_TAB_LINE_STYLE_POLYGONAL, ID_TAB_LINE_STYLE_CURVED,
              ID_TAB_LINE_STYLE_HANDDRAWN, ID_TAB_LINE_STYLE_RECTANGULAR, ID_TAB_LINE_STYLE_ROUND_RECTANGULAR},
             out);
    out.push_back("dash " + choiceOf(view->GetDashList()));
    out.push_back("end head " + choiceOf(view->GetEndHeadList()));
    out.push_back("start head " + choiceOf(view->GetStartHeadList()));
    out.push_back("head size " + choiceOf(view->GetHeadSizeBox()));
    out.push_back("line colour " + colourOf(view->GetLineColorButton()));
    return shown;
}

// The panes once every view is rebuilt for the selection as it is now (the
// selection and edit mode are kept).
inline SPaneSnapshot freshPanes(MainFrame& frame)
{
    frame.RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    dialog_test::pumpUntil([&frame] {
        PropertyWindow* window = frame.GetPropertyWindow();
        return !window || !window->IsRebuildPending();
    });
    return snapshotPanes(frame);
}

} // namespace panes
