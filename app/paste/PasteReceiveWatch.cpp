/*
 * Judges from elapsed time and byte counts whether a receive goes on: step settles a lasting
 * verdict and feeds the progress, and nextStepIn bounds the wait before the next step by the same
 * clock.
 */
#include "app/paste/PasteReceiveWatch.h"

#include <algorithm>

#include "texts/uiTexts.h"

PasteReceiveWatch::PasteReceiveWatch(IUserPrompt& prompt, const SPasteReceiveBounds& bounds)
    : wholeMilliseconds(bounds.wholeMilliseconds),
      progress(prompt, sPastingCaption, sReceivingPaste, bounds.quietMilliseconds, bounds.updateMilliseconds)
{
}

PasteReceiveWatch::Verdict PasteReceiveWatch::step(std::size_t received, std::size_t announced)
{
    if (verdict != Verdict::GOING)
        return verdict;
    const kel::u32 now = progress.elapsed();
    // Past this check now is below wholeMilliseconds, so the division by it further down has no
    // zero divisor: 15000 of 60000 ms gives 0.25.
    if (now >= wholeMilliseconds)
        return verdict = Verdict::TIMED_OUT;
    // Bytes beyond the announced size switch to the time; the bar never goes back.
    const float fraction = announced > 0 && received <= announced
                               ? static_cast<float>(static_cast<double>(received) / static_cast<double>(announced))
                               : static_cast<float>(now) / static_cast<float>(wholeMilliseconds);
    if (!progress.step(now, fraction))
        verdict = Verdict::CANCELLED;
    return verdict;
}

kel::u32 PasteReceiveWatch::nextStepIn() const
{
    const kel::u32 now = progress.elapsed();
    // The unsigned subtraction below would wrap past the bound; at 59950 of 60000 ms it allows at
    // most 50.
    if (now >= wholeMilliseconds)
        return 0;
    return std::min(progress.nextStepIn(now), wholeMilliseconds - now);
}
