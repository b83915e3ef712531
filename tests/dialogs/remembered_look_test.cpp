// The default look our own controls keep instead of asking the toolkit at
// every paint: it must be the toolkit's answer, and asked again once the
// system colours change.
#include <functional>
#include <gtest/gtest.h>
#include <wx/window.h>
#include "tests/support/WindowDriving.h"
#include "dialogs/ColorPickerButton.h"
#include "dialogs/IconComboBox.h"
#include "dialogs/NonFocusingScrollbar.h"
#include "dialogs/RememberedLook.h"

using dialog_test::ShownFrame;

namespace {
// wxVisualAttributes has no comparison of its own, so its three parts are compared one by one.
void expectSameLook(const wxVisualAttributes& kept, const wxVisualAttributes& toolkit)
{
    EXPECT_EQ(kept.font, toolkit.font);
    EXPECT_EQ(kept.colFg, toolkit.colFg);
    EXPECT_EQ(kept.colBg, toolkit.colBg);
}

// The event is handled before this returns, so callers can check its effect at once. Only the
// notice is sent; the system colours stay as they are.
void sendThemeChange(wxWindow* window)
{
    wxSysColourChangedEvent event;
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}
} // namespace

TEST(RememberedLook, OwnControlsKeepTheToolkitsDefaults)
{
    ShownFrame frame;
    struct Case {
        const char* name;
        std::function<wxWindow*()> make;
        // The qualified calls in the cases below name the toolkit's class and so bypass the
        // virtual override, giving the answer that the control's own one is measured against.
        std::function<wxVisualAttributes(wxWindow*)> toolkit;
    };
    const Case cases[] = {
        {"colour button", [&] { return new ColorPickerButton(frame.get(), wxPoint(0, 0), wxID_ANY, "c"); },
         [](wxWindow* w) { return static_cast<ColorButtonBase*>(w)->wxControl::GetDefaultAttributes(); }},
        {"icon combo box", [&] { return new IconComboBox(frame.get(), wxID_ANY); },
         [](wxWindow* w) { return static_cast<IconComboBox*>(w)->wxOwnerDrawnComboBox::GetDefaultAttributes(); }},
        {"scroll bar", [&] { return new NonFocusingScrollbar(frame.get(), wxSB_VERTICAL); },
         [](wxWindow* w) { return static_cast<NonFocusingScrollbar*>(w)->wxScrollBar::GetDefaultAttributes(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* window = c.make();
        const wxVisualAttributes toolkit = c.toolkit(window);
        expectSameLook(window->GetDefaultAttributes(), toolkit);
        expectSameLook(window->GetDefaultAttributes(), toolkit); // the kept copy
        // What a paint reads from a window without colours or a font of its own.
        EXPECT_EQ(window->GetFont(), toolkit.font);
        sendThemeChange(window);
        // The toolkit is asked again here instead of reusing the earlier answer, because after the
        // notice the control has to match the current one.
        expectSameLook(window->GetDefaultAttributes(), c.toolkit(window));
        window->Destroy();
    }
}

TEST(RememberedLook, AsksOnceUntilTheSystemColoursChange)
{
    ShownFrame frame;
    auto* window = new wxWindow(frame.get(), wxID_ANY);
    RememberedLook look;
    // Tied to the window before the first get(), so no change can slip by while a copy is kept.
    look.forgetOnThemeChange(window);
    int asked = 0;
    const auto ask = [&] {
        ++asked;
        wxVisualAttributes attributes;
        // The colour tells which call an answer came from: black from the first, white from later
        // ones. A second black therefore means that the kept copy was used.
        attributes.colFg = asked == 1 ? *wxBLACK : *wxWHITE;
        return attributes;
    };
    EXPECT_EQ(look.get(ask).colFg, *wxBLACK);
    EXPECT_EQ(look.get(ask).colFg, *wxBLACK);
    EXPECT_EQ(asked, 1);
    // The change still reaches the window's other handlers.
    bool seenByWindow = false;
    window->Bind(wxEVT_SYS_COLOUR_CHANGED, [&](wxSysColourChangedEvent& event) {
        seenByWindow = true;
        // Handlers bound later run first, so without Skip() the event would stop here and not
        // reach those bound before this one.
        event.Skip();
    });
    sendThemeChange(window);
    EXPECT_TRUE(seenByWindow);
    EXPECT_EQ(look.get(ask).colFg, *wxWHITE);
    // One call before the change and one after it; the repeated get() in between added none.
    EXPECT_EQ(asked, 2);
    window->Destroy();
}
