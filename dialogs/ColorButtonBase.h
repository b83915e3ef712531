#pragma once
// What the two colour buttons of the formatting toolbars share: a small push button
// that shows a colour, drawn by the program itself over the toolkit's native button
// face, with hover and pressed looks. A native toolkit button cannot be painted over,
// so this is a plain control that sends the ordinary button event (wxEVT_BUTTON with
// its window id) itself: once for a left press and release over it while it is enabled.
// Its colour changes only through SetColour; clicking it opens nothing. It never takes
// the keyboard focus, so a click leaves the focus where the user was typing.
#include <wx/control.h>
#include "dialogs/RememberedLook.h"
#include "dialogs/ToplevelPaintFreeze.h"

// Its colour changes only through SetColour, which repaints it: a freeze of the
// main window leaves it unpainted.
class ColorButtonBase : public FollowsToplevelFreeze<wxControl> {
public:
    const wxColour& GetColour() const { return colour; }
    // Stores the colour and repaints, unless it is the stored one.
    void SetColour(const wxColour& newColour);

    // Paints the button into dc as on screen.
    virtual void Draw(wxDC& dc) = 0;

    bool AcceptsFocus() const override { return false; }
    // Asked once: see RememberedLook.
    wxVisualAttributes GetDefaultAttributes() const override;
    bool IsHovering() const { return hovering; }
    bool IsPressed() const { return pressed; }
    // How often the button asked to be repainted; lets tests see a repaint left out.
    int GetRepaintCount() const { return repaintCount; }

    // The width the toolbars give both buttons, and the height of their drawn face.
    static constexpr int kWidth = 38;
    static constexpr int kFaceHeight = 20;

protected:
    ColorButtonBase(wxWindow* parent, const wxPoint& pos, wxWindowID id);

    // The toolkit's flags for the native face in the current state.
    int FaceFlags(bool withDisabled) const;
    wxSize DoGetBestSize() const override;

private:
    void Repaint();
    void OnPaint(wxPaintEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxColour colour;
    bool pressed = false;
    bool hovering = false;
    int repaintCount = 0;
    RememberedLook look;

    wxDECLARE_EVENT_TABLE();
};
