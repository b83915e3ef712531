#pragma once
// The colour picker: a palette of 48 fixed colours, the saturation-lightness field of the
// current hue, a hue strip, a preview, and text fields for red, green and blue (integers
// 0..255) and for the six hexadecimal digits of the colour. Every way of changing the
// colour brings the other parts up to date and tells the optional receiver the new and
// the previous colour. Typed text is applied as it is typed; text that does not read as
// a value keeps the current colour (the receiver is still told), and R, G and B values
// beyond 0..255 are pinned to the range while the typed text stays as typed.
#include <wx/panel.h>
#include "core/SColor.h"
#include "core/kelTypes.h"

class ColorDisplayRect;
class IColorTransientWindowChangeReceiver;
class wxTextCtrl;

// Parts of the pane a caller may ask for. Every combination shows the whole pane today.
enum EColorPaneOptions : int {
    COLOR_PANE_CHANNEL_FIELDS = 0x01,
    COLOR_PANE_HTML_FIELD = 0x02,
    COLOR_PANE_PALETTE = 0x10,
    COLOR_PANE_ALL = COLOR_PANE_CHANNEL_FIELDS | COLOR_PANE_HTML_FIELD | COLOR_PANE_PALETTE
};

class FloatColorSelectionPane : public wxPanel {
public:
    enum {
        ID_FIELD = 6999,
        ID_HUE_STRIP = 7000,
        ID_PREVIEW = 7003,
        ID_RED = 7004,
        ID_GREEN = 7005,
        ID_BLUE = 7006,
        ID_HTML = 7007
    };
    static constexpr int kPaletteColumns = 6;
    static constexpr int kPaletteRows = 8;
    static constexpr int kPaletteSize = kPaletteColumns * kPaletteRows;
    // The palette, row by row.
    static const kel::video::SColor kPalette[kPaletteSize];

    // receiver may be null; it is not owned and must outlive the pane.
    FloatColorSelectionPane(wxWindow* parent, IColorTransientWindowChangeReceiver* receiver,
                            const kel::video::SColorf& initialColour);

    const kel::video::SColorf& GetColour() const { return colour; }

    // Picks reported by the pane's displays.
    void OnSwatchPicked(ColorDisplayRect* swatch, const kel::video::SColorf& c);
    void OnFieldPicked(const kel::video::SColorf& c);
    void OnHuePicked(kel::f32 h);

private:
    void OnRedText(wxCommandEvent& event);
    void OnGreenText(wxCommandEvent& event);
    void OnBlueText(wxCommandEvent& event);
    void OnHtmlText(wxCommandEvent& event);
    void OnChannelText(wxTextCtrl* source, kel::f32 kel::video::SColorf::*channel);
    void OnTextColourChanged(wxTextCtrl* source, const kel::video::SColorf& c);
    void UpdateTextFields(wxTextCtrl* source, const kel::video::SColorf& c);
    void SyncDisplays(const kel::video::SColorf& c);
    void ShowColourInDisplays(const kel::video::SColorf& c);
    void Report(const kel::video::SColorf& previous);

    wxSizer* CreatePalette();
    wxSizer* CreateTextRow(const wxString& label, wxTextCtrl*& field, wxWindowID id);

    ColorDisplayRect* field = nullptr;
    ColorDisplayRect* hueStrip = nullptr;
    ColorDisplayRect* preview = nullptr;
    wxTextCtrl* redText = nullptr;
    wxTextCtrl* greenText = nullptr;
    wxTextCtrl* blueText = nullptr;
    wxTextCtrl* htmlText = nullptr;
    kel::video::SColorf colour;
    bool textEventsEnabled = true;
    IColorTransientWindowChangeReceiver* receiver;

    wxDECLARE_EVENT_TABLE();
};
