/*
 * Prepares both looks of the icon once, in the constructor, so that Draw merely picks the normal
 * or the faded bitmap. hasIcon carries the outcome: GetBarRect uses it to make room for the icon,
 * and Draw to decide whether to paint one.
 */
#include "dialogs/DropDownColorPickerButton.h"
#include <wx/dc.h>
#include <wx/renderer.h>
#include "render/resourceBitmaps.h"

namespace {
constexpr int kIconSize = 16;
} // namespace

DropDownColorPickerButton::DropDownColorPickerButton(wxWindow* parent, const wxPoint& pos, wxWindowID id,
                                                     const char* iconName, int iconOffset)
    : ColorButtonBase(parent, pos, id), iconOffset(iconOffset)
{
    // The null test must come first, as the second test reads the first character.
    if (!iconName || !*iconName)
        return;
    const wxBitmap loaded = loadResourceBitmap(iconName, 0);
    if (!loaded.IsOk())
        return;
    icon = makeGreyscaleBitmap(scaleBitmapToSize(kIconSize, loaded, false));
    hasIcon = icon.IsOk();
    if (hasIcon)
        fadedIcon = icon.ConvertToDisabled();
}

wxRect DropDownColorPickerButton::GetBarRect() const
{
    // With a 16-pixel icon and iconOffset 0, a is 3 and e is 13, so the bar starts at x = 18 and
    // is 38 - 13 - 10 = 15 wide; without an icon it starts at 5 and is 28 wide.
    const int a = 3 - iconOffset;
    const int e = hasIcon ? icon.GetWidth() - a : 0;
    return wxRect(e + iconOffset + 5, 5, kWidth - e - 10, 10);
}

void DropDownColorPickerButton::Draw(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxRect face(0, 0, kWidth, kFaceHeight);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(face);
    wxRendererNative::Get().DrawPushButton(this, dc, face, FaceFlags(true));
    // Disabled, the button shows no colour, yet keeps its icon (faded), so
    // the toolbar still says what the button is for.
    if (IsEnabled()) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(GetColour()));
        dc.DrawRectangle(GetBarRect());
    }
    if (hasIcon)
        dc.DrawBitmap(IsEnabled() ? icon : fadedIcon, iconOffset + 2, (kFaceHeight - icon.GetHeight()) / 2, true);
}
