#pragma once
// One way of working on the page canvas with the pointer, without the
// toolkit: the Select tool (select, move, resize, reconnect line ends, drag
// waypoints and table borders, rubber band), a line tool (draw a connector)
// or an insertion tool (put a component where the button goes down). The
// canvas turns each left press, pointer move and left release into page
// units and hands it to the tool the host's current tool names; a lost
// pointer capture cancels the gesture. The tool changes the canvas's
// CanvasState, the page (each finished gesture in one undo step) and the
// selection (through the host), and answers what the canvas and the other
// views must do as an SEditOutcome, which the canvas applies in its one place
// for outcomes. It also names the pointer shape over a point.
//
// A tool keeps nothing between events: a gesture's state lives in the
// CanvasState, so the canvas makes its tools afresh for every event.
#include "core/dimension2d.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "editor/CanvasHandles.h"
#include "editor/EditOutcome.h"

class Diagram;
class IEditorHost;
class WebDocumentTextNode;
class WebHierarchicalElement;
struct CanvasState;
struct SPaletteShape;

// A pointer event in page units and the modifier keys held with it.
struct SPointer {
    kel::core::position2d<kel::s32> at;
    bool shift = false;
    bool control = false; // the toolkit's ControlDown: the Command key on macOS

    // Shift or control: a click toggles the node, and an insertion or line
    // tool stays current after use.
    bool modified() const { return shift || control; }
};

// What only the canvas window can do for a tool: it owns the edit mode (and
// the native text control that comes with it), the keyboard focus and the
// pointer capture, the mind-map topic that is edited at once, and the dialogs
// and palette that need a window.
class ICanvasToolSite {
public:
    virtual ~ICanvasToolSite() = default;

    // The text node in in-place editing, or null.
    virtual WebDocumentTextNode* GetEditedTextNode() const = 0;
    // Makes a text node the edited one; anything else, or null, ends editing.
    virtual void SetEditedTextNode(WebHierarchicalElement* node) = 0;
    // The canvas takes the keyboard focus and the pointer until the release.
    virtual void HoldPointer() = 0;
    // The canvas takes the keyboard focus alone: what a press puts on the
    // page is for the keys that follow it (Tab on a new mind map, the arrows
    // on a new shape), while the press's dialogs still need the pointer.
    virtual void TakeKeyboard() = 0;
    // A mind-map marker was pressed: the add-topic marker adds a sub-topic
    // (edited at once), the expand and collapse markers open and close the
    // branch. Other handles do nothing here.
    virtual void ActivateMarker(EditorHandle handle) = 0;
    // What the canvas shows, in page units.
    virtual kel::core::dimension2d<kel::s32> GetVisibleSize() const = 0;
    // The table tool's prompt ("Create Table", rows and columns, 3 each at
    // first): the two answers as typed; false when it was cancelled.
    virtual bool AskTableSize(kel::core::stringw& rows, kel::core::stringw& columns) = 0;
    // The tool palette's selected shape-set shape; false when none is
    // selected or its drawing cannot be read.
    virtual bool GetPaletteShape(SPaletteShape& shape) = 0;
};

// What every tool works on. The page may be null: the tools then change nothing.
struct SCanvasToolContext {
    CanvasState& state;
    Diagram* page;
    IEditorHost& host;
    ICanvasToolSite& site;
};

class CanvasTool {
public:
    using point = kel::core::position2d<kel::s32>;

    explicit CanvasTool(const SCanvasToolContext& context)
        : state(context.state), page(context.page), host(context.host), site(context.site)
    {
    }
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool&) = delete;
    CanvasTool& operator=(const CanvasTool&) = delete;

    // The left button went down.
    virtual SEditOutcome press(const SPointer& p) = 0;
    // The pointer moved, with the button held or not.
    virtual SEditOutcome move(const SPointer& p) = 0;
    // The left button went up: the gesture is finished.
    virtual SEditOutcome release(const SPointer& p) = 0;
    // The pointer capture went elsewhere: the gesture is dropped without a
    // change to the page, and the button counts as up.
    virtual SEditOutcome cancel();
    // The pointer shape over a page point.
    virtual SCursorChoice cursor(const point& p) const = 0;

protected:
    CanvasState& state;
    Diagram* page;
    IEditorHost& host;
    ICanvasToolSite& site;
};
