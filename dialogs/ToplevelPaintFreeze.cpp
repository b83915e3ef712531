#include "dialogs/ToplevelPaintFreeze.h"

#include <algorithm>
#include <vector>
#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// A top-level window holding a freeze and the native window frozen for it.
struct SFrozen {
    const wxWindow* topLevel;
    void* native;
};

// A window at most once.
std::vector<SFrozen>& frozenToplevels()
{
    static std::vector<SFrozen> windows;
    return windows;
}

std::vector<SFrozen>::iterator findFrozen(const wxWindow* topLevel)
{
    std::vector<SFrozen>& windows = frozenToplevels();
    return std::find_if(windows.begin(), windows.end(),
                        [topLevel](const SFrozen& frozen) { return frozen.topLevel == topLevel; });
}

#ifdef __WXGTK__
GdkWindow* nativeWindowOf(wxWindow* window)
{
    return window->GetHandle() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
}
#endif

} // namespace

bool ToplevelPaintFreeze::begin(wxWindow* topLevel)
{
#ifdef __WXGTK__
    if (!topLevel || covers(topLevel))
        return false;
    // The freeze is counted on the native window, which every window inside
    // draws into: none of them paints until the thaw.
    GdkWindow* native = nativeWindowOf(topLevel);
    if (!native)
        return false;
    gdk_window_freeze_updates(native);
    frozenToplevels().push_back(SFrozen{topLevel, native});
    return true;
#else
    (void)topLevel;
    return false;
#endif
}

void ToplevelPaintFreeze::end(wxWindow* topLevel)
{
    const auto found = findFrozen(topLevel);
    if (found == frozenToplevels().end())
        return;
    void* native = found->native;
    frozenToplevels().erase(found);
#ifdef __WXGTK__
    gdk_window_thaw_updates(static_cast<GdkWindow*>(native));
#else
    (void)native;
#endif
}

bool ToplevelPaintFreeze::covers(const wxWindow* window)
{
    if (!window)
        return false;
    const wxWindow* topLevel = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    return topLevel && findFrozen(topLevel) != frozenToplevels().end();
}
