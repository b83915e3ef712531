/*
 * Copies the displayed cursor image into a plain value through a separate X connection, opened at
 * the first call and kept for later ones.
 */
#include "shown_cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

// One connection of the test's own, beside the toolkit's.
Display* display()
{
    static Display* const d = XOpenDisplay(nullptr);
    return d;
}

} // namespace

bool canReadShownCursor()
{
    int event = 0, error = 0;
    return display() && XFixesQueryExtension(display(), &event, &error);
}

ShownCursor readShownCursor()
{
    ShownCursor c;
    if (!canReadShownCursor())
        return c;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display())) {
        c.width = image->width;
        c.height = image->height;
        c.hotX = image->xhot;
        c.hotY = image->yhot;
        // One array entry per pixel, so 24 by 24 gives 576; copied before XFree releases them.
        c.pixels.assign(image->pixels, image->pixels + image->width * image->height);
        XFree(image);
    }
    return c;
}
