#include "app/panes/wx/PropertyWindow.h"

#include <algorithm>

#include <wx/combo.h>
#include <wx/display.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/colorDialogPlacement.h"
#include "app/panes/wx/HTMLColorProperty.h"
#include "app/panes/wx/IPaneHost.h"
#include "app/panes/wx/ImageFileProperty.h"
#include "app/panes/wx/LongTextProperty.h"
#include "core/kelTimer.h"
#include "core/kelWxString.h"
#include "dialogs/FloatColorSelectionPane.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/HeldPrompts.h"
#include "dialogs/UserPrompt.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "editor/menuLabels.h"
#include "texts/uiTexts.h"

namespace {

// A click on the "..." button that dismissed the popup this recently was
// meant to close it, not to open it again.
constexpr kel::u32 kDismissClickMs = 200;

// Palette, integer channel fields and the "HTML:" field; no buttons of its own.
constexpr int kPopupPaneOptions = COLOR_PANE_PALETTE | COLOR_PANE_CHANNEL_FIELDS | COLOR_PANE_HTML_FIELD;

kel::s32 clampToS32(wxLongLong_t value)
{
    if (value > 0x7fffffff)
        return 0x7fffffff;
    if (value < -0x7fffffff - 1)
        return -0x7fffffff - 1;
    return static_cast<kel::s32>(value);
}

// The grid's text editor, except that a typed text stays until it is entered
// or Escape drops it: the grid's own puts the row's value back in as its
// field gets the keyboard back, and forgets a text its row cannot read at
// all once the field loses the keyboard (to the box that tells it, say).
class PropertyFieldEditor : public wxPGTextCtrlEditor {
public:
    wxString GetName() const override { return "SkemioPropertyField"; }
    bool GetValueFromControl(wxVariant& variant, wxPGProperty* property, wxWindow* window) const override
    {
        if (wxPGTextCtrlEditor::GetValueFromControl(variant, property, window))
            return true;
        // Unreadable: offered as the row's value, which the window's check
        // of the text refuses (OnPropertyChanging).
        auto* field = wxDynamicCast(window, wxTextCtrl);
        wxVariant probe;
        if (!field || property->StringToValue(probe, field->GetValue(), wxPG_EDITABLE_VALUE))
            return false;
        variant = property->GetValue();
        return true;
    }
    void OnFocus(wxPGProperty*, wxWindow* window) const override
    {
        if (auto* field = wxDynamicCast(window, wxTextCtrl))
            field->SetSelection(-1, -1);
    }
    // Return with a text the row refuses is told whatever the text: the grid
    // itself tries nothing with some of them (an emptied number row reads
    // as no value at all), so the window is asked before the grid.
    bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* window, wxEvent& event) const override
    {
        auto* properties = dynamic_cast<PropertyWindow*>(grid->GetParent());
        if (event.GetEventType() == wxEVT_TEXT_ENTER && properties && properties->RefusesReturn())
            return false;
        return wxPGTextCtrlEditor::OnEvent(grid, property, window, event);
    }
};

wxPGEditor* propertyFieldEditor()
{
    static wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new PropertyFieldEditor);
    return editor;
}

// The same field with a "..." button after it, for a colour row: the grid's
// own would put the row's colour back over a text it refused.
class PropertyFieldAndButtonEditor : public PropertyFieldEditor {
public:
    wxString GetName() const override { return "SkemioPropertyFieldAndButton"; }
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& at,
                                  const wxSize& size) const override
    {
        wxWindow* button = nullptr;
        wxWindow* field =
            grid->GenerateEditorTextCtrlAndButton(at, size, &button, property->HasFlag(wxPG_PROP_NOEDITOR), property);
        return wxPGWindowList(field, button);
    }
};

wxPGEditor* propertyFieldAndButtonEditor()
{
    static wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new PropertyFieldAndButtonEditor);
    return editor;
}

// Property names play no part; they only have to be unique in the grid.
wxString rowName(const char* prefix, std::size_t index)
{
    return wxString::Format("%s%zu", prefix, index);
}

} // namespace

