/*
 * Wraps the user prompt in use and adds a one-time warning about dropped input to what it tells.
 * The constructor puts the object in the prompt's place and the destructor hands back what was
 * replaced, so nested notes must end in the reverse order of their making. In between, tell and
 * finish share one flag, which keeps the warning from going out twice.
 */
#include "app/paste/PasteDroppedInputNote.h"

#include <utility>

#include "texts/uiTexts.h"

// Members are initialised in the order the class declares them: inner must be fetched before
// setUserPrompt installs this object, or it would refer to the note itself and forwarded calls
// would recurse.
PasteDroppedInputNote::PasteDroppedInputNote(std::function<bool()> dropped)
    : dropped(std::move(dropped)), inner(getUserPrompt()), replaced(setUserPrompt(this))
{
}

PasteDroppedInputNote::~PasteDroppedInputNote()
{
    setUserPrompt(replaced);
}

void PasteDroppedInputNote::finish()
{
    if (told || !dropped())
        return;
    // Set before the call, so a message told from within it does not carry the note again.
    told = true;
    inner.tell(sPasteInputDropped, sAppTitleShort, PromptMessageKind::Warning);
}

void PasteDroppedInputNote::tell(const kel::core::stringw& message, const kel::core::stringw& caption,
                                 PromptMessageKind kind)
{
    // A message told before anything was dropped goes on unchanged and leaves told false, so a
    // later message or finish can still carry the note.
    if (told || !dropped()) {
        inner.tell(message, caption, kind);
        return;
    }
    told = true;
    kel::core::stringw noted = message;
    noted += L"\n\n";
    noted += sPasteInputDropped;
    inner.tell(noted, caption, kind);
}

bool PasteDroppedInputNote::askOkCancel(const kel::core::stringw& message, const kel::core::stringw& caption)
{
    return inner.askOkCancel(message, caption);
}

SaveChangesAnswer PasteDroppedInputNote::askSaveDiscardCancel(const kel::core::stringw& message,
                                                              const kel::core::stringw& caption)
{
    return inner.askSaveDiscardCancel(message, caption);
}

OverwriteAnswer PasteDroppedInputNote::askOverwriteOrSaveElsewhere(const kel::core::stringw& message,
                                                                   const kel::core::stringw& caption)
{
    return inner.askOverwriteOrSaveElsewhere(message, caption);
}

kel::core::stringw PasteDroppedInputNote::chooseFileToOpen(const SFileChoice& choice)
{
    return inner.chooseFileToOpen(choice);
}

kel::core::stringw PasteDroppedInputNote::chooseFileToSave(const SFileChoice& choice, int* chosenFilter)
{
    return inner.chooseFileToSave(choice, chosenFilter);
}

int PasteDroppedInputNote::runModal(wxDialog& dialog)
{
    return inner.runModal(dialog);
}

bool PasteDroppedInputNote::choosePageSetup(wxPageSetupDialogData& data)
{
    return inner.choosePageSetup(data);
}

bool PasteDroppedInputNote::print(wxPrintout& printout, wxPrintDialogData& data)
{
    return inner.print(printout, data);
}

void PasteDroppedInputNote::beginProgress(const kel::core::stringw& caption, const kel::core::stringw& message,
                                          bool cancellable)
{
    inner.beginProgress(caption, message, cancellable);
}

bool PasteDroppedInputNote::updateProgress(float fraction)
{
    return inner.updateProgress(fraction);
}

void PasteDroppedInputNote::endProgress()
{
    inner.endProgress();
}
