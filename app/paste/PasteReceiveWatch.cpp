#include "app/paste/PasteReceiveWatch.h"

#include <algorithm>

#include "core/kelTimer.h"
#include "dialogs/UserPrompt.h"
#include "texts/uiTexts.h"

PasteReceiveWatch::PasteReceiveWatch(IUserPrompt& prompt, const SPasteReceiveBounds& bounds)
    : prompt(prompt), bounds(bounds), start(kel::os::Timer::getRealTime())
{
}

PasteReceiveWatch::~PasteReceiveWatch()
{
    if (shown)
        prompt.endProgress();
}

kel::u32 PasteReceiveWatch::elapsed() const
{
    return kel::os::Timer::getRealTime() - start;
}

PasteReceiveWatch::Verdict PasteReceiveWatch::step(std::size_t received, std::size_t announced)
{
    if (verdict != Verdict::GOING)
        return verdict;
    const kel::u32 now = elapsed();
    if (now >= bounds.wholeMilliseconds)
        return verdict = Verdict::TIMED_OUT;
    if (!shown) {
        if (now < bounds.quietMilliseconds)
            return verdict;
        prompt.beginProgress(sPastingCaption, sReceivingPaste, true);
        shown = true;
    } else if (now - lastUpdate < bounds.updateMilliseconds) {
        return verdict;
    }
    lastUpdate = now;
    const float fraction = announced > 0 && received <= announced
                               ? static_cast<float>(static_cast<double>(received) / static_cast<double>(announced))
                               : static_cast<float>(now) / static_cast<float>(bounds.wholeMilliseconds);
    // Bytes beyond the announced size switch to the time: the bar never goes back.
    furthest = std::max(furthest, fraction);
    if (!prompt.updateProgress(furthest))
        verdict = Verdict::CANCELLED;
    return verdict;
}

kel::u32 PasteReceiveWatch::nextStepIn() const
{
    const kel::u32 now = elapsed();
    if (now >= bounds.wholeMilliseconds)
        return 0;
    const kel::u32 due = shown ? lastUpdate + bounds.updateMilliseconds : bounds.quietMilliseconds;
    const kel::u32 next = due > now ? due - now : 0;
    return std::min(next, bounds.wholeMilliseconds - now);
}
