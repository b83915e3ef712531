#include "editor/wx/WebDocumentView.h"

#include <algorithm>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/wrapsizer.h>

#include "core/kelMath.h"
#include "core/kelWxString.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/NonFocusingScrollbar.h"
#include "document/WebHierarchicalElement.h"
#include "editor/CanvasViewport.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "editor/wx/WebDocumentEditor.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentTextNode.h"

namespace {

// Zoom choices, in percent.
constexpr int kZoomChoiceFirst = 10;
constexpr int kZoomChoiceLast = 200;
constexpr int kZoomChoiceStep = 10;

// The toolbar rows and the canvas row keep this border left, right and above.
constexpr int kToolbarRowFlags = wxEXPAND | wxLEFT | wxRIGHT | wxTOP;
constexpr int kRowBorder = 5;

// The zoom box of a new tab.
const char* const kInitialZoomText = "100%";

bool isMindMapElement(const WebHierarchicalElement* element)
{
    return element && element->isType(ETI_MIND_MAP);
}

} // namespace

wxIMPLEMENT_CLASS(WebDocumentView, wxPanel);

wxBEGIN_EVENT_TABLE(WebDocumentView, wxPanel)
    EVT_SCROLL(WebDocumentView::OnScroll)
    EVT_COMBOBOX(ID_ZOOM_BOX, WebDocumentView::OnZoomSelected)
    EVT_TEXT_ENTER(ID_ZOOM_BOX, WebDocumentView::OnZoomSelected)
    // The formatting toolbars
    EVT_TOOL_RANGE(ID_TAB_ALIGN_LEFT, ID_TAB_UNDERLINE, WebDocumentView::OnTextFormatTool)
    EVT_TOOL(ID_TAB_ADD_TOPIC, WebDocumentView::OnAddSubTopic)
    EVT_COMBOBOX(ID_TAB_FONT_SIZE, WebDocumentView::OnFontSizeSelected)
    EVT_TEXT_ENTER(ID_TAB_FONT_SIZE, WebDocumentView::OnFontSizeSelected)
    EVT_COMBOBOX(ID_TAB_FONT_FACE, WebDocumentView::OnFontFaceSelected)
    EVT_BUTTON(ID_TAB_TEXT_COLOR, WebDocumentView::OnTextColorButton)
    EVT_BUTTON(ID_TAB_BACKGROUND_COLOR, WebDocumentView::OnBackgroundColorButton)
    EVT_BUTTON(ID_TAB_TOPIC_LINE_COLOR, WebDocumentView::OnLineColorButton)
    EVT_COMBOBOX(ID_TAB_STYLE, WebDocumentView::OnStyleSelected)
    EVT_TOOL_RANGE(ID_TAB_LINE_STYLE_DIRECT, ID_TAB_LINE_STYLE_ROUND_RECTANGULAR, WebDocumentView::OnLineTypeTool)
    EVT_COMBOBOX(ID_TAB_LINE_DASH, WebDocumentView::OnLineStyleSelected)
    EVT_COMBOBOX(ID_TAB_LINE_END_HEAD, WebDocumentView::OnArrowHeadSelected)
    EVT_COMBOBOX(ID_TAB_LINE_START_HEAD, WebDocumentView::OnArrowHeadSelected)
    EVT_COMBOBOX(ID_TAB_LINE_HEAD_SIZE, WebDocumentView::OnArrowHeadSizeSelected)
    EVT_BUTTON(ID_TAB_LINE_COLOR, WebDocumentView::OnLineToolColorButton)
wxEND_EVENT_TABLE()

