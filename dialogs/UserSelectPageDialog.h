#pragma once
// Asks how to create a new page: empty, or as a copy of one of the document's
// pages (diagrams, mind maps and page templates, in tree order). It only
// reports the choice; the caller creates and places the page, and checks that
// the document still holds the page to copy.
//
// The list keeps plain element pointers without references: the dialog is
// modal, so the document cannot change while it is open, and the dialog keeps
// nothing of the document once its constructor returns. It is a read-only combo
// box the toolkit draws itself, which fills in time linear in the pages (the
// native one takes quadratic time).
#include <wx/dialog.h>

class WebDocument;
class WebHierarchicalElement;
class wxOwnerDrawnComboBox;
class wxRadioButton;

// Control ids of UserSelectPageDialog.
constexpr int SELECT_PAGE_LIST_ID = 6000;
constexpr int SELECT_PAGE_EMPTY_ID = 6001;
constexpr int SELECT_PAGE_COPY_ID = 6002;

class UserSelectPageDialog : public wxDialog {
public:
    // document may be null: the list stays empty then.
    UserSelectPageDialog(wxWindow* parent, WebDocument* document);
    ~UserSelectPageDialog() override;

    // The page to copy; null when "empty" is chosen or no page is selected.
    // No reference is added.
    WebHierarchicalElement* GetPageToCopy() const;

private:
    void FillPageList(WebDocument* document);
    void OnOK(wxCommandEvent& event);
    void OnModeChanged(wxCommandEvent& event);
    void UpdateControls();

    wxRadioButton* emptyButton = nullptr;
    wxRadioButton* copyButton = nullptr;
    wxOwnerDrawnComboBox* pageList = nullptr;

    wxDECLARE_CLASS(UserSelectPageDialog);
    wxDECLARE_EVENT_TABLE();
};
