#pragma once
// The pixels of a window's client area as the screen shows them, for window
// tests that compare what is on the display. Under Xvfb later reads through
// the screen's device context have been seen to give back an earlier read's
// pixels for some windows: a test that reads one window more than once reads
// it through the window itself instead.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

inline wxImage screenOf(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxBitmap shot(size.x, size.y, 24);
    {
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return shot.ConvertToImage();
}