namespace {

wxPGProperty* withFieldEditor(wxPGProperty* property)
{
    property->SetEditor(propertyFieldEditor());
    return property;
}

} // namespace

wxPGProperty* PropertyWindow::MakeProperty(const SPropertyRow& row, std::size_t index)
{
    const wxString label = toWxString(row.label);
    const wxString name = rowName("attribute", index);
    switch (row.kind) {
    case PropertyRowKind::Int:
        return withFieldEditor(new wxIntProperty(label, name, row.number));
    case PropertyRowKind::Float:
        return withFieldEditor(new wxFloatProperty(label, name, row.real));
    case PropertyRowKind::Bool: {
        wxPGProperty* property = new wxBoolProperty(label, name, row.flag);
        property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        return property;
    }
    case PropertyRowKind::Enum: {
        wxPGChoices choices;
        for (kel::u32 i = 0; i < row.choices.size(); ++i)
            choices.Add(toWxString(row.choices[i]), static_cast<int>(i));
        return new wxEnumProperty(label, name, choices, row.number);
    }
    case PropertyRowKind::Color: {
        wxPGProperty* property = new HTMLColorProperty(label, row.colour);
        property->SetEditor(propertyFieldAndButtonEditor());
        return property;
    }
    case PropertyRowKind::LongText:
        return new LongTextProperty(label, name, toWxString(row.text));
    case PropertyRowKind::FileName:
        return new ImageFileProperty(label, name, toWxString(row.text));
    case PropertyRowKind::Text:
        return withFieldEditor(new wxStringProperty(label, name, toWxString(row.text)));
    case PropertyRowKind::Type:
    case PropertyRowKind::None:
        break;
    }
    return nullptr;
}

wxBEGIN_EVENT_TABLE(PropertyWindow, wxPropertyGridManager)
    EVT_PG_CHANGED(PropertyWindow::kWindowId, PropertyWindow::OnPropertyChanged)
    EVT_PG_CHANGING(PropertyWindow::kWindowId, PropertyWindow::OnPropertyChanging)
    EVT_TIMER(ID_PROPERTY_REBUILD_TIMER, PropertyWindow::OnRefreshTimer)
wxEND_EVENT_TABLE()

PropertyWindow::PropertyWindow(wxWindow* parent, IPaneHost& paneHost, const wxSize& size)
    // No centred splitter: the label column keeps the width set here, or the
    // one the user drags it to, whatever the pane's width.
    // The grid's own tooltips are off: it leaves the tip of an earlier cut
    // cell in place over any cell that fits, the one being edited included.
    : wxPropertyGridManager(parent, kWindowId, wxDefaultPosition, size, wxPG_HIDE_MARGIN, "wxPropertyGridManager"),
      paneHost(paneHost),
      refreshTimer(this, ID_PROPERTY_REBUILD_TIMER)
{
    AddPage(wxString());
    // A refused value keeps its field and the keyboard, and the grid shows
    // no box of its own: this window tells it (OnPropertyChanging).
    GetGrid()->SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW}) {
        GetGrid()->Bind(type, [this](wxMouseEvent& event) {
            event.Skip();
            pointerOverGrid = event.GetEventType() != wxEVT_LEAVE_WINDOW;
            UpdateToolTip();
        });
    }
    Bind(wxEVT_IDLE, &PropertyWindow::OnIdleRebuildWaiting, this);
    Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& event) {
        event.Skip();
        UpdateToolTip();
    });
    // Values keep some room beside even the longest label.
    SetSplitterPosition(std::min(GetLabelColumnWidth(), size.x - FromDIP(kValueColumnWidth)));
}

int PropertyWindow::GetLabelColumnWidth() const
{
    const wxPropertyGrid* grid = GetGrid();
    int widest = 0;
    for (const kel::core::stringw& label : PropertyGridModel::everyRowLabel()) {
        int width = 0;
        int height = 0;
        grid->GetTextExtent(toWxString(label), &width, &height);
        widest = std::max(widest, width);
    }
    // A row under a category is indented; the grid keeps a gap each side of the text.
    return widest + grid->GetMarginWidth() + grid->FromDIP(kLabelColumnSpare);
}

