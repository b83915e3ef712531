/*
 * Opens the page selection dialog on a small document and checks what its list holds and which
 * element GetPageToCopy() hands back. The fixture builds the tree and keeps the expected elements
 * in list order, so a row number is also an index into expected. Tests that press a button give
 * showModalWith a function that drives the open dialog: choose a mode, perhaps select a row, then
 * click OK or Cancel. The result is read afterwards, while the dialog object still exists.
 */
#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>

#include <string>
#include <vector>

#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebMindMap.h"
#include "document/WebStylePage.h"
#include "dialogs/UserSelectPageDialog.h"
#include "tests/support/WindowDriving.h"

using namespace dialog_test;

namespace {

// A document with a page, a folder holding a page, a mind map, a page
// template and two pages of the same name: the list should show the pages in
// tree order, each with its own element.
class UserSelectPageDialogTest : public ::testing::Test {
protected:
    UserSelectPageDialogTest() : document(new WebDocument)
    {
        plan = named(document->createPage(nullptr), L"Plan");
        // The folder is left out of expected because it is no page: its inner page follows Plan
        // directly in the list.
        WebFolder* folder = document->createFolder(nullptr);
        folder->setName(L"Folder");
        inner = named(document->createPage(nullptr, folder), L"Inner");
        map = named(document->createMindMap(nullptr), L"Map");
        sameFirst = named(document->createPage(nullptr), L"Same");
        sameSecond = named(document->createPage(nullptr), L"Same");
        templatePage = named(document->createStylePage(nullptr), L"Template");
        expected = {plan, inner, map, sameFirst, sameSecond, templatePage};
    }
    // Only the document is dropped; the element pointers are borrowed from its tree and must not
    // be used after this.
    ~UserSelectPageDialogTest() override { document->drop(); }

    // Taking the concrete type lets one helper name pages, mind maps and templates and return them
    // all as their common base.
    template <typename T>
    static WebHierarchicalElement* named(T* page, const wchar_t* name)
    {
        page->setName(name);
        return page;
    }

    // The cast gives null when the control is missing or of another kind, so a test should check
    // the result before relying on it.
    static wxOwnerDrawnComboBox* listOf(wxWindow& dialog)
    {
        return dynamic_cast<wxOwnerDrawnComboBox*>(dialog.FindWindow(SELECT_PAGE_LIST_ID));
    }
    static wxRadioButton* radio(wxWindow& dialog, int id) { return dynamic_cast<wxRadioButton*>(dialog.FindWindow(id)); }

    // Chooses a mode the way a click does: the button turns on and sends its event.
    static void choose(wxWindow& dialog, int id)
    {
        wxRadioButton* button = radio(dialog, id);
        // SetValue changes the button without sending an event, so the event below is needed for
        // the dialog to react to the new mode.
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(button);
        event.SetInt(1);
        button->GetEventHandler()->ProcessEvent(event);
    }

    WebDocument* document;
    WebHierarchicalElement* plan;
    WebHierarchicalElement* inner;
    WebHierarchicalElement* map;
    WebHierarchicalElement* sameFirst;
    WebHierarchicalElement* sameSecond;
    WebHierarchicalElement* templatePage;
    std::vector<WebHierarchicalElement*> expected;
};

} // namespace

TEST_F(UserSelectPageDialogTest, ListsEveryPageInTreeOrderWithItsOwnElement)
{
    UserSelectPageDialog dialog(nullptr, document);
    EXPECT_EQ(dialog.GetTitle(), "Add Diagram");
    wxOwnerDrawnComboBox* list = listOf(dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasFlag(wxCB_READONLY));
    const std::vector<std::string> names = {"Plan", "Inner", "Map", "Same", "Same", "Template"};
    // A fatal check, because the loop below indexes names and expected by the list's own count.
    ASSERT_EQ(list->GetCount(), names.size());
    for (unsigned int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(list->GetString(i), names[i]) << i;
        // Rows 3 and 4 are both named Same, so only the stored pointer tells them apart.
        EXPECT_EQ(list->GetClientData(i), static_cast<void*>(expected[i])) << i;
    }
    EXPECT_EQ(list->GetSelection(), 0);
    // "Empty" is chosen at first and the list waits until "copy" is.
    EXPECT_TRUE(radio(dialog, SELECT_PAGE_EMPTY_ID)->GetValue());
    EXPECT_FALSE(list->IsEnabled());
    // Row 0 is already selected, yet no page is given: the mode decides, not the selection.
    EXPECT_EQ(dialog.GetPageToCopy(), nullptr);
}

TEST_F(UserSelectPageDialogTest, CopyHandsBackTheSelectedPage)
{
    struct Case {
        int selection; // -1: leave the list as it opened
        size_t page;   // index in expected
    };
    // The first page untouched; each of two pages of one name; a page template.
    const Case cases[] = {{-1, 0}, {3, 3}, {4, 4}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        UserSelectPageDialog dialog(nullptr, document);
        // Noted while the dialog runs, right after the mode changes, since the check itself comes
        // after it has closed.
        bool enabled = false;
        const int result = showModalWith(dialog, [&] {
            choose(dialog, SELECT_PAGE_COPY_ID);
            enabled = listOf(dialog)->IsEnabled();
            // With -1 the row selected at opening stays, so choosing copy and pressing OK must
            // hand back expected[0], Plan.
            if (c.selection >= 0)
                listOf(dialog)->SetSelection(c.selection);
            clickButton(dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(dialog.GetPageToCopy(), expected[c.page]);
    }
}

TEST_F(UserSelectPageDialogTest, SwitchingBackToEmptyDisablesTheListAndForgetsThePage)
{
    UserSelectPageDialog dialog(nullptr, document);
    const int result = showModalWith(dialog, [&] {
        choose(dialog, SELECT_PAGE_COPY_ID);
        // Row 2 is not the row selected at opening, so finding it again below shows that switching
        // modes keeps the selection even though no page is returned.
        listOf(dialog)->SetSelection(2);
        choose(dialog, SELECT_PAGE_EMPTY_ID);
        clickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(listOf(dialog)->IsEnabled());
    EXPECT_EQ(listOf(dialog)->GetSelection(), 2);
    EXPECT_EQ(dialog.GetPageToCopy(), nullptr);
}

TEST_F(UserSelectPageDialogTest, CancelEndsWithCancel)
{
    UserSelectPageDialog dialog(nullptr, document);
    const int result = showModalWith(dialog, [&] {
        choose(dialog, SELECT_PAGE_COPY_ID);
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// Without a document, choosing copy still enables the list, and OK is still accepted; with no row
// to select, the page to copy is null.
TEST(UserSelectPageDialog, WithoutADocumentTheListIsEmpty)
{
    UserSelectPageDialog dialog(nullptr, nullptr);
    wxOwnerDrawnComboBox* list = dynamic_cast<wxOwnerDrawnComboBox*>(dialog.FindWindow(SELECT_PAGE_LIST_ID));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0u);
    const int result = showModalWith(dialog, [&] {
        wxRadioButton* copy = dynamic_cast<wxRadioButton*>(dialog.FindWindow(SELECT_PAGE_COPY_ID));
        copy->SetValue(true);
        // The fixture's choose() is out of reach in a plain TEST, so the click is spelled out
        // here.
        wxCommandEvent event(wxEVT_RADIOBUTTON, SELECT_PAGE_COPY_ID);
        event.SetEventObject(copy);
        copy->GetEventHandler()->ProcessEvent(event);
        clickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_EQ(dialog.GetPageToCopy(), nullptr);
}
