#include "dialogs/ToplevelPaintFreeze.h"

#include <algorithm>
#include <vector>
#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <dlfcn.h>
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
// The toolkit's calls, looked up in its libraries (loaded with wxGTK), so the
// build needs no GTK headers of its own.
void* nativeWindowOf(wxWindow* window)
{
    using WidgetWindowFn = void* (*)(void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    return widgetWindow && window->GetHandle() ? widgetWindow(window->GetHandle()) : nullptr;
}

using UpdatesFn = void (*)(void*);

UpdatesFn freezeUpdates()
{
    static const auto fn = reinterpret_cast<UpdatesFn>(dlsym(RTLD_DEFAULT, "gdk_window_freeze_updates"));
    return fn;
}

UpdatesFn thawUpdates()
{
    static const auto fn = reinterpret_cast<UpdatesFn>(dlsym(RTLD_DEFAULT, "gdk_window_thaw_updates"));
    return fn;
}
#endif

} // namespace

bool ToplevelPaintFreeze::begin(wxWindow* topLevel)
{
#ifdef __WXGTK__
    if (!topLevel || covers(topLevel) || !freezeUpdates() || !thawUpdates())
        return false;
    // The freeze is counted on the native window, which every window inside
    // draws into: none of them paints until the thaw.
    void* native = nativeWindowOf(topLevel);
    if (!native)
        return false;
    freezeUpdates()(native);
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
    thawUpdates()(native);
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
