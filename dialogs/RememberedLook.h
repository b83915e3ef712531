#pragma once
// The toolkit's default colours and font of one window, asked for once and
// kept until the theme changes. A window without colours or a font of its
// own asks for its defaults at every paint (font, text and background colour
// for the paint's drawing context); on GTK each asking styles the native
// widget again, tens of thousands of instructions a time. A window keeps its
// place among its parents, so its defaults change only with the theme: the
// window holding this calls forget() when the system colours change and asks
// again afterwards.
#include <optional>
#include <wx/window.h>

class RememberedLook {
public:
    // The kept defaults, or what ask() returns when none are kept yet.
    template <class Ask>
    const wxVisualAttributes& get(Ask ask) const
    {
        if (!look)
            look = ask();
        return *look;
    }
    void forget() { look.reset(); }

    // Makes window forget the kept defaults on every change of the system
    // colours, before anything else handles the change.
    void forgetOnThemeChange(wxWindow* window)
    {
        window->Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
            forget();
            event.Skip();
        });
    }

private:
    mutable std::optional<wxVisualAttributes> look;
};
