/*
 * Keeps one colour in step across the swatches, field, hue strip, preview and text fields. A pick
 * or typed text ends in a handler that saves the old colour, stores the new one, refreshes the
 * controls and calls Report. The handlers differ in what they leave alone: a pick in the field
 * sets no hue or marker, and typed text spares the text field it came from. The textEventsEnabled
 * flag stops the pane's own writes to the text fields from being taken for user input.
 */
#include "dialogs/FloatColorSelectionPane.h"
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include "dialogs/ColorDisplayRect.h"
#include "dialogs/IColorTransientWindowChangeReceiver.h"
#include "dialogs/colorModel.h"

using kel::f32;
using kel::video::SColor;
using kel::video::SColorf;

// Row 1 holds (125, 64, 64) and row 7 holds (64, 0, 64) twice: users know the palette
// as it is.
const SColor FloatColorSelectionPane::kPalette[kPaletteSize] = {
    SColor(255, 255, 128, 128), SColor(255, 255, 0, 0),     SColor(255, 125, 64, 64),
    SColor(255, 128, 0, 0),     SColor(255, 64, 0, 0),      SColor(255, 255, 255, 128),
    SColor(255, 255, 255, 0),   SColor(255, 255, 128, 64),  SColor(255, 255, 128, 0),
    SColor(255, 128, 64, 0),    SColor(255, 128, 128, 0),   SColor(255, 128, 255, 128),
    SColor(255, 128, 255, 0),   SColor(255, 0, 255, 0),     SColor(255, 0, 128, 0),
    SColor(255, 0, 64, 0),      SColor(255, 128, 128, 64),  SColor(255, 0, 255, 128),
    SColor(255, 0, 255, 64),    SColor(255, 0, 128, 128),   SColor(255, 0, 128, 64),
    SColor(255, 0, 64, 64),     SColor(255, 128, 128, 128), SColor(255, 128, 255, 255),
    SColor(255, 0, 255, 255),   SColor(255, 0, 64, 128),    SColor(255, 0, 0, 255),
    SColor(255, 0, 0, 128),     SColor(255, 64, 128, 128),  SColor(255, 0, 128, 255),
    SColor(255, 0, 128, 192),   SColor(255, 128, 128, 255), SColor(255, 0, 0, 160),
    SColor(255, 0, 0, 64),      SColor(255, 192, 192, 192), SColor(255, 255, 128, 192),
    SColor(255, 128, 128, 192), SColor(255, 128, 0, 64),    SColor(255, 128, 0, 128),
    SColor(255, 64, 0, 64),     SColor(255, 64, 0, 64),     SColor(255, 255, 128, 255),
    SColor(255, 255, 0, 255),   SColor(255, 255, 0, 128),   SColor(255, 128, 0, 255),
    SColor(255, 64, 0, 128),    SColor(255, 255, 255, 255), SColor(255, 0, 0, 0),
};

wxBEGIN_EVENT_TABLE(FloatColorSelectionPane, wxPanel)
    EVT_TEXT(FloatColorSelectionPane::ID_RED, FloatColorSelectionPane::OnRedText)
    EVT_TEXT(FloatColorSelectionPane::ID_GREEN, FloatColorSelectionPane::OnGreenText)
    EVT_TEXT(FloatColorSelectionPane::ID_BLUE, FloatColorSelectionPane::OnBlueText)
    EVT_TEXT(FloatColorSelectionPane::ID_HTML, FloatColorSelectionPane::OnHtmlText)
wxEND_EVENT_TABLE()

