#pragma once
// The word a paste adds to its message when some of what the user did while
// it waited was dropped (more came than is kept for after it). While the note
// lives it stands in for the prompt in use: the first message told meanwhile
// carries the note after its own text, once the input was dropped by then;
// finish() tells the note alone when the paste told nothing. Every other
// question, chooser and progress goes through unchanged.
//
// Window-free: tests drive it with a scripted prompt.
#include <functional>

#include "dialogs/UserPrompt.h"

class PasteDroppedInputNote : public IUserPrompt {
public:
    // dropped: whether input was dropped so far.
    explicit PasteDroppedInputNote(std::function<bool()> dropped);
    // The prompt it stood in for is in use again.
    ~PasteDroppedInputNote() override;
    PasteDroppedInputNote(const PasteDroppedInputNote&) = delete;
    PasteDroppedInputNote& operator=(const PasteDroppedInputNote&) = delete;

    // The paste is over: the note is told now unless a message carried it.
    void finish();

    bool askOkCancel(const kel::core::stringw& message, const kel::core::stringw& caption) override;
    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw& message,
                                           const kel::core::stringw& caption) override;
    OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw& message,
                                                const kel::core::stringw& caption) override;
    void tell(const kel::core::stringw& message, const kel::core::stringw& caption, PromptMessageKind kind) override;
    kel::core::stringw chooseFileToOpen(const SFileChoice& choice) override;
    kel::core::stringw chooseFileToSave(const SFileChoice& choice, int* chosenFilter) override;
    int runModal(wxDialog& dialog) override;
    bool choosePageSetup(wxPageSetupDialogData& data) override;
    bool print(wxPrintout& printout, wxPrintDialogData& data) override;
    void beginProgress(const kel::core::stringw& caption, const kel::core::stringw& message,
                       bool cancellable) override;
    bool updateProgress(float fraction) override;
    void endProgress() override;

private:
    std::function<bool()> dropped;
    IUserPrompt& inner;
    IUserPrompt* replaced;
    bool told = false;
};