PropertyWindow::~PropertyWindow()
{
    refreshTimer.Stop();
    // The popup tells this window about its changes: it goes first.
    delete colorPopup;
    colorPopup = nullptr;
}

void PropertyWindow::RefreshProperties()
{
    ++refreshCount;
    if (applying) {
        deferredKeepsView = deferredKeepsView || keepView;
        if (!refreshTimer.IsRunning())
            refreshTimer.StartOnce(kRebuildDelayMs);
        return;
    }
    Rebuild(keepView);
}

void PropertyWindow::OnRefreshTimer(wxTimerEvent&)
{
    // A nested event loop inside a change (a message box) may run the timer.
    if (applying) {
        refreshTimer.StartOnce(kRebuildDelayMs);
        return;
    }
    const bool keep = deferredKeepsView;
    deferredKeepsView = false;
    Rebuild(keep);
}

void PropertyWindow::Rebuild(bool keepScrollPosition)
{
    // Showing rows again would drop a typed text: they wait for it.
    if (HoldsTypedText()) {
        rebuildWaits = true;
        waitingKeepsView = waitingKeepsView || keepScrollPosition;
        if (!waitingTextTold)
            EnterWaitingTextLater();
        return;
    }
    keepScrollPosition = keepScrollPosition || (rebuildWaits && waitingKeepsView);
    rebuildWaits = false;
    waitingKeepsView = false;
    waitingTextTold = false;
    SelectionModel& selection = editorHost().GetSelection();
    shownPrimary = selection.GetSelectedElement();
    shownNodes.clear();
    for (kel::u32 i = 0; i < selection.GetSelectedNodes().size(); ++i)
        shownNodes.push_back(selection.GetSelectedNodes()[i]);
    std::vector<SPropertyRow> rows = PropertyGridModel(selection).buildRows();
    wxPropertyGrid* grid = GetGrid();
    if (!rows.empty() && PropertyGridModel::sameRowLayout(rows, shownRows) && !grid->IsEditorsValueModified()) {
        UpdateValues(rows);
    } else {
        Freeze();
        const wxPoint viewStart = grid->GetViewStart();
        grid->Freeze();
        GetPage(0)->Clear();
        typeRow = nullptr;
        propertyList.clear();
        rowKinds.clear();
        BuildProperties(rows);
        grid->Thaw();
        Refresh();
        Thaw();
        if (keepScrollPosition)
            grid->Scroll(viewStart);
    }
    // Only the layout is compared next time; the values live in the grid, and
    // a text's value may be megabytes.
    for (SPropertyRow& row : rows)
        row.text = kel::core::stringw();
    shownRows = std::move(rows);
    UpdateToolTip();
}

wxVariant PropertyWindow::ValueOfRow(const SPropertyRow& row)
{
    switch (row.kind) {
    case PropertyRowKind::Int:
    case PropertyRowKind::Enum:
        return wxVariant(static_cast<long>(row.number));
    case PropertyRowKind::Float:
        return wxVariant(row.real);
    case PropertyRowKind::Bool:
        return wxVariant(row.flag);
    case PropertyRowKind::Color:
        return wxVariant(HTMLColorProperty::TextOfColour(row.colour));
    case PropertyRowKind::Type:
    case PropertyRowKind::Text:
    case PropertyRowKind::LongText:
    case PropertyRowKind::FileName:
        return wxVariant(toWxString(row.text));
    case PropertyRowKind::None:
        break;
    }
    return wxVariant();
}

