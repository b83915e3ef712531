/*
 * Lets the user choose between an empty page and a copy of an existing one. The constructor builds
 * the controls, sets the list's enabled state from the radio buttons and then fills the list,
 * storing each page's pointer beside its name. Switching a radio button only updates the enabled
 * state, and OK only ends the modal loop. GetPageToCopy works out the answer from the live
 * controls, so the caller must ask before the dialog is destroyed.
 */
#include "dialogs/UserSelectPageDialog.h"

#include <wx/button.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <vector>

#include "core/kelWxString.h"
#include "dialogs/dialogButton.h"
#include "document/WebDocument.h"
#include "texts/uiTexts.h"

wxIMPLEMENT_CLASS(UserSelectPageDialog, wxDialog);

wxBEGIN_EVENT_TABLE(UserSelectPageDialog, wxDialog)
    EVT_BUTTON(wxID_OK, UserSelectPageDialog::OnOK)
    EVT_RADIOBUTTON(SELECT_PAGE_EMPTY_ID, UserSelectPageDialog::OnModeChanged)
    EVT_RADIOBUTTON(SELECT_PAGE_COPY_ID, UserSelectPageDialog::OnModeChanged)
wxEND_EVENT_TABLE()

UserSelectPageDialog::UserSelectPageDialog(wxWindow* parent, WebDocument* document)
    : wxDialog(parent, wxID_ANY, toWxString(sMenuEditAddPage), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, wxASCII_STR(wxDialogNameStr))
{
    {
        wxBusyCursor busy;
        wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
        inner->Add(CreateTextSizer(toWxString(sNewPageCreationDlgTextMessage)), 0, wxALL, 10);
        // wxRB_GROUP starts a group that the next radio button joins, which makes the two exclude
        // each other.
        emptyButton = new wxRadioButton(this, SELECT_PAGE_EMPTY_ID, toWxString(sNewPageCreationDlgCreateEmptyPage),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        inner->Add(emptyButton, 0, wxALL, 5);
        emptyButton->SetValue(true);
        copyButton = new wxRadioButton(this, SELECT_PAGE_COPY_ID, toWxString(sNewPageCreationDlgCreatePageCopy));
        inner->Add(copyButton, 0, wxALL, 5);

        wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
        // A fixed gap that indents the list beneath the copy choice.
        listRow->Add(50, 1);
        pageList = new wxOwnerDrawnComboBox(this, SELECT_PAGE_LIST_ID, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY);
        listRow->Add(pageList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
        inner->Add(listRow, 0, wxEXPAND);
        inner->Add(60, 20);

        wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(inner, 0, wxALL, 10);
        wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
        wxButton* ok = dialogButton::make(this, wxID_OK, toWxString(sOK));
        buttons->AddButton(ok);
        buttons->AddButton(dialogButton::make(this, wxID_CANCEL, toWxString(sCancel)));
        buttons->Realize();
        ok->SetDefault();
        ok->SetFocus();
        SetAffirmativeId(wxID_OK);
        outer->Add(buttons, 0, wxEXPAND | wxALL, 10);

        SetSizer(outer);
        outer->SetSizeHints(this);
        Centre(wxBOTH);
    }
    // Setting a radio button from code sends no event, so the initial enabled state has to be
    // applied by hand.
    UpdateControls();
    FillPageList(document);
}

UserSelectPageDialog::~UserSelectPageDialog() = default;

void UserSelectPageDialog::FillPageList(WebDocument* document)
{
    if (!document)
        return;
    WebHierarchicalElement::ChildList pages;
    document->collectAllOfType(ETI_PAGE, pages, false);
    // All names in one call, into a list the dialog draws itself: the native combo
    // box keeps a menu item per entry and walks them all for every entry added, so a
    // document of 10,000 pages took half a minute to open this dialog.
    wxArrayString names;
    // Names and pointers are added in step: entry i of both lists is the same page. Pages with
    // equal names stay distinct because the pointer identifies them.
    std::vector<void*> data;
    names.reserve(pages.size());
    data.reserve(pages.size());
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const wchar_t* name = (*it)->getName();
        // A page without a name gets an empty entry instead of being skipped, which would hide it
        // from the user.
        names.push_back(toWxString(kel::core::stringw(name ? name : L"")));
        data.push_back(static_cast<void*>(*it));
    }
    // Selecting the first entry gives the copy choice a page from the start; with no pages there
    // is no entry 0 to select.
    if (!names.empty()) {
        pageList->Append(names, data.data());
        pageList->SetSelection(0);
    }
}

WebHierarchicalElement* UserSelectPageDialog::GetPageToCopy() const
{
    // Asked first because the disabled list keeps its selection: without this test, choosing
    // "empty" would still return the first page.
    if (emptyButton->GetValue())
        return nullptr;
    const int selection = pageList->GetSelection();
    // wxNOT_FOUND is -1 and would turn into a huge index in the unsigned cast below.
    if (selection == wxNOT_FOUND)
        return nullptr;
    return static_cast<WebHierarchicalElement*>(pageList->GetClientData(static_cast<unsigned int>(selection)));
}

void UserSelectPageDialog::OnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void UserSelectPageDialog::OnModeChanged(wxCommandEvent&)
{
    UpdateControls();
}

void UserSelectPageDialog::UpdateControls()
{
    // The list takes input only while the copy choice is set; its selection survives switching
    // back and forth.
    pageList->Enable(!emptyButton->GetValue());
}
