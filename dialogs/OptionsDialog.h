#pragma once
// The options dialog: the user-interface language, stored as the "Language"
// preference and used from the next start, and the native text input of the
// page editor, which takes effect at once and is not stored. Only OK changes
// anything; Cancel leaves both as they were.
//
// The language list is "Automatic" followed by the translation files of the
// resources. A stored language without a file has no entry; it is kept unless
// the user picks an entry and presses OK.
#include <vector>
#include <wx/dialog.h>
#include "core/kelString.h"
#include "texts/translationFiles.h"

class WebDocument;
class wxCheckBox;
class wxComboBox;
class wxNotebook;

class OptionsDialog : public wxDialog {
public:
    // document is the current document or null; the native text input switch
    // is applied only when there is one.
    OptionsDialog(wxWindow* parent, WebDocument* document);

    // Refills the language list from the resources.
    void FillLanguageList();

    wxComboBox* GetLanguageList() const { return languageList; }
    wxCheckBox* GetNativeTextInputBox() const { return nativeTextInput; }

    // Fixed English texts: they stay English in every language.
    static const wchar_t* const automaticEntry;
    static const wchar_t* const restartMessage;

private:
    void OnOK(wxCommandEvent& event);

    wxNotebook* notebook = nullptr;
    wxComboBox* languageList = nullptr;
    wxCheckBox* nativeTextInput = nullptr;
    WebDocument* document;
    kel::core::stringw initialLanguage;
    std::vector<TranslationFileInfo> languageFiles;

    wxDECLARE_EVENT_TABLE();
};
