#include "app/DocumentReadProgress.h"

#include "app/documentCommandRules.h"
#include "core/kelTimer.h"
#include "dialogs/UserPrompt.h"
#include "texts/uiTexts.h"

DocumentReadProgress::DocumentReadProgress(IUserPrompt& prompt, const kel::core::stringw& path)
    : prompt(prompt), message(makeReadingDocumentMessage(path)), start(kel::os::Timer::getRealTime())
{
}

DocumentReadProgress::~DocumentReadProgress()
{
    if (shown)
        prompt.endProgress();
}

bool DocumentReadProgress::step(kel::u64 done, kel::u64 total)
{
    if (cancelled)
        return false;
    const kel::u32 now = kel::os::Timer::getRealTime();
    if (!shown) {
        if (now - start < kQuietMilliseconds)
            return true;
        prompt.beginProgress(sOpeningDocumentCaption, message, true);
        shown = true;
    } else if (now - lastUpdate < kUpdateMilliseconds) {
        return true;
    }
    lastUpdate = now;
    const float fraction = total > 0 ? static_cast<float>(static_cast<double>(done) / static_cast<double>(total)) : 0.f;
    if (fraction > furthest)
        furthest = fraction;
    cancelled = !prompt.updateProgress(furthest);
    return !cancelled;
}
