#include "app/wx/MainView.h"

#include "app/wx/OwnFlatTabArt.h"
#include "core/kelWxString.h"
#include "document/WebDocument.h"
#include "editor/EditorHost.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"

namespace {

// The toolkit's default notebook style plus the window-list button.
constexpr long kNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB |
                                wxAUI_NB_MIDDLE_CLICK_CLOSE;

wxString captionOf(WebHierarchicalElement* element)
{
    return toWxString(kel::core::stringw(element->getName()));
}

} // namespace

wxIMPLEMENT_CLASS(MainView, wxAuiNotebook);

wxBEGIN_EVENT_TABLE(MainView, wxAuiNotebook)
wxEND_EVENT_TABLE()

MainView::MainView(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize, kNotebookStyle)
{
    look.forgetOnThemeChange(this);
    SetArtProvider(new OwnFlatTabArt);
    if (wxAuiTabArt* art = GetArtProvider()) {
        art->SetMeasuringFont(*wxNORMAL_FONT);
        art->SetNormalFont(*wxNORMAL_FONT);
        art->SetSelectedFont(*wxNORMAL_FONT);
    }
    // A click on a tab (its strip asks the notebook to change, with itself as
    // the event's object) enters what is typed into the panes first; a
    // refused text keeps the tab in front. The program's own changes of tab
    // come after their commands, which entered it already. The strip has no
    // class information of its own (wxDynamicCast would take the notebook,
    // a control too, for it), so the language's cast tells them apart.
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, [](wxAuiNotebookEvent& event) {
        if (dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject()) && !editorHost().EnterTypedValues()) {
            event.Veto();
            return;
        }
        event.Skip();
    });
}

wxVisualAttributes MainView::GetDefaultAttributes() const
{
    return look.get([this] { return wxAuiNotebook::GetDefaultAttributes(); });
}

WebDocumentView* MainView::GetPageView(size_t index) const
{
    if (index >= GetPageCount())
        return nullptr;
    return dynamic_cast<WebDocumentView*>(GetPage(index));
}

WebDocumentView* MainView::FindOrOpenPage(WebHierarchicalElement* element, bool create, bool select)
{
    ++calls.findOrOpen;
    WebDocumentView* found = nullptr;
    size_t index = 0;
    for (size_t i = 0; i < GetPageCount() && !found; ++i) {
        WebDocumentView* view = GetPageView(i);
        if (view && view->GetDocumentElement() == element) {
            found = view;
            index = i;
        }
    }
    const int spare = found || !create || !element ? -1 : FindSparePage();
    if (spare >= 0) {
        WebDocumentView* view = GetPageView(static_cast<size_t>(spare));
        if (view->CanShowAsIs(element)) {
            view->ShowPage(element);
            SetPageText(static_cast<size_t>(spare), captionOf(element));
            found = view;
            index = static_cast<size_t>(spare);
        } else {
            DeletePage(static_cast<size_t>(spare));
        }
    }
    if (!found && create && element) {
        found = new WebDocumentView(this, element, wxID_ANY);
        index = GetPageCount();
        AddPage(found, captionOf(element), false);
    }
    if (found && select)
        SelectPage(index);
    return found;
}

void MainView::SelectPage(size_t index)
{
    const int current = GetSelection();
    if (current == static_cast<int>(index))
        return;
    // Switching between tabs of the same size changes no size: the
    // notebook's sizing pass would give every tab the size it has and paint
    // the tab strip at once, which the window paints again with the newly
    // shown page. Frozen, the notebook skips that pass.
    wxWindow* shown = current < 0 ? nullptr : GetPage(static_cast<size_t>(current));
    const bool sameSize = shown && shown->GetSize() == GetPage(index)->GetSize();
    if (sameSize)
        Freeze();
    SetSelection(index);
    if (sameSize)
        Thaw();
}

int MainView::DoModifySelection(size_t n, bool events)
{
    const int before = wxAuiNotebook::DoModifySelection(n, events);
    WebDocumentView* view = GetCurrentPageView();
    WebDocumentEditor* canvas = view ? view->GetEditor() : nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    // (Both checks count the window itself.)
    if (canvas && view->IsDescendant(focus) && !canvas->IsDescendant(focus))
        FocusEditor(view);
    return before;
}

