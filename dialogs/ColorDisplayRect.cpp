/*
 * Paints one of four kinds of colour display and turns mouse positions on it into picks. Presses
 * and drags both run through Pick, which converts the position to fractions of the client size,
 * stores the marker or hue and tells the owner, if there is one. Painting runs through Draw, which
 * refreshes the cached bitmap and then lays the marker or the hover frame over it. Hue, saturation
 * and lightness are all handled as fractions from 0 to 1. A drag begins in StartCapture and ends
 * in EndCapture or with the loss of the capture.
 */
#include "dialogs/ColorDisplayRect.h"
#include <wx/dcclient.h>
#include <wx/image.h>
#include "core/kelMath.h"
#include "dialogs/FloatColorSelectionPane.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/colorModel.h"

using kel::f32;
using kel::video::SColor;
using kel::video::SColorf;

wxBEGIN_EVENT_TABLE(ColorDisplayRect, wxPanel)
    EVT_PAINT(ColorDisplayRect::OnPaint)
    EVT_SIZE(ColorDisplayRect::OnSize)
    EVT_LEFT_DOWN(ColorDisplayRect::OnLeftDown)
    // The toolkit turns the second of two quick presses into a double click: it picks too.
    EVT_LEFT_DCLICK(ColorDisplayRect::OnLeftDown)
    EVT_LEFT_UP(ColorDisplayRect::OnLeftUp)
    EVT_MOTION(ColorDisplayRect::OnMouseMove)
    EVT_ENTER_WINDOW(ColorDisplayRect::OnEnterWindow)
    EVT_LEAVE_WINDOW(ColorDisplayRect::OnLeaveWindow)
    EVT_MOUSE_CAPTURE_LOST(ColorDisplayRect::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

namespace {
// Hues closer than this count as the same picture. It is far below one pixel of the strip: at a
// height of 200, one pixel is a step of 0.005.
constexpr f32 kHueTolerance = 1e-6f;
} // namespace

ColorDisplayRect::ColorDisplayRect(FloatColorSelectionPane* owner, wxWindowID id, EKind kind, const wxPoint& pos,
                                   const wxSize& size)
    : ColorDisplayRect(owner, owner, id, kind, pos, size)
{
}

ColorDisplayRect::ColorDisplayRect(wxWindow* parent, wxWindowID id, EKind kind, const wxPoint& pos, const wxSize& size)
    : ColorDisplayRect(parent, nullptr, id, kind, pos, size)
{
}

// Both public constructors end here; the owner may be null, so it is tested before each report.
ColorDisplayRect::ColorDisplayRect(wxWindow* parent, FloatColorSelectionPane* owner, wxWindowID id, EKind kind,
                                   const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxBORDER_NONE, wxS("panel")), owner(owner), kind(kind),
      colour(0.0f, 0.0f, 0.0f, 1.0f)
{
    // The native window was made focusable before AcceptsFocus was this class's.
    SetCanFocus(false);
}

void ColorDisplayRect::SetColour(const SColorf& c)
{
    if (c == colour)
        return;
    colour = c;
    RebuildBitmap();
    Refresh(false);
}

// Repaints even when the bitmap stays valid, because on the strip only the marker drawn over it
// moves.
void ColorDisplayRect::SetHue(f32 newHue)
{
    hue = newHue;
    RebuildBitmap();
    Refresh(false);
}

// Saturation runs along x and lightness along y: in a field of 200 by 100, saturation 0.5 and
// lightness 0.25 give (100, 25). The field's hue is left as it is and has to be set with SetHue.
void ColorDisplayRect::SetMarkerFromColour(const SColorf& c)
{
    if (kind != KIND_FIELD)
        return;
    const SHslColor hsl = colorToHsl(c.toSColor());
    const wxSize size = GetClientSize();
    markerX = kel::core::saturatingToS32(hsl.saturation * static_cast<f32>(size.x));
    markerY = kel::core::saturatingToS32(hsl.lightness * static_cast<f32>(size.y));
}

// Lightness grows downwards, so the top edge is black and the bottom edge white. The axes have to
// agree with fillSaturationLightnessField, or a pick would report another colour than the one
// under the pointer.
wxColour ColorDisplayRect::GetFieldColourAt(f32 fieldHue, f32 x, f32 y)
{
    const SColor c = hslToColor(fieldHue, kel::core::clamp(x, 0.0f, 1.0f), kel::core::clamp(y, 0.0f, 1.0f));
    return wxColour(c.getRed(), c.getGreen(), c.getBlue());
}

wxColour ColorDisplayRect::GetHueStripColourAt(f32 y)
{
    const SColor c = hslToColor(kel::core::clamp(y, 0.0f, 1.0f), 1.0f, 0.5f);
    return wxColour(c.getRed(), c.getGreen(), c.getBlue());
}

wxColour ColorDisplayRect::ToWxColour(const SColorf& c)
{
    const auto channel = [](f32 v) {
        // Saturating comes before clamping because a plain cast of a float outside the int range
        // is undefined. 0.5 becomes 127, 1.2 becomes 306 and then 255, and -0.1 ends at 0.
        return static_cast<unsigned char>(kel::core::clamp(kel::core::saturatingToS32(v * 255.0f), 0, 255));
    };
    return wxColour(channel(c.r), channel(c.g), channel(c.b));
}

SColorf ColorDisplayRect::ToColourf(const wxColour& c)
{
    return SColorf(static_cast<f32>(c.Red()) / 255.0f, static_cast<f32>(c.Green()) / 255.0f,
                   static_cast<f32>(c.Blue()) / 255.0f, 1.0f);
}

wxColour ColorDisplayRect::ContrastColour(const SColorf& c)
{
    return c.toSColor().getLuminance() < 127.0f ? *wxWHITE : *wxBLACK;
}

// Cheap to call at any time: it returns early for the kinds without a bitmap, for an empty client
// area and while the cached picture still fits. The strip shows every hue at once, so only its
// size matters, while the field also depends on builtHue.
void ColorDisplayRect::RebuildBitmap()
{
    if (kind != KIND_FIELD && kind != KIND_HUE_STRIP)
        return;
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const bool sizeMatches = bitmap.IsOk() && bitmap.GetSize() == size;
    if (kind == KIND_HUE_STRIP && sizeMatches)
        return;
    if (kind == KIND_FIELD && sizeMatches && kel::core::equals(hue, builtHue, kHueTolerance))
        return;
    // The pixels are left uncleared, as the fill routines below write the picture into them.
    wxImage image(size.x, size.y, false);
    if (kind == KIND_FIELD) {
        builtHue = hue;
        fillSaturationLightnessField(image.GetData(), size.x, size.y, hue);
    } else {
        fillHueStrip(image.GetData(), size.x, size.y);
    }
    bitmap = wxBitmap(image);
    ++bitmapBuildCount;
}

void ColorDisplayRect::Draw(wxDC& dc)
{
    // OnSize builds nothing, so this call is what brings the bitmap to the new size before it is
    // drawn.
    RebuildBitmap();
    const wxSize size = GetClientSize();
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, 0, 0, false);
    if (kind == KIND_PREVIEW || kind == KIND_SWATCH) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ToWxColour(colour)));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    if (kind == KIND_SWATCH && hovering) {
        const int w = size.x - 1;
        const int h = size.y - 1;
        dc.SetPen(wxPen(ContrastColour(colour), 1));
        dc.DrawLine(0, 0, w, 0);
        dc.DrawLine(w, 0, w, h);
        dc.DrawLine(0, h, w, h);
        dc.DrawLine(0, 0, 0, h);
    }
    if (kind == KIND_HUE_STRIP) {
        dc.SetPen(wxPen(*wxBLACK, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The marker is a frame around the hue's row: hue 0.5 at a height of 200 gives y = 100 and
        // a rectangle that starts at 97.
        const int y = kel::core::saturatingToS32(hue * static_cast<f32>(size.y));
        dc.DrawRectangle(0, y - 3, size.x + 1, 5);
    }
    // An x of -1 means no marker; picks are clamped to 0 or more, so they cannot produce it. The
    // four arms leave the centre open to keep the chosen spot visible, and their contrast follows
    // the stored colour, not the pixel below.
    if (kind == KIND_FIELD && markerX != -1) {
        dc.SetPen(wxPen(ContrastColour(colour), 2));
        dc.DrawLine(markerX - 6, markerY, markerX - 3, markerY);
        dc.DrawLine(markerX + 5, markerY, markerX + 2, markerY);
        dc.DrawLine(markerX, markerY - 6, markerX, markerY - 3);
        dc.DrawLine(markerX, markerY + 3, markerX, markerY + 6);
    }
}

void ColorDisplayRect::Pick(const wxPoint& position)
{
    if (kind == KIND_PREVIEW)
        return;
    const wxSize size = GetClientSize();
    // A swatch reports its stored colour wherever it is hit, and returns before StartCapture so
    // that it never holds the mouse.
    if (kind == KIND_SWATCH) {
        if (owner)
            owner->OnSwatchPicked(this, colour);
        return;
    }
    // Guards the divisions below, and keeps a display without an area from capturing the mouse.
    if (size.x <= 0 || size.y <= 0)
        return;
    StartCapture();
    // The upper bound is the size itself, not the last pixel, so that a drag past the edge reaches
    // exactly 1: at a width of 200, x = 250 becomes 200 and the fraction 1.0.
    const int x = kel::core::clamp(position.x, 0, size.x);
    const int y = kel::core::clamp(position.y, 0, size.y);
    const f32 fx = static_cast<f32>(x) / static_cast<f32>(size.x);
    const f32 fy = static_cast<f32>(y) / static_cast<f32>(size.y);
    if (kind == KIND_FIELD) {
        const wxColour picked = GetFieldColourAt(hue, fx, fy);
        // Marker and hue are stored before the owner is told, so that a call back into this
        // display finds the new state.
        markerX = x;
        markerY = y;
        if (owner)
            owner->OnFieldPicked(ToColourf(picked));
    } else {
        hue = fy;
        Refresh(false);
        if (owner)
            owner->OnHuePicked(fy);
    }
}

// Pick comes here again for each move of a drag, so the mouse is captured only once, to match the
// single release in EndCapture.
void ColorDisplayRect::StartCapture()
{
    if (!HasCapture())
        CaptureMouse();
    capturing = true;
}

// Does nothing unless a drag was going on, so a release over a swatch or the preview does not
// touch the popup's grab. The grab is retaken only after the mouse is released, by the nearest
// enclosing popup.
void ColorDisplayRect::EndCapture()
{
    if (!capturing)
        return;
    if (HasCapture())
        ReleaseMouse();
    capturing = false;
    // Letting the mouse go released the pointer grab of a popup we sit in.
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
        if (auto* popup = dynamic_cast<FloatColorSelectionTransientWindow*>(window)) {
            popup->RetakePointerGrab();
            break;
        }
}

void ColorDisplayRect::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void ColorDisplayRect::OnSize(wxSizeEvent& event)
{
    // The bitmap follows the new size the next time it is needed.
    event.Skip();
}

void ColorDisplayRect::OnLeftDown(wxMouseEvent& event)
{
    Pick(event.GetPosition());
}

void ColorDisplayRect::OnLeftUp(wxMouseEvent& event)
{
    EndCapture();
    event.Skip();
}

void ColorDisplayRect::OnMouseMove(wxMouseEvent& event)
{
    // Asks only for the held button, not for capturing, so a move with the button down picks even
    // when the press began elsewhere.
    if (event.LeftIsDown())
        Pick(event.GetPosition());
    event.Skip();
}

void ColorDisplayRect::OnEnterWindow(wxMouseEvent& event)
{
    hovering = true;
    // Only swatches draw a hover frame, so the other kinds need no repaint here or on leaving.
    if (kind == KIND_SWATCH)
        Refresh(true);
    event.Skip();
}

void ColorDisplayRect::OnLeaveWindow(wxMouseEvent& event)
{
    hovering = false;
    if (kind == KIND_SWATCH)
        Refresh(true);
    event.Skip();
}

void ColorDisplayRect::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // With the flag cleared, the next button-up makes EndCapture return at once, without releasing
    // a mouse it no longer holds.
    capturing = false;
}
