/*
 * Keeps the notices a pane or popup sends so a test can check their order and number after driving
 * it. The finders go by window id or by swatch kind, and the two colour helpers build an opaque
 * colour and compare two colours in their 8-bit form.
 */
#pragma once
// A receiver that records what a colour pane or popup tells it, and ways to find the
// pane's parts.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <vector>
#include "core/SColor.h"
#include "dialogs/ColorDisplayRect.h"
#include "dialogs/FloatColorSelectionPane.h"
#include "dialogs/IColorTransientWindowChangeReceiver.h"

class RecordingColorReceiver : public IColorTransientWindowChangeReceiver {
public:
    struct Change {
        kel::video::SColorf now, before;
    };
    void OnTransientColorChanged(const kel::video::SColorf& n, const kel::video::SColorf& p) override
    {
        changes.push_back({n, p});
    }
    void OnTransientColorWindowClosed() override { ++closed; }

    std::vector<Change> changes;
    int closed = 0;
};

// Null both when no window has the id and when the window found is of another class, so assert on
// the result before using it.
inline ColorDisplayRect* findDisplay(wxWindow* pane, int id)
{
    return dynamic_cast<ColorDisplayRect*>(pane->FindWindow(id));
}

inline wxTextCtrl* findText(wxWindow* pane, int id)
{
    return dynamic_cast<wxTextCtrl*>(pane->FindWindow(id));
}

// The swatches in palette order.
inline std::vector<ColorDisplayRect*> findSwatches(wxWindow* pane)
{
    std::vector<ColorDisplayRect*> swatches;
    for (wxWindow* child : pane->GetChildren()) {
        auto* display = dynamic_cast<ColorDisplayRect*>(child);
        if (display && display->GetKind() == ColorDisplayRect::KIND_SWATCH)
            swatches.push_back(display);
    }
    return swatches;
}

inline kel::video::SColorf rgb(kel::u32 r, kel::u32 g, kel::u32 b)
{
    return kel::video::SColorf(kel::video::SColor(255, r, g, b));
}

// Compares after conversion to 8-bit channels, so float values that end in the same byte count as
// equal; a failure prints both packed colours in hex.
inline ::testing::AssertionResult sameBytes(const kel::video::SColorf& a, const kel::video::SColorf& b)
{
    if (a.toSColor() == b.toSColor())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << a.toSColor().color << " != " << b.toSColor().color;
}
