#include "dialogs/UserPrompt.h"

#include <cwctype>
#include <memory>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "core/kelWxString.h"
#include "dialogs/HeldPrompts.h"
#include "texts/uiTexts.h"

namespace {

// The window a box belongs to: the one the user is working in (a modal
// dialog in front of the main window, say), else the main window.
wxWindow* promptParent()
{
    if (wxWindow* focus = wxWindow::FindFocus()) {
        if (wxWindow* top = wxGetTopLevelParent(focus))
            return top;
    }
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// A button label from the text table: the toolkit's own labels follow the
// system's language, not the one chosen for the program.
wxString uiText(const wchar_t* text)
{
    return toWxString(kel::core::stringw(text));
}

long iconStyle(PromptMessageKind kind)
{
    switch (kind) {
    case PromptMessageKind::Warning:
        return wxICON_WARNING;
    case PromptMessageKind::Error:
        return wxICON_ERROR;
    case PromptMessageKind::Information:
        break;
    }
    return wxICON_INFORMATION;
}

// Every box and chooser below is a wait: while it is open, what a timer, a
// finished process or a posted call would ask or tell is held (HeldPrompts).
class ToolkitUserPrompt : public IUserPrompt {
public:
    bool askOkCancel(const kel::core::stringw& message, const kel::core::stringw& caption) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption), wxOK | wxCANCEL);
        box.SetOKCancelLabels(uiText(sOK), uiText(sCancel));
        const HeldPrompts::Wait open(getHeldPrompts());
        return box.ShowModal() == wxID_OK;
    }

    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw& message,
                                           const kel::core::stringw& caption) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption),
                            wxYES_NO | wxCANCEL | wxICON_WARNING);
        box.SetYesNoCancelLabels(uiText(sButtonSaveChanges), uiText(sButtonDiscardChanges), uiText(sCancel));
        const HeldPrompts::Wait open(getHeldPrompts());
        switch (box.ShowModal()) {
        case wxID_YES:
            return SaveChangesAnswer::Save;
        case wxID_NO:
            return SaveChangesAnswer::Discard;
        default:
            return SaveChangesAnswer::Cancel;
        }
    }

    OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw& message,
                                                const kel::core::stringw& caption) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption),
                            wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_WARNING);
        box.SetYesNoLabels(toWxString(kel::core::stringw(sButtonOverwrite)),
                           toWxString(kel::core::stringw(sButtonSaveElsewhere)));
        const HeldPrompts::Wait open(getHeldPrompts());
        switch (box.ShowModal()) {
        case wxID_YES:
            return OverwriteAnswer::Overwrite;
        case wxID_NO:
            return OverwriteAnswer::SaveElsewhere;
        default:
            return OverwriteAnswer::Cancel;
        }
    }

    void tell(const kel::core::stringw& message, const kel::core::stringw& caption, PromptMessageKind kind) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption), wxOK | iconStyle(kind));
        box.SetOKLabel(uiText(sOK));
        const HeldPrompts::Wait open(getHeldPrompts());
        box.ShowModal();
    }

    kel::core::stringw chooseFileToOpen(const SFileChoice& choice) override
    {
        return choose(choice, wxFD_OPEN | wxFD_FILE_MUST_EXIST, nullptr);
    }

    kel::core::stringw chooseFileToSave(const SFileChoice& choice, int* chosenFilter) override
    {
        return choose(choice, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, chosenFilter);
    }

    int runModal(wxDialog& dialog) override
    {
        const HeldPrompts::Wait open(getHeldPrompts());
        return dialog.ShowModal();
    }

    bool choosePageSetup(wxPageSetupDialogData& data) override
    {
        wxPageSetupDialog dialog(promptParent(), &data);
        const HeldPrompts::Wait open(getHeldPrompts());
        if (dialog.ShowModal() != wxID_OK)
            return false;
        data = dialog.GetPageSetupDialogData();
        return true;
    }

    bool print(wxPrintout& printout, wxPrintDialogData& data) override
    {
        wxPrinter printer(&data);
        const HeldPrompts::Wait open(getHeldPrompts());
        return printer.Print(nullptr, &printout, true);
    }

    void beginProgress(const kel::core::stringw& caption, const kel::core::stringw& message, bool cancellable) override
    {
        endProgress();
        progressWait = std::make_unique<HeldPrompts::Wait>(getHeldPrompts());
        focusBefore = wxWindow::FindFocus();
        // Application-modal: nothing else takes input while the work goes on,
        // so nothing can change what the work is reading or writing.
        const int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE | (cancellable ? wxPD_CAN_ABORT : 0);
        progress = std::make_unique<wxProgressDialog>(toWxString(caption), toWxString(message), kProgressSteps,
                                                      promptParent(), style);
        if (wxWindow* cancel = progress->FindWindow(wxID_CANCEL))
            cancel->SetLabel(uiText(sCancel));
    }

    bool updateProgress(float fraction) override
    {
        if (!progress)
            return true;
        // The end itself would hide the dialog before endProgress.
        const float clamped = fraction < 0.f ? 0.f : (fraction > 1.f ? 1.f : fraction);
        const int value = static_cast<int>(clamped * (kProgressSteps - 1));
        return progress->Update(value);
    }

    void endProgress() override
    {
        const bool shown = progress != nullptr;
        progress.reset();
        progressWait.reset();
        // Disabling the windows took the keyboard from the one that had it,
        // and the toolkit does not give it back: what the user types next
        // (or typed while the work went on, given back after it) goes there.
        if (shown && focusBefore && wxWindow::FindFocus() != focusBefore.get())
            focusBefore->SetFocus();
        focusBefore = nullptr;
    }