FloatColorSelectionPane::FloatColorSelectionPane(wxWindow* parent, IColorTransientWindowChangeReceiver* receiver,
                                                 const SColorf& initialColour)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, wxS("panel")),
      colour(initialColour), receiver(receiver)
{
    SetSize(FromDIP(wxSize(400, 200)));
    wxSizer* palette = CreatePalette();
    field = new ColorDisplayRect(this, ID_FIELD, ColorDisplayRect::KIND_FIELD, wxDefaultPosition,
                                 FromDIP(wxSize(150, 150)));
    hueStrip = new ColorDisplayRect(this, ID_HUE_STRIP, ColorDisplayRect::KIND_HUE_STRIP, wxDefaultPosition,
                                    FromDIP(wxSize(20, 150)));
    preview = new ColorDisplayRect(this, ID_PREVIEW, ColorDisplayRect::KIND_PREVIEW, wxDefaultPosition,
                                   FromDIP(wxSize(40, 40)));
    wxSizer* redRow = CreateTextRow(wxS("R:"), redText, ID_RED);
    wxSizer* greenRow = CreateTextRow(wxS("G:"), greenText, ID_GREEN);
    wxSizer* blueRow = CreateTextRow(wxS("B:"), blueText, ID_BLUE);
    wxSizer* htmlRow = CreateTextRow(wxS("HTML:"), htmlText, ID_HTML);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(5);
    column->Add(preview, 0, wxALIGN_RIGHT | wxBOTTOM, 5);
    for (wxSizer* row : {redRow, greenRow, blueRow, htmlRow})
        column->Add(row, 0, wxALIGN_RIGHT | wxBOTTOM, 5);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(palette, 0, wxALL, 5);
    top->Add(field, 0, wxALL, 5);
    top->Add(hueStrip, 0, wxALL, 5);
    top->AddSpacer(10);
    top->Add(column, 1, wxEXPAND);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 0, wxALL, 5);
    outer->SetSizeHints(this);
    SetSizer(outer);

    // All controls must exist by now, since both calls use them through the member pointers.
    // Neither calls Report, so the receiver is not told of the initial colour.
    SyncDisplays(initialColour);
    UpdateTextFields(nullptr, initialColour);
    SetMinSize(FromDIP(wxSize(450, 180)));
}

wxSizer* FloatColorSelectionPane::CreatePalette()
{
    // The grid fills row by row, so the order of kPalette is the order on screen: the entry at
    // index 6 starts the second row.
    auto* grid = new wxFlexGridSizer(kPaletteRows, kPaletteColumns, 3, 3);
    for (const SColor& entry : kPalette) {
        auto* swatch = new ColorDisplayRect(this, wxID_ANY, ColorDisplayRect::KIND_SWATCH, wxDefaultPosition,
                                            FromDIP(wxSize(16, 16)));
        swatch->SetColour(SColorf(entry));
        grid->Add(swatch);
    }
    return grid;
}

wxSizer* FloatColorSelectionPane::CreateTextRow(const wxString& label, wxTextCtrl*& text, wxWindowID id)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, label));
    row->AddSpacer(5);
    // text refers to the caller's member pointer, which must be set here before UpdateTextFields
    // can use it.
    text = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(65, FromDIP(22)));
    row->Add(text);
    return row;
}

void FloatColorSelectionPane::OnSwatchPicked(ColorDisplayRect*, const SColorf& c)
{
    const SColorf previous = colour;
    colour = c;
    // A swatch can have quite another hue than the current colour, so, unlike OnFieldPicked, this
    // moves the strip, the field's hue and the marker.
    const f32 h = colorToHsl(c.toSColor()).hue;
    hueStrip->SetHue(h);
    field->SetHue(h);
    field->SetMarkerFromColour(c);
    ShowColourInDisplays(c);
    UpdateTextFields(nullptr, c);
    Report(previous);
}

void FloatColorSelectionPane::OnFieldPicked(const SColorf& c)
{
    // No hue or marker is set here. Working the hue out again from the colour would be unreliable,
    // because a grey picked in the field has no hue of its own.
    const SColorf previous = colour;
    colour = c;
    ShowColourInDisplays(c);
    UpdateTextFields(nullptr, c);
    Report(previous);
}

void FloatColorSelectionPane::OnHuePicked(f32 h)
{
    // Saturation and lightness come from the current colour and only the hue is replaced, unless
    // one of them is below 0.1. From black, with both at 0, the pick uses 0.5 and 0.5; with
    // saturation 0.8 and lightness 0.05, only the lightness is lifted.
    SHslColor hsl = colorToHsl(colour.toSColor());
    // A hue shows nothing on a grey without saturation or on black: lift what is too low.
    bool raised = false;
    if (hsl.saturation < 0.1f) {
        hsl.saturation = 0.5f;
        raised = true;
    }
    if (hsl.lightness < 0.1f) {
        hsl.lightness = 0.5f;
        raised = true;
    }
    const SColorf picked(hslToColor(h, hsl.saturation, hsl.lightness));
    field->SetHue(h);
    OnFieldPicked(picked);
    // Without a lift, saturation and lightness are unchanged and the marker can stay; after one,
    // it has to move to the new place.
    if (raised)
        field->SetMarkerFromColour(picked);
}

