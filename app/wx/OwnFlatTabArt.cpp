/*
 * Paints the strip behind the notebook's tabs and the tabs themselves, using the fonts, pens,
 * close bitmaps, flags and strip height of the generic wxAUI art. DrawTab takes its width from the
 * inherited GetTabSize, then lays fill, outline, bitmap, caption and close button over each other
 * in that order and reports the rectangles. The measuring font must match the drawing font or
 * widths would not fit the captions, so both the constructor and DrawTab set it.
 */
#include "app/wx/OwnFlatTabArt.h"

#include <wx/aui/auibook.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace {

// Room left of the caption (and of a page bitmap), and between the bitmap
// and the caption.
constexpr int kTextIndent = 8;
constexpr int kBitmapGap = 3;

} // namespace

OwnFlatTabArt::OwnFlatTabArt()
{
    SetMeasuringFont(*wxNORMAL_FONT);
}

wxAuiTabArt* OwnFlatTabArt::Clone()
{
    return new OwnFlatTabArt;
}

void OwnFlatTabArt::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    dc.SetBrush(wxBrush(m_baseColour, wxBRUSHSTYLE_SOLID));
    // Grown by a pixel on each side, so that the rectangle's outline falls outside rect and the
    // strip itself shows only the base colour.
    dc.DrawRectangle(rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2);
}

wxString OwnFlatTabArt::ChopCaption(wxDC& dc, const wxString& caption, int maxWidth)
{
    if (dc.GetTextExtent(caption).x <= maxWidth)
        return caption;
    // The longest start that still fits with the ellipsis after it.
    const wxString ellipsis = "...";
    wxArrayInt extents;
    dc.GetPartialTextExtents(caption, extents);
    // extents[i] is the width of the first i + 1 characters. With maxWidth 50 and an ellipsis of
    // 9, room is 41; extents 10, 20, 30, 40, 50 then keep four characters. A negative room keeps
    // none and leaves the ellipsis alone.
    const int room = maxWidth - dc.GetTextExtent(ellipsis).x;
    size_t keep = 0;
    while (keep < extents.size() && extents[keep] <= room)
        ++keep;
    return caption.Left(keep) + ellipsis;
}

void OwnFlatTabArt::DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect,
                            int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent)
{
    // An empty caption still places its text as high as a real one.
    const wxString measured = page.caption.empty() ? wxString("Xj") : page.caption;
    dc.SetFont(m_selectedFont);
    const int selectedHeight = dc.GetTextExtent(measured).y;
    dc.SetFont(m_normalFont);
    const int normalHeight = dc.GetTextExtent(measured).y;

    const wxSize tabSize =
        GetTabSize(dc, window, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
    const int tabWidth = tabSize.x;
    const int tabHeight = m_tabCtrlHeight;
    const int x = inRect.x;
    // Tabs sit on the lower edge of inRect: with y 0 and both heights 30, y is 3 and the closing
    // edge of a top tab falls on row 29, the last one.
    const int y = inRect.y + inRect.height - tabHeight + 3;
    const int textHeight = page.active ? selectedHeight : normalHeight;

    // Every caption in the normal system font, and measured so from now on.
    dc.SetFont(*wxNORMAL_FONT);
    SetMeasuringFont(*wxNORMAL_FONT);

    int clipWidth = tabWidth;
    if (x + clipWidth > inRect.x + inRect.width)
        clipWidth = inRect.x + inRect.width - x;
    // One pixel wider than the tab, because the right border is drawn at x + tabWidth.
    dc.SetClippingRegion(x, y, clipWidth + 1, tabHeight - 3);

    const bool bottom = (m_flags & wxAUI_NB_BOTTOM) != 0;
    wxPoint points[6];
    if (!bottom) {
        points[0] = wxPoint(x, y + tabHeight - 4);
        points[1] = wxPoint(x, y + 2);
        points[2] = wxPoint(x + 2, y);
        points[3] = wxPoint(x + tabWidth - 2, y);
        points[4] = wxPoint(x + tabWidth, y + 2);
        points[5] = wxPoint(x + tabWidth, y + tabHeight - 4);
    } else {
        points[0] = wxPoint(x, y);
        points[1] = wxPoint(x, y + tabHeight - 6);
        points[2] = wxPoint(x + 2, y + tabHeight - 4);
        points[3] = wxPoint(x + tabWidth - 2, y + tabHeight - 4);
        points[4] = wxPoint(x + tabWidth, y + tabHeight - 6);
        points[5] = wxPoint(x + tabWidth, y);
    }
    const int drawnTop = points[1].y;
    // Negative for bottom tabs, whose points run downwards from the closing edge; drawnTop +
    // drawnHeight / 2 is still the middle.
    const int drawnHeight = points[0].y - points[1].y;

    // The active tab is lighter and one pixel taller than the others.
    const wxColour fill = wxSystemSettings::GetColour(page.active ? wxSYS_COLOUR_BTNHIGHLIGHT : wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(fill, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x + 1, y + 1, tabWidth - 1, tabHeight - (page.active ? 4 : 5));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));

    dc.SetPen(m_borderPen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(6, points, 0, 0, wxODDEVEN_RULE);

    // The active tab is open towards its page: its closing edge is painted over.
    if (page.active) {
        if (!bottom)
            dc.SetPen(m_baseColourPen);
        else
            dc.SetPen(wxPen(m_baseColour.ChangeLightness(170), 1, wxPENSTYLE_SOLID));
        // Starts one pixel in and stops before its end point, which wxDC leaves undrawn, so both
        // side borders stay whole.
        dc.DrawLine(points[0].x + 1, points[0].y, points[5].x, points[5].y);
    }

    int textStart = x + kTextIndent;
    const bool hasClose = closeButtonState != wxAUI_BUTTON_STATE_HIDDEN;
    const int closeWidth = hasClose ? m_activeCloseBmp.GetBitmapFor(window).GetWidth() : 0;

    if (page.bitmap.IsOk()) {
        const wxBitmap bitmap = page.bitmap.GetBitmapFor(window);
        dc.DrawBitmap(bitmap, x + kTextIndent, drawnTop + drawnHeight / 2 - bitmap.GetHeight() / 2, true);
        textStart = x + kTextIndent + bitmap.GetWidth() + kBitmapGap;
    }

    // A tab 120 wide with a 16 pixel bitmap and a 16 pixel close button leaves 120 - 27 - 16 = 77
    // for the caption.
    const wxString caption = ChopCaption(dc, page.caption, tabWidth - (textStart - x) - closeWidth);
    dc.DrawText(caption, textStart, drawnTop + drawnHeight / 2 - textHeight / 2 - 1);

    if (hasClose) {
        const bool lit = closeButtonState == wxAUI_BUTTON_STATE_HOVER || closeButtonState == wxAUI_BUTTON_STATE_PRESSED;
        const wxBitmap bitmap = (lit ? m_activeCloseBmp : m_disabledCloseBmp).GetBitmapFor(window);
        const int offsetY = bottom ? 1 : y - 1;
        wxRect button(x + tabWidth - closeWidth - 1, offsetY + tabHeight / 2 - bitmap.GetHeight() / 2, closeWidth,
                      tabHeight);
        // The shift is also in the rectangle reported to the caller.
        if (closeButtonState == wxAUI_BUTTON_STATE_PRESSED)
            button.Offset(1, 1);
        dc.DrawBitmap(bitmap, button.x, button.y, true);
        if (outButtonRect)
            *outButtonRect = button;
    }

    if (outTabRect)
        *outTabRect = wxRect(x, y, tabWidth, tabHeight);
    dc.DestroyClippingRegion();
}
