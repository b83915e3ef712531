#pragma once
// What the page canvas, its tab, the formatting toolbars and the tool
// palette ask of the application shell: the open document, the selection,
// the current tool, the view flags, the one refresh entry point and a few
// services of the main window. The editor never includes the shell; the
// main window implements this and installs itself with setEditorHost while
// it lives, and tests install a fake.
//
// A service whose window arrives later (the notebook's tabs, the tool
// palette, the property window, delete) answers null or does nothing until
// then.
#include "core/SColor.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/ElementTypeId.h"
#include "render/WebRenderer.h"

class SelectionModel;
class ToolSetPalette;
class WebDocument;
class WebDocumentView;
class WebHierarchicalElement;
class wxWindow;

// What RefreshViews brings up to date; flags combine with |. Only what they
// name is refreshed (EditOutcome.h says which vocabulary is for what). The
// property window is rebuilt for every flag but TextControl and RecentFiles.
enum class RefreshFlags : kel::u32 {
    Nothing = 0,
    PagesRemoved = 1, // close the tabs of pages no longer in the document
    Structure = 2,    // the explorer trees and the tab captions
    Content = 4,      // lay out and redraw the open tabs
    Selection = 8,    // the tabs' handles and toolbars for a new selection
    TextControl = 16, // rebuild the native in-place text control
    Title = 32,       // the window title with its modified mark, and the trees
    RecentFiles = 64, // the recent-files menu
    // The property window alone: the selection's values changed (typed
    // text, a nudge, a format), and no other view shows them.
    Properties = 128,
};

constexpr RefreshFlags operator|(RefreshFlags a, RefreshFlags b)
{
    return static_cast<RefreshFlags>(static_cast<kel::u32>(a) | static_cast<kel::u32>(b));
}

constexpr bool hasFlag(RefreshFlags flags, RefreshFlags flag)
{
    return (static_cast<kel::u32>(flags) & static_cast<kel::u32>(flag)) != 0;
}

// The view switches of the View menu: read by the canvas, never stored.
// (The fourth, native text input, is nodes/NativeTextInput.h's.)
struct SViewFlags {
    bool showObjectOutlines = false;
    bool showGrid = true;
    bool snapToGrid = false;

    // The renderer's flags for drawing a page.
    kel::u32 renderFlags() const
    {
        return (showObjectOutlines ? kel::u32(RENDER_FLAG_OBJECT_OUTLINES) : 0u) |
               (showGrid ? kel::u32(RENDER_FLAG_GRID) : 0u);
    }
};

class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // The open document; null only while it is being replaced.
    virtual WebDocument* GetDocument() = 0;
    // The page of the selected tab, or null.
    virtual WebHierarchicalElement* GetCurrentPage() = 0;

    // The selection, for reading and for node-list changes. The host keeps
    // it on the page in front as PageInFront.h says: nothing selected is
    // that page selected, and when another page comes to the front only it
    // or a node on it stays selected.
    virtual SelectionModel& GetSelection() = 0;
    // SelectionModel::SetSelectedElement, null standing for the page in front
    // (PageInFront::toSelect), then, when it changed and refresh is set,
    // RefreshViews(RefreshFlags::Selection).
    virtual bool SetSelectedElement(WebHierarchicalElement* element, bool clearNodes, bool refresh) = 0;

    // The insertion tool: ETI_UNKNOWN is the Select tool, any other tag the
    // kind of component the next click on a page inserts.
    virtual ElementTypeId GetCurrentToolType() = 0;
    // Makes the catalogue row of the tag the current tool and highlights it
    // in the palette; nothing when it already is, or without a palette.
    virtual void SelectTool(ElementTypeId tag) = 0;
    // The tool command of a catalogue or palette entry (ID_TOOL_FIRST ...).
    virtual void OnToolSelected(int commandId) = 0;

    virtual const SViewFlags& GetViewFlags() = 0;

    // The one refresh entry point after any change. It first follows the
    // page in front (PageInFront::follow): a selection that gives way to the
    // page refreshes as a Properties flag would.
    virtual void RefreshViews(RefreshFlags flags) = 0;
    // The tab of a page, opened when absent; with activate it is selected,
    // its editor focused and the page made the primary selection. Null
    // without a notebook or element.
    virtual WebDocumentView* OpenPage(WebHierarchicalElement* element, bool activate) = 0;

    virtual bool IsPropertyWindowShown() = 0;
    // The tool palette, or null before it exists.
    virtual ToolSetPalette* GetToolSetPalette() = 0;

    // The modal colour dialog placed under anchor. Returns the colour chosen
    // with OK (alpha 255) and sets *changed; returns initial and leaves
    // *changed alone otherwise.
    virtual kel::video::SColor PickColorNearWindow(wxWindow* parent, kel::video::SColor initial, wxWindow* anchor,
                                                   bool* changed) = 0;
    // A hyperlink of the document: opened in the browser only when it is a
    // web or mail address.
    virtual void OpenDocumentLink(const kel::core::stringw& url) = 0;
    // The Delete command, as from the menu.
    virtual void RunDeleteCommand() = 0;
    // Asked before a click or a choice takes the keyboard or changes what
    // the panes show: what is typed into them and not yet entered is entered
    // on the element it was typed for, one undo step as Return gives. False
    // when a text was refused: the host told it, the text keeps its field
    // and the keyboard, and the caller leaves the click undone.
    virtual bool EnterTypedValues() = 0;
};

// The host installed, or null when none is.
IEditorHost* getEditorHost();
// The host in use: the installed one, else one that has no document, no
// selection and no tool, answers with defaults and ignores every request. So
// a window that outlives the main window (or a test's host) needs no test.
IEditorHost& editorHost();
// Installs a host (not owned); null removes it.
void setEditorHost(IEditorHost* host);
