#pragma once
// The about box and the start-up splash screen: the program's logo above the about
// text. The about box is an ordinary dialog with an OK button, shown modally by the
// caller; it opens with OK focused, its text never takes the focus, and Return
// closes it. The splash screen has no frame and no button, stays on top and is white; the
// start-up shows it with ShowSplash while it builds the main window and then calls
// DestroySplash. Without a readable logo the window shows the text alone, at a
// readable width. The text is broken into lines at blanks only, so a web address
// is never broken; it keeps its width (wider only for a word that does not fit)
// and is as high as its lines in the language loaded, so no line is cut.
#include <wx/dialog.h>
#include <wx/string.h>

class AboutDialog : public wxDialog {
public:
    // parent: the main window for the about box, null for the splash screen.
    AboutDialog(wxWindow* parent, bool splash);

    // Shows the splash screen in front and keeps handling events for milliseconds, so
    // that it is painted. Returns at once after showing it when SKEMIO_NO_SPLASH is set
    // (non-empty and not "0"), for tests and scripted runs.
    void ShowSplash(int milliseconds);
    // Destroys the window once pending events are handled (the toolkit deletes it).
    void DestroySplash();

    bool IsSplash() const { return splash; }

    // The narrowest the about text gets, when the logo is missing or very narrow.
    static constexpr int kMinTextWidth = 240;

private:
    // The about text broken into lines that fit a width in the text window's font,
    // and the size they take there. Lines break at blanks only, never inside a
    // word: the toolkit's own wrapping would break an address after a "/". A word
    // wider than the width keeps its line whole and widens the size.
    struct WrappedText {
        wxString text;
        wxSize size;
    };
    static WrappedText WrapText(wxWindow& text, int width);

    // Pixels (DIP) kept free beside and below the wrapped text.
    static constexpr int kWrapSlack = 6;

    bool splash;
};
