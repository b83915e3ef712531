#pragma once
// The canvas's selection rules, without the toolkit: which node of the page
// counts as selected, what lies under a point, what a click selects (plain,
// toggling with Ctrl or Shift, on a link, a second click that edits), and what
// a rubber band selects. It changes the selection through the editor host, so
// the views refresh as after any selection change, and answers what the
// canvas must do next (edit the text, refresh its toolbar).
//
// The toggle rules keep every node once: the multi-selection never lists a
// node twice nor lists the primary element beside itself, so a command over
// the selection never acts on a node twice.
#include <functional>

#include "core/kelTypes.h"
#include "core/linkedlist.h"
#include "core/position2d.h"
#include "core/rect.h"

class Diagram;
class IEditorHost;
class SelectionModel;
class WebDocumentNode;
class WebHierarchicalElement;

// The topmost node at the point, or the page itself when none is hit; null
// without a page.
WebDocumentNode* findCanvasNodeAt(Diagram* page, kel::s32 x, kel::s32 y, bool containersOnly, bool visibleOnly,
                                  bool hitTestable);

class CanvasSelection {
public:
    // Makes a node the node in edit mode (null ends editing); the canvas's
    // SetEditedTextNode. It runs before the node is told where the click was.
    using EditCallback = std::function<void(WebDocumentNode*)>;

    // page may be null (nothing happens then); host must outlive the object.
    CanvasSelection(Diagram* page, IEditorHost& host, EditCallback setEdited = {})
        : page(page), host(host), setEdited(std::move(setEdited))
    {
    }

    // What a click did and what the canvas does after it.
    struct SSelectResult {
        bool hit = false;             // a node or the page was under the point
        bool openedLink = false;      // a link was followed instead of selecting
        bool textToolbarRefresh = false; // the node took the caret: refresh the text toolbar
    };
    // Selects at the point. caretOnly places the caret instead of starting
    // text editing (double and right clicks); toggle adds or removes the node
    // (Ctrl or Shift held).
    SSelectResult selectAt(kel::s32 x, kel::s32 y, bool caretOnly, bool toggle);

    // The rubber band from press to current: the visible nodes it touches,
    // the one whose centre lies nearest to current made primary, the others
    // in collection order. Nothing changes when the band touches nothing.
    // The host is not asked to refresh its views: the canvas repaints itself
    // while the band moves, and the release refreshes the rest once.
    // True when the primary element changed.
    bool updateRubberBand(const kel::core::position2d<kel::s32>& press,
                          const kel::core::position2d<kel::s32>& current);

private:
    void toggle(WebDocumentNode* p);
    bool followLink(WebDocumentNode* p, kel::s32 x, kel::s32 y);

    Diagram* page;
    IEditorHost& host;
    EditCallback setEdited;
};
