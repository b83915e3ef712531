#pragma once
// The property window: a property grid with one row per property of the
// primary selected element, made by PropertyGridModel, which also writes
// every edit back (one undo step, copied to the other selected nodes). After
// an edit the window hands its outcome to its pane host, the main window,
// whose refresh of every view shows the rows again.
//
// Showing rows again rebuilds the grid only when they differ from those shown
// in more than their values (another kind of element, another set of
// attributes). Otherwise each row whose value differs takes the new value in
// place: the grid keeps its scroll position, its selected row and its folded
// categories, as when switching between pages or between nodes of one kind.
// A value the user has typed but not yet entered is never dropped by showing
// rows again, whoever asks for it (a tab closed, a toolbar of any window, a
// selection changed by the keyboard, a command): the rows wait, and once the
// asking is done the text is entered, as Return enters it, on the element it
// was typed for even where the window is now to show another one (one undo
// step); then the rows are shown again. A text its row refuses is told once
// and stays in its field with the keyboard, the rows waiting until it is
// entered or Escape drops it. Where the element it was typed for has gone
// from the document meanwhile, that is told and the text goes with it.
// So that the actions which can still be held back are, the main window asks
// EnterTypedValue before a command that saves, exports, prints or closes
// acts, before a click elsewhere (the page, a tab, a tree's row, a toolbar
// button or list of any window, a tab's close) acts, and before this pane
// closes.
//
// A typed text the row cannot take (not a number in a number's row, not its
// numbers in a row of several) is never written. The grid says nothing of it
// itself: this window tells it, one message naming the row and the text,
// when a command or a click elsewhere (EnterTypedValue), Return or the
// grid's own try (its field losing the keyboard) meets it. The field keeps
// the text and gets the keyboard back, so every later try is told again;
// Escape in the field drops the text.
//
// The grid must not be rebuilt while it reports its own change: the rebuild
// would delete the property being edited. A rebuild asked for meanwhile
// waits for a one-shot 10 ms timer.
//
// A cell whose text the column cuts shows it whole as a tooltip. The tip is
// worked out afresh whenever the pointer moves, the rows are shown again or
// a row is picked for editing: never a text an earlier row or an earlier
// value left behind, and none over the value being edited. With the pointer
// away from the grid there is no tip to work out.
//
// Colour rows open the colour popup beside the grid; every pick is written
// at once (quick picks of one colour merge into one undo step) and redraws
// only the pages; the grid is rebuilt when the popup closes.
#include <vector>

#include <wx/propgrid/manager.h>
#include <wx/timer.h>

#include "app/panes/PropertyGridModel.h"
#include "dialogs/IColorTransientWindowChangeReceiver.h"

class FloatColorSelectionTransientWindow;
class IPaneHost;
class WebDocumentNode;
class WebHierarchicalElement;
class wxIdleEvent;
class wxPGProperty;
class wxPropertyGridEvent;

class PropertyWindow : public wxPropertyGridManager, public IColorTransientWindowChangeReceiver {
public:
    // The grid's window id.
    static constexpr int kWindowId = 666;
    // How long a deferred rebuild waits.
    static constexpr int kRebuildDelayMs = 10;
    // Room (DIP) beside the longest label for the indent under a category
    // and the grid's gaps around the text.
    static constexpr int kLabelColumnSpare = 14;
    // The value column's width (DIP) the window starts with at least: a
    // label wider than its room then starts cut (its tooltip shows it whole).
    static constexpr int kValueColumnWidth = 80;
    // Room (DIP) a cell keeps beside its text, and a row's indent per level.
    static constexpr int kCellTextGap = 6;
    static constexpr int kSubRowIndent = 10;

    // paneHost: the main window, which applies the edits made here.
    PropertyWindow(wxWindow* parent, IPaneHost& paneHost, const wxSize& size);
    ~PropertyWindow() override;
    PropertyWindow(const PropertyWindow&) = delete;
    PropertyWindow& operator=(const PropertyWindow&) = delete;

    // Shows the properties of the current selection again (after the
    // timer while the grid's own change is handled).
    void RefreshProperties();
    // After an edit: the pane host applies its outcome (every view
    // refreshed), this grid keeping its scroll position.
    void AfterChange(const SEditOutcome& outcome);
    // What is typed into the selected row and not yet entered is entered, as
    // Return enters it: one undo step. A text the row cannot take is told
    // through the prompt and stays in its field, which gets the keyboard
    // back: false then, true otherwise (nothing typed too).
    bool EnterTypedValue();
    // Return was pressed in the selected row's field: true when the row
    // refuses the text typed there, which is then told once the key is
    // done with (the field keeping the text and the keyboard).
    bool RefusesReturn();

