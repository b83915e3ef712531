#pragma once
// The colour picker as a popup that closes when the user clicks elsewhere. It has no OK
// step: every change reaches the receiver at once, and so does the dismissal, after the
// popup has hidden itself. The popup stays alive when dismissed; its owner destroys it
// (with Destroy(), from an event handler) and may read the time of the dismissal to keep
// the click that dismissed it from opening it again.
#include <wx/popupwin.h>
#include "core/SColor.h"
#include "core/kelTypes.h"
#include "dialogs/FloatColorSelectionPane.h"

class IColorTransientWindowChangeReceiver;

class FloatColorSelectionTransientWindow : public wxPopupTransientWindow {
public:
    // receiver may be null; it is not owned and must outlive the popup.
    FloatColorSelectionTransientWindow(wxWindow* parent, IColorTransientWindowChangeReceiver* receiver,
                                       const kel::video::SColorf& initialColour);
    // paneOptions: EColorPaneOptions bits; the whole pane is shown for every combination.
    FloatColorSelectionTransientWindow(wxWindow* parent, int paneOptions, IColorTransientWindowChangeReceiver* receiver,
                                       const kel::video::SColorf& initialColour);

    // Records the time, hides the popup, then tells the receiver. Touches nothing of the
    // popup after that, so the receiver may destroy it.
    void Dismiss() override;
    // The millisecond clock (kel::os::Timer::getRealTime) at the last dismissal; 0 before any.
    kel::u32 GetDismissTime() const { return dismissTime; }
    bool IsDismissed() const { return dismissed; }
    FloatColorSelectionPane* GetPane() const { return pane; }
    // Takes the pointer back while shown. A control inside that captured the
    // mouse for a drag releases the whole pointer grab when it lets go, after
    // which a click in another program would no longer reach (and dismiss) the
    // popup; the colour field calls this when its drag ends.
    void RetakePointerGrab();

private:
    FloatColorSelectionPane* pane = nullptr;
    IColorTransientWindowChangeReceiver* receiver;
    bool dismissed = false;
    kel::u32 dismissTime = 0;

    wxDECLARE_EVENT_TABLE();
};