void PropertyWindow::UpdateValues(const std::vector<SPropertyRow>& rows)
{
    wxPropertyGrid* grid = GetGrid();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        wxPGProperty* property = i == 0 ? typeRow : propertyList[i - 1];
        if (!property)
            continue;
        // Compared with what the row holds, not with the rows shown last:
        // the user may have typed into the row since.
        const wxVariant value = ValueOfRow(rows[i]);
        if (property->GetValue() == value)
            continue;
        // Set without the grid drawing the row there and then (it would
        // paint once per changed row): only its cells are marked for the
        // next paint.
        property->SetValue(value, nullptr, 0);
        property->RefreshEditor(); // the selected row's editor shows it too
        wxRect cells = grid->GetPropertyRect(property, property);
        cells.SetPosition(grid->CalcScrolledPosition(cells.GetPosition()));
        if (!cells.IsEmpty())
            grid->RefreshRect(cells);
    }
}

wxString PropertyWindow::CellToolTipAt(const wxPoint& point) const
{
    const wxPropertyGrid* grid = GetGrid();
    const wxPropertyGridHitTestResult hit = grid->HitTest(grid->CalcUnscrolledPosition(point));
    const wxPGProperty* row = hit.GetProperty();
    const int column = hit.GetColumn();
    if (!row || row->IsCategory() || column < 0 || column > 1 || !grid->GetClientRect().Contains(point))
        return wxString();
    // The value being edited shows in its editor, and is about to change.
    if (column == 1 && row == grid->GetSelection() && grid->GetEditorControl())
        return wxString();
    const wxString text = column == 0 ? row->GetLabel() : row->GetValueAsString();
    // The gap the grid keeps before the text, and a row's indent under its
    // category or the picture before a value.
    int room = grid->GetState()->GetColumnWidth(static_cast<unsigned int>(column)) - grid->FromDIP(kCellTextGap);
    if (column == 0)
        room -= std::max(0, static_cast<int>(row->GetDepth()) - 1) * grid->FromDIP(kSubRowIndent);
    else
        room -= row->GetImageOffset(grid->GetImageSize(const_cast<wxPGProperty*>(row), -1).x);
    int width = 0;
    int height = 0;
    grid->GetTextExtent(text, &width, &height);
    return width > room ? text : wxString();
}

void PropertyWindow::UpdateToolTip()
{
    wxPropertyGrid* grid = GetGrid();
    // Not while the grid holds the pointer to drag its column splitter: a
    // changed tip would cut the drag short.
    if (!grid->IsShownOnScreen() || grid->HasCapture())
        return;
    // Away from the grid no cell has a tip, and asking the display where the
    // pointer is waits for its answer: not on every refresh of the rows.
    const wxString tip = pointerOverGrid ? CellToolTipAt(grid->ScreenToClient(wxGetMousePosition())) : wxString();
    if (tip == grid->GetToolTipText())
        return;
    if (tip.empty())
        grid->UnsetToolTip();
    else
        grid->SetToolTip(tip);
}

void PropertyWindow::BuildProperties(const std::vector<SPropertyRow>& rows)
{
    if (rows.empty())
        return;
    wxPropertyGridPage* page = GetPage(0);
    // Row 0 is the element's type, shown but never edited.
    typeRow = page->Append(new wxStringProperty(toWxString(rows[0].label), "type", toWxString(rows[0].text)));
    typeRow->Enable(false);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const SPropertyRow& row = rows[i];
        if (!row.category.empty())
            page->Append(new wxPropertyCategory(toWxString(row.category), rowName("category", i)));
        wxPGProperty* property = MakeProperty(row, i - 1);
        if (property)
            page->Append(property);
        propertyList.push_back(property);
        rowKinds.push_back(row.kind);
    }
}

int PropertyWindow::IndexOfProperty(const wxPGProperty* property) const
{
    if (!property)
        return -1;
    for (std::size_t i = 0; i < propertyList.size(); ++i) {
        if (propertyList[i] == property)
            return static_cast<int>(i);
    }
    return -1;
}

wxPGProperty* PropertyWindow::FindRow(const wxString& label) const
{
    for (wxPropertyGridConstIterator it = GetGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        if ((*it)->GetLabel() == label)
            return const_cast<wxPGProperty*>(*it);
    }
    return nullptr;
}

