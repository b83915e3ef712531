#include "editor/wx/CanvasPageSnapshot.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

bool CanvasPageSnapshot::paint(wxDC& dc, const SView& view) const
{
    if (!picture.IsOk() || !(taken == view))
        return false;
    // In device pixels, whatever scale the pass left on the context.
    double scaleX = 1.0, scaleY = 1.0;
    dc.GetUserScale(&scaleX, &scaleY);
    dc.SetUserScale(1.0, 1.0);
    dc.DrawBitmap(picture, 0, 0, false);
    dc.SetUserScale(scaleX, scaleY);
    return true;
}

void CanvasPageSnapshot::take(wxDC& dc, const SView& view)
{
    forget();
    if (view.size.x <= 0 || view.size.y <= 0)
        return;
    // At the context's own pixel density, so a high-resolution screen keeps
    // its sharpness during the drag.
    wxBitmap shot;
    if (!shot.CreateWithDIPSize(view.size, dc.GetContentScaleFactor(), 24))
        return;
    double scaleX = 1.0, scaleY = 1.0;
    dc.GetUserScale(&scaleX, &scaleY);
    dc.SetUserScale(1.0, 1.0);
    bool copied = false;
    {
        wxMemoryDC to(shot);
        copied = to.Blit(0, 0, view.size.x, view.size.y, &dc, 0, 0);
    }
    dc.SetUserScale(scaleX, scaleY);
    if (!copied)
        return;
    picture = shot;
    taken = view;
}

void CanvasPageSnapshot::forget()
{
    picture = wxBitmap();
    taken = SView();
}
