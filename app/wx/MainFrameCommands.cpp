// The main window's other commands: Help, Options, the pane and view
// toggles of the View menu, Add Diagram and Add Folder, the tool commands,
// the text symbols, the arrangement, alignment and table commands it runs on
// the current tab's canvas, the export resolution, and closing with what is
// typed into Properties entered first, as every document command has it.
#include "app/wx/MainFrame.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/export/PageCopy.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "app/wx/urlOpening.h"
#include "core/filePathText.h"
#include "core/osFolders.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/UserPrompt.h"
#include "dialogs/UserSelectPageDialog.h"
#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentTextNode.h"
#include "texts/specialSymbols.h"
#include "texts/uiTexts.h"

// ---- Help

void MainFrame::OnAbout(wxCommandEvent&)
{
    AboutDialog dialog(this, false);
    getUserPrompt().runModal(dialog);
}

void MainFrame::OnOpenDocumentation(wxCommandEvent&)
{
    char path[kel::os::MAX_PATH_BUFFER];
    stringw widePath;
    if (kel::os::getBundleResourcePath(path, "doc", "index.html") && kel::io::utf8PathToWide(path, widePath))
        openTrustedUrl(this, widePath);
}

void MainFrame::OnProductWebsite(wxCommandEvent&)
{
    openTrustedUrl(this, stringw(sAppProductWebsiteURL));
}

void MainFrame::OnOnlineSupport(wxCommandEvent&)
{
    openTrustedUrl(this, stringw(sAppProductSupportWebsiteURL));
}

// ---- Options

void MainFrame::OnOptions(wxCommandEvent&)
{
    // The dialog may switch the way text is edited: no node stays selected
    // (or in edit mode) across the switch.
    SetSelectedElement(nullptr, true, true);
    OptionsDialog dialog(this, document);
    getUserPrompt().runModal(dialog);
    ApplyOutcome(refreshOutcome(RefreshFlags::Structure | RefreshFlags::Content | RefreshFlags::TextControl));
}

// ---- Pane and view toggles

void MainFrame::TogglePane(wxWindow* window)
{
    if (!window)
        return;
    wxAuiPaneInfo& pane = dockingManager.GetPane(window);
    if (!pane.IsOk())
        return;
    pane.Show(!pane.IsShown());
    dockingManager.Update();
}

void MainFrame::OnToggleDocumentExplorer(wxCommandEvent&)
{
    if (IsPaneHidden(explorer) || EnterTypedValuesOfPane(explorer))
        TogglePane(explorer);
}

void MainFrame::OnToggleProperties(wxCommandEvent&)
{
    if (IsPaneHidden(propertyWindow) || EnterTypedValuesOfPane(propertyWindow))
        TogglePane(propertyWindow);
}

void MainFrame::OnToggleToolset(wxCommandEvent&)
{
    TogglePane(toolsetHost);
}

void MainFrame::OnToggleElementBrowser(wxCommandEvent&)
{
    if (!elementBrowser)
        return;
    TogglePane(elementBrowser);
    // A hidden browser is not kept up to date: shown, it lists the page now.
    elementBrowser->RefreshTree();
}

void MainFrame::OnToggleObjectOutlines(wxCommandEvent&)
{
    viewFlags.showObjectOutlines = !viewFlags.showObjectOutlines;
    ApplyOutcome(refreshOutcome(RefreshFlags::Content));
}

void MainFrame::OnToggleGrid(wxCommandEvent&)
{
    viewFlags.showGrid = !viewFlags.showGrid;
    ApplyOutcome(refreshOutcome(RefreshFlags::Content));
}

void MainFrame::OnToggleSnapToGrid(wxCommandEvent&)
{
    viewFlags.snapToGrid = !viewFlags.snapToGrid;
    ApplyOutcome(refreshOutcome(RefreshFlags::Content));
}

// ---- Pages and folders

void MainFrame::OnAddPage(wxCommandEvent&)
{
    if (!document)
        return;
    WebHierarchicalElement* selected = GetSelectedElement();
    WebHierarchicalElement* folder =
        selected && selected->isType(ETI_FOLDER) && document->containsElement(selected) ? selected : nullptr;

    WebHierarchicalElement* pageToCopy = nullptr;
    if (document->countOfType(ETI_PAGE, true) > 0) {
        UserSelectPageDialog dialog(this, document);
        if (getUserPrompt().runModal(dialog) != wxID_OK)
            return;
        pageToCopy = dialog.GetPageToCopy();
    }

    WebHierarchicalElement* added = nullptr;
    bool pageSelected = false;
    {
        UndoScope scope;
        // An empty page always goes to the document root as "New Diagram".
        if (!pageToCopy)
            added = session.AddNewPage(scope.getUndoManager());
        else
            added = copyPageInto(*document, pageToCopy, folder, scope.getUndoManager());
        // In front and selected within the step, so that undo and redo show it.
        ShowPageTab(added, true, &pageSelected);
    }
    if (added)
        ApplyOutcome(refreshOutcome(RefreshFlags::PagesRemoved | RefreshFlags::Structure |
                                    (pageSelected ? RefreshFlags::Selection : RefreshFlags::Nothing)));
}