SEditOutcome PropertyWindow::ApplyRow(PropertyGridModel& model, int index, wxPGProperty* property)
{
    const wxVariant value = property->GetValue();
    switch (rowKinds[static_cast<std::size_t>(index)]) {
    case PropertyRowKind::Int: {
        wxLongLong_t number = 0;
        if (!value.Convert(&number))
            return SEditOutcome();
        return model.editInt(index, clampToS32(number));
    }
    case PropertyRowKind::Float:
        return model.editFloat(index, value.GetDouble());
    case PropertyRowKind::Bool:
        return model.editBool(index, value.GetBool());
    case PropertyRowKind::Enum:
        return model.editChoice(index, property->GetChoiceSelection());
    case PropertyRowKind::Color:
        return model.editColour(index, HTMLColorProperty::ColourOfText(property->GetValueAsString()));
    case PropertyRowKind::Text:
    case PropertyRowKind::LongText:
    case PropertyRowKind::FileName:
        return model.editText(index, toKelString(value.GetString()));
    case PropertyRowKind::Type:
    case PropertyRowKind::None:
        break;
    }
    return SEditOutcome();
}

void PropertyWindow::OnPropertyChanged(wxPropertyGridEvent& event)
{
    applying = true;
    const int index = IndexOfProperty(event.GetProperty());
    if (index >= 0)
        AfterChange(ApplyToShownElements(index, event.GetProperty()));
    applying = false;
}

SEditOutcome PropertyWindow::ApplyToShownElements(int index, wxPGProperty* property)
{
    SelectionModel& current = editorHost().GetSelection();
    const SelectionModel::NodeList& nodes = current.GetSelectedNodes();
    bool sameNodes = nodes.size() == shownNodes.size();
    for (kel::u32 i = 0; sameNodes && i < nodes.size(); ++i)
        sameNodes = nodes[i] == shownNodes[i];
    if (current.GetSelectedElement() == shownPrimary && sameNodes) {
        PropertyGridModel model(current);
        return ApplyRow(model, index, property);
    }
    // The selection changed under a typed text (the rows waited for it): it
    // goes to the elements it was typed for, those the document still holds.
    WebDocument* document = editorHost().GetDocument();
    if (!document || !document->containsElement(shownPrimary)) {
        const kel::core::stringw message = PropertyGridModel::droppedValueMessage(
            toKelString(property->GetLabel()), toKelString(property->GetValueAsString()));
        getUserPrompt().tell(message, sAppTitleShort, PromptMessageKind::Error);
        return SEditOutcome();
    }
    SelectionModel shown;
    shown.SetSelectedElement(shownPrimary, true);
    for (WebDocumentNode* node : shownNodes)
        if (document->containsElement(node))
            shown.AddSelectedNode(node);
    PropertyGridModel model(shown);
    return ApplyRow(model, index, property);
}

void PropertyWindow::AfterChange(const SEditOutcome& outcome)
{
    if (!outcome)
        return;
    keepView = true;
    paneHost.ApplyOutcome(outcome);
    keepView = false;
}

wxString PropertyWindow::TypedText() const
{
    const wxPropertyGrid* grid = GetGrid();
    auto* field = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    if (!grid->GetSelection() || !field || !grid->IsEditorsValueModified())
        return wxString();
    return field->GetValue();
}

bool PropertyWindow::Refuses(wxPGProperty* row, const wxString& typed) const
{
    const int index = IndexOfProperty(row);
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= shownRows.size())
        return false;
    const SPropertyRow& shown = shownRows[static_cast<std::size_t>(index) + 1];
    switch (rowKinds[static_cast<std::size_t>(index)]) {
    case PropertyRowKind::Int:
    case PropertyRowKind::Float: {
        // The grid reads an empty text as no value, which no number row takes;
        // a number it reads may still lie beyond what the row takes.
        wxVariant value;
        return !row->StringToValue(value, typed, wxPG_EDITABLE_VALUE) || value.IsNull() ||
               !PropertyGridModel::takesTypedText(shown, toKelString(typed));
    }
    case PropertyRowKind::Text:
    case PropertyRowKind::Color:
        return !PropertyGridModel::takesTypedText(shown, toKelString(typed));
    default:
        return false;
    }
}

