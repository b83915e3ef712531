/*
 * Paints from back to front: the native face, the colour square, then the caption, with
 * GetSwatchRect placing the square and CaptionColour choosing a readable text colour.
 */
#include "dialogs/ColorPickerButton.h"
#include <wx/dc.h>
#include <wx/renderer.h>

ColorPickerButton::ColorPickerButton(wxWindow* parent, const wxPoint& pos, wxWindowID id, const wxString& caption,
                                     bool wide)
    : ColorButtonBase(parent, pos, id), caption(caption)
{
    (void)wide;
}

wxRect ColorPickerButton::GetSwatchRect() const
{
    const wxRect client = GetClientRect();
    // The height alone sets the side: a client 24 pixels high gives a 20 by 20 square at (2, 2).
    const int side = client.height - 4;
    return wxRect(client.x + 2, client.y + 2, side, side);
}

wxColour ColorPickerButton::CaptionColour(const wxColour& swatch)
{
    // Yellow (255, 255, 0) has mean 170 and gets black text; pure red has 85 and gets white.
    const int mean = (swatch.Red() + swatch.Green() + swatch.Blue()) / 3;
    return mean > 150 ? *wxBLACK : *wxWHITE;
}

void ColorPickerButton::Draw(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    wxRendererNative::Get().DrawPushButton(this, dc, GetClientRect(), FaceFlags(false));
    const wxRect swatch = GetSwatchRect();
    // A client 4 pixels high or less leaves no square, so the face stays bare.
    if (swatch.width <= 0)
        return;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(GetColour()));
    dc.DrawRectangle(swatch);
    if (caption.empty())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(CaptionColour(GetColour()));
    const wxSize text = dc.GetTextExtent(caption);
    dc.DrawText(caption, swatch.x + (swatch.width - text.x) / 2 + 4, swatch.y + (swatch.height - text.y) / 2 + 3);
}