private:
    static constexpr int kProgressSteps = 1000;

    std::unique_ptr<wxProgressDialog> progress;
    // Where the keyboard was when the progress began.
    wxWeakRef<wxWindow> focusBefore;
    // A progress is a wait from its beginning to its end.
    std::unique_ptr<HeldPrompts::Wait> progressWait;

    static kel::core::stringw choose(const SFileChoice& choice, long style, int* chosenFilter)
    {
#ifdef __WXGTK__
        const kel::core::stringw wildcard = caseInsensitiveWildcard(choice.wildcard);
#else
        const kel::core::stringw& wildcard = choice.wildcard;
#endif
        wxFileDialog chooser(promptParent(), toWxString(choice.message), toWxString(choice.folder),
                             toWxString(choice.defaultName), toWxString(wildcard), style);
        const HeldPrompts::Wait open(getHeldPrompts());
        if (chooser.ShowModal() != wxID_OK)
            return kel::core::stringw();
        if (chosenFilter)
            *chosenFilter = chooser.GetFilterIndex();
        return toKelString(chooser.GetPath());
    }
};

ToolkitUserPrompt toolkitPrompt;
IUserPrompt* installedPrompt = nullptr;

} // namespace

kel::core::stringw caseInsensitiveWildcard(const kel::core::stringw& wildcard)
{
    kel::core::stringw out;
    const wchar_t* c = wildcard.c_str();
    // A wildcard without a bar is one pattern; with bars, patterns follow descriptions.
    bool pattern = wildcard.findFirst(L'|') < 0;
    while (*c) {
        const wchar_t* end = c;
        while (*end && *end != L'|')
            ++end;
        bool bracketed = false;
        for (const wchar_t* p = c; p != end; ++p)
            bracketed = bracketed || *p == L'[';
        for (; c != end; ++c) {
            const wchar_t lower = static_cast<wchar_t>(std::towlower(*c));
            const wchar_t upper = static_cast<wchar_t>(std::towupper(*c));
            if (!pattern || bracketed || lower == upper) {
                out.append(*c);
                continue;
            }
            out.append(L'[');
            out.append(lower);
            out.append(upper);
            out.append(L']');
        }
        if (*c == L'|') {
            out.append(L'|');
            ++c;
            pattern = !pattern;
        }
    }
    return out;
}

HeldPrompts& getHeldPrompts()
{
    static HeldPrompts held([](HeldPrompts::Call call) {
        if (wxTheApp)
            wxTheApp->CallAfter(std::move(call));
        else
            call();
    });
    return held;
}

IUserPrompt& getUserPrompt()
{
    return installedPrompt ? *installedPrompt : toolkitPrompt;
}

IUserPrompt* setUserPrompt(IUserPrompt* prompt)
{
    IUserPrompt* previous = installedPrompt;
    installedPrompt = prompt;
    return previous;
}