void PropertyWindow::TellRefused(wxPGProperty* row, const wxString& typed)
{
    tellingRefusal = true;
    refusalToTell = false;
    const int index = IndexOfProperty(row);
    const bool shown = index >= 0 && static_cast<std::size_t>(index) + 1 < shownRows.size();
    // A list that took the keyboard from the field (the grid's own try) closes:
    // nothing is chosen from it while the text stands.
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
        if (auto* list = dynamic_cast<wxComboCtrl*>(window)) {
            if (list->IsPopupShown())
                list->Dismiss();
            break;
        }
    }
    // The shown row knows what its attribute takes, a node's smallest size among it.
    const kel::core::stringw message =
        shown ? PropertyGridModel::refusedValueMessage(shownRows[static_cast<std::size_t>(index) + 1], toKelString(typed))
              : PropertyGridModel::refusedValueMessage(toKelString(row->GetLabel()), toKelString(typed));
    getUserPrompt().tell(message, sAppTitleShort, PromptMessageKind::Error);
    tellingRefusal = false;
    // The box gave the keyboard to the main window: it goes back to the
    // field, where the value is to be typed again.
    if (wxWindow* editor = GetGrid()->GetEditorControl()) {
        wxGetTopLevelParent(editor)->Raise();
        editor->SetFocus();
    }
}

void PropertyWindow::OnPropertyChanging(wxPropertyGridEvent& event)
{
    wxPGProperty* row = event.GetProperty();
    if (!row || row != GetGrid()->GetSelection() || !Refuses(row, TypedText()))
        return;
    event.Veto();
    event.SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY);
    TellRefusalLater();
}

void PropertyWindow::TellRefusalLater()
{
    // Told once the grid is done, unless a command is telling it now or it
    // is to be told already.
    if (tellingRefusal || refusalToTell)
        return;
    refusalToTell = true;
    wxWeakRef<PropertyWindow> self(this);
    CallAfter([self] {
        getHeldPrompts().whenFree([self] {
            // A command may have told it meanwhile.
            if (!self || !self->refusalToTell)
                return;
            wxPGProperty* selected = self->GetGrid()->GetSelection();
            const wxString typed = self->TypedText();
            if (selected && self->GetGrid()->IsEditorsValueModified() && self->Refuses(selected, typed))
                self->TellRefused(selected, typed);
            else
                self->refusalToTell = false;
        });
    });
}

bool PropertyWindow::RefusesReturn()
{
    wxPropertyGrid* grid = GetGrid();
    wxPGProperty* row = grid->GetSelection();
    if (!row || !grid->IsEditorsValueModified() || !Refuses(row, TypedText()))
        return false;
    TellRefusalLater();
    return true;
}

bool PropertyWindow::HoldsTypedText() const
{
    const wxPropertyGrid* grid = GetGrid();
    return grid->GetSelection() && dynamic_cast<wxTextCtrl*>(grid->GetEditorControl()) &&
           grid->IsEditorsValueModified();
}

void PropertyWindow::EnterWaitingTextLater()
{
    if (waitingEntryAsked)
        return;
    waitingEntryAsked = true;
    // Not inside the rebuild's asker (a command's step, a tab's close, a
    // refresh of every view) nor under a box: the entry is a step of its
    // own, and its refresh and its message are no rebuild's.
    wxWeakRef<PropertyWindow> self(this);
    CallAfter([self] {
        getHeldPrompts().whenFree([self] {
            if (self)
                self->EnterWaitingText();
        });
    });
}

void PropertyWindow::EnterWaitingText()
{
    waitingEntryAsked = false;
    if (applying || tellingRefusal) {
        EnterWaitingTextLater();
        return;
    }
    if (!rebuildWaits)
        return;
    if (HoldsTypedText() && !EnterTypedValue()) {
        // Told; the text keeps its field and the keyboard, and the rows wait.
        waitingTextTold = true;
        return;
    }
    // Entered (its refresh asked for the rows, after the change) or dropped.
    if (!HoldsTypedText() && !IsRebuildPending())
        Rebuild(false);
}