void MainFrame::OnAddFolder(wxCommandEvent&)
{
    if (!document)
        return;
    WebHierarchicalElement* selected = GetSelectedElement();
    WebHierarchicalElement* parent =
        selected && selected->isType(ETI_FOLDER) && document->containsElement(selected) ? selected : nullptr;
    {
        UndoScope scope;
        document->createFolder(scope.getUndoManager(), parent);
    }
    // Only the "Diagrams" pane shows folders.
    ApplyOutcome(refreshOutcome(RefreshFlags::Structure));
}

// ---- Tools and text symbols

void MainFrame::OnToolSelected(wxCommandEvent& event)
{
    OnToolSelected(event.GetId());
}

void MainFrame::OnInsertTextSymbol(wxCommandEvent& event)
{
    WebDocumentEditor* canvas = GetCurrentCanvas();
    WebDocumentTextNode* node = canvas ? canvas->GetEditedTextNode() : nullptr;
    if (!node)
        return;
    const wchar_t symbol = getSpecialSymbolChar(static_cast<kel::u32>(event.GetId()));
    if (useNativeTextInput) {
        // The in-place control carries what it is given into the node; with
        // the focus elsewhere there is no place to put the symbol.
        if (wxTextCtrl* control = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()))
            control->WriteText(wxString(symbol));
        return;
    }
    {
        UndoScope scope;
        node->insertCharacter(symbol, node->getCaretPosition(), scope.getUndoManager());
    }
    // As a typed character: the canvas lays its page out, the property
    // window shows the new text.
    SEditOutcome outcome = refreshOutcome(RefreshFlags::Properties);
    outcome.relayout = true;
    outcome.textToolbar = true;
    ApplyOutcome(outcome);
}

// ---- Commands of the current tab's canvas

void MainFrame::RunCanvasCommand(int id)
{
    // The canvas lays out, ends editing and refreshes the other views as the
    // command's outcome asks.
    if (WebDocumentEditor* canvas = GetCurrentCanvas())
        canvas->RunCommand(id);
}

void MainFrame::OnMoveToFront(wxCommandEvent&)
{
    RunCanvasCommand(ID_MOVE_TO_FRONT);
}

void MainFrame::OnMoveToBack(wxCommandEvent&)
{
    RunCanvasCommand(ID_MOVE_TO_BACK);
}

void MainFrame::OnMoveForward(wxCommandEvent&)
{
    RunCanvasCommand(ID_MOVE_FORWARD);
}

void MainFrame::OnMoveBackward(wxCommandEvent&)
{
    RunCanvasCommand(ID_MOVE_BACK);
}

void MainFrame::OnAlignCommand(wxCommandEvent& event)
{
    RunCanvasCommand(event.GetId());
}

void MainFrame::OnTableEditCommand(wxCommandEvent& event)
{
    RunCanvasCommand(event.GetId());
}

// ---- Export resolution and closing

void MainFrame::OnExportResolution(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_EXPORT_RESOLUTION_IMPROVED:
        SetExportResolution(2);
        break;
    case ID_EXPORT_RESOLUTION_HIGH:
        SetExportResolution(3);
        break;
    case ID_EXPORT_RESOLUTION_VERY_HIGH:
        SetExportResolution(4);
        break;
    default:
        SetExportResolution(1);
        break;
    }
}

void MainFrame::OnCommandFirst(wxCommandEvent& event)
{
    WriteTypedTextOfTheCanvas();
    // A button of the main toolbar is a click elsewhere as well, and so is a
    // menu's item, but for the items a focused field takes as its own (they
    // edit its text). The command's handler comes next unless a refused
    // value stops it.
    const wxObject* from = event.GetEventObject();
    const bool fromToolbar = mainToolbar && from == static_cast<wxObject*>(mainToolbar);
    const bool fromMenu = dynamic_cast<const wxMenu*>(from) &&
                          !(commandEditsAFocusedField(event.GetId()) && dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()));
    if (!(commandEntersTypedValuesFirst(event.GetId()) || fromToolbar || fromMenu) || EnterTypedValues())
        event.Skip();
}

bool MainFrame::EnterTypedValuesOfPane(wxWindow* window)
{
    if (window && window == propertyWindow)
        return propertyWindow->EnterTypedValue();
    if (window && window == explorer)
        return explorer->EnterTypedName();
    return true;
}

bool MainFrame::EnterTypedValues()
{
    return (!propertyWindow || propertyWindow->EnterTypedValue()) && (!explorer || explorer->EnterTypedName());
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The first close's questions decide; a second one would ask them again
    // about a window that may be gone by the time it is answered.
    if (closing && event.CanVeto()) {
        event.Veto();
        return;
    }
    closing = true;
    // A close that cannot be refused (the session ends) asks nothing. One
    // that can asks about the document with what is typed into it.
    if (event.CanVeto() && (!EnterTypedValues() || !session.ConfirmClose())) {
        closing = false;
        event.Veto();
        if (closeRefused)
            closeRefused();
        return;
    }
    Destroy();
}