WebDocumentView* MainView::GetCurrentPageView() const
{
    const int selected = GetSelection();
    return selected < 0 ? nullptr : GetPageView(static_cast<size_t>(selected));
}

WebHierarchicalElement* MainView::GetCurrentPageElement() const
{
    WebDocumentView* view = GetCurrentPageView();
    return view ? view->GetDocumentElement() : nullptr;
}

void MainView::FocusEditor(WebDocumentView* view)
{
    if (view && view->GetEditor())
        view->GetEditor()->SetFocus();
}

void MainView::CloseAllPages()
{
    ++calls.closeAll;
    const size_t count = GetPageCount();
    for (size_t i = 0; i < count; ++i)
        DeletePage(0);
}

void MainView::CloseAllPagesKeepingSpare()
{
    ++calls.closeAll;
    const int kept = GetSelection();
    for (size_t i = GetPageCount(); i > 0; --i)
        if (static_cast<int>(i - 1) != kept)
            DeletePage(i - 1);
    if (WebDocumentView* view = GetPageView(0))
        view->ShowPage(nullptr);
}

void MainView::CloseSparePage()
{
    const int spare = FindSparePage();
    if (spare >= 0)
        DeletePage(static_cast<size_t>(spare));
}

int MainView::FindSparePage() const
{
    for (size_t i = 0; i < GetPageCount(); ++i) {
        WebDocumentView* view = GetPageView(i);
        if (view && !view->GetDocumentElement())
            return static_cast<int>(i);
    }
    return -1;
}

void MainView::RefreshPageTitles(WebDocument* document)
{
    ++calls.refreshTitles;
    if (!document)
        return;
    for (size_t i = 0; i < GetPageCount(); ++i) {
        WebDocumentView* view = GetPageView(i);
        WebHierarchicalElement* element = view ? view->GetDocumentElement() : nullptr;
        if (!element || !document->containsElement(element))
            continue;
        const wxString caption = captionOf(element);
        if (GetPageText(i) != caption)
            SetPageText(i, caption);
    }
}

void MainView::ClosePagesOfRemovedElements(WebDocument* document)
{
    ++calls.closeRemoved;
    if (!document)
        return;
    // The notebook hands the focus to the tab that comes to the front, and
    // so brings the main window over the floating pane the page was removed
    // from. That pane's window is given back the front, and with it the
    // focus it had. A window held by a closing tab is gone by then.
    wxWindow* const focus = wxWindow::FindFocus();
    wxWindow* const focusWindow = focus && !IsDescendant(focus) ? wxGetTopLevelParent(focus) : nullptr;
    const bool focusElsewhere = focusWindow && focusWindow != wxGetTopLevelParent(this);
    bool closed = false;
    size_t i = 0;
    while (i < GetPageCount()) {
        WebDocumentView* view = GetPageView(i);
        if (view && document->containsElement(view->GetDocumentElement())) {
            ++i;
        } else {
            DeletePage(i);
            closed = true;
        }
    }
    if (closed && focusElsewhere)
        focusWindow->Raise();
}

void MainView::UpdateAllPages(bool selectionOnly, bool updateTextControl)
{
    ++calls.updateAll;
    if (selectionOnly)
        ++calls.updateSelectionOnly;
    if (updateTextControl)
        ++calls.updateTextControl;
    for (size_t i = 0; i < GetPageCount(); ++i)
        if (WebDocumentView* view = GetPageView(i))
            view->UpdateZoomAndToolbars(selectionOnly, true, updateTextControl);
}

void MainView::RefreshAllEditors()
{
    ++calls.refreshEditors;
    for (size_t i = 0; i < GetPageCount(); ++i)
        if (WebDocumentView* view = GetPageView(i))
            view->RefreshEditor();
}

bool MainView::OnDropFiles(wxCoord, wxCoord, const wxArrayString&)
{
    return true;
}