void PropertyWindow::OnIdleRebuildWaiting(wxIdleEvent& event)
{
    event.Skip();
    // Escape dropped the waiting text, or the grid entered it itself.
    if (rebuildWaits && !waitingEntryAsked && !applying && !tellingRefusal && !HoldsTypedText() && !IsRebuildPending())
        Rebuild(false);
}

bool PropertyWindow::EnterTypedValue()
{
    wxPropertyGrid* grid = GetGrid();
    wxPGProperty* row = grid->GetSelection();
    if (!row || !dynamic_cast<wxTextCtrl*>(grid->GetEditorControl()) || !grid->IsEditorsValueModified())
        return true;
    const wxString typed = TypedText();
    if (!Refuses(row, typed))
        grid->CommitChangesFromEditor();
    if (!grid->IsEditorsValueModified())
        return true;
    // The row's own value typed again: the grid tries nothing with it, and
    // there is nothing to enter.
    wxVariant value;
    if (!Refuses(row, typed) && row->StringToValue(value, typed, wxPG_EDITABLE_VALUE) && value == row->GetValue()) {
        grid->EditorsValueWasNotModified();
        return true;
    }
    // Whatever else kept the text from its row, the command does not go on
    // in silence.
    TellRefused(row, typed);
    return false;
}

void PropertyWindow::ShowColorPopup(wxPropertyGrid* grid, const wxColour& colour)
{
    if (colorPopup) {
        const kel::u32 dismissed = colorPopup->GetDismissTime();
        const bool closingClick = dismissed != 0 && kel::os::Timer::getRealTime() - dismissed < kDismissClickMs;
        colorPopup->Destroy();
        colorPopup = nullptr;
        if (closingClick)
            return;
    }
    colorPopup = new FloatColorSelectionTransientWindow(
        grid, kPopupPaneOptions, this,
        kel::video::SColorf(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f));
    const wxRect gridRect = grid->GetScreenRect();
    const int displayIndex = wxDisplay::GetFromWindow(grid);
    const wxRect display = displayIndex != wxNOT_FOUND ? wxDisplay(displayIndex).GetGeometry() : wxRect();
    const wxSize size = colorPopup->GetSize();
    const kel::core::position2d<kel::s32> at = placeColorPopup(
        kel::core::rect<kel::s32>(gridRect.x, gridRect.y, gridRect.x + gridRect.width, gridRect.y + gridRect.height),
        kel::core::dimension2d<kel::s32>(size.x, size.y),
        kel::core::rect<kel::s32>(display.x, display.y, display.x + display.width, display.y + display.height));
    colorPopup->Move(at.x, at.y);
    colorPopup->Popup();
}

void PropertyWindow::OnTransientColorChanged(const kel::video::SColorf& newColour,
                                             const kel::video::SColorf& previousColour)
{
    const kel::video::SColor picked = newColour.toSColor();
    if (picked.color == previousColour.toSColor().color)
        return;
    wxPGProperty* property = GetGrid()->GetSelection();
    if (!property)
        return;
    const std::string name = PropertyGridModel::attributeNameOfLabel(toKelString(property->GetLabel()));
    PropertyGridModel model(editorHost().GetSelection());
    if (model.pickColour(IndexOfProperty(property), name.c_str(), picked)) {
        // Only the pages are redrawn; the grid keeps its rows while the popup is open.
        paneHost.RefreshAllEditors();
    }
}

void PropertyWindow::OnTransientColorWindowClosed()
{
    // Called while the popup handles the click that dismissed it, which may
    // be on a row's own button: the rows stay until that click is done.
    deferredKeepsView = true;
    if (!refreshTimer.IsRunning())
        refreshTimer.StartOnce(kRebuildDelayMs);
}
