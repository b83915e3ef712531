#include "dialogs/UserPrompt.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>

#include "core/kelWxString.h"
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

class ToolkitUserPrompt : public IUserPrompt {
public:
    bool askOkCancel(const kel::core::stringw& message, const kel::core::stringw& caption) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption), wxOK | wxCANCEL);
        return box.ShowModal() == wxID_OK;
    }

    SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw& message,
                                           const kel::core::stringw& caption) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption),
                            wxYES_NO | wxCANCEL | wxICON_WARNING);
        box.SetYesNoLabels(toWxString(kel::core::stringw(sButtonSaveChanges)),
                           toWxString(kel::core::stringw(sButtonDiscardChanges)));
        switch (box.ShowModal()) {
        case wxID_YES:
            return SaveChangesAnswer::Save;
        case wxID_NO:
            return SaveChangesAnswer::Discard;
        default:
            return SaveChangesAnswer::Cancel;
        }
    }

    void tell(const kel::core::stringw& message, const kel::core::stringw& caption, PromptMessageKind kind) override
    {
        wxMessageDialog box(promptParent(), toWxString(message), toWxString(caption), wxOK | iconStyle(kind));
        box.ShowModal();
    }

    kel::core::stringw chooseFileToOpen(const SFileChoice& choice) override
    {
        return choose(choice, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    }

    kel::core::stringw chooseFileToSave(const SFileChoice& choice) override
    {
        return choose(choice, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    }

    int runModal(wxDialog& dialog) override { return dialog.ShowModal(); }

    bool choosePageSetup(wxPageSetupDialogData& data) override
    {
        wxPageSetupDialog dialog(promptParent(), &data);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        data = dialog.GetPageSetupDialogData();
        return true;
    }

    bool print(wxPrintout& printout, wxPrintDialogData& data) override
    {
        wxPrinter printer(&data);
        return printer.Print(nullptr, &printout, true);
    }

private:
    static kel::core::stringw choose(const SFileChoice& choice, long style)
    {
        wxFileDialog chooser(promptParent(), toWxString(choice.message), toWxString(choice.folder),
                             toWxString(choice.defaultName), toWxString(choice.wildcard), style);
        if (chooser.ShowModal() != wxID_OK)
            return kel::core::stringw();
        return toKelString(chooser.GetPath());
    }
};

ToolkitUserPrompt toolkitPrompt;
IUserPrompt* installedPrompt = nullptr;

} // namespace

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
