#pragma once
// A freeze of a whole top-level window's painting, held by the toolkit's
// drawing layer instead of by each window. On GTK 3 the toolkit library's own
// freeze drops every paint of a frozen window and, at the thaw, queues a
// repaint of the window and all it contains: freezing the main window while a
// document is replaced repaints every pane, toolbar and palette afterwards,
// changed or not. The drawing layer's freeze keeps what was damaged while
// frozen and paints only that, once, at the thaw.
//
// A top-level window calls begin() and end() from its DoFreeze and DoThaw.
// Windows inside it that need no more than their damage repainted derive from
// FollowsToplevelFreeze: while their top-level window holds such a freeze they
// skip their own, so their thaw repaints nothing that did not change.
#include <wx/window.h>

class ToplevelPaintFreeze {
public:
    // Freezes the painting of topLevel's native window. False, with nothing
    // done, while it has no native window yet or off GTK.
    static bool begin(wxWindow* topLevel);
    // Ends a freeze begin() made.
    static void end(wxWindow* topLevel);
    // Whether the top-level window of window holds a freeze made by begin().
    static bool covers(const wxWindow* window);
};

template <class Base>
class FollowsToplevelFreeze : public Base {
public:
    using Base::Base;

protected:
    // A freeze of its own is made only when the top-level window holds none,
    // and only that one is thawed: a window frozen alone keeps the toolkit's
    // behaviour.
    void DoFreeze() override
    {
        ownFreeze = !ToplevelPaintFreeze::covers(this);
        if (ownFreeze)
            Base::DoFreeze();
    }
    void DoThaw() override
    {
        if (ownFreeze)
            Base::DoThaw();
        ownFreeze = false;
    }

private:
    bool ownFreeze = false;
};
