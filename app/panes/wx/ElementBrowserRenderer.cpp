/*
 * Paints a row and recognises presses on its expander. The control hands over a row index through
 * SetValue, and Render looks up the tree item for it in the model at that moment, so no label or
 * icon is kept here between rows. Drawing and hit testing both take the expander's place from
 * expanderArea and so agree on it.
 */
#include "app/panes/wx/ElementBrowserRenderer.h"

#include <algorithm>
#include <utility>

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "app/panes/wx/ElementBrowserModel.h"
#include "app/panes/wx/explorerIcons.h"
#include "core/kelWxString.h"

// The value type must match the model's column type, "long". The height fits the taller of icon
// and text, plus a small margin, and is worked out once.
ElementBrowserRenderer::ElementBrowserRenderer(const ElementBrowserModel& model, wxWindow& view,
                                               std::vector<wxBitmap> icons)
    : wxDataViewCustomRenderer("long", wxDATAVIEW_CELL_ACTIVATABLE),
      model(model),
      view(view),
      icons(std::move(icons)),
      indent(view.FromDIP(18)),
      rowHeight(std::max(view.FromDIP(explorerIcons::kIconSize), view.GetCharHeight()) + view.FromDIP(4))
{
}

// With an indent of 18, a row of depth 2 in a cell at x 0 has its expander from x 36 to 53.
wxRect ElementBrowserRenderer::expanderArea(const wxRect& cell, int depth, int indent)
{
    return wxRect(cell.x + depth * indent, cell.y, indent, cell.height);
}

bool ElementBrowserRenderer::ActivateCell(const wxRect& cell, wxDataViewModel*, const wxDataViewItem& item,
                                          unsigned int, const wxMouseEvent* mouseEvent)
{
    // Enter and a double click reach the control as the row's activation.
    if (!mouseEvent || !onExpander)
        return false;
    const VisibleTreeRows& rows = model.getRows();
    const int treeItem = model.treeItemOf(item);
    // The event's position is the cell's own.
    const wxRect expander = expanderArea(wxRect(cell.GetSize()), rows.depthOf(treeItem), indent);
    // Returning false for a childless row or a press elsewhere leaves the click to the control.
    if (!rows.hasChildren(treeItem) || !expander.Contains(mouseEvent->GetPosition()))
        return false;
    onExpander(treeItem);
    return true;
}

bool ElementBrowserRenderer::SetValue(const wxVariant& value)
{
    row = value.GetLong();
    return true;
}

bool ElementBrowserRenderer::GetValue(wxVariant& value) const
{
    value = row;
    return true;
}

bool ElementBrowserRenderer::Render(wxRect cell, wxDC* dc, int state)
{
    const VisibleTreeRows& rows = model.getRows();
    // The index is -1 until a value has been set; without a tree item nothing is drawn.
    const int item = row >= 0 ? rows.itemAt(static_cast<std::size_t>(row)) : -1;
    if (item < 0)
        return false;
    const ExplorerTreeModel::SItem& listed = model.getTree().getItems()[static_cast<std::size_t>(item)];
    const wxRect expander = expanderArea(cell, rows.depthOf(item), indent);
    if (rows.hasChildren(item)) {
        // The button is a centred square: an area 18 wide and 22 high gives a side of 18, placed 2
        // down.
        const int side = std::min(expander.width, expander.height);
        const wxRect button(expander.x + (expander.width - side) / 2, expander.y + (expander.height - side) / 2, side,
                            side);
        wxRendererNative::Get().DrawTreeItemButton(&view, *dc, button, rows.isOpen(item) ? int(wxCONTROL_EXPANDED) : 0);
    }
    // Rows without children leave the expander's space empty, so siblings line up.
    int x = expander.GetRight() + 1;
    // A negative icon index becomes a huge unsigned number and fails the range check, so the label
    // then starts where the icon would.
    const std::size_t icon = static_cast<std::size_t>(listed.icon);
    if (icon < icons.size() && icons[icon].IsOk()) {
        const wxBitmap& bitmap = icons[icon];
        dc->DrawBitmap(bitmap, x, cell.y + (cell.height - bitmap.GetLogicalHeight()) / 2, true);
        x += static_cast<int>(bitmap.GetLogicalWidth()) + view.FromDIP(4);
    }
    // Drawn here rather than through the toolkit's text cell, which showed
    // nothing in this cell; the cell's own clip cuts it at the column's edge.
    dc->SetFont(view.GetFont());
    dc->SetTextForeground(wxSystemSettings::GetColour((state & wxDATAVIEW_CELL_SELECTED) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                                         : wxSYS_COLOUR_LISTBOXTEXT));
    const wxString label = toWxString(listed.label);
    dc->DrawText(label, x, cell.y + (cell.height - dc->GetCharHeight()) / 2);
    return true;
}
