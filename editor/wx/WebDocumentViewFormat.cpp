// The document tab's two formatting toolbars: their controls, the refresh that
// sets them from the selection, their handlers (which read the controls and
// run FormatCommands) and the colour popup the three colour buttons open.
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <vector>

#include "core/kelTimer.h"
#include "core/kelWxString.h"
#include "dialogs/ColorPickerButton.h"
#include "dialogs/DropDownColorPickerButton.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "dialogs/FontIconComboBox.h"
#include "dialogs/IconComboBox.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/fontFamilyMatch.h"
#include "render/resourceBitmaps.h"
#include "texts/uiTexts.h"

using kel::video::SColor;

namespace {

// The size list's entries; 9 is not among them.
const int kFontSizes[] = {6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24,
                          26, 28, 32, 36, 40, 44, 48, 54, 60, 66, 72, 80, 88, 96};
// Index into kFontSizes, not a point size: entry 2 of 6, 7, 8 is 8. Inserting a smaller size in
// front changes what a new tab shows.
constexpr int kInitialFontSizeEntry = 2;

// Head kinds 0..4 with their pictures.
const char* const kHeadBitmaps[] = {"png_linehead_1", "png_linehead_2", "png_linehead_3", "png_linehead_4",
                                    "png_linehead_5"};
// The entries point at the label variables, not at their text, so the text is read when a head
// list is filled. Position is the head kind: it must match kHeadBitmaps, and the list's selection
// index is handed to the commands as the kind.
const wchar_t* const* const kHeadLabels[] = {&sArrowHeadNone, &sArrowHeadSimple, &sArrowHeadFilled,
                                             &sArrowHeadModern, &sArrowHeadWhite};
// Indexed by dash entry, in the order of FormatCommands::dashLabel. The last three entries share
// one picture and differ in the list by their label. If kDashEntryCount grows, add a picture here
// too: the missing elements would silently be null pointers.
const char* const kDashBitmaps[FormatCommands::kDashEntryCount] = {
    "png_linestyle_1", "png_linestyle_2", "png_linestyle_3", "png_linestyle_4",
    "png_linestyle_5", "png_linestyle_5", "png_linestyle_5"};

// The routing tools and the text format tools in toolbar order; their icons
// and tooltips are their rows' of the command table.
const int kRoutingTools[] = {ID_TAB_LINE_STYLE_DIRECT,    ID_TAB_LINE_STYLE_POLYGONAL,
                             ID_TAB_LINE_STYLE_CURVED,    ID_TAB_LINE_STYLE_ROUND_RECTANGULAR,
                             ID_TAB_LINE_STYLE_HANDDRAWN, ID_TAB_LINE_STYLE_RECTANGULAR};
// These tools are created, toggled and enabled through this one list. An id added here must also
// lie in the ID_TAB_ALIGN_LEFT to ID_TAB_UNDERLINE range of the event table and get a case in
// OnTextFormatTool, or its click does nothing.
const int kTextTools[] = {ID_TAB_ALIGN_LEFT, ID_TAB_ALIGN_CENTER, ID_TAB_ALIGN_RIGHT, ID_TAB_ALIGN_JUSTIFY,
                          ID_TAB_BOLD,       ID_TAB_ITALIC,       ID_TAB_UNDERLINE};

// The command table's row of a tool or control of the tab; every one has a row.
const SCommandRow& tabRow(int id)
{
    const SCommandRow* row = findCommand(id);
    // The assert exists in builds with wxWidgets debug checks; elsewhere the row is dereferenced
    // straight away. Add the table row before adding a control that asks for it.
    wxASSERT_MSG(row, "a control of the tab without a row in the command table");
    return *row;
}

// The label is reached through a pointer to its variable, so the text is read at the time of the
// call. A row without a label gives an empty tooltip.
wxString tooltipOf(int id)
{
    const SCommandRow& row = tabRow(id);
    return row.label ? wxString(*row.label) : wxString();
}

wxColour toWxColour(SColor colour)
{
    return wxColour(colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha());
}

// Alpha is replaced by 255, unlike toWxColour, which carries it over. The picker is therefore
// started with an opaque colour.
SColor toOpaqueSColor(const wxColour& colour)
{
    return SColor(255, colour.Red(), colour.Green(), colour.Blue());
}

// GTK's drop-down button takes much of a narrow box: it grows until text shows whole.
template <class Box>
void growToShow(Box* box, const char* text)
{
    // GetSizeFromText returns the width of the whole control needed for that text, button
    // included. The box never shrinks here, and the minimum width is set along with the size so
    // that a later layout does not squeeze it back.
    const int width = box->GetSizeFromText(text).x;
    if (width > box->GetSize().x) {
        box->SetSize(wxSize(width, box->GetSize().y));
        box->SetMinSize(wxSize(width, -1));
    }
}

// One style's preview: its fill (or gradient) and border, and "Abc" in its text colour.
wxBitmap drawStylePreview(const SStyleEntry& entry)
{
    constexpr int kWidth = 64, kHeight = 32;
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Leaves a white margin of 2 pixels on each side: 2 + 60 = 62 of 64 across and 2 + 28 = 30 of
    // 32 down.
    const wxRect box(2, 2, 60, 28);
    const wxPen border(toWxColour(entry.borderColor), entry.borderWidth);
    // A gradient takes precedence over noBackground. It is painted first, and the transparent
    // brush then lets DrawRectangle add the border without covering it.
    if (entry.useGradient) {
        dc.GradientFillLinear(box, toWxColour(entry.gradientBeginColor), toWxColour(entry.backgroundColor),
                              entry.verticalGradient ? wxDOWN : wxRIGHT);
        dc.SetPen(border);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    } else if (entry.noBackground) {
        // Without a background the border goes too: the rectangle is drawn white on white, which
        // leaves just the text.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
    } else {
        dc.SetPen(border);
        dc.SetBrush(wxBrush(toWxColour(entry.backgroundColor)));
    }
    dc.DrawRectangle(box);
    // A memory DC may have no valid font yet, and setting a size on an invalid font fails, so the
    // normal font stands in.
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
    font.SetPointSize(10);
    if (entry.boldText)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(toWxColour(entry.textColor));
    const wxSize text = dc.GetTextExtent("Abc");
    // Centres the text by its measured size: a text 24 wide and 16 high starts at (64 - 24) / 2 =
    // 20 and (32 - 16) / 2 = 8.
    dc.DrawText("Abc", (kWidth - text.x) / 2, (kHeight - text.y) / 2);
    // The bitmap must be released from the DC before it is handed out; wxWidgets does not allow a
    // bitmap still selected into a DC to be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The previews of a palette, drawn once per run and shared by every tab. Kept
// until the process ends (never destroyed after the toolkit has gone).
const std::vector<wxBitmap>& stylePreviews(bool mindMap, const kel::core::dynarray<SStyleEntry>& entries)
{
    // One slot for ordinary pages and one for mind maps, because the two palettes differ in length
    // and content. Being plain pointers, they have no destructor that runs at exit.
    static std::vector<wxBitmap>* previews[2] = {nullptr, nullptr};
    std::vector<wxBitmap>*& cached = previews[mindMap ? 1 : 0];
    // The entry count is the sole test for reuse, so a slot filled with 57 pictures serves each
    // later palette of 57 entries. A different count deletes the vector, and references returned
    // earlier for that slot then dangle: use the result at once and do not store it.
    if (!cached || cached->size() != entries.size()) {
        delete cached;
        cached = new std::vector<wxBitmap>;
        for (kel::u32 i = 0; i < entries.size(); ++i)
            cached->push_back(drawStylePreview(entries[i]));
    }
    return *cached;
}

// The installed families, sorted, and the one the system draws "Arial" with.
FontFaceList makeFaceList()
{
    // Sorting happens before the names go into FontFaceList because their order becomes the order
    // of the list on screen. Indices from faceList are used directly as selections of
    // fontFaceList.
    wxArrayString sorted = FontIconComboBox::GetInstalledFaceNames();
    sorted.Sort();
    std::vector<kel::core::stringw> faces;
    faces.reserve(sorted.size());
    for (const wxString& face : sorted)
        faces.push_back(toKelString(face));
    const wxString arial = wxString::FromUTF8(matchInstalledFontFamily("Arial"));
    return FontFaceList(std::move(faces), toKelString(arial));
}

} // namespace

// ---- Construction

void WebDocumentView::CreateFormatControls()
{
    // The order matters: FillStyleChoices returns without doing anything while styleList is null.
    // Both steps ask the canvas for the kind of page, so the constructor calls this after creating
    // the canvas.
    CreateTextToolbarControls();
    FillStyleChoices();
}

// Fills the text row in three toolbars: the first comes from CreateToolbarRow with its zoom box
// already in it, the other two are added to textBars here. The constructor wraps textBars in a
// sizer afterwards, measuring each toolbar's best width, so the controls have to be in place by
// then.
void WebDocumentView::CreateTextToolbarControls()
{
    wxToolBar* bar = textToolbar;
    const bool mindMap = canvas && canvas->IsMindMapPage();
    // Kept for CanShowAsIs. ShowPage does not rebuild these controls, so a tab made for a mind map
    // can be reused only for another mind map, and the same holds for other pages.
    mindMapControls = mindMap;
    // AddToolbarGroup does this for the later toolbars; the one from CreateToolbarRow still needs
    // it.
    bar->SetToolBitmapSize(wxSize(16, 16));
    if (mindMap) {
        bar->AddTool(ID_TAB_ADD_TOPIC, wxString(), loadResourceBitmap(tabRow(ID_TAB_ADD_TOPIC).toolIcon, 0),
                     tooltipOf(ID_TAB_ADD_TOPIC));
        bar->AddSeparator();
    }
    // The alignment tools are check tools too, so the toolbar does not keep them exclusive.
    // UpdateTextToolbar does, by toggling the four from a single alignment value.
    for (int id : kTextTools)
        bar->AddCheckTool(id, wxString(), loadIconForSize(tabRow(id).icon, tabRow(id).toolIcon, 16), wxNullBitmap,
                          tooltipOf(id));
    textColorButton = new ColorPickerButton(bar, wxDefaultPosition, ID_TAB_TEXT_COLOR, "A", false);
    textColorButton->SetToolTip(tooltipOf(ID_TAB_TEXT_COLOR));
    bar->AddControl(textColorButton, wxString());
    bar->AddSeparator();
    // CreateToolbarRow has already realized this toolbar once; tools added since then need another
    // call to appear.
    bar->Realize();

    // The font group, then the looks group: each wraps as a whole.
    bar = AddToolbarGroup(textBars);
    fontSizeList = new IconComboBox(bar, ID_TAB_FONT_SIZE, wxString(), wxDefaultPosition, wxSize(FromDIP(50), -1), 0,
                                    nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    for (int size : kFontSizes)
        fontSizeList->Append(wxString::Format("%d", size));
    fontSizeList->SetSelection(kInitialFontSizeEntry);
    fontSizeList->SetPopupMaxHeight(FromDIP(300));
    // Sizes can be typed as well as chosen, so the box is made wide enough for four digits
    // although the longest entry has two.
    growToShow(fontSizeList, "1000");
    bar->AddControl(fontSizeList, wxString());
    bar->AddSeparator();

    // Stored as a member because UpdateTextToolbar later looks up the selected text's font in it.
    // It must be ready before the list below is filled from it.
    faceList = makeFaceList();
    fontFaceList = new FontIconComboBox(bar, ID_TAB_FONT_FACE, wxString(), wxDefaultPosition,
                                        wxSize(FromDIP(130), -1), 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                        wxASCII_STR(wxComboBoxNameStr), true);
    for (const kel::core::stringw& face : faceList.getFaces())
        fontFaceList->Append(toWxString(face));
    // A negative index means there is no default face; the list then starts with nothing selected.
    if (faceList.getDefaultIndex() >= 0)
        fontFaceList->SetSelection(faceList.getDefaultIndex());
    fontFaceList->SetPopupMaxHeight(FromDIP(300));
    bar->AddControl(fontFaceList, wxString());
    bar->AddSeparator();
    bar->Realize();

    bar = AddToolbarGroup(textBars);
    // Elsewhere topicLineColorButton stays null, which is why its other users test it first.
    if (mindMap) {
        topicLineColorButton = new DropDownColorPickerButton(bar, wxDefaultPosition, ID_TAB_TOPIC_LINE_COLOR,
                                                             tabRow(ID_TAB_TOPIC_LINE_COLOR).toolIcon, 2);
        topicLineColorButton->SetToolTip(tooltipOf(ID_TAB_TOPIC_LINE_COLOR));
        bar->AddControl(topicLineColorButton, wxString());
    }
    backgroundButton = new DropDownColorPickerButton(bar, wxDefaultPosition, ID_TAB_BACKGROUND_COLOR,
                                                     tabRow(ID_TAB_BACKGROUND_COLOR).toolIcon, 0);
    backgroundButton->SetToolTip(tooltipOf(ID_TAB_BACKGROUND_COLOR));
    bar->AddControl(backgroundButton, wxString());
    bar->AddSeparator();

    styleList = new IconComboBox(bar, ID_TAB_STYLE, wxString(), wxDefaultPosition, wxSize(FromDIP(70), -1), 0,
                                 nullptr, wxCB_READONLY);
    styleList->SetPlaceholderText(tooltipOf(ID_TAB_STYLE));
    styleList->SetPopupMinWidth(FromDIP(90));
    bar->AddControl(styleList, wxString());
    if (mindMap) {
        bar->AddStretchableSpace();
        // This class's event table has no entry for this id, so the command event travels up to
        // the parent windows.
        bar->AddTool(ID_VIEW_PROPERTIES, wxString(), loadResourceBitmap(tabRow(ID_VIEW_PROPERTIES).toolIcon, 0),
                     tooltipOf(ID_VIEW_PROPERTIES));
    }
    bar->Realize();
}

// Changes no control itself. The flag is used up by the next UpdateTextToolbar that gets past its
// early return, which it does not while the line row is shown. ShowPage therefore calls
// DropLineToolbar first, which clears lineToolbarShown.
void WebDocumentView::ResetTextToolbarControls()
{
    // Set at the refresh that always comes after a page is shown, together
    // with what it sets from the selection: set here first, most controls
    // would change twice (enabled, then disabled again; the page colour,
    // then black, then the page colour), each time restyled and repainted.
    textControlsFresh = true;
}

// Covers what UpdateTextToolbar leaves untouched. Each colour test below is the opposite of the
// condition under which that method sets the same button, so one refresh gives a button one colour
// and never two. A condition changed in one place must be changed in the other.
void WebDocumentView::ApplyFreshTextControls(const STextToolbarState& shown)
{
    if (!textControlsFresh)
        return;
    // Cleared at once so that the reset happens a single time; later refreshes without a text or
    // node keep the last colour on the buttons.
    textControlsFresh = false;
    // A new button shows opaque black; the rest is set from the selection.
    const wxColour black(0, 0, 0, 255);
    if (!shown.hasText)
        textColorButton->SetColour(black);
    if (!shown.hasNode)
        backgroundButton->SetColour(black);
    if (topicLineColorButton && !(canvas->IsMindMapPage() && shown.topicLineEnabled))
        topicLineColorButton->SetColour(black);
    // The entry that FillStyleChoices selects in a new tab.
    styleList->SetSelection(0);
}

// Called by BuildLineToolbar once lineToolbar exists and is in lineBars, and before that method
// wraps lineBars in a sizer, which measures the finished toolbars. Adds two more toolbars to the
// row.
void WebDocumentView::CreateLineToolbarControls()
{
    wxToolBar* bar = lineToolbar;
    bar->SetToolBitmapSize(wxSize(16, 16));
    for (int id : kRoutingTools) {
        wxBitmap icon = loadResourceBitmap(tabRow(id).toolIcon, 0);
        if (icon.IsOk())
            scaleBitmapToSize(icon, 16, false);
        // Adjacent radio tools form one group in which pressing one releases the others; the
        // separator after the loop ends the group.
        bar->AddRadioTool(id, wxString(), icon, wxNullBitmap, tooltipOf(id));
    }
    bar->AddSeparator();
    bar->Realize();

    // The heads and dash group, then the colour: each wraps as a whole.
    bar = AddToolbarGroup(lineBars);

    // Builds either head list. The start list gets mirrored pictures, since its heads point the
    // other way. The entry index is the head kind, which OnArrowHeadSelected passes on unchanged
    // and UpdateLineToolbar selects by.
    auto headList = [this, bar](int id, bool flipped) {
        IconComboBox* list = new IconComboBox(bar, id, wxString(), wxDefaultPosition, wxSize(FromDIP(52), -1), 0,
                                              nullptr, wxCB_READONLY);
        // The 5 must equal the length of kHeadBitmaps and of kHeadLabels.
        for (int kind = 0; kind < 5; ++kind) {
            const wxBitmap picture = loadResourceBitmap(kHeadBitmaps[kind], 0);
            list->Append(*kHeadLabels[kind], flipped && picture.IsOk() ? makeFlippedBitmap(picture) : picture);
        }
        list->SetSelection(0);
        return list;
    };
    // Start head, dash and end head are added in this order so that the three lists read like the
    // line itself, from left to right.
    startHeadList = headList(ID_TAB_LINE_START_HEAD, true);
    bar->AddControl(startHeadList, wxString());
    dashList = new IconComboBox(bar, ID_TAB_LINE_DASH, wxString(), wxDefaultPosition, wxSize(FromDIP(70), -1), 0,
                                nullptr, wxCB_READONLY);
    // The position in the list is the dash entry that setLineDash receives and describeLineToolbar
    // reports, so the entries must not be reordered here alone.
    for (int entry = 0; entry < FormatCommands::kDashEntryCount; ++entry)
        dashList->Append(FormatCommands::dashLabel(entry), loadResourceBitmap(kDashBitmaps[entry], 0));
    dashList->SetSelection(0);
    bar->AddControl(dashList, wxString());
    endHeadList = headList(ID_TAB_LINE_END_HEAD, false);
    bar->AddControl(endHeadList, wxString());

    wxArrayString sizes;
    for (int entry = 0; entry < FormatCommands::kHeadSizeCount; ++entry)
        sizes.Add(FormatCommands::headSizeLabel(entry));
    headSizeBox = new wxComboBox(bar, ID_TAB_LINE_HEAD_SIZE, "15", wxDefaultPosition, wxSize(FromDIP(52), -1), sizes,
                                 wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    growToShow(headSizeBox, "50");
    bar->AddControl(headSizeBox, wxString());
    bar->AddSeparator();
    bar->Realize();

    bar = AddToolbarGroup(lineBars);
    lineColorButton = new DropDownColorPickerButton(bar, wxDefaultPosition, ID_TAB_LINE_COLOR, nullptr, 0);
    lineColorButton->SetToolTip(tooltipOf(ID_TAB_LINE_COLOR));
    bar->AddControl(lineColorButton, wxString());
    bar->Realize();
}

// Keeps three things in step by index: styleEntries, the previews and the entries of the list.
// Entry i of the list is labelled i + 1 but stands for styleEntries[i], which OnStyleSelected
// relies on.
void WebDocumentView::FillStyleChoices()
{
    if (!styleList)
        return;
    const bool mindMap = canvas && canvas->IsMindMapPage();
    // The presets of the style list, also the looks of new mind-map topics.
    styleEntries.clear();
    // On a mind-map page this gives 57 entries, otherwise 53. The previews are fetched after it
    // because their cache compares its size with this count.
    buildStylePalette(mindMap, styleEntries);
    const std::vector<wxBitmap>& previews = stylePreviews(mindMap, styleEntries);
    styleList->Clear();
    for (size_t i = 0; i < previews.size(); ++i)
        styleList->Append(wxString::Format("%d", static_cast<int>(i + 1)), previews[i]);
    styleList->SetSelection(0);
}

// ---- Refresh

FormatCommands WebDocumentView::MakeFormatCommands() const
{
    // Made anew for each use, so it sees the page, selection and edited node of that moment. The
    // page is null when the tab shows none, and the edited node is null outside edit mode.
    return FormatCommands(element.get(), editorHost().GetSelection(), GetEditedTextNode());
}

// Sets the text row from one description of the selection. It does nothing while the line row is
// shown, so UpdateToolbarVisibility has to run first, as UpdateZoomAndToolbars arranges; otherwise
// the choice rests on an outdated lineToolbarShown. With keepSizeText the size box keeps its
// present text.
void WebDocumentView::UpdateTextToolbar(bool keepSizeText)
{
    if (!canvas || !textToolbar || lineToolbarShown)
        return;
    const bool mindMap = canvas->IsMindMapPage();
    const STextToolbarState shown = MakeFormatCommands().describeTextToolbar(mindMap);
    ApplyFreshTextControls(shown);
    if (shown.hasText) {
        const kel::core::stringw& name = shown.font.fontName;
        // An unnamed font selects the default face. Otherwise the lookup gets both the stored name
        // and the family it resolves to on this system.
        const int face = name.empty() ? faceList.getDefaultIndex()
                                      : faceList.indexForFont(name, toKelString(FontIconComboBox::ResolveFontFamilyList(
                                                                        toWxString(name))));
        fontFaceList->SetSelection(face);
        if (!keepSizeText)
            fontSizeList->ChangeValue(wxString::Format("%d", shown.font.size));
        const kel::u32 alignment = shown.font.getAlignment();
        // The values match those OnTextFormatTool sends, so 256 presses the centre tool and
        // releases the other three. A value equal to none of the four leaves them all released.
        textToolbar->ToggleTool(ID_TAB_ALIGN_LEFT, alignment == 64);
        textToolbar->ToggleTool(ID_TAB_ALIGN_RIGHT, alignment == 128);
        textToolbar->ToggleTool(ID_TAB_ALIGN_CENTER, alignment == 256);
        textToolbar->ToggleTool(ID_TAB_ALIGN_JUSTIFY, alignment == 512);
        textToolbar->ToggleTool(ID_TAB_BOLD, shown.font.isBold());
        textToolbar->ToggleTool(ID_TAB_ITALIC, shown.font.isItalic());
        textToolbar->ToggleTool(ID_TAB_UNDERLINE, shown.font.isUnderlined());
        // The button shows the text colour as opaque, whatever alpha the font stores.
        textColorButton->SetColour(toWxColour(SColor(255, shown.font.color.getRed(), shown.font.color.getGreen(),
                                                     shown.font.color.getBlue())));
    } else {
        // Clearing the face matters beyond its look: the handlers take a missing selection to mean
        // that no face is shown and pass that on to the commands.
        fontFaceList->SetSelection(wxNOT_FOUND);
        fontSizeList->SetSelection(wxNOT_FOUND);
        for (int id : kTextTools)
            textToolbar->ToggleTool(id, false);
    }
    fontFaceList->Enable(shown.hasText);
    fontSizeList->Enable(shown.hasText);
    textColorButton->Enable(shown.hasText);
    for (int id : kTextTools)
        textToolbar->EnableTool(id, shown.hasText);
    // The style list depends on a text being selected, not merely on a node as the background
    // button does.
    styleList->Enable(shown.hasText);

    // Without a node the button is disabled but keeps its earlier colour, except just after a page
    // change, when ApplyFreshTextControls has made it black.
    if (shown.hasNode)
        backgroundButton->SetColour(toWxColour(shown.background));
    backgroundButton->Enable(shown.hasNode);

    if (mindMap) {
        textToolbar->EnableTool(ID_TAB_ADD_TOPIC, shown.isTopic);
        if (topicLineColorButton) {
            if (shown.topicLineEnabled)
                topicLineColorButton->SetColour(toWxColour(shown.topicLineColour));
            topicLineColorButton->Enable(shown.topicLineEnabled);
        }
    }
}

// Counterpart of UpdateTextToolbar for the line row, with the opposite condition: it works only
// while that row is built and shown. It tests the members directly instead of calling the getters,
// since those would build the row.
void WebDocumentView::UpdateLineToolbar()
{
    if (!canvas || !lineToolbar || !lineToolbarShown)
        return;
    const SLineToolbarState shown = MakeFormatCommands().describeLineToolbar();
    // Without a line to describe, the routing tools and the dash list are switched off and the
    // method ends here; the head lists, size box and colour button keep their state.
    if (!shown.isLine) {
        for (int id : kRoutingTools) {
            lineToolbar->ToggleTool(id, false);
            lineToolbar->EnableTool(id, false);
        }
        dashList->Disable();
        return;
    }
    for (int id : kRoutingTools) {
        lineToolbar->EnableTool(id, true);
        // Compares each tool with the single id reported for the line's routing, so at most one is
        // pressed.
        lineToolbar->ToggleTool(id, id == shown.styleTool);
    }
    dashList->SetSelection(shown.dashEntry);
    dashList->Enable();
    endHeadList->SetSelection(shown.endHead);
    startHeadList->SetSelection(shown.startHead);
    lineColorButton->SetColour(toWxColour(shown.colour));
    headSizeBox->SetSelection(shown.headSizeEntry);
    headSizeBox->Enable(shown.headSizeEnabled);
}

// ---- Text handlers

void WebDocumentView::ApplyTextChange(const STextAttributeChanges& change)
{
    // True unless the face list has no selection, the state UpdateTextToolbar leaves when the
    // selection has no text. The size and colour handlers compute the same value for their
    // commands.
    const bool faceShown = fontFaceList && fontFaceList->GetSelection() != wxNOT_FOUND;
    RefreshEditorAndToolbars(MakeFormatCommands().applyTextChange(change, faceShown, useNativeTextInput));
}

// Sets exactly one field of the change and leaves the others as constructed, so one click carries
// one attribute. The alignment cases ignore the tool's check state: clicking a pressed alignment
// sends the same alignment again and does not remove it.
void WebDocumentView::OnTextFormatTool(wxCommandEvent& event)
{
    STextAttributeChanges change;
    switch (event.GetId()) {
    case ID_TAB_ALIGN_LEFT:
        change.alignment = 64;
        break;
    case ID_TAB_ALIGN_RIGHT:
        change.alignment = 128;
        break;
    case ID_TAB_ALIGN_CENTER:
        change.alignment = 256;
        break;
    case ID_TAB_ALIGN_JUSTIFY:
        change.alignment = 512;
        break;
    case ID_TAB_BOLD:
        // IsChecked gives the state after the click, so clicking a released Bold sends true and
        // clicking a pressed one sends false.
        change.bold = event.IsChecked();
        break;
    case ID_TAB_ITALIC:
        change.italic = event.IsChecked();
        break;
    case ID_TAB_UNDERLINE:
        change.underline = event.IsChecked();
        break;
    // The event table binds a whole range of ids to this handler; one without a case here must not
    // run an empty command.
    default:
        return;
    }
    ApplyTextChange(change);
}

// Serves both a choice from the list and Enter in the box. The text goes to the command as it
// stands, and the command does the parsing.
void WebDocumentView::OnFontSizeSelected(wxCommandEvent& event)
{
    if (!fontSizeList)
        return;
    // A choice from the list reaches us before the text shows it.
    const wxString text = event.GetEventType() == wxEVT_COMBOBOX && event.GetSelection() != wxNOT_FOUND
                              ? fontSizeList->GetString(static_cast<unsigned int>(event.GetSelection()))
                              : fontSizeList->GetValue();
    const bool faceShown = fontFaceList && fontFaceList->GetSelection() != wxNOT_FOUND;
    RefreshEditorAndToolbars(MakeFormatCommands().applyFontSizeText(toKelString(text), faceShown, useNativeTextInput));
}

void WebDocumentView::OnFontFaceSelected(wxCommandEvent&)
{
    if (!fontFaceList || fontFaceList->GetSelection() == wxNOT_FOUND)
        return;
    STextAttributeChanges change;
    // UTF-8, so a family with letters beyond ASCII keeps its name.
    change.fontName = std::string(fontFaceList->GetString(static_cast<unsigned int>(fontFaceList->GetSelection()))
                                      .ToUTF8()
                                      .data());
    ApplyTextChange(change);
}

void WebDocumentView::OnTextColorButton(wxCommandEvent&)
{
    // ShowColorPopup takes one of two button types; the one not used is passed as null. The target
    // decides which command runs when a colour comes back.
    if (textColorButton)
        ShowColorPopup(nullptr, FormatCommands::kTargetTextColour, textColorButton);
}

void WebDocumentView::OnBackgroundColorButton(wxCommandEvent&)
{
    if (backgroundButton)
        ShowColorPopup(backgroundButton, FormatCommands::kTargetBackground, nullptr);
}

void WebDocumentView::OnLineColorButton(wxCommandEvent&)
{
    // Unlike the other colour buttons, this one asks the host for a colour and gets it as a return
    // value, so colorPopup and OnTransientColorChanged play no part. The same commands object
    // checks for a primary node and applies the result.
    FormatCommands commands = MakeFormatCommands();
    if (!topicLineColorButton || !commands.getPrimaryNode())
        return;
    bool changed = false;
    const SColor picked = editorHost().PickColorNearWindow(
        wxGetTopLevelParent(this), toOpaqueSColor(topicLineColorButton->GetColour()), topicLineColorButton, &changed);
    // The changed flag decides, not the colour: picked is left unused when the host reports no
    // change.
    if (changed)
        RefreshEditorAndToolbars(commands.applyTopicLineColour(picked));
}

void WebDocumentView::OnStyleSelected(wxCommandEvent&)
{
    if (styleList)
        RefreshEditorAndToolbars(MakeFormatCommands().applyStyleEntry(styleEntries, styleList->GetSelection()));
}

void WebDocumentView::OnAddSubTopic(wxCommandEvent&)
{
    // The same step as the canvas's Tab key: a child of the selected topic or root.
    if (canvas)
        canvas->AddMindMapTopic(true);
}

// ---- Line handlers

void WebDocumentView::OnLineTypeTool(wxCommandEvent& event)
{
    // A negative result means the id belongs to no routing style, and the click is ignored.
    const kel::s32 style = FormatCommands::lineStyleOfTool(event.GetId());
    if (style >= 0)
        RefreshEditorAndToolbars(MakeFormatCommands().setLineStyle(style));
}

void WebDocumentView::OnLineStyleSelected(wxCommandEvent&)
{
    if (dashList)
        RefreshEditorAndToolbars(MakeFormatCommands().setLineDash(dashList->GetSelection()));
}

void WebDocumentView::OnArrowHeadSelected(wxCommandEvent& event)
{
    // The event table binds both head lists here, so an id other than the end head's means the
    // start head.
    IconComboBox* list = event.GetId() == ID_TAB_LINE_END_HEAD ? endHeadList : startHeadList;
    if (!list || list->GetSelection() == wxNOT_FOUND)
        return;
    FormatCommands commands = MakeFormatCommands();
    RefreshEditorAndToolbars(event.GetId() == ID_TAB_LINE_END_HEAD ? commands.setEndArrowHead(list->GetSelection())
                                                                   : commands.setStartArrowHead(list->GetSelection()));
}

void WebDocumentView::OnArrowHeadSizeSelected(wxCommandEvent& event)
{
    if (!canvas || !headSizeBox)
        return;
    // As with the font size, a chosen entry is read from the list by its index and not from the
    // box's text.
    const wxString text = event.GetSelection() != wxNOT_FOUND
                              ? headSizeBox->GetString(static_cast<unsigned int>(event.GetSelection()))
                              : headSizeBox->GetValue();
    RefreshEditorAndToolbars(MakeFormatCommands().setArrowHeadSizeText(toKelString(text)));
}

void WebDocumentView::OnLineToolColorButton(wxCommandEvent&)
{
    if (lineColorButton && MakeFormatCommands().getPrimaryNode())
        ShowColorPopup(lineColorButton, FormatCommands::kTargetLineColour, nullptr);
}

// ---- The colour popup

void WebDocumentView::ShowColorPopup(DropDownColorPickerButton* dropDownButton, int target,
                                     ColorPickerButton* colourButton)
{
    // Exactly one button is expected; if both were given, the drop-down button would be used for
    // the colour and the position alike.
    wxWindow* button = dropDownButton ? static_cast<wxWindow*>(dropDownButton) : colourButton;
    if (!button)
        return;
    const wxColour start = dropDownButton ? dropDownButton->GetColour() : colourButton->GetColour();
    if (colorPopup) {
        FloatColorSelectionTransientWindow* old = colorPopup;
        colorPopup = nullptr;
        // The click that dismissed the popup does not open it again.
        const kel::u32 dismissed = old->GetDismissTime();
        // A time of 0 means the popup was not dismissed. With a dismissal at 5000, a click at 5120
        // is 120 later, so the popup just closes; at 5300 the difference is 300 and a new one
        // opens. The time is read before Destroy, while the old popup still exists.
        const bool justDismissed = dismissed != 0 && kel::os::Timer::getRealTime() - dismissed < 200;
        old->Destroy();
        if (justDismissed)
            return;
    }
    // Set before the popup opens, because OnTransientColorChanged chooses its command from this
    // value alone.
    colorPopupTarget = target;
    // Created before the placement is worked out, which needs its size. Channels go from 0..255 to
    // 0..1, so 51 becomes 0.2, and the alpha is fixed at 1.
    auto* popup = new FloatColorSelectionTransientWindow(
        this, 19, this, kel::video::SColorf(start.Red() / 255.f, start.Green() / 255.f, start.Blue() / 255.f, 1.f));

    SColorPopupPlacement place;
    const wxPoint buttonPosition = button->GetScreenPosition();
    place.buttonX = buttonPosition.x;
    place.buttonY = buttonPosition.y;
    place.buttonWidth = button->GetSize().x;
    place.buttonHeight = button->GetSize().y;
    place.popupWidth = popup->GetSize().x;
    place.popupHeight = popup->GetSize().y;
    // The popup should not hide what is being coloured: for a text node that is the caret's place,
    // for others the middle of the layout rectangle. The type test is what makes the cast valid.
    if (WebDocumentNode* primary = MakeFormatCommands().getPrimaryNode()) {
        const kel::core::rect<kel::s32> avoided = primary->isType(ETI_TEXT)
                                                      ? static_cast<WebDocumentTextNode*>(primary)->getCaretRect()
                                                      : primary->getLayoutRect();
        // A rectangle without width offers no point to keep clear, so hasAvoidedPoint keeps its
        // default.
        if (avoided.getWidth() > 0 && canvas) {
            const kel::core::position2d<kel::s32> centre = avoided.getCenter();
            int x = centre.x, y = centre.y;
            // Converts x and y in place from document to canvas coordinates; ClientToScreen then
            // brings them into the screen coordinates used by the rest of place.
            canvas->DocumentToWindow(x, y);
            const wxPoint screen = canvas->ClientToScreen(wxPoint(x, y));
            place.hasAvoidedPoint = true;
            place.avoidedX = screen.x;
            place.avoidedY = screen.y;
        }
    }
    place.tabX = GetScreenPosition().x;
    place.tabWidth = GetSize().x;
    // Every popup stays on the display of the text colour button.
    const int display = wxDisplay::GetFromWindow(textColorButton ? static_cast<wxWindow*>(textColorButton) : this);
    // If no display is found, the display fields keep their defaults; constructing wxDisplay with
    // wxNOT_FOUND would be invalid.
    if (display != wxNOT_FOUND) {
        const wxRect geometry = wxDisplay(static_cast<unsigned int>(display)).GetGeometry();
        place.displayX = geometry.x;
        place.displayY = geometry.y;
        place.displayWidth = geometry.width;
        place.displayHeight = geometry.height;
    }
    kel::s32 x = 0, y = 0;
    placeColorPopup(place, x, y);
    popup->Move(x, y);
    popup->Popup();
    // From here the tab is responsible for the popup: the destructor, ShowPage or the next click
    // on a colour button gets rid of it through this pointer. No earlier popup can be left at this
    // point, as the block above has cleared it.
    colorPopup = popup;
}

void WebDocumentView::OnTransientColorChanged(const kel::video::SColorf& newColour,
                                              const kel::video::SColorf& previousColour)
{
    // Both colours are compared after conversion to SColor, so a movement in the picker too small
    // to alter the converted colour runs no command.
    const SColor picked = newColour.toSColor();
    if (picked == previousColour.toSColor())
        return;
    FormatCommands commands = MakeFormatCommands();
    // Stays empty for an unknown target, and RefreshEditorAndToolbars does nothing with an empty
    // outcome.
    SEditOutcome outcome;
    switch (colorPopupTarget) {
    case FormatCommands::kTargetTextColour:
        outcome = commands.applyTextColour(picked, fontFaceList && fontFaceList->GetSelection() != wxNOT_FOUND);
        break;
    case FormatCommands::kTargetBackground:
        outcome = commands.applyBackgroundColour(picked);
        break;
    case FormatCommands::kTargetLineColour:
        outcome = commands.setLineColour(picked);
        break;
    default:
        break;
    }
    // The canvas leaves the focus with the popup, so picking goes on.
    RefreshEditorAndToolbars(outcome, CanvasFocus::Leave);
}
