#pragma once
// What one gesture or command changed, so that whoever ran it brings every
// view up to date in one place. Every gesture, command, clipboard action,
// property edit, undo and redo returns one; outcomes of steps run together
// combine with |=. The canvas that ran it applies it (WebDocumentEditor::
// ApplyOutcome), or the main window for its own commands (MainFrame::
// ApplyOutcome, which hands the canvas fields to the tab in front).
//
// Two vocabularies, one for each side:
// - The fields below are the canvas's own: what the canvas that ran the
//   step does to itself at once, before anything else (end in-place editing,
//   place its handles, its scroll range, lay out or redraw its page, its
//   tab's toolbars). No other window reads them.
// - refresh is for everything else, through the host's RefreshViews: the
//   trees, every open tab, the property window, the title, the recent-files
//   menu (RefreshFlags in EditorHost.h). Its flags alone decide which views
//   are refreshed; a view they do not name keeps what it shows.
// Where both could say the same, the field is for the canvas that ran the
// step and the flag for the other tabs too: Content lays out and redraws
// every open tab, Selection updates every tab's handles and toolbars. Ask
// for the flag only when another view shows the change: a gesture that
// changed only its own page's look sets relayout and, when the property
// window shows the values it changed, Properties.
#include "editor/EditorHost.h"

struct SEditOutcome {
    // End in-place text editing (the edited node left the page, or cells merged).
    bool endEditing = false;
    // Lay the page out again and redraw it.
    bool relayout = false;
    // Redraw without a new layout.
    bool redraw = false;
    // The canvas places its handles again: the selection changed on it
    // without a new layout (a click, the rubber band).
    bool handles = false;
    // The tab's text toolbar shows the font at the caret again: the caret or
    // the text selection moved, or the edited text changed.
    bool textToolbar = false;
    // The scroll range takes in what is being dragged.
    bool scrollRange = false;
    // The tab's formatting toolbars (and the in-place text control) show the
    // selection's formatting again: it changed.
    bool toolbars = false;
    // For the host's RefreshViews: what the other views must show anew.
    RefreshFlags refresh = RefreshFlags::Nothing;

    // True when there is anything to apply.
    bool any() const
    {
        return endEditing || relayout || redraw || handles || textToolbar || scrollRange || toolbars ||
               refresh != RefreshFlags::Nothing;
    }
    // A command that ran answers true.
    explicit operator bool() const { return any(); }

    SEditOutcome& operator|=(const SEditOutcome& other)
    {
        endEditing = endEditing || other.endEditing;
        relayout = relayout || other.relayout;
        redraw = redraw || other.redraw;
        handles = handles || other.handles;
        textToolbar = textToolbar || other.textToolbar;
        scrollRange = scrollRange || other.scrollRange;
        toolbars = toolbars || other.toolbars;
        refresh = refresh | other.refresh;
        return *this;
    }
};

// An outcome that asks only for the host's refresh with flags.
inline SEditOutcome refreshOutcome(RefreshFlags flags)
{
    SEditOutcome outcome;
    outcome.refresh = flags;
    return outcome;
}
