#pragma once
// A picture of the page as the canvas last drew it, kept while a move or
// resize runs. The page does not change during such a gesture: only the
// overlays follow the pointer. So each repaint of the gesture copies this
// picture and draws the overlays over it, instead of drawing every node of
// the page again, which on a busy page zoomed out costs tens of
// milliseconds a pointer move.
//
// A picture belongs to one view of one drawing of the page: the zoom, the
// scroll, the window size, the render flags, the layout it was drawn after,
// and the selection and edited node it was drawn with. When any of these
// differ the canvas draws the page afresh and takes a new picture, so an
// auto-scroll or an undo in the middle of a drag shows what it changed.
#include <tuple>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "core/kelTypes.h"
#include "core/position2d.h"

class WebHierarchicalElement;
class wxDC;

class CanvasPageSnapshot {
public:
    // What the page was drawn for.
    struct SView {
        wxSize size;
        float zoom = 1.f;
        kel::core::position2d<kel::s32> scroll{0, 0};
        kel::u32 renderFlags = 0;
        int layoutCount = 0;
        // Every change of the document closes or merges an undo step, or
        // moves through the history.
        kel::u64 historySerial = 0;
        kel::u32 undoSteps = 0;
        kel::u32 redoSteps = 0;
        const WebHierarchicalElement* page = nullptr;
        const WebHierarchicalElement* selected = nullptr;
        const WebHierarchicalElement* edited = nullptr;

        bool operator==(const SView& o) const
        {
            return std::tie(size, zoom, scroll, renderFlags, layoutCount, historySerial, undoSteps, redoSteps, page,
                            selected, edited) == std::tie(o.size, o.zoom, o.scroll, o.renderFlags, o.layoutCount,
                                                          o.historySerial, o.undoSteps, o.redoSteps, o.page,
                                                          o.selected, o.edited);
        }
    };

    // Copies the picture onto dc, at its top-left pixel, when one was taken
    // for this view. False (dc untouched) otherwise.
    bool paint(wxDC& dc, const SView& view) const;
    // Keeps what dc shows over view.size: the page just drawn there in full.
    void take(wxDC& dc, const SView& view);
    // Lets the picture go (its memory too).
    void forget();
    bool has() const { return picture.IsOk(); }

private:
    wxBitmap picture;
    SView taken;
};
