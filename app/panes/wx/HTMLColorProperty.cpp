/*
 * Converts between a row's text and its colour, paints the swatch and opens the popup. The text is
 * the only stored value: painting and the button each parse it again, so neither can show an
 * outdated colour.
 */
#include "app/panes/wx/HTMLColorProperty.h"

#include <wx/dc.h>

#include "app/panes/wx/PropertyWindow.h"
#include "dialogs/colorModel.h"

wxIMPLEMENT_DYNAMIC_CLASS(HTMLColorProperty, wxLongStringProperty);

namespace {
// The swatch in front of the text.
constexpr int kSwatchSize = 20;
} // namespace

HTMLColorProperty::HTMLColorProperty() : wxLongStringProperty(wxPG_LABEL, wxPG_LABEL, wxString()) {}

HTMLColorProperty::HTMLColorProperty(const wxString& label, kel::video::SColor colour)
    : wxLongStringProperty(label, wxPG_LABEL, TextOfColour(colour))
{
}

HTMLColorProperty::~HTMLColorProperty() = default;

kel::video::SColor HTMLColorProperty::ColourOfText(const wxString& text)
{
    // Opaque black is set beforehand as the result for text that cannot be read.
    kel::video::SColor colour(255, 0, 0, 0);
    parseHtmlColorText(text, colour);
    return colour;
}

// Alpha is dropped: red 255, green 128, blue 0 gives FF8000 whatever the alpha.
wxString HTMLColorProperty::TextOfColour(kel::video::SColor colour)
{
    return colorToHtmlHex(wxColour(colour.getRed(), colour.getGreen(), colour.getBlue()));
}

wxSize HTMLColorProperty::OnMeasureImage(int) const
{
    return wxSize(kSwatchSize, kSwatchSize);
}

void HTMLColorProperty::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData&)
{
    const kel::video::SColor colour = ColourOfText(GetValueAsString());
    dc.SetBrush(wxBrush(wxColour(colour.getRed(), colour.getGreen(), colour.getBlue())));
    dc.DrawRectangle(rect);
}

wxPGEditorDialogAdapter* HTMLColorProperty::GetEditorDialog() const
{
    const kel::video::SColor colour = ColourOfText(GetValueAsString());
    // The grid takes ownership of the adapter.
    return new wxMyColorDialogAdapter(wxColour(colour.getRed(), colour.getGreen(), colour.getBlue()));
}

bool wxMyColorDialogAdapter::DoShowDialog(wxPropertyGrid* grid, wxPGProperty*)
{
    // The grid must be a direct child of the property window, otherwise the button does nothing.
    if (PropertyWindow* window = grid ? dynamic_cast<PropertyWindow*>(grid->GetParent()) : nullptr)
        window->ShowColorPopup(grid, colour);
    // False tells the grid that no value was chosen, so it leaves the row unchanged.
    return false;
}
