#pragma once
// Draws one row of the element browser in its only column: indented by
// depth, an expander for a row with children (open or closed), the icon of
// the element's kind and its label. Nothing is measured per row: every row
// has the height the renderer gives once, and the column's width is set by
// the control, so only the rows drawn ever lay out their label.
//
// A press on a row's expander is handed to the owner (the cell is
// activatable for that alone; nothing in it is edited).
#include <functional>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dataview.h>

class ElementBrowserModel;

class ElementBrowserRenderer : public wxDataViewCustomRenderer {
public:
    // view: the control, for the theme's expander and the row height.
    ElementBrowserRenderer(const ElementBrowserModel& model, wxWindow& view, std::vector<wxBitmap> icons);

    // Where a row of depth places its expander inside its cell; the width
    // each level of depth indents by.
    static wxRect expanderArea(const wxRect& cell, int depth, int indent);
    int getIndent() const { return indent; }
    // Called with the tree item whose expander was pressed.
    void setOnExpander(std::function<void(int)> handler) { onExpander = std::move(handler); }

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;
    wxSize GetSize() const override { return wxSize(indent, rowHeight); }
    bool ActivateCell(const wxRect& cell, wxDataViewModel* model, const wxDataViewItem& item, unsigned int column,
                      const wxMouseEvent* mouseEvent) override;

private:
    const ElementBrowserModel& model;
    wxWindow& view;
    std::vector<wxBitmap> icons;
    std::function<void(int)> onExpander;
    int indent;
    int rowHeight;
    long row = -1;
};
