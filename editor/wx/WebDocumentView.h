#pragma once
// One tab of the page notebook: the window in which one page of the open
// document is shown and edited. From top to bottom it holds the text-format
// toolbar, the line-format toolbar (shown instead while only connector lines
// are selected), the page canvas with the vertical scroll bar at its right,
// and the horizontal scroll bar with the corner filler at its right. Each
// toolbar row starts with a zoom box; the formatting controls after it are
// added by the toolbars themselves. A row is made of a few toolbars, each a
// group of controls, that wrap onto a second line when the tab is too narrow
// for all of them: no control is ever cut off or hidden in an overflow menu.
// The first toolbar of a row holds its zoom box and its tools (Show
// Properties excepted, which stands at the far right of the text row's last
// toolbar). The line-format row is built the first
// time it is shown or asked for: most tabs never show it, and building it
// costs about as much as the rest of the tab's controls together.
//
// The main window's refresh lands here for each open page: the tab picks the
// toolbar row, rewrites the zoom text, refreshes its toolbars and lays out or
// repaints the canvas. It never keeps the selection: it reads the host's
// selection whenever it needs it. It holds one counted reference on its page
// for its lifetime, and the preset node styles (filled at construction) that
// the style list shows and new mind-map topics take.
#include <wx/panel.h>

#include <vector>

#include "core/RefPtr.h"
#include "core/dynarray.h"
#include "dialogs/IColorTransientWindowChangeReceiver.h"
#include "editor/FormatCommands.h"
#include "nodes/stylePalette.h"

class ColorPickerButton;
class DropDownColorPickerButton;
class FloatColorSelectionTransientWindow;
class FontIconComboBox;
class IconComboBox;
class NonFocusingScrollbar;
class WebDocumentEditor;
class WebDocumentTextNode;
class WebHierarchicalElement;
class wxComboBox;
class wxCommandEvent;
class wxScrollEvent;
class wxToolBar;
class wxSizer;

class WebDocumentView : public wxPanel, public IColorTransientWindowChangeReceiver {
public:
    // element: the page, mind-map page or page template shown (a reference is
    // taken; null is tolerated).
    WebDocumentView(wxWindow* parent, WebHierarchicalElement* element, wxWindowID id = wxID_ANY);
    ~WebDocumentView() override;
    WebDocumentView(const WebDocumentView&) = delete;
    WebDocumentView& operator=(const WebDocumentView&) = delete;

    // ---- Showing another page
    // Whether the tab can show element as it is: its toolbars were built for
    // the same kind of page (mind map or not).
    bool CanShowAsIs(const WebHierarchicalElement* element) const;
    // The tab starts over on element (or none) as a new tab for it would:
    // the reference on the old page is given back, the canvas starts over,
    // an open colour popup closes, the line row goes (it is built again when
    // first shown), and the zoom box and formatting controls show what a new
    // tab shows once the toolbar refresh that follows every shown page has
    // set them from the selection. Only for an element CanShowAsIs accepts,
    // or null.
    void ShowPage(WebHierarchicalElement* element);

    // ---- Access (no reference is added for the caller)
    WebHierarchicalElement* GetDocumentElement() const { return element.get(); }
    WebDocumentEditor* GetEditor() const { return canvas; }
    NonFocusingScrollbar* GetVerticalScrollbar() const { return verticalBar; }
    NonFocusingScrollbar* GetHorizontalScrollbar() const { return horizontalBar; }
    wxWindow* GetScrollCorner() const { return corner; }
    // Shows or hides the scroll bars and the corner. Each bar lies in a holder
    // of its own, sized to what it shows, so showing or hiding one repaints
    // that holder only: shown or hidden straight in the tab, it would have the
    // toolkit repaint the whole tab, its toolbars included. The caller lays
    // the tab out when something changed.
    void ShowScrollbars(bool horizontal, bool vertical, bool cornerShown);
    // The canvas's node in edit mode, or null.
    WebDocumentTextNode* GetEditedTextNode() const;
    // The preset node styles: 57 on a mind-map page, else 53.
    const kel::core::dynarray<SStyleEntry>& GetStyleEntries() const { return styleEntries; }
    // The text row's first toolbar: the zoom box and the format tools.
    wxToolBar* GetTextToolbar() const { return textToolbar; }
    // Every toolbar of the text row, first to last.
    const std::vector<wxToolBar*>& GetTextToolbars() const { return textBars; }
    wxComboBox* GetTextZoomBox() const { return textZoomBox; }
    // The line row and its controls, built first when not built yet.
    wxToolBar* GetLineToolbar() { return BuildLineToolbar(); }
    const std::vector<wxToolBar*>& GetLineToolbars()
    {
        BuildLineToolbar();
        return lineBars;
    }
    wxComboBox* GetLineZoomBox() { BuildLineToolbar(); return lineZoomBox; }
    bool IsLineToolbarShown() const { return lineToolbarShown; }
    // Whether the line row exists yet (it is built when first shown).
    bool HasLineToolbar() const { return lineToolbar != nullptr; }

