#pragma once
// A colour row of the property window: the colour as six upper-case
// hexadecimal digits (red, green, blue; no alpha), a swatch of it in front,
// and a "..." button that opens the colour popup of the property window the
// grid belongs to. The window takes typed text only in the form the row
// shows (PropertyGridModel::takesTypedText); the row itself reads any text as
// a number: up to eight hexadecimal digits, of which the low 24 bits count
// ("ff0000ff" is blue); text that is no such number reads as opaque black.
#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>

#include "core/SColor.h"

class HTMLColorProperty : public wxLongStringProperty {
public:
    // For the grid's class factory: no label, no value.
    HTMLColorProperty();
    HTMLColorProperty(const wxString& label, kel::video::SColor colour);
    ~HTMLColorProperty() override;

    // The colour a row text stands for, always opaque.
    static kel::video::SColor ColourOfText(const wxString& text);
    // The row text of a colour.
    static wxString TextOfColour(kel::video::SColor colour);

    wxSize OnMeasureImage(int item = -1) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;
    wxPGEditorDialogAdapter* GetEditorDialog() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(HTMLColorProperty);
};

// The "..." button of a colour row: opens the property window's colour
// popup and leaves the row alone; picks come back through the window.
class wxMyColorDialogAdapter : public wxPGEditorDialogAdapter {
public:
    explicit wxMyColorDialogAdapter(const wxColour& colour) : colour(colour) {}
    bool DoShowDialog(wxPropertyGrid* grid, wxPGProperty* property) override;

private:
    wxColour colour;
};
