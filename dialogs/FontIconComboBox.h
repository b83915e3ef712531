#pragma once
// A combo box of font face names whose list shows each name in its own face,
// 14 points, in rows 10 pixels taller than a plain icon combo box's. The
// closed control is drawn as IconComboBox draws it, and widths are measured in
// the control's own font.
//
// A name may be a family list ("A, B, C", as documents store it). With family
// lists resolved, a row shows the first of at most three candidates that is
// installed, else "Arial"; without, the text before the first comma. The
// installed faces are asked of the system once per run and shared by every
// such control.
#include <wx/arrstr.h>
#include <wx/font.h>
#include "dialogs/IconComboBox.h"

class FontIconComboBox : public IconComboBox {
public:
    FontIconComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, int n = 0,
                     const wxString choices[] = nullptr, long style = 0,
                     const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxComboBoxNameStr), bool resolveFamilyLists = true);

    // The 14-point font a row of this name is drawn in.
    wxFont GetItemFont(const wxString& name) const;

    // The face to use for a family list. Faces compare case-insensitively; a
    // candidate comes back as the list writes it. An empty list gives "Arial";
    // a single name comes back unchanged, installed or not. Otherwise the first
    // candidate (untrimmed) when installed, else the second and then the third
    // (each trimmed) while commas follow; a blank candidate, or none installed,
    // gives "Arial". Text after a third comma is never looked at.
    static wxString ResolveFontFamilyList(const wxString& list);

    // The shared list of installed faces (the system's families, asked once
    // per run), in the system's order.
    static const wxArrayString& GetInstalledFaceNames();

    // Replaces the shared list of installed faces; an empty list is filled
    // from the system again on the next use. For tests of the resolution.
    static void SetInstalledFaceNames(const wxArrayString& faces);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    bool resolveFamilyLists;
};
