#include "app/wx/MainView.h"

MainView::MainView(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {}

WebDocumentView* MainView::FindOrOpenPage(WebHierarchicalElement*, bool, bool)
{
    ++calls.findOrOpen;
    return nullptr;
}

void MainView::FocusEditor(WebDocumentView*) {}

void MainView::CloseAllPages()
{
    ++calls.closeAll;
}

void MainView::RefreshPageTitles(WebDocument*)
{
    ++calls.refreshTitles;
}

void MainView::ClosePagesOfRemovedElements(WebDocument*)
{
    ++calls.closeRemoved;
}

void MainView::UpdateAllPages(bool selectionOnly, bool updateTextControl)
{
    ++calls.updateAll;
    if (selectionOnly)
        ++calls.updateSelectionOnly;
    if (updateTextControl)
        ++calls.updateTextControl;
}

void MainView::RefreshAllEditors()
{
    ++calls.refreshEditors;
}
