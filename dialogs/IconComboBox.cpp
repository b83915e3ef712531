#include "dialogs/IconComboBox.h"

#include <algorithm>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace {

// The toolkit's default colours and font of a combo box. The toolkit finds
// them by building and styling a throw-away native combo box each time it is
// asked, which costs more than the rest of creating one of our controls, so
// they are asked once per run and again after a theme change. Never
// destroyed: the copy must not outlive the toolkit.
wxVisualAttributes*& comboBoxLook()
{
    static wxVisualAttributes* look = nullptr;
    return look;
}

const wxVisualAttributes& sharedComboBoxLook()
{
    wxVisualAttributes*& look = comboBoxLook();
    if (!look)
        look = new wxVisualAttributes(wxComboBox::GetClassDefaultAttributes());
    return *look;
}

void forgetComboBoxLook()
{
    wxVisualAttributes*& look = comboBoxLook();
    delete look;
    look = nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(IconComboBox, wxOwnerDrawnComboBox);

wxBEGIN_EVENT_TABLE(IconComboBox, wxOwnerDrawnComboBox)
    EVT_SIZE(IconComboBox::OnSize)
wxEND_EVENT_TABLE()

IconComboBox::IconComboBox() = default;

IconComboBox::IconComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, int n, const wxString choices[], long style,
                           const wxValidator& validator, const wxString& name)
{
    Create(parent, id, value, pos, size, n, choices, style, validator, name);
}

IconComboBox::~IconComboBox() = default;

bool IconComboBox::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                          const wxSize& size, int n, const wxString choices[], long style,
                          const wxValidator& validator, const wxString& name)
{
    if (!wxOwnerDrawnComboBox::Create(parent, id, value, pos, size, 0, nullptr, style, validator, name))
        return false;
    look.forgetOnThemeChange(this);
    itemFontHeight = GetCharHeight();
    // The initial choices go in one by one like any later item, so each gets
    // its bitmap slot. (Handed to the toolkit's own start-up fill instead, they
    // would lack their client-data slots, and deleting an item after one
    // inserted before them would remove outside that list.) The popup opens
    // without an animation on this toolkit, so there is none to switch off.
    for (int i = 0; choices && i < n; ++i)
        wxOwnerDrawnComboBox::Append(choices[i]);
    if (!value.empty()) {
        const int initial = FindString(value, true);
        if (initial != wxNOT_FOUND)
            SetSelection(initial);
    }
    return true;
}

wxBitmap IconComboBox::GetItemBitmap(unsigned int index) const
{
    return index < bitmaps.size() ? bitmaps[index] : wxBitmap();
}

void IconComboBox::SetItemBitmap(unsigned int index, const wxBitmap& bitmap)
{
    if (index >= bitmaps.size() || index >= GetCount())
        return;
    // The check may fix the size; a bitmap of another size is stored all the same.
    CheckBitmap(bitmap);
    bitmaps[index] = bitmap;
    if (GetSelection() == static_cast<int>(index))
        Refresh();
}

void IconComboBox::Delete(unsigned int index)
{
    // Checked here: the toolkit's own check is only an assertion.
    if (index >= GetCount())
        return;
    wxOwnerDrawnComboBox::Delete(index);
}

int IconComboBox::Append(const wxString& text, const wxBitmap& bitmap)
{
    if (!CheckBitmap(bitmap))
        return -1;
    const int index = wxOwnerDrawnComboBox::Append(text);
    if (IsValidItem(index))
        bitmaps[static_cast<size_t>(index)] = bitmap;
    return index;
}

int IconComboBox::Insert(const wxString& text, const wxBitmap& bitmap, unsigned int position)
{
    if (position > GetCount() || !CheckBitmap(bitmap))
        return -1;
    const int index = wxOwnerDrawnComboBox::Insert(text, position);
    if (IsValidItem(index))
        bitmaps[static_cast<size_t>(index)] = bitmap;
    return index;
}

int IconComboBox::Append(const wxString& text)
{
    return Append(text, wxNullBitmap);
}

int IconComboBox::Insert(const wxString& text, unsigned int position)
{
    return Insert(text, wxNullBitmap, position);
}

void IconComboBox::Clear()
{
    wxOwnerDrawnComboBox::Clear();
    ForgetBitmaps();
}

void IconComboBox::SetSelection(int n)
{
    const wxString shownText = n >= 0 && n < static_cast<int>(GetCount()) ? GetString(n) : wxString();
    if (n == GetSelection() && GetValue() == shownText)
        return;
    wxOwnerDrawnComboBox::SetSelection(n);
}

void IconComboBox::ChangeValue(const wxString& value)
{
    // The toolkit also selects the item of that text when there is one: skip only
    // when that selection holds as well.
    const int item = FindString(value, true);
    if (GetValue() == value && (item == wxNOT_FOUND || item == GetSelection()))
        return;
    wxOwnerDrawnComboBox::ChangeValue(value);
}

void IconComboBox::DoClear()
{
    wxOwnerDrawnComboBox::DoClear();
    ForgetBitmaps();
}

void IconComboBox::ForgetBitmaps()
{
    bitmaps.clear();
    usedBitmapSize = wxSize(0, 0);
    UpdateBitmapColumn();
}

void IconComboBox::DoDeleteOneItem(unsigned int n)
{
    wxOwnerDrawnComboBox::DoDeleteOneItem(n);
    if (n < bitmaps.size())
        bitmaps.erase(bitmaps.begin() + n);
}

