#pragma once
// The panel from which the user picks the current tool: a grid of icon cells
// with labels, first the component catalogue's 20 tools (Select first), then
// the shapes of the shape sets in the resource folder "shapes", each group
// under its heading. A click makes the cell's tool the host's current tool,
// once what is typed into the panes is entered (a refused text keeps the tool);
// the cell of the current tool is drawn highlighted (for a shape, the one
// clicked last, as every shape shares one tool). The palette paints itself
// and is scrolled by its host window (ToolSetPaletteManagerWindow), which
// owns the scroll bar; where the cells go is ToolSetPaletteLayout's.
//
// For the insertion of a shape the palette reads the shape's drawing once and
// keeps it; a drawing that cannot be read is not kept, so the next request
// tries the file again.
#include <wx/bitmap.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

#include "core/dynarray.h"
#include "core/kelString.h"
#include "dialogs/ToplevelPaintFreeze.h"
#include "document/ElementTypeId.h"
#include "editor/ToolSetPaletteLayout.h"
#include "nodes/SPolyData.h"

class wxDC;

// Its picture changes only with the tools and the current tool, never with the
// document: a freeze of the main window leaves it unpainted.
class ToolSetPalette : public FollowsToplevelFreeze<wxPanel> {
public:
    // One cell's tool and pictures.
    struct SToolSetPaletteItem {
        int commandId = -1;
        ElementTypeId typeTag = 0xFFFFFFFF;
        wxBitmap normalBitmap;    // greyscale, for a cell neither selected nor hovered
        wxBitmap highlightBitmap; // in colour
        wxBitmap scaledNormalBitmap;
        wxBitmap scaledHighlightBitmap;
        // The drawing of a shape (UTF-8); empty for the catalogue's tools.
        kel::core::stringc shapeFile;
        bool keepColors = true;
    };

    // Icons this wide or wider are drawn at kScaledIconWidth.
    static constexpr int kWideIconWidth = 64;
    static constexpr int kScaledIconWidth = 30;
    // Labels are drawn at kLabelPointSize; one with a word too wide for its
    // cell a point smaller at a time, down to kSmallestLabelPointSize, before
    // it is shortened.
    static constexpr int kLabelPointSize = 10;
    static constexpr int kSmallestLabelPointSize = 7;
    static constexpr int kSmallerLabelSizes = kLabelPointSize - kSmallestLabelPointSize;

    explicit ToolSetPalette(wxWindow* parent);
    ~ToolSetPalette() override;

    // The host's current tool changed elsewhere: repaints. The arguments are
    // not used; the highlight follows the host's current tool.
    void SetSelectedTool(int commandId, bool select, int row);

    // The drawing of the shape clicked last, read on first use and kept; null
    // when the last click hit no shape, or the drawing cannot be read into a
    // polygon. Each output is written only when its pointer is not null. The
    // list stays valid while the palette lives; callers copy it.
    const kel::core::dynarray<SPolyData>* GetSelectedCustomShape(float* outWidth, float* outHeight,
                                                                 bool* outKeepColors);
    // The label of the shape clicked last, which a shape made from it keeps;
    // empty when the last click hit no shape.
    kel::core::stringw GetSelectedShapeLabel() const;

    // ---- Scrolling, for the host
    // A measuring pass at the current size and scroll position.
    void UpdateLayout();
    int GetScrollRange() const { return layout.getScrollRange(); }
    // The window's own, per scroll bar, stays callable beside it.
    using wxPanel::GetScrollRange;
    int GetVisibleHeight() const { return layout.getClientHeight(); }
    int GetContentHeight() const { return layout.getContentHeight(); }
    int GetPageSize() const { return 0; }
    int GetScrollPosition() const { return layout.getScrollPosition(); }
    // Stores the position and repaints; nothing when it is unchanged.
    void SetScrollPosition(int position);

    // A click at a window point: the entry hit (-1 for none) becomes the
    // selected index and its command goes to the host's OnToolSelected (-1
    // when nothing was hit). Returns the index.
    int HandleClick(int x, int y);

    // ---- What the palette holds
    int GetEntryCount() const { return static_cast<int>(items.size()); }
    const SToolSetPaletteItem& GetEntry(int index) const { return items[index]; }
    int GetSelectedIndex() const { return selectedIndex; }
    const ToolSetPaletteLayout& GetLayout() const { return layout; }
    // Whether the entry is drawn as the current tool.
    bool IsEntrySelected(int index) const;
    // The bitmap the entry's icon is drawn with now (scaled when wide), or an
    // invalid one.
    wxBitmap GetDrawnIcon(int index, bool highlighted);
    // How many drawings are kept.
    size_t GetCachedShapeCount() const { return shapeCache.size(); }

    // Paints the palette as OnPaint does, into any device context.
    void PaintTo(wxDC& dc);

private:
    struct SCustomShapeCacheEntry {
        kel::core::stringc path;
        kel::core::dynarray<SPolyData> polygons;
        float width = 0.f;
        float height = 0.f;
    };

    void AddEntry(const kel::core::stringw& label, int commandId, ElementTypeId tag, int group, const wxBitmap& icon);
    void LoadShapeSets(const char* folder);
    static void MakeEntryBitmaps(const wxBitmap& icon, wxBitmap& normal, wxBitmap& highlight);
    // The layout pass; painting when dc is given, measuring otherwise.
    void Draw(wxDC* dc);
    void DrawLabel(wxDC& dc, int index, int iconHeight);
    ToolSetPaletteLayout::SMeasures MakeMeasures(wxDC& dc) const;
    // The cells' font (step 0) or one of its smaller sizes, a point a step.
    wxFont LabelFont(int fontStep) const;

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);

    std::vector<SToolSetPaletteItem> items;
    ToolSetPaletteLayout layout;
    // Kept apart, so a returned list stays where it is as the cache grows.
    std::vector<std::unique_ptr<SCustomShapeCacheEntry>> shapeCache;
    bool hover = false;
    wxPoint mousePosition;
    int selectedIndex = -1;

    wxDECLARE_EVENT_TABLE();
};