    // The row of each attribute of the last rebuild, in attribute order;
    // null where the attribute has no row. Category rows and the "Type" row
    // are not in it.
    const std::vector<wxPGProperty*>& GetPropertyList() const { return propertyList; }
    // The row whose label is label, the "Type" row included; null when none.
    wxPGProperty* FindRow(const wxString& label) const;
    // The grid row of a model row (attribute index index); null for a kind
    // without an editor and for the "Type" row.
    static wxPGProperty* MakeProperty(const SPropertyRow& row, std::size_t index);
    bool IsRebuildPending() const { return refreshTimer.IsRunning(); }
    // Wide enough for the longest label of the language loaded; the window
    // starts with it (as far as its width leaves the values room), and the
    // user may drag it wider or narrower.
    int GetLabelColumnWidth() const;
    int GetRefreshCount() const { return refreshCount; }
    // The tooltip of the grid's cell at point (grid client coordinates):
    // its whole text when the column cuts it, empty otherwise.
    wxString CellToolTipAt(const wxPoint& point) const;

    // The colour popup of a colour row's "..." button, placed right of the
    // grid and kept on its display. A click that dismissed the open popup
    // a moment ago closes it instead of opening another.
    void ShowColorPopup(wxPropertyGrid* grid, const wxColour& colour);
    FloatColorSelectionTransientWindow* GetColorPopup() const { return colorPopup; }

    // IColorTransientWindowChangeReceiver
    void OnTransientColorChanged(const kel::video::SColorf& newColour,
                                 const kel::video::SColorf& previousColour) override;
    void OnTransientColorWindowClosed() override;

private:
    void OnPropertyChanged(wxPropertyGridEvent& event);
    // Vetoes a typed text the row cannot take, and has it told once the
    // grid is done with it.
    void OnPropertyChanging(wxPropertyGridEvent& event);
    // Whether the row refuses text typed into it.
    bool Refuses(wxPGProperty* row, const wxString& typed) const;
    // The refusal told through the prompt; the field then has the keyboard.
    void TellRefused(wxPGProperty* row, const wxString& typed);
    // Return or a click elsewhere met a typed text the row refuses: once
    // the grid is done with it, a text still typed and refused is told.
    void TellRefusalLater();
    // The text of the selected row's field while it differs from the row's
    // value; empty when nothing is typed.
    wxString TypedText() const;
    void OnRefreshTimer(wxTimerEvent& event);
    // Whether the selected row's field holds a text not yet entered.
    bool HoldsTypedText() const;
    // The text the rows waited for entered (or told) once the asking of the
    // rebuild is done and no prompt is up.
    void EnterWaitingTextLater();
    void EnterWaitingText();
    // The waiting rebuild made once the text is entered or dropped.
    void OnIdleRebuildWaiting(wxIdleEvent& event);
    // The row's value written on the elements the rows were made for.
    SEditOutcome ApplyToShownElements(int index, wxPGProperty* property);
    // The grid's tooltip made right for where the pointer is now.
    void UpdateToolTip();
    void Rebuild(bool keepScrollPosition);
    void BuildProperties(const std::vector<SPropertyRow>& rows);
    // Rows laid out as those shown: each differing value set in place.
    void UpdateValues(const std::vector<SPropertyRow>& rows);
    // The value a grid row of the model row holds.
    static wxVariant ValueOfRow(const SPropertyRow& row);
    // Writes the row's new value back; empty when nothing was applied.
    SEditOutcome ApplyRow(PropertyGridModel& model, int index, wxPGProperty* property);
    int IndexOfProperty(const wxPGProperty* property) const;

    IPaneHost& paneHost;
    // The layout of the rows of the last rebuild or update (their texts are
    // dropped), the grid's "Type" row of the first of them.
    std::vector<SPropertyRow> shownRows;
    wxPGProperty* typeRow = nullptr;
    std::vector<wxPGProperty*> propertyList;
    std::vector<PropertyRowKind> rowKinds; // beside propertyList
    // The elements the rows were made for, as identities: they are followed
    // only while the document still holds them.
    WebHierarchicalElement* shownPrimary = nullptr;
    std::vector<WebDocumentNode*> shownNodes;
    // A rebuild waits for the typed text (and keeps the view if asked to).
    bool rebuildWaits = false;
    bool waitingKeepsView = false;
    // The waiting text's entry is on its way, or it was refused and told:
    // it is not told again for the rows waiting.
    bool waitingEntryAsked = false;
    bool waitingTextTold = false;
    bool keepView = false;
    bool applying = false;
    // A refusal is being told: the grid's own tries meanwhile (its field
    // lost the keyboard to the box) are refused without a word.
    bool tellingRefusal = false;
    // A refusal found by the grid waits to be told.
    bool refusalToTell = false;
    // A deferred rebuild asked for while keepView was set keeps the view too.
    bool deferredKeepsView = false;
    wxTimer refreshTimer;
    FloatColorSelectionTransientWindow* colorPopup = nullptr;
    int refreshCount = 0;
    // Whether the pointer is over the grid, as its enter, motion and leave
    // events tell.
    bool pointerOverGrid = false;

    wxDECLARE_EVENT_TABLE();
};
