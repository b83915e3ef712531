/*
 * Builds one cell for each catalogue tool and shape, paints the cells and turns clicks into tool
 * choices. An index means the same cell in items, which holds command, tag and pictures, and in
 * layout, which holds label and place. The constructor fills both, and later code only reads them
 * or adds scaled pictures. Mouse handlers just store state and ask for a repaint; the paint then
 * lays the cells out again and works out the highlight from the host's current tool. A click
 * stores its index, which the shape getters use afterwards to find the drawing and label.
 */
#include "editor/wx/ToolSetPalette.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

#include "core/IReadFile.h"
#include "core/osFolders.h"
#include "core/kelWxString.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/EditorHost.h"
#include "editor/ShapeSetReader.h"
#include "nodes/SvgLoader.h"
#include "render/resourceBitmaps.h"
#include "render/resourceIconCache.h"

namespace {

constexpr int kHeadingPointSize = 12;

// The face colour with k taken from each channel, not below 0.
wxColour darkenedButtonFace(int k)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The subtraction is done in int, so it can go below 0 before being clamped: with k = 30, 240
    // becomes 210 and 10 becomes 0 instead of wrapping round.
    auto channel = [k](unsigned char value) { return static_cast<unsigned char>(std::max(0, value - k)); };
    return wxColour(channel(face.Red()), channel(face.Green()), channel(face.Blue()), 255);
}

// The whole file in a block made with new[] and a terminating zero, or null.
char* readWholeFile(const char* path, kel::u32& length)
{
    kel::io::IReadFile* file = kel::io::createReadFile(path);
    if (!file)
        return nullptr;
    char* text = nullptr;
    const long size = file->getSize();
    // The upper bound keeps length + 1 within range for the terminating zero. An empty file passes
    // and gives a block holding just that zero.
    if (size >= 0 && size < 0x7FFFFFFF) {
        length = static_cast<kel::u32>(size);
        text = new char[length + 1];
        // A short read counts as a failure, so a caller never gets a partly filled block.
        if (file->read(text, length) != static_cast<kel::s32>(length)) {
            delete[] text;
            text = nullptr;
        } else {
            text[length] = 0;
        }
    }
    file->drop();
    return text;
}

} // namespace

wxBEGIN_EVENT_TABLE(ToolSetPalette, wxPanel)
    EVT_PAINT(ToolSetPalette::OnPaint)
    EVT_LEFT_DOWN(ToolSetPalette::OnLeftDown)
    EVT_MOTION(ToolSetPalette::OnMouseMove)
    EVT_LEAVE_WINDOW(ToolSetPalette::OnLeaveWindow)
wxEND_EVENT_TABLE()

ToolSetPalette::ToolSetPalette(wxWindow* parent)
    : FollowsToplevelFreeze<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_NONE | wxTAB_TRAVERSAL, "panel")
{
    // The starting size, not a minimum.
    SetSize(FromDIP(wxSize(190, 410)));
    // The paint handler covers every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    const int catalogueSize = getComponentCatalogueSize();
    // The loop stops one short, so the last catalogue row gets no cell: 21 rows give n = 0 to 19.
    // The command is ID_TOOL_FIRST plus the row number, so reordering the rows changes which
    // command each tool sends.
    for (int n = 0; n < catalogueSize - 1; ++n)
        AddEntry(kel::core::stringw(rows[n].label), ID_TOOL_FIRST + n, rows[n].typeTag, rows[n].category,
                 getResourceIcon(rows[n].icon, 0));
    layout.addGroup(kCatalogueMindMap, kel::core::stringw(L"MindMap"));

    char folder[kel::os::MAX_PATH_BUFFER];
    // Without the resource folder the palette simply holds the catalogue's tools.
    if (kel::os::getBundleResourceFolder(folder, "shapes"))
        LoadShapeSets(folder);
}

ToolSetPalette::~ToolSetPalette() = default;

// Appends to items and layout together. Adding to just one of them would shift every later index,
// and clicks would pick the wrong tool.
void ToolSetPalette::AddEntry(const kel::core::stringw& label, int commandId, ElementTypeId tag, int group,
                              const wxBitmap& icon)
{
    SToolSetPaletteItem item;
    item.commandId = commandId;
    item.typeTag = tag;
    MakeEntryBitmaps(icon, item.normalBitmap, item.highlightBitmap);
    items.push_back(item);
    layout.addEntry(label, group);
}

