#pragma once
// A drop-down combo box whose items each carry a bitmap, drawn in a column left
// of the item text. The toolkit's owner-drawn combo box keeps the items, the
// selection and the events; this class keeps one bitmap per item, in a list
// that follows the items through every insertion and removal, and draws and
// measures the rows.
//
// All bitmaps share one size, fixed by the first valid bitmap until the list is
// cleared: Append and Insert refuse a bitmap of another size with -1 and add
// nothing. SetItemBitmap stores whatever it is given. An item without a bitmap
// has an empty one. Indexes out of range are ignored everywhere.
//
// A placeholder text, when set, is what the closed control shows in place of
// the selected item (neither its bitmap nor its text), drawn only while the
// control is shown on screen. An editable combo box shows the selected item's
// bitmap and leaves its text to its own text field.
#include <vector>
#include <wx/odcombo.h>
#include "dialogs/IconComboBoxBase.h"
#include "dialogs/RememberedLook.h"
#include "dialogs/ToplevelPaintFreeze.h"

// Its selection and items repaint it when they change: a freeze of the main
// window leaves it unpainted.
class IconComboBox : public FollowsToplevelFreeze<wxOwnerDrawnComboBox>, public IconComboBoxBase {
public:
    IconComboBox();
    IconComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, int n = 0,
                 const wxString choices[] = nullptr, long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxASCII_STR(wxComboBoxNameStr));
    ~IconComboBox() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, int n = 0,
                const wxString choices[] = nullptr, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    wxSize GetBitmapSize() const override { return usedBitmapSize; }
    wxBitmap GetItemBitmap(unsigned int index) const override;
    void SetItemBitmap(unsigned int index, const wxBitmap& bitmap) override;

    virtual void Delete(unsigned int index);
    // The new item's index, or -1 when the bitmap is refused (nothing added).
    virtual int Append(const wxString& text, const wxBitmap& bitmap);
    // -1 as well when position lies beyond the end.
    virtual int Insert(const wxString& text, const wxBitmap& bitmap, unsigned int position);
    virtual int Append(const wxString& text);
    virtual int Insert(const wxString& text, unsigned int position);
    using wxOwnerDrawnComboBox::Append;
    using wxOwnerDrawnComboBox::Insert;

    void Clear() override;
    // Leave the control alone when it already shows item n (its text included):
    // the toolkit's own versions set the text and repaint even then, and the
    // toolbars set every control on each selection change.
    void SetSelection(int n) override;
    using wxOwnerDrawnComboBox::SetSelection;
    void ChangeValue(const wxString& value) override;
    // Asked once: see RememberedLook.
    wxVisualAttributes GetDefaultAttributes() const override;
    bool SetFont(const wxFont& font) override;
    // Opens or closes the popup only while the control is shown on screen.
    void OnButtonClick() override;

    void SetPlaceholderText(const wxString& text) { placeholder = text; }
    const wxString& GetPlaceholderText() const { return placeholder; }
    // Kept for callers written against controls that had such a flag; it changes nothing.
    void SetFlagNoop(bool) {}

    // Room of the bitmap column left of the text in list rows: the bitmap
    // width + 8, or 0 while there is no bitmap size.
    int GetBitmapColumnWidth() const { return bitmapColumnWidth; }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    // Takes the toolkit's combo box colours as the base class does, from one
    // copy per run while the control is being created.
    void OnThemeChange() override;

    void DoClear() override;
    void DoDeleteOneItem(unsigned int n) override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;

    bool IsValidItem(int item) const { return item >= 0 && static_cast<unsigned int>(item) < bitmaps.size(); }
    // Draws the closed control's placeholder; false when there is none.
    bool DrawPlaceholder(wxDC& dc, const wxRect& rect) const;

private:
    RememberedLook look;
    // An empty bitmap passes; the first valid one fixes the size; then only that size passes.
    bool CheckBitmap(const wxBitmap& bitmap);
    void UpdateBitmapColumn();
    void ForgetBitmaps();
    void OnSize(wxSizeEvent& event);

    std::vector<wxBitmap> bitmaps;
    wxSize usedBitmapSize{0, 0};
    int bitmapColumnWidth = 0;
    int itemFontHeight = 0;
    bool inResize = false;
    wxString placeholder;

    wxDECLARE_DYNAMIC_CLASS(IconComboBox);
    wxDECLARE_EVENT_TABLE();
};
