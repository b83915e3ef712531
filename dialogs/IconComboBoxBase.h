#pragma once
// What a toolbar needs of a combo box whose items carry bitmaps, whatever
// control draws them.
#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class IconComboBoxBase {
public:
    virtual ~IconComboBoxBase() = default;
    // A copy of the item's bitmap; the empty bitmap for an index out of range.
    virtual wxBitmap GetItemBitmap(unsigned int index) const = 0;
    // Replaces the item's bitmap; nothing for an index out of range.
    virtual void SetItemBitmap(unsigned int index, const wxBitmap& bitmap) = 0;
    // The size every item bitmap shares; 0 x 0 before the first one.
    virtual wxSize GetBitmapSize() const = 0;
};