void ToolSetPalette::MakeEntryBitmaps(const wxBitmap& icon, wxBitmap& normal, wxBitmap& highlight)
{
    // An entry without a usable icon keeps two invalid bitmaps, which GetDrawnIcon passes on and
    // Draw skips; the cell still gets its label.
    if (!icon.IsOk()) {
        normal = highlight = wxBitmap();
        return;
    }
    highlight = icon;
    normal = makeGreyscaleBitmap(icon);
}

void ToolSetPalette::LoadShapeSets(const char* folder)
{
    ShapeSetReader reader;
    reader.readFolder(folder);
    for (const SShapeSetGroup& group : reader.getGroups())
        layout.addGroup(group.number, group.name);
    // A damaged icon gives a cell without one, and no message.
    wxLogNull quiet;
    for (const SShapeSetShape& shape : reader.getShapes()) {
        wxBitmap icon;
        if (!shape.iconFile.empty()) {
            wxImage image;
            if (image.LoadFile(wxString::FromUTF8(shape.iconFile.c_str()), wxBITMAP_TYPE_ANY) && image.IsOk())
                icon = wxBitmap(image);
        }
        // Every shape gets the same command and tag, so neither tells shapes apart; only the
        // cell's index and its shapeFile do.
        AddEntry(shape.label, ID_TOOL_SHAPE, ETI_MULTI_POLY, shape.group, icon);
        // back() is the item AddEntry has just appended, so these two lines must directly follow
        // that call.
        items.back().shapeFile = shape.shapeFile;
        items.back().keepColors = shape.keepColors;
    }
}

void ToolSetPalette::SetSelectedTool(int, bool, int)
{
    Refresh(false);
}

// Compares tags, so the highlight also follows a tool chosen outside the palette. Shapes share
// ETI_MULTI_POLY and would all light up together, hence the extra test against the cell clicked
// last.
bool ToolSetPalette::IsEntrySelected(int index) const
{
    IEditorHost* host = getEditorHost();
    if (!host || index < 0 || index >= GetEntryCount())
        return false;
    const ElementTypeId tag = items[index].typeTag;
    return tag == host->GetCurrentToolType() && (tag != ETI_MULTI_POLY || index == selectedIndex);
}

wxBitmap ToolSetPalette::GetDrawnIcon(int index, bool highlighted)
{
    SToolSetPaletteItem& item = items[index];
    const wxBitmap& icon = highlighted ? item.highlightBitmap : item.normalBitmap;
    if (!icon.IsOk() || icon.GetWidth() <= 0 || icon.GetHeight() <= 0)
        return wxBitmap();
    if (icon.GetWidth() < kWideIconWidth)
        return icon;
    // The scaled copy is made on first use and kept in the item, separately for grey and colour,
    // so the costly bicubic scaling is not repeated at each paint.
    wxBitmap& scaled = highlighted ? item.scaledHighlightBitmap : item.scaledNormalBitmap;
    if (!scaled.IsOk()) {
        // Keeps the proportions: a 128 x 64 icon becomes 30 x 15. A very flat one, such as 200 x
        // 4, would come out at height 0, so the next line raises it to 1.
        const int height = static_cast<int>(icon.GetHeight() * (static_cast<double>(kScaledIconWidth) / icon.GetWidth()));
        scaled = wxBitmap(icon.ConvertToImage().Scale(kScaledIconWidth, std::max(1, height), wxIMAGE_QUALITY_BICUBIC));
    }
    return scaled;
}

wxFont ToolSetPalette::LabelFont(int fontStep) const
{
    wxFont font = GetFont();
    font.SetPointSize(kLabelPointSize - fontStep);
    return font;
}

