#pragma once
// One owner-drawn part of the colour picker: the saturation-lightness field of the
// current hue, the vertical hue strip, the preview of the current colour, or one swatch
// of the palette. It shows colours its pane gives it and turns presses and drags into
// picks that it reports to the pane; it never changes the pane's colour itself.
//
// The field and the strip keep their picture in a cached bitmap of the display's size:
// the field's is rebuilt when the hue or the size changes, the strip's when the size
// changes. A display of zero size has no bitmap and ignores presses on the field and the
// strip. The field and the strip hold the mouse while a drag goes on, so a drag past
// their edges keeps picking at the nearest edge; swatches never hold it.
#include <wx/bitmap.h>
#include <wx/panel.h>
#include "core/SColor.h"
#include "core/kelTypes.h"

class FloatColorSelectionPane;
class wxDC;

class ColorDisplayRect : public wxPanel {
public:
    enum EKind { KIND_FIELD, KIND_HUE_STRIP, KIND_PREVIEW, KIND_SWATCH };

    // A display of the owner pane, its parent, which receives its picks.
    ColorDisplayRect(FloatColorSelectionPane* owner, wxWindowID id, EKind kind, const wxPoint& pos,
                     const wxSize& size);
    // A display on its own that reports no picks (a preview, or a display under test).
    ColorDisplayRect(wxWindow* parent, wxWindowID id, EKind kind, const wxPoint& pos, const wxSize& size);

    // Stores the colour and repaints, unless all four channels are exactly the stored ones.
    void SetColour(const kel::video::SColorf& colour);
    const kel::video::SColorf& GetColour() const { return colour; }
    // Stores the hue of the field or the strip's marker and repaints.
    void SetHue(kel::f32 newHue);
    kel::f32 GetHue() const { return hue; }
    // Field only: places the cross-hair at the colour's saturation and lightness. Does
    // not repaint by itself.
    void SetMarkerFromColour(const kel::video::SColorf& c);
    // The cross-hair's position in pixels; (-1, -1) when there is none.
    wxPoint GetMarker() const { return wxPoint(markerX, markerY); }
    EKind GetKind() const { return kind; }
    bool IsCapturing() const { return capturing; }

    // Displays are worked with the mouse only: the keyboard focus and Tab go past them to
    // the pane's text fields.
    bool AcceptsFocus() const override { return false; }

    // Paints the display into dc as on screen, building a missing or outdated bitmap first.
    void Draw(wxDC& dc);
    // How often the cached bitmap has been built; lets tests see that nothing was rebuilt.
    int GetBitmapBuildCount() const { return bitmapBuildCount; }

    // The colour the field shows at fractions (x, y) of its size for the hue given.
    static wxColour GetFieldColourAt(kel::f32 hue, kel::f32 x, kel::f32 y);
    // The colour the hue strip shows at fraction y of its height.
    static wxColour GetHueStripColourAt(kel::f32 y);
    // Opaque toolkit colour: each channel times 255, truncated, at most 255.
    static wxColour ToWxColour(const kel::video::SColorf& c);
    // Each channel divided by 255; alpha 1.
    static kel::video::SColorf ToColourf(const wxColour& c);
    // White on dark colours, black on light ones (luminance below 127 is dark).
    static wxColour ContrastColour(const kel::video::SColorf& c);

private:
    ColorDisplayRect(wxWindow* parent, FloatColorSelectionPane* owner, wxWindowID id, EKind kind,
                     const wxPoint& pos, const wxSize& size);
    void RebuildBitmap();
    void Pick(const wxPoint& position);
    void StartCapture();
    void EndCapture();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    FloatColorSelectionPane* owner;
    const EKind kind;
    kel::video::SColorf colour;
    wxBitmap bitmap;
    kel::f32 builtHue = 0.0f;
    kel::f32 hue = 0.0f;
    int markerX = -1;
    int markerY = -1;
    bool hovering = false;
    bool capturing = false;
    int bitmapBuildCount = 0;

    wxDECLARE_EVENT_TABLE();
};
