#pragma once
// The toolbar button for the text colour: a square swatch of the colour on the native
// button face, with a caption letter on it ("A") in white, or in black on light colours
// (mean of red, green and blue above 150).
#include <wx/string.h>
#include "dialogs/ColorButtonBase.h"

class ColorPickerButton : public ColorButtonBase {
public:
    // wide is accepted for the toolbars' narrow and wide forms; both look alike today.
    ColorPickerButton(wxWindow* parent, const wxPoint& pos, wxWindowID id, const wxString& caption,
                      bool wide = false);

    void Draw(wxDC& dc) override;

    // The swatch square inside the client area.
    wxRect GetSwatchRect() const;
    // The caption's colour for a swatch colour.
    static wxColour CaptionColour(const wxColour& swatch);

private:
    wxString caption;
};
