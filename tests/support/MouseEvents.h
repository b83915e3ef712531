#pragma once
// Mouse events sent to a window as the toolkit sends them, without moving the
// real pointer: for window tests that drive a gesture step by step and look
// at the state between the steps.
#include <wx/event.h>
#include <wx/window.h>

namespace mousetest {

// One event of type at a window pixel; held: the left button is down during
// it; modifiers are wxMOD_ bits. True when a handler took it.
inline bool send(wxWindow* window, wxEventType type, const wxPoint& pixel, bool held, int modifiers = wxMOD_NONE)
{
    wxMouseEvent event(type);
    event.SetPosition(pixel);
    event.m_leftDown = held;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}

// A press at from, moves with the button held half way and to to, and the
// release at to.
inline void drag(wxWindow* window, const wxPoint& from, const wxPoint& to, int modifiers = wxMOD_NONE)
{
    send(window, wxEVT_LEFT_DOWN, from, true, modifiers);
    send(window, wxEVT_MOTION, (from + to) / 2, true, modifiers);
    send(window, wxEVT_MOTION, to, true, modifiers);
    send(window, wxEVT_LEFT_UP, to, false, modifiers);
}

} // namespace mousetest
