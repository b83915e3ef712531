#pragma once
// The pixels of a window's client area, for window tests that compare what is
// shown. screenOf reads them from the screen; pixelsOf through the window
// itself. Under Xvfb later reads through the screen's device context have been
// seen to give back an earlier read's pixels for some windows: a test that
// reads one window more than once reads it through the window.
#include <wx/bitmap.h>
#include <wx/dcclient.h>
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

// The pixels of window's client area as drawn, read through the window itself.
inline wxImage pixelsOf(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size.x, size.y, 24);
    {
        wxMemoryDC memory(shot);
        wxClientDC drawn(window);
        memory.Blit(0, 0, size.x, size.y, &drawn, 0, 0);
    }
    return shot.ConvertToImage();
}
