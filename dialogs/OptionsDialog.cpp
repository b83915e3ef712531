/*
 * Builds the options page from the current settings and writes changes back only from the OK
 * handler. The constructor reads the stored language, fills the list from the installed
 * translation files and preselects the matching entry. On OK the list position, the same file
 * vector and the language read at the start go to languageToStore, whose result decides whether a
 * message appears and the preference is written. List and vector must therefore stay in step
 * between filling and OK.
 */
#include "dialogs/OptionsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/kelWxString.h"
#include "dialogs/UserPrompt.h"
#include "dialogs/dialogButton.h"
#include "nodes/NativeTextInput.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"

const wchar_t* const OptionsDialog::automaticEntry = L"Automatic";
const wchar_t* const OptionsDialog::restartMessage = L"You need to restart Skemio in order to switch the language.";

wxBEGIN_EVENT_TABLE(OptionsDialog, wxDialog)
    EVT_BUTTON(wxID_OK, OptionsDialog::OnOK)
wxEND_EVENT_TABLE()

OptionsDialog::OptionsDialog(wxWindow* parent, WebDocument* document)
    : wxDialog(parent, wxID_ANY, toWxString(sMenuPublishOptions), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      document(document), initialLanguage(getLanguageSetting())
{
    notebook = new wxNotebook(this, wxID_ANY);
    wxPanel* general = new wxPanel(notebook, wxID_ANY);
    notebook->AddPage(general, toWxString(sOptionsTabGeneral));

    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 10, 10);
    grid->Add(new wxStaticText(general, wxID_ANY, toWxString(sOptionsLanguage)), 0, wxALIGN_CENTER_VERTICAL);
    // Read-only, so the user can only pick an entry and the position alone identifies the choice.
    languageList = new wxComboBox(general, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY);
    grid->Add(languageList);
    grid->Add(new wxStaticText(general, wxID_ANY, toWxString(sOptionsUseNativeControl)), 0, wxALIGN_CENTER_VERTICAL);
    nativeTextInput = new wxCheckBox(general, wxID_ANY, wxString());
    nativeTextInput->SetValue(useNativeTextInput);
    grid->Add(nativeTextInput, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* panelColumn = new wxBoxSizer(wxVERTICAL);
    panelColumn->Add(grid, 0, wxALL, 10);
    panelColumn->AddSpacer(50);
    general->SetSizer(panelColumn);

    // Must come before the lookup, which searches the languageFiles filled here. A negative result
    // leaves the list without a selection.
    FillLanguageList();
    const int preselected = findLanguageEntry(languageFiles, initialLanguage);
    if (preselected >= 0)
        languageList->SetSelection(preselected);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(dialogButton::make(this, wxID_OK, toWxString(sOK)));
    buttonRow->Add(dialogButton::make(this, wxID_CANCEL, toWxString(sCancel)), 0, wxLEFT, 10);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(notebook, 1, wxEXPAND | wxALL, 10);
    column->Add(buttonRow, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // Fitted after the list is filled, so the entries count towards the dialog's size, and centred
    // once that size is known.
    SetSizerAndFit(column);
    Centre(wxBOTH);
}

void OptionsDialog::FillLanguageList()
{
    languageFiles = listInstalledTranslationFiles();
    // Clearing also drops the selection and nothing here restores it, so a caller that refills the
    // list has to select an entry again.
    languageList->Clear();
    // This entry takes position 0, which shifts the files by one: languageFiles[0] is at position
    // 1, and two files make three entries.
    languageList->Append(toWxString(kel::core::stringw(automaticEntry)));
    for (const TranslationFileInfo& file : languageFiles)
        languageList->Append(toWxString(languageEntryText(file)));
}

void OptionsDialog::OnOK(wxCommandEvent& event)
{
    // Without a document the box can still be ticked, but its state is dropped here.
    if (nativeTextInput && document)
        useNativeTextInput = nativeTextInput->GetValue();
    kel::core::stringw language;
    if (languageToStore(languageList->GetSelection(), languageFiles, initialLanguage, language)) {
        getUserPrompt().tell(restartMessage, sAppTitleShort, PromptMessageKind::Information);
        setLanguageSetting(language);
    }
    // The toolkit's own handling closes the dialog with OK.
    event.Skip();
}
