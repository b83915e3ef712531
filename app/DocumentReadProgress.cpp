/*
 * Turns a read's done and total counts into a fraction for QuietProgress and returns its answer.
 */
#include "app/DocumentReadProgress.h"

#include "app/documentCommandRules.h"
#include "texts/uiTexts.h"

DocumentReadProgress::DocumentReadProgress(IUserPrompt& prompt, const kel::core::stringw& path)
    : progress(prompt, sOpeningDocumentCaption, makeReadingDocumentMessage(path))
{
}

bool DocumentReadProgress::step(kel::u64 done, kel::u64 total)
{
    // A total of 0 gives 0 instead of dividing; 1 of 4 gives 0.25.
    const float fraction = total > 0 ? static_cast<float>(static_cast<double>(done) / static_cast<double>(total)) : 0.f;
    return progress.step(progress.elapsed(), fraction);
}