WebDocumentView::WebDocumentView(wxWindow* parent, WebHierarchicalElement* element_, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      element(kel::RefPtr<WebHierarchicalElement>::share(element_))
{
    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
    verticalBarHolder = MakeBarHolder();
    bottomBarHolder = MakeBarHolder();
    verticalBar = new NonFocusingScrollbar(verticalBarHolder, wxSB_VERTICAL);
    horizontalBar = new NonFocusingScrollbar(bottomBarHolder, wxSB_HORIZONTAL);
    corner = new wxPanel(bottomBarHolder, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                         "panel");
    // The corner fills the vertical bar's column, so the horizontal bar ends
    // where the canvas does.
    corner->SetMinSize(wxSize(verticalBar->GetBestSize().GetWidth(), -1));
    canvas = new WebDocumentEditor(this, element_, this, wxID_ANY);
    verticalBarHolder->GetSizer()->Add(verticalBar, 1, wxEXPAND);
    bottomBarHolder->GetSizer()->Add(horizontalBar, 1, wxEXPAND);
    bottomBarHolder->GetSizer()->Add(corner, 0, wxEXPAND);

    wxBoxSizer* canvasRow = new wxBoxSizer(wxHORIZONTAL);
    canvasRow->Add(canvas, 1, wxEXPAND);
    canvasRow->Add(verticalBarHolder, 0, wxEXPAND);
    wxBoxSizer* barRow = new wxBoxSizer(wxHORIZONTAL);
    barRow->Add(bottomBarHolder, 1, wxEXPAND);

    textToolbar = CreateToolbarRow(textZoomBox);
    textBars.push_back(textToolbar);
    zoomText = textZoomBox->GetValue();
    CreateFormatControls();
    ShowRow(textBars, true);

    // The line row, once built, goes between the text row and the canvas.
    textRow = MakeRowSizer(textBars);
    mainSizer->Add(textRow, 0, kToolbarRowFlags, kRowBorder);
    mainSizer->Add(canvasRow, 1, kToolbarRowFlags, kRowBorder);
    mainSizer->Add(barRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kRowBorder);
    mainSizer->SetSizeHints(this);
    SetSizer(mainSizer);
}

WebDocumentView::~WebDocumentView()
{
    // Deleting an open popup dismisses it, which calls back into this tab
    // while it is being destroyed: OnTransientColorWindowClosed stays empty.
    if (colorPopup) {
        FloatColorSelectionTransientWindow* popup = colorPopup;
        colorPopup = nullptr;
        delete popup;
    }
}

wxPanel* WebDocumentView::MakeBarHolder()
{
    wxPanel* holder = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
    // Tab never stops on it: the bars in it take no focus either.
    holder->DisableFocusFromKeyboard();
    holder->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    return holder;
}

void WebDocumentView::ShowScrollbars(bool horizontal, bool vertical, bool cornerShown)
{
    // Show() tells whether the window's state changed; each call is made.
    bool changed = horizontalBar->Show(horizontal);
    changed = verticalBar->Show(vertical) || changed;
    changed = corner->Show(cornerShown) || changed;
    if (!changed)
        return;
    // A holder's size is what its shown windows need, none when all are hidden.
    for (wxPanel* holder : {verticalBarHolder, bottomBarHolder}) {
        holder->InvalidateBestSize();
        holder->Layout();
    }
}

wxToolBar* WebDocumentView::CreateToolbarRow(wxComboBox*& zoomBox)
{
    // Made hidden and filled before it is shown: each tool and control added
    // to a toolbar on screen is mapped, styled and measured on its own.
    // Shown by the caller once its controls are in.
    wxToolBar* toolbar = new wxToolBar;
    toolbar->Hide();
    toolbar->Create(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                    wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxBORDER_NONE, "toolbar");
    zoomBox = new wxComboBox(toolbar, ID_ZOOM_BOX, kInitialZoomText, wxDefaultPosition, wxSize(FromDIP(70), -1), 0,
                             nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    FillZoomChoices(zoomBox);
    // GTK's button takes much of 70 pixels: the box grows until "200%" shows whole.
    const int width = zoomBox->GetSizeFromText("200%").x;
    if (width > zoomBox->GetSize().x) {
        zoomBox->SetSize(wxSize(width, zoomBox->GetSize().y));
        zoomBox->SetMinSize(wxSize(width, -1));
    }
    toolbar->AddControl(zoomBox, wxString());
    toolbar->AddSeparator();
    toolbar->Realize();
    toolbar->SetSize(0, FromDIP(15), FromDIP(240), FromDIP(62), wxSIZE_AUTO);
    return toolbar;
}

wxToolBar* WebDocumentView::AddToolbarGroup(std::vector<wxToolBar*>& bars)
{
    wxToolBar* toolbar = new wxToolBar;
    toolbar->Hide();
    toolbar->Create(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                    wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxBORDER_NONE, "toolbar");
    toolbar->SetToolBitmapSize(wxSize(16, 16));
    if (!bars.empty())
        toolbar->MoveAfterInTabOrder(bars.back());
    bars.push_back(toolbar);
    return toolbar;
}

wxSizer* WebDocumentView::MakeRowSizer(const std::vector<wxToolBar*>& bars)
{
    // The toolbars of a line share what is left of it: the line shows one
    // toolbar face from edge to edge, and Show Properties, after a
    // stretchable space, stands at the right.
    wxWrapSizer* row = new wxWrapSizer(wxHORIZONTAL, 0);
    for (wxToolBar* bar : bars) {
        // A toolbar narrower than its tools would hide the last ones behind
        // an overflow arrow: each takes its whole width or goes to the next line.
        bar->SetMinSize(wxSize(bar->GetBestSize().x, -1));
        row->Add(bar, 1, wxEXPAND);
    }
    return row;
}

void WebDocumentView::ShowRow(const std::vector<wxToolBar*>& bars, bool show)
{
    for (wxToolBar* bar : bars)
        bar->Show(show);
}

bool WebDocumentView::CanShowAsIs(const WebHierarchicalElement* next) const
{
    return isMindMapElement(next) == mindMapControls;
}

void WebDocumentView::ShowPage(WebHierarchicalElement* next)
{
    // The popup colours the old page's selection.
    if (colorPopup) {
        FloatColorSelectionTransientWindow* popup = colorPopup;
        colorPopup = nullptr;
        popup->Destroy();
    }
    colorPopupTarget = 0;
    element = kel::RefPtr<WebHierarchicalElement>::share(next);
    if (!canvas)
        return;
    DropLineToolbar();
    ResetTextToolbarControls();
    zoomText = kInitialZoomText;
    // No list entry stays chosen, as in a new box.
    textZoomBox->SetSelection(wxNOT_FOUND);
    textZoomBox->ChangeValue(zoomText);
    textZoomBox->Enable();
    // Last: the canvas lays the tab out again (the rows may have changed)
    // before it takes the page, so that nothing is laid out here.
    canvas->ShowPage(next);
}

void WebDocumentView::DropLineToolbar()
{
    if (lineToolbar) {
        for (wxToolBar* bar : lineBars)
            bar->Destroy();
        lineBars.clear();
        if (wxSizer* sizer = GetSizer())
            sizer->Remove(lineRow);
        lineRow = nullptr;
        lineToolbar = nullptr;
        lineZoomBox = nullptr;
        dashList = nullptr;
        endHeadList = nullptr;
        startHeadList = nullptr;
        headSizeBox = nullptr;
        lineColorButton = nullptr;
    }
    lineToolbarShown = false;
    ShowRow(textBars, true);
}

wxToolBar* WebDocumentView::BuildLineToolbar()
{
    if (lineToolbar || !textToolbar)
        return lineToolbar;
    lineToolbar = CreateToolbarRow(lineZoomBox);
    // Where it would stand had it been built with the tab: right after the
    // text row, in the tab order as in the sizer.
    lineToolbar->MoveAfterInTabOrder(textBars.back());
    lineBars.push_back(lineToolbar);
    lineZoomBox->ChangeValue(zoomText);
    CreateLineToolbarControls();
    lineRow = MakeRowSizer(lineBars);
    if (wxSizer* sizer = GetSizer()) {
        size_t row = 0;
        while (row < sizer->GetItemCount() && sizer->GetItem(row)->GetSizer() != textRow)
            ++row;
        sizer->Insert(std::min(row + 1, sizer->GetItemCount()), lineRow, 0, kToolbarRowFlags, kRowBorder);
    }
    return lineToolbar;
}

void WebDocumentView::FillZoomChoices(wxComboBox* box)
{
    if (!box)
        return;
    // Clearing a combo box empties its text too: the zoom shown stays.
    const wxString shown = box->GetValue();
    box->Clear();
    for (int percent = kZoomChoiceFirst; percent <= kZoomChoiceLast; percent += kZoomChoiceStep)
        box->Append(wxString::Format("%d%%", percent));
    box->ChangeValue(shown);
}

WebDocumentTextNode* WebDocumentView::GetEditedTextNode() const
{
    return canvas ? canvas->GetEditedTextNode() : nullptr;
}

// ---- Refresh

void WebDocumentView::UpdateZoomAndToolbars(bool selectionOnly, bool updateZoomText, bool updateTextControl)
{
    if (!canvas)
        return;
    UpdateToolbarVisibility();
    if (updateZoomText && !selectionOnly)
        UpdateZoomText();
    if (selectionOnly)
        canvas->RefreshTextEditState();
    else
        canvas->Redraw(false);
    // After the layout: the toolbars read a text's fonts from it (a pasted
    // text has none before), and edit mode decides what a text command changes.
    UpdateTextToolbar(false);
    UpdateLineToolbar();
    if (updateTextControl)
        canvas->UpdateNativeTextControl(true, true);
}

void WebDocumentView::UpdateZoomText()
{
    zoomText = toWxString(CanvasViewport::formatZoomText(canvas->GetZoom()));
    for (wxComboBox* box : {textZoomBox, lineZoomBox}) {
        if (!box)
            continue;
        box->ChangeValue(zoomText);
        box->Enable();
    }
}

void WebDocumentView::RefreshEditorAndToolbars(const SEditOutcome& outcome, CanvasFocus focus)
{
    if (!canvas || !outcome)
        return;
    if (focus == CanvasFocus::Take)
        canvas->SetFocus();
    canvas->ApplyOutcome(outcome);
}

void WebDocumentView::RefreshEditor()
{
    if (!canvas)
        return;
    // Topics size themselves to their text, so their map must be laid out;
    // anything else only needs repainting.
    WebDocumentNode* selected = canvas->GetSelectedNode(true, false);
    const ElementTypeId type = selected ? selected->getType() : ETI_UNKNOWN;
    canvas->Redraw(!(type == ETI_MIND_MAP_ROOT || type == ETI_MIND_MAP_NODE));
}

void WebDocumentView::UpdateToolbarVisibility()
{
    bool lineMode = false;
    if (canvas) {
        WebDocumentNode* selected = canvas->GetSelectedNode(true, false);
        lineMode = selected && selected->isType(ETI_LINE);
        if (lineMode) {
            const SelectionModel::NodeList& nodes = editorHost().GetSelection().GetSelectedNodes();
            for (kel::u32 i = 0; i < nodes.size() && lineMode; ++i)
                lineMode = nodes[i] && nodes[i]->isType(ETI_LINE);
        }
    }
    if (lineMode == lineToolbarShown)
        return;
    if (lineMode && !BuildLineToolbar())
        return;
    lineToolbarShown = lineMode;
    ShowRow(textBars, !lineMode);
    ShowRow(lineBars, lineMode);
    Layout();
    Layout();
}

// ---- Colour popup

void WebDocumentView::AdoptColorPopup(FloatColorSelectionTransientWindow* popup, int target)
{
    if (colorPopup && colorPopup != popup)
        colorPopup->Destroy();
    colorPopup = popup;
    colorPopupTarget = target;
}

void WebDocumentView::OnTransientColorWindowClosed() {}

// ---- Handlers

void WebDocumentView::OnScroll(wxScrollEvent&)
{
    if (!canvas)
        return;
    // The position first: the native text control is placed from it.
    canvas->ReadScrollFromBars();
    canvas->Refresh(true);
    canvas->UpdateNativeTextControl(false, false);
}

void WebDocumentView::OnZoomSelected(wxCommandEvent&)
{
    if (!canvas)
        return;
    wxComboBox* box = lineToolbarShown ? lineZoomBox : textZoomBox;
    float zoom = 0.f;
    if (!box || !CanvasViewport::parseZoomText(toKelString(box->GetValue()), zoom))
        return;
    if (kel::core::equals(zoom, canvas->GetZoom(), 0.000001f)) {
        // "100" typed at 100 %: the box still shows the zoom as a percentage.
        UpdateZoomText();
        return;
    }
    canvas->SetZoom(zoom);
    canvas->SetFocus();
    // The boxes show the zoom the canvas took ("50" typed reads "50%"; a zoom
    // out of range gives back the one kept).
    UpdateZoomAndToolbars(false, true, false);
    canvas->UpdateNativeTextControl(false, true);
}