// One item at a time, so that each bitmap slot goes where the toolkit put its
// item, sorted lists included.
int IconComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                wxClientDataType type)
{
    int index = wxNOT_FOUND;
    for (unsigned int i = 0; i < items.GetCount(); ++i) {
        index = wxOwnerDrawnComboBox::DoInsertItems(wxArrayStringsAdapter(items[i]), pos + i,
                                                    clientData ? clientData + i : nullptr, type);
        if (index < 0)
            return index;
        const size_t at = std::min(static_cast<size_t>(index), bitmaps.size());
        bitmaps.insert(bitmaps.begin() + static_cast<std::ptrdiff_t>(at), wxBitmap());
    }
    return index;
}

bool IconComboBox::SetFont(const wxFont& font)
{
    const bool changed = wxOwnerDrawnComboBox::SetFont(font);
    itemFontHeight = GetCharHeight();
    return changed;
}

wxVisualAttributes IconComboBox::GetDefaultAttributes() const
{
    return look.get([this] { return wxOwnerDrawnComboBox::GetDefaultAttributes(); });
}

void IconComboBox::OnThemeChange()
{
    // Created already: the theme has changed, so the shared copy is stale.
    if (IsCreated()) {
        forgetComboBoxLook();
        wxOwnerDrawnComboBox::OnThemeChange();
        return;
    }
    // What the base class does at creation, from the shared copy.
    const wxVisualAttributes& look = sharedComboBoxLook();
    if (!m_hasTcBgCol)
        m_tcBgCol = look.colBg;
    if (!m_hasFgCol)
        SetOwnForegroundColour(look.colFg);
    if (!HasTransparentBackground())
        SetOwnBackgroundColour(GetParent()->GetBackgroundColour());
}

void IconComboBox::OnButtonClick()
{
    if (IsShownOnScreen())
        wxOwnerDrawnComboBox::OnButtonClick();
}

bool IconComboBox::CheckBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return true;
    if (usedBitmapSize.x <= 0) {
        usedBitmapSize = wxSize(bitmap.GetWidth(), bitmap.GetHeight());
        InvalidateBestSize();
        const wxSize best = GetBestSize();
        const wxSize current = GetSize();
        if (best.y > current.y)
            SetSize(current.x, best.y);
        // At once as well: the size event may come later or not at all.
        UpdateBitmapColumn();
    }
    return bitmap.GetWidth() == usedBitmapSize.x && bitmap.GetHeight() == usedBitmapSize.y;
}

void IconComboBox::UpdateBitmapColumn()
{
    const bool hasBitmaps = usedBitmapSize.x > 0;
    bitmapColumnWidth = hasBitmaps ? usedBitmapSize.x + 8 : 0;
    const int paintWidth = hasBitmaps ? usedBitmapSize.x + 5 : 0;
    if (GetCustomPaintWidth() == paintWidth)
        return;
    // SetCustomPaintWidth first narrows an editable combo's text field by the change and
    // only then lays the control out again. A field narrower than the change (a control
    // not sized yet) would get a negative width, which GTK refuses with a critical
    // message; the layout places the field from the new width anyway.
    m_widthCustomPaint = paintWidth;
    RecalcAndRefresh();
}

void IconComboBox::OnSize(wxSizeEvent& event)
{
    if (!inResize) {
        inResize = true;
        UpdateBitmapColumn();
        inResize = false;
    }
    event.Skip();
}

wxCoord IconComboBox::OnMeasureItem(size_t) const
{
    return std::max(itemFontHeight, usedBitmapSize.y + 2);
}

wxCoord IconComboBox::OnMeasureItemWidth(size_t item) const
{
    if (item >= GetCount())
        return bitmapColumnWidth;
    return GetTextExtent(GetString(static_cast<unsigned int>(item))).x + bitmapColumnWidth;
}

void IconComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    const int paintWidth = GetCustomPaintWidth();
    if (paintWidth == 0 || !(flags & wxODCB_PAINTING_SELECTED) || !IsValidItem(item)) {
        wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
        return;
    }
    // Only the text is highlighted; the bitmap keeps the list's background.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    dc.SetPen(wxPen(highlight, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(highlight, wxBRUSHSTYLE_SOLID));
    const int textWidth = GetTextExtent(GetString(static_cast<unsigned int>(item))).x;
    dc.DrawRectangle(rect.x + paintWidth + 2, rect.y + 1, textWidth + 4, rect.height - 2);
}

bool IconComboBox::DrawPlaceholder(wxDC& dc, const wxRect& rect) const
{
    if (placeholder.empty())
        return false;
    if (IsShownOnScreen())
        dc.DrawText(placeholder, rect.x + std::max(0, GetMargins().x), rect.y + (rect.height - dc.GetCharHeight()) / 2);
    return true;
}

void IconComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (bitmapColumnWidth == 0) {
        wxOwnerDrawnComboBox::OnDrawItem(dc, rect, item, flags);
        return;
    }
    bool drawText = true;
    if (flags & wxODCB_PAINTING_CONTROL) {
        if (DrawPlaceholder(dc, rect))
            return;
        // An editable combo box shows the text in its own field.
        drawText = HasFlag(wxCB_READONLY);
    }
    if (!IsValidItem(item))
        return;
    const wxBitmap& bitmap = bitmaps[static_cast<size_t>(item)];
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, rect.x + (usedBitmapSize.x - bitmap.GetWidth()) / 2 + 4,
                      rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
    if (drawText)
        dc.DrawText(GetString(static_cast<unsigned int>(item)), rect.x + bitmapColumnWidth + 1,
                    rect.y + (rect.height - dc.GetCharHeight()) / 2);
}
