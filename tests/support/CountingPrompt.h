#pragma once
// The prompt of a fuzz target or benchmark, where nobody answers and no
// question may wait: installed while it lives, it declines every question and
// chooser at once and only counts the messages told (tests script theirs with
// ScriptedPrompt instead).
#include <wx/defs.h>

#include "dialogs/UserPrompt.h"

class CountingPrompt : public IUserPrompt {
public:
    CountingPrompt() : previous(setUserPrompt(this)) {}
    ~CountingPrompt() override { setUserPrompt(previous); }
    CountingPrompt(const CountingPrompt&) = delete;
    CountingPrompt& operator=(const CountingPrompt&) = delete;

    bool askOkCancel(const kel::core::stringw&, const kel::core::stringw&) override { return false; }
    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw&, const kel::core::stringw&) override
    {
        return SaveChangesAnswer::Cancel;
    }
    OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw&, const kel::core::stringw&) override
    {
        return OverwriteAnswer::Cancel;
    }
    void tell(const kel::core::stringw&, const kel::core::stringw&, PromptMessageKind) override { ++told; }
    kel::core::stringw chooseFileToOpen(const SFileChoice&) override { return {}; }
    kel::core::stringw chooseFileToSave(const SFileChoice&, int*) override { return {}; }
    int runModal(wxDialog&) override { return wxID_CANCEL; }
    bool choosePageSetup(wxPageSetupDialogData&) override { return false; }
    bool print(wxPrintout&, wxPrintDialogData&) override { return false; }

    // Messages told since it was installed (or last set to 0).
    int told = 0;

private:
    IUserPrompt* previous;
};
