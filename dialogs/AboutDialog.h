#pragma once
// The about box and the start-up splash screen: the program's logo above the about
// text. The about box is an ordinary dialog with an OK button, shown modally by the
// caller; it opens with OK focused, its text never takes the focus, and Return
// closes it. The splash screen has no frame and no button, stays on top and is white; the
// start-up shows it with ShowSplash while it builds the main window and then calls
// DestroySplash. Without a readable logo the window shows the text alone, at a
// readable width. The text keeps its width and is as high as its lines wrap to in
// the language loaded, so no line is cut.
#include <wx/dialog.h>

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
    // The height the about text needs at a width in the text window's font.
    static int TextHeightFor(wxWindow& text, int width);

private:
    // Pixels (DIP) kept free beside and below the wrapped text.
    static constexpr int kWrapSlack = 6;

    bool splash;
};
