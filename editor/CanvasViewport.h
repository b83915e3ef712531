#pragma once
// Where the page canvas looks at its page, without the toolkit: the zoom and
// its bounds, the scroll position, the conversions between window pixels and
// page units, and the whole model of the canvas's two scroll bars - how far
// the page reaches (its extent, a margin around the nodes, and everything
// dragged so far in a gesture), where the bars stand, when they and the
// corner filler show, and how the view scrolls by itself while the pointer
// drags near an edge. Also the zoom box's text, in and out, and the mouse
// wheel's adding up of small rotations into whole steps.
//
// The canvas gives it the page's extent and the gesture state, and applies
// the bar values it answers to the real bars. Arithmetic that could leave the
// int range (positions near the layout limit of +-1e9, a zoom of 20) is done
// in 64 bits and saturated once.
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "editor/CanvasState.h"

class CanvasViewport {
public:
    using point = kel::core::position2d<kel::s32>;
    using area = kel::core::rect<kel::s32>;
    using size = kel::core::dimension2d<kel::s32>;

    // Zooms outside these bounds (both included) are refused.
    static constexpr kel::f32 kMinZoom = 0.00001f;
    static constexpr kel::f32 kMaxZoom = 20.f;
    // One wheel step: zoom by this much, or scroll this many page units.
    static constexpr kel::f32 kWheelZoomStep = 0.1f;
    static constexpr kel::s32 kWheelScrollStep = 20;
    // Room kept around the nodes, in page units (none on an empty page).
    static constexpr kel::s32 kNodeMargin = 20;
    // Auto-scroll starts this close to the left and top edges, and this far
    // before the right and bottom ones.
    static constexpr kel::s32 kAutoScrollNearMargin = 10;
    static constexpr kel::s32 kAutoScrollFarMargin = 100;
    // Largest scroll per axis and call: a timer tick, a layout, and bringing
    // a rectangle into view.
    static constexpr kel::s32 kAutoScrollStep = 100;
    static constexpr kel::s32 kScrollIntoViewStep = 1000;

    // ---- View transform
    kel::f32 getZoom() const { return zoom; }
    // Stores the zoom when it lies in kMinZoom..kMaxZoom; false (and nothing
    // changes) otherwise, NaN included.
    bool setZoom(kel::f32 value);
    // The page point at the window's top-left corner.
    point getScroll() const { return scroll; }
    void setScroll(const point& value) { scroll = value; }
    // Added to the scroll position to give the bars' positions; not zero when
    // the page reaches into negative coordinates.
    point getScrollOrigin() const { return origin; }

    // Window pixels to page units: int(px / zoom) + scroll.
    point windowToDocument(const point& window) const;
    // Page units to window pixels: int((p - scroll) * zoom), saturated.
    point documentToWindow(const point& page) const;
    kel::s32 windowLengthToDocument(kel::s32 length) const;
    // The window rectangle the caret timer invalidates for a caret rectangle in
    // page units: one unit more on every side, scaled.
    area caretWindowRect(const area& caret) const;

    // ---- Scroll bars
    // One bar as the toolkit's SetScrollbar takes it.
    struct SBar {
        kel::s32 position = 0;
        kel::s32 thumbSize = 0;
        kel::s32 range = 0;
        kel::s32 pageSize = 0;
        bool operator==(const SBar& o) const
        {
            return position == o.position && thumbSize == o.thumbSize && range == o.range && pageSize == o.pageSize;
        }
    };
    struct SBars {
        SBar horizontal;
        SBar vertical;
        // The canvas's record of what is shown; every bar and the corner filler
        // start shown, as the toolkit creates them.
        bool horizontalShown = true;
        bool verticalShown = true;
        bool cornerShown = true;
    };
    // What the page gives: its extent from the last layout and the box around
    // its nodes (margin 0); hasNodes false for a page without children.
    struct SPageExtent {
        area pageExtent;
        area nodesBounds;
        bool hasNodes = false;
    };
    // The gesture as the bars see it: whether a handle drag, a move or a line
    // drag runs with the button held, whether it is a line drag (the pointer
    // alone counts then), the pointer and the dragged rectangles.
    struct SDrag {
        bool active = false;
        bool lineDrag = false;
        point current{0, 0};
        const kel::core::dynarray<SDraggingRect>* rects = nullptr;
    };
    struct SUpdate {
        bool scrolled = false;          // the scroll position moved
        bool visibilityChanged = false; // a bar or the corner filler showed or hid
    };

    // Brings the bars in step with the page for a client area in pixels; with
    // autoScroll and an active drag the view moves up to maxStep units per
    // axis towards the pointer when it is near an edge.
    SUpdate updateScrollbars(const size& clientSize, const SPageExtent& page, const SDrag& drag, bool autoScroll,
                             kel::s32 maxStep);
    // Scrolls until the rectangle's centre lies inside the auto-scroll margins
    // (up to kScrollIntoViewStep per axis), then updates the bars as above.
    SUpdate scrollRectIntoView(const size& clientSize, const SPageExtent& page, const SDrag& drag,
                               const area& pageRect);
    const SBars& getBars() const { return bars; }
    // The scroll position the bars give: their positions minus the origin,
    // each position kept inside the bar as the toolkit keeps it.
    void takeScrollFromBars(kel::s32 horizontalPosition, kel::s32 verticalPosition);
    // Where a bar really stands once the toolkit has kept the position inside it.
    static kel::s32 shownPosition(const SBar& bar);

    // Everything dragged so far in this gesture; keeps the range from
    // shrinking until the gesture ends.
    const area& getDragExtent() const { return dragExtent; }
    void resetDragExtent() { dragExtent = area(0, 0, 0, 0); }

    // The vertical bar's position after one wheel step in direction (+1 down,
    // -1 up), kept in 0..range.
    static kel::s32 wheelScrollPosition(kel::s32 position, kel::s32 direction, kel::s32 range);

    // ---- The zoom box
    // Every "%" removed, the rest a whole base-10 number (leading blanks and a
    // sign allowed, nothing after the digits); true with the number / 100.
    // Whether the zoom is in bounds is setZoom's question.
    static bool parseZoomText(const kel::core::stringw& text, kel::f32& zoomOut);
    // The zoom in whole percent, rounded: "150%".
    static kel::core::stringw formatZoomText(kel::f32 zoom);

private:
    area extentFor(const SPageExtent& page, const SDrag& drag, bool autoScroll, bool& armed, point& target);
    bool scrollTowards(const point& target, const size& view, kel::s32 maxStep);
    SUpdate placeBars(const area& extent, const size& view);

    kel::f32 zoom = 1.f;
    point scroll{0, 0};
    point origin{0, 0};
    area dragExtent{0, 0, 0, 0};
    SBars bars;
};

// The mouse wheel's rotation added up into whole steps: a mouse sends one
// whole step per notch, a touchpad many small rotations. A turn the other way
// starts over, and a step drops what rotation it had beyond one step (one
// event is never more than one step).
class WheelAccumulator {
public:
    // +1 for a step away from the user, -1 towards, 0 while a step is not yet
    // complete. delta is the rotation of one whole step (the toolkit's wheel
    // delta; 120 when it gives none).
    kel::s32 add(kel::s32 rotation, kel::s32 delta);
    void reset() { rotation = 0; }

private:
    kel::s64 rotation = 0;
};
