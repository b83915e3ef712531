#include "dialogs/AboutDialog.h"
#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>
#include <wx/utils.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "dialogs/dialogButton.h"
#include "render/resourceBitmaps.h"
#include "texts/uiTexts.h"

namespace {
bool splashWaitSkipped()
{
    const char* value = std::getenv("SKEMIO_NO_SPLASH");
    return value && *value && std::strcmp(value, "0") != 0;
}
// Collects the lines of a text wrapped at blanks, and the widest of them.
class LineCollector : public wxTextWrapper {
public:
    explicit LineCollector(wxWindow& window) : window(window) {}
    wxString text;
    int lines = 0;
    int widest = 0;

protected:
    void OnOutputLine(const wxString& line) override
    {
        text += line;
        ++lines;
        widest = std::max(widest, window.GetTextExtent(line).x);
    }
    void OnNewLine() override { text += '\n'; }

private:
    wxWindow& window;
};
} // namespace

AboutDialog::WrappedText AboutDialog::WrapText(wxWindow& text, int width)
{
    // The toolkit's text views keep a few pixels at the sides: lines a little
    // narrower than the view are never wrapped again.
    const int slack = text.FromDIP(kWrapSlack);
    LineCollector collector(text);
    collector.Wrap(&text, sMenuHelpAboutText, width - slack);
    const int lines = std::max(collector.lines, 1);
    return {collector.text, wxSize(std::max(width, collector.widest + slack), lines * text.GetCharHeight() + slack)};
}

AboutDialog::AboutDialog(wxWindow* parent, bool splash)
    : wxDialog(parent, wxID_ANY, sAppTitleShort, wxDefaultPosition, wxDefaultSize,
               splash ? (wxBORDER_NONE | wxSTAY_ON_TOP) : wxDEFAULT_DIALOG_STYLE),
      splash(splash)
{
    if (splash)
        SetBackgroundColour(*wxWHITE);
    const wxBitmap logo = loadResourceBitmap("logo", 0);
    wxStaticBitmap* picture = logo.IsOk() ? new wxStaticBitmap(this, wxID_ANY, logo) : nullptr;

    wxBoxSizer* buttons = nullptr;
    wxButton* ok = nullptr;
    if (!splash) {
        buttons = new wxBoxSizer(wxHORIZONTAL);
        ok = dialogButton::make(this, wxID_OK, sOK);
        buttons->Add(ok);
    }

    const int logoWidth = logo.IsOk() ? logo.GetWidth() : 0;
    const wxSize textSize(std::max(splash ? logoWidth - 20 : logoWidth, kMinTextWidth), -1);
    // The about box's text can be selected and copied; the splash's is a plain label, which
    // shows no caret while the window has the focus.
    wxWindow* text;
    if (splash) {
        text = new wxStaticText(this, wxID_ANY, sMenuHelpAboutText, wxDefaultPosition, textSize, wxST_NO_AUTORESIZE);
        text->SetBackgroundColour(*wxWHITE);
    } else {
        text = new wxTextCtrl(this, wxID_ANY, sMenuHelpAboutText, wxDefaultPosition, textSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL | wxBORDER_NONE);
    }
    wxFont font = text->GetFont();
    font.SetPointSize(10);
    text->SetFont(font);
    // Lines broken here, in this language and font, and the window as big as they are.
    const WrappedText wrapped = WrapText(*text, textSize.x);
    if (splash)
        text->SetLabel(wrapped.text);
    else
        static_cast<wxTextCtrl*>(text)->ChangeValue(wrapped.text);
    text->SetMinSize(wrapped.size);

    auto* column = new wxBoxSizer(wxVERTICAL);
    if (picture)
        column->Add(picture, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, splash ? 0 : 10);
    column->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    if (buttons)
        column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(column);
    Centre(wxBOTH);

    if (ok) {
        // Return closes the box: OK has the focus, and the text never takes it
        // (a multi-line text would keep Return for itself and show a caret);
        // the pointer still selects in the text.
        ok->SetDefault();
        ok->SetFocus();
        text->DisableFocusFromKeyboard();
    }

    Layout();
    Refresh();
    wxMilliSleep(100);
}

void AboutDialog::ShowSplash(int milliseconds)
{
    Show(true);
    Raise();
    Update();
    if (splashWaitSkipped())
        return;
    // A window that handles no events is never painted on some toolkits.
    wxStopWatch watch;
    while (watch.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

void AboutDialog::DestroySplash()
{
    Destroy();
}