void FloatColorSelectionPane::OnRedText(wxCommandEvent&)
{
    OnChannelText(redText, &SColorf::r);
}

void FloatColorSelectionPane::OnGreenText(wxCommandEvent&)
{
    OnChannelText(greenText, &SColorf::g);
}

void FloatColorSelectionPane::OnBlueText(wxCommandEvent&)
{
    OnChannelText(blueText, &SColorf::b);
}

void FloatColorSelectionPane::OnChannelText(wxTextCtrl* source, f32 SColorf::*channel)
{
    if (!textEventsEnabled)
        return;
    // Starting from the full colour keeps the other two channels at their exact float values,
    // which may be finer than the whole numbers in their text fields.
    SColorf c = colour;
    parseChannelText(source->GetValue(), c.*channel);
    OnTextColourChanged(source, c);
}

void FloatColorSelectionPane::OnHtmlText(wxCommandEvent&)
{
    if (!textEventsEnabled)
        return;
    SColorf c = colour;
    // Parsing into a separate variable means that a failed parse leaves c as the current colour,
    // whatever was written to parsed.
    SColor parsed;
    if (parseHtmlColorText(htmlText->GetValue(), parsed))
        c = SColorf(parsed);
    OnTextColourChanged(htmlText, c);
}

void FloatColorSelectionPane::OnTextColourChanged(wxTextCtrl* source, const SColorf& c)
{
    const SColorf previous = colour;
    colour = c;
    ShowColourInDisplays(c);
    // Passing source spares the field being typed in: rewriting it at each keystroke would, for
    // example, turn a field just emptied back into a number.
    UpdateTextFields(source, c);
    SyncDisplays(c);
    Report(previous);
}

// A null source rewrites all four fields. Without the flag, SetValue on the red field would run
// OnRedText, which would store a rounded channel and report an extra change before the other
// fields were written. The flag ends up true whatever it was before, so do not call this from code
// that needs the events to stay off.
void FloatColorSelectionPane::UpdateTextFields(wxTextCtrl* source, const SColorf& c)
{
    // Setting a field raises its text event; the handlers ignore it meanwhile.
    textEventsEnabled = false;
    const SColor bytes = c.toSColor();
    const struct {
        wxTextCtrl* text;
        kel::u32 value;
    } channels[] = {{redText, bytes.getRed()}, {greenText, bytes.getGreen()}, {blueText, bytes.getBlue()}};
    for (const auto& channel : channels)
        if (channel.text != source)
            channel.text->SetValue(wxString::Format(wxS("%d"), static_cast<int>(channel.value)));
    if (htmlText != source)
        htmlText->SetValue(colorToHtmlHex(wxColour(bytes.getRed(), bytes.getGreen(), bytes.getBlue())));
    textEventsEnabled = true;
}

void FloatColorSelectionPane::SyncDisplays(const SColorf& c)
{
    const f32 h = colorToHsl(c.toSColor()).hue;
    hueStrip->SetHue(h);
    field->SetHue(h);
    field->SetMarkerFromColour(c);
    preview->SetColour(c);
}

// Hands over the colour alone; where hue and marker must follow, the caller sets them itself or
// through SyncDisplays.
void FloatColorSelectionPane::ShowColourInDisplays(const SColorf& c)
{
    field->SetColour(c);
    hueStrip->SetColour(c);
    preview->SetColour(c);
}

// Expects colour to hold the new value already, so callers save the old one before overwriting it.
// Nothing tests for a difference: picking the same swatch twice reports twice, the second time
// with equal colours.
void FloatColorSelectionPane::Report(const SColorf& previous)
{
    if (receiver)
        receiver->OnTransientColorChanged(colour, previous);
}
