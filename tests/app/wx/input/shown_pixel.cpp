/*
 * Reads pixels of the root window through a separate X connection, opened once, and adds up their
 * colour channels, for one point or for a count over a rectangle. Both readers fetch an image,
 * split its pixels by the image's own masks and destroy it before returning.
 */
#include "shown_pixel.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One connection of the test's own, beside the toolkit's.
Display* display()
{
    static Display* const d = XOpenDisplay(nullptr);
    return d;
}

// The part of pixel under mask, shifted down to its lowest bit.
int channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no lowest bit, and the loop below would not end.
    if (!mask)
        return 0;
    // For example pixel 0x123456 under mask 0xff00 leaves 0x3400, and eight shifts bring it down
    // to 0x34, which is 52.
    unsigned long part = pixel & mask;
    for (; !(mask & 1); mask >>= 1)
        part >>= 1;
    return static_cast<int>(part);
}

} // namespace

int shownBrightnessAt(int screenX, int screenY)
{
    if (!display())
        return -1;
    XImage* image = XGetImage(display(), DefaultRootWindow(display()), screenX, screenY, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const int sum =
        channel(pixel, image->red_mask) + channel(pixel, image->green_mask) + channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return sum;
}

int shownDarkPixelsIn(int screenX, int screenY, int width, int height)
{
    if (!display() || width <= 0 || height <= 0)
        return -1;
    XImage* image = XGetImage(display(), DefaultRootWindow(display()), screenX, screenY, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The comparison adds 1 or 0: channels 90, 90 and 90 make 270 and count, 100 each make
            // 300 and do not.
            dark +=
                channel(pixel, image->red_mask) + channel(pixel, image->green_mask) + channel(pixel, image->blue_mask) <
                300;
        }
    XDestroyImage(image);
    return dark;
}
