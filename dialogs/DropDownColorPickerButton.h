#pragma once
// The toolbar button for a background or line colour: a bar of the colour inside a
// fixed 38 x 20 native button face, with an optional 16-pixel icon in grey in front of
// it. iconOffset shifts icon and bar to the right. A disabled button shows the disabled
// face with its icon faded and no bar. An icon whose resource is missing or unreadable
// is left out, as if none had been named.
#include <wx/bitmap.h>
#include "dialogs/ColorButtonBase.h"

class DropDownColorPickerButton : public ColorButtonBase {
public:
    // iconName may be null or empty (no icon).
    DropDownColorPickerButton(wxWindow* parent, const wxPoint& pos, wxWindowID id, const char* iconName,
                              int iconOffset);

    void Draw(wxDC& dc) override;

    bool HasIcon() const { return hasIcon; }
    // Where the colour bar is drawn (outline included).
    wxRect GetBarRect() const;

private:
    bool hasIcon = false;
    int iconOffset;
    wxBitmap icon;
    wxBitmap fadedIcon; // drawn while disabled
};
