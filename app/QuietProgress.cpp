/*
 * Holds back a prompt's progress until the quiet time has passed, then limits how often it is
 * updated. step drives it all: it opens the progress, updates it and keeps the cancellation; the
 * destructor ends only a progress that step opened.
 */
#include "app/QuietProgress.h"

#include <algorithm>

#include "core/kelTimer.h"
#include "dialogs/UserPrompt.h"

QuietProgress::QuietProgress(IUserPrompt& prompt, const kel::core::stringw& caption, const kel::core::stringw& message,
                             kel::u32 quietMilliseconds, kel::u32 updateMilliseconds)
    : prompt(prompt),
      caption(caption),
      message(message),
      quietMilliseconds(quietMilliseconds),
      updateMilliseconds(updateMilliseconds),
      start(kel::os::Timer::getRealTime())
{
}

QuietProgress::~QuietProgress()
{
    if (shown)
        prompt.endProgress();
}

kel::u32 QuietProgress::elapsed() const
{
    return kel::os::Timer::getRealTime() - start;
}

bool QuietProgress::step(kel::u32 now, float fraction)
{
    if (cancelled)
        return false;
    if (!shown) {
        if (now < quietMilliseconds)
            return true;
        prompt.beginProgress(caption, message, true);
        shown = true;
    } else if (now - lastUpdate < updateMilliseconds) {
        return true;
    }
    // Reached straight after beginProgress too, so the first update follows at once.
    lastUpdate = now;
    furthest = std::max(furthest, fraction);
    cancelled = !prompt.updateProgress(furthest);
    return !cancelled;
}

kel::u32 QuietProgress::nextStepIn(kel::u32 now) const
{
    // With the defaults, an update at 1000 and now at 1020 give 30.
    const kel::u32 due = shown ? lastUpdate + updateMilliseconds : quietMilliseconds;
    return due > now ? due - now : 0;
}