// Bundles the text measuring functions the layout calls. Each holds its own copy of the font but
// only a reference to dc, so the result must not be used once dc is gone.
ToolSetPaletteLayout::SMeasures ToolSetPalette::MakeMeasures(wxDC& dc) const
{
    const wxFont labelFont = LabelFont(0);
    wxFont headingFont = labelFont;
    headingFont.SetPointSize(kHeadingPointSize);
    auto measureWith = [&dc](const wxFont& font) {
        return [&dc, font](const kel::core::stringw& text) {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(toWxString(text), &w, &h, nullptr, nullptr, &font);
            return kel::core::dimension2d<kel::s32>(w, h);
        };
    };
    ToolSetPaletteLayout::SMeasures measures{measureWith(labelFont), measureWith(headingFont), {}};
    // Steps 1 to 3 give 9, 8 and 7 points, so smallerLabels[0] belongs to font step 1, not 0.
    for (int step = 1; kLabelPointSize - step >= kSmallestLabelPointSize; ++step)
        measures.smallerLabels.push_back(measureWith(LabelFont(step)));
    return measures;
}

void ToolSetPalette::UpdateLayout()
{
    Draw(nullptr);
}

void ToolSetPalette::SetScrollPosition(int position)
{
    if (position == layout.getScrollPosition())
        return;
    layout.setScrollPosition(position);
    Refresh(false);
}

void ToolSetPalette::Draw(wxDC* paintDc)
{
    const wxSize client = GetClientSize();
    const int iconHeight = FromDIP(24);
    if (!paintDc) {
        // Measuring draws nothing: a memory context measures in the same font
        // (the toolkit has no drawing on a window outside its paint event).
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        layout.layOut(true, client.x, client.y, iconHeight, MakeMeasures(dc));
        return;
    }
    wxDC& dc = *paintDc;
    // Laying out again at each paint makes the cells follow the current size and scroll position,
    // even when no measuring pass came before.
    layout.layOut(false, client.x, client.y, iconHeight, MakeMeasures(dc));

    wxFont headingFont = LabelFont(0);
    headingFont.SetPointSize(kHeadingPointSize);
    const wxColour textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(textColour);

    const wxColour band = darkenedButtonFace(30);
    for (const SPaletteHeading& heading : layout.getHeadings()) {
        dc.SetBrush(wxBrush(band));
        dc.SetPen(wxPen(band, 0));
        dc.DrawRectangle(heading.band.x, heading.band.y, heading.band.width, heading.band.height);
        dc.SetFont(headingFont);
        dc.DrawText(toWxString(heading.name), heading.textX, heading.textY);
    }

    const wxColour hoverFill = darkenedButtonFace(20);
    const wxColour selectedOutline = darkenedButtonFace(55);
    for (int i = 0; i < layout.getPlacedCount(); ++i) {
        const SPaletteRect& cell = layout.getCell(i);
        const bool selected = IsEntrySelected(i);
        // A selected cell is never also hovered. Both get the same fill and the coloured icon; the
        // selected one differs by its darker outline.
        const bool hovered = !selected && hover && cell.contains(mousePosition.x, mousePosition.y);
        if (selected || hovered) {
            dc.SetBrush(wxBrush(hoverFill));
            dc.SetPen(wxPen(selected ? selectedOutline : hoverFill, 1));
            dc.DrawRectangle(cell.x, cell.y, cell.width, cell.height);
        }
        const wxBitmap icon = GetDrawnIcon(i, selected || hovered);
        // Centres the icon across the cell and within the icon row. One taller than the row gets a
        // negative offset and sticks out equally above and below.
        if (icon.IsOk())
            dc.DrawBitmap(icon, cell.x + (ToolSetPaletteLayout::kCellWidth - icon.GetWidth()) / 2,
                          cell.y + (iconHeight - icon.GetHeight()) / 2, true);
        DrawLabel(dc, i, iconHeight);
    }
}

