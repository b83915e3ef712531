#pragma once
// What one gesture or command changed, so that whoever ran it brings every
// view up to date in one place: the canvas applies the canvas's part (end
// in-place editing, place the handles, its tab's toolbars, the scroll range,
// lay out, redraw) and hands the rest to the main window's refresh entry
// point, which updates the trees, tabs, property window and toolbars. Every
// gesture, command, clipboard action, property edit, undo and redo returns
// one; outcomes of steps run together combine with |=.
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
    // For the host's RefreshViews: the selection changed, or elements left the page.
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