    // ---- Refresh
    // The per-tab part of the main window's refresh: the toolbar row, the zoom
    // text (unless selectionOnly), handles and edit mode only (selectionOnly)
    // or a new layout and repaint, then both toolbars; with updateTextControl
    // the native text control is rebuilt.
    void UpdateZoomAndToolbars(bool selectionOnly, bool updateZoomText, bool updateTextControl);
    // After a change made from the tab's own controls: the canvas takes the
    // keyboard focus (unless told to leave it, as a colour popup needs it) and
    // applies the command's outcome, which lays it out, refreshes these
    // toolbars and asks the host for the other views. Nothing for an empty one.
    enum class CanvasFocus { Take, Leave };
    void RefreshEditorAndToolbars(const SEditOutcome& outcome, CanvasFocus focus = CanvasFocus::Take);
    // Repaints the canvas; lays the page out first only when a mind-map root
    // or topic is the primary selection (their layout follows their text).
    void RefreshEditor();
    // The line toolbar while the primary selection and every node of the
    // multi-selection are connector lines, else the text toolbar.
    void UpdateToolbarVisibility();
    // Set the toolbars' controls from the selection; the controls come with
    // the toolbars themselves.
    void UpdateTextToolbar(bool keepSizeText);
    void UpdateLineToolbar();

    // ---- The colour popup
    // The tab owns popup from here on (an earlier one is destroyed) and
    // deletes it when it goes; target says what it colours (0 text, 1
    // background, 2 line).
    void AdoptColorPopup(FloatColorSelectionTransientWindow* popup, int target);
    FloatColorSelectionTransientWindow* GetColorPopup() const { return colorPopup; }
    int GetColorPopupTarget() const { return colorPopupTarget; }
    void OnTransientColorChanged(const kel::video::SColorf& newColour,
                                 const kel::video::SColorf& previousColour) override;
    // Also called while the tab is being destroyed, when it deletes an open
    // popup: it must touch nothing of the tab.
    void OnTransientColorWindowClosed() override;

    // ---- Event handlers
    // Either bar moved: the canvas takes the new position and repaints.
    void OnScroll(wxScrollEvent& event);
    // A zoom chosen or typed (with Enter) in either zoom box.
    void OnZoomSelected(wxCommandEvent& event);