void ToolSetPalette::DrawLabel(wxDC& dc, int index, int iconHeight)
{
    const SPaletteRect& cell = layout.getCell(index);
    const SPaletteLabel& label = layout.getLabel(index);
    if (label.line1.empty())
        return;
    dc.SetFont(LabelFont(label.fontStep));
    // A smaller font sits in the middle of the line it was given.
    const int textHeight = dc.GetCharHeight();
    const int inLine1 = std::max(0, (label.line1Height - textHeight) / 2);
    const int inLine2 = std::max(0, (label.line2Height - textHeight) / 2);
    const int centre = cell.x + ToolSetPaletteLayout::kCellWidth / 2;
    const int roomLeft = centre - ToolSetPaletteLayout::kLabelRoomWidth / 2;
    // Text wider than the label room is cut off here instead of running into the next cell. The
    // region must be removed at the end, or it would also clip the cells drawn after this one.
    dc.SetClippingRegion(roomLeft, cell.y, ToolSetPaletteLayout::kLabelRoomWidth, cell.height);
    // A label of one line moves down by half the second line's height, which centres it in the
    // space of two: a second line of 16 gives a lift of 8.
    const int lift = label.line2.empty() ? label.line2Height / 2 : 0;
    dc.DrawText(toWxString(label.line1), centre - label.line1Width / 2, cell.y + iconHeight + lift + inLine1);
    if (!label.line2.empty())
        dc.DrawText(toWxString(label.line2), centre - label.line2Width / 2,
                    cell.y + iconHeight + label.line1Height + inLine2);
    dc.DestroyClippingRegion();
}

void ToolSetPalette::PaintTo(wxDC& dc)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    Draw(&dc);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void ToolSetPalette::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void ToolSetPalette::OnMouseMove(wxMouseEvent& event)
{
    // Refresh only queues a paint, so the hover state set after it is already in place when the
    // cells are drawn.
    Refresh(false);
    hover = true;
    mousePosition = event.GetPosition();
}

void ToolSetPalette::OnLeaveWindow(wxMouseEvent& event)
{
    Refresh(false);
    hover = false;
    mousePosition = event.GetPosition();
    event.Skip();
}

void ToolSetPalette::OnLeftDown(wxMouseEvent& event)
{
    // A click elsewhere: a value typed into a pane is entered first, and a
    // refused one keeps the tool as it was.
    if (!editorHost().EnterTypedValues())
        return;
    HandleClick(event.GetX(), event.GetY());
}

int ToolSetPalette::HandleClick(int x, int y)
{
    // Stored before the host is told, so that code run by OnToolSelected which asks for the
    // selected shape or its label gets the new cell, not the previous one.
    selectedIndex = layout.hitTest(x, y);
    const int commandId = selectedIndex >= 0 ? items[selectedIndex].commandId : -1;
    editorHost().OnToolSelected(commandId);
    Refresh(false);
    return selectedIndex;
}

kel::core::stringw ToolSetPalette::GetSelectedShapeLabel() const
{
    // Catalogue tools have no shapeFile, so a click on one of them gives an empty label too.
    if (selectedIndex < 0 || selectedIndex >= GetEntryCount() || items[selectedIndex].shapeFile.empty())
        return kel::core::stringw();
    return layout.getText(selectedIndex);
}

// Looks the drawing up in the cache by file path and reads the file only on a miss. An entry is
// added once it is completely filled, so a failed read or load leaves the cache unchanged.
const kel::core::dynarray<SPolyData>* ToolSetPalette::GetSelectedCustomShape(float* outWidth, float* outHeight,
                                                                              bool* outKeepColors)
{
    if (selectedIndex < 0 || selectedIndex >= GetEntryCount())
        return nullptr;
    const SToolSetPaletteItem& item = items[selectedIndex];
    if (item.shapeFile.empty())
        return nullptr;
    auto report = [&](const SCustomShapeCacheEntry& entry) {
        if (outWidth)
            *outWidth = entry.width;
        if (outHeight)
            *outHeight = entry.height;
        if (outKeepColors)
            *outKeepColors = item.keepColors;
        return &entry.polygons;
    };
    for (const std::unique_ptr<SCustomShapeCacheEntry>& entry : shapeCache)
        if (entry->path == item.shapeFile)
            return report(*entry);

    kel::u32 length = 0;
    char* text = readWholeFile(item.shapeFile.c_str(), length);
    if (!text)
        return nullptr;
    SvgLoader loader;
    if (!loader.load(text, length))
        return nullptr;
    std::unique_ptr<SCustomShapeCacheEntry> entry(new SCustomShapeCacheEntry);
    entry->path = item.shapeFile;
    entry->polygons = loader.getPolygons();
    entry->width = loader.getWidth();
    entry->height = loader.getHeight();
    shapeCache.push_back(std::move(entry));
    // entry was moved from by the push, so the stored object has to be reached through the cache.
    return report(*shapeCache.back());
}