    // ---- The formatting toolbars (WebDocumentViewFormat.cpp). The controls
    // after the zoom boxes; the mind-map-only ones are null on other pages.
    FontIconComboBox* GetFontFaceList() const { return fontFaceList; }
    IconComboBox* GetFontSizeList() const { return fontSizeList; }
    IconComboBox* GetStyleList() const { return styleList; }
    ColorPickerButton* GetTextColorButton() const { return textColorButton; }
    DropDownColorPickerButton* GetBackgroundButton() const { return backgroundButton; }
    DropDownColorPickerButton* GetTopicLineColorButton() const { return topicLineColorButton; }
    IconComboBox* GetDashList() { BuildLineToolbar(); return dashList; }
    IconComboBox* GetEndHeadList() { BuildLineToolbar(); return endHeadList; }
    IconComboBox* GetStartHeadList() { BuildLineToolbar(); return startHeadList; }
    wxComboBox* GetHeadSizeBox() { BuildLineToolbar(); return headSizeBox; }
    DropDownColorPickerButton* GetLineColorButton() { BuildLineToolbar(); return lineColorButton; }
    const FontFaceList& GetFaceList() const { return faceList; }
    // The commands for this tab's page, the host's selection and the edited node.
    FormatCommands MakeFormatCommands() const;
    // Opens the colour popup for one colour button (exactly one is given), or
    // only closes it when the click came right after the popup was dismissed.
    void ShowColorPopup(DropDownColorPickerButton* dropDownButton, int target, ColorPickerButton* colourButton);
    // Rebuilds the style entries and the style list's previews.
    void FillStyleChoices();
    void OnTextFormatTool(wxCommandEvent& event);
    void OnFontSizeSelected(wxCommandEvent& event);
    void OnFontFaceSelected(wxCommandEvent& event);
    void OnTextColorButton(wxCommandEvent& event);
    void OnBackgroundColorButton(wxCommandEvent& event);
    void OnLineColorButton(wxCommandEvent& event);
    void OnStyleSelected(wxCommandEvent& event);
    void OnAddSubTopic(wxCommandEvent& event);
    void OnLineTypeTool(wxCommandEvent& event);
    void OnLineStyleSelected(wxCommandEvent& event);
    void OnArrowHeadSelected(wxCommandEvent& event);
    void OnArrowHeadSizeSelected(wxCommandEvent& event);
    void OnLineToolColorButton(wxCommandEvent& event);

private:
    void CreateFormatControls();
    void CreateTextToolbarControls();
    // An empty panel in the tab, with a horizontal sizer, to hold scroll bars.
    wxPanel* MakeBarHolder();
    // The text row's controls as CreateTextToolbarControls leaves them, once
    // the next UpdateTextToolbar has set them from the selection: what that
    // does not set from it (the colour buttons without a text or node, the
    // style list) is put back as a new tab has it, then.
    void ResetTextToolbarControls();
    void ApplyFreshTextControls(const STextToolbarState& shown);
    // Destroys the line row, if built, and shows the text row.
    void DropLineToolbar();
    void CreateLineToolbarControls();
    void ApplyTextChange(const STextAttributeChanges& change);
    // A toolbar row's first toolbar, holding its zoom box, still hidden.
    wxToolBar* CreateToolbarRow(wxComboBox*& zoomBox);
    // One more toolbar of a row, empty and hidden, appended to bars.
    wxToolBar* AddToolbarGroup(std::vector<wxToolBar*>& bars);
    // The row's toolbars in a sizer that wraps them onto more lines.
    static wxSizer* MakeRowSizer(const std::vector<wxToolBar*>& bars);
    static void ShowRow(const std::vector<wxToolBar*>& bars, bool show);
    // Builds the line row, hidden, in its place below the text row; the
    // row once built.
    wxToolBar* BuildLineToolbar();
    void FillZoomChoices(wxComboBox* box);
    // Both zoom boxes show the canvas's zoom ("50%") and are enabled.
    void UpdateZoomText();

    WebDocumentEditor* canvas = nullptr;
    kel::RefPtr<WebHierarchicalElement> element;
    wxComboBox* textZoomBox = nullptr;
    wxComboBox* lineZoomBox = nullptr;
    FloatColorSelectionTransientWindow* colorPopup = nullptr;
    wxToolBar* textToolbar = nullptr;
    wxToolBar* lineToolbar = nullptr;
    // Each row's toolbars, its first one included, and the sizer wrapping them.
    std::vector<wxToolBar*> textBars;
    std::vector<wxToolBar*> lineBars;
    wxSizer* textRow = nullptr;
    wxSizer* lineRow = nullptr;
    NonFocusingScrollbar* verticalBar = nullptr;
    NonFocusingScrollbar* horizontalBar = nullptr;
    wxPanel* corner = nullptr;
    // The vertical bar's holder; the horizontal bar and the corner share the other.
    wxPanel* verticalBarHolder = nullptr;
    wxPanel* bottomBarHolder = nullptr;
    bool lineToolbarShown = false;
    // ResetTextToolbarControls waits for the next UpdateTextToolbar.
    bool textControlsFresh = false;
    // The text row holds the mind-map controls.
    bool mindMapControls = false;
    // The zoom text both rows show; the line row takes it when it is built.
    wxString zoomText;
    kel::core::dynarray<SStyleEntry> styleEntries;
    int colorPopupTarget = 0;
    // The formatting toolbars' controls.
    FontIconComboBox* fontFaceList = nullptr;
    IconComboBox* fontSizeList = nullptr;
    IconComboBox* styleList = nullptr;
    ColorPickerButton* textColorButton = nullptr;
    DropDownColorPickerButton* backgroundButton = nullptr;
    DropDownColorPickerButton* topicLineColorButton = nullptr;
    IconComboBox* dashList = nullptr;
    IconComboBox* endHeadList = nullptr;
    IconComboBox* startHeadList = nullptr;
    wxComboBox* headSizeBox = nullptr;
    DropDownColorPickerButton* lineColorButton = nullptr;
    FontFaceList faceList;

    wxDECLARE_CLASS(WebDocumentView);
    wxDECLARE_EVENT_TABLE();
};
