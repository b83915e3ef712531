#pragma once
// The colour the display server shows at a point of the screen, read from the
// server itself: what a user sees there, a top-level window's own
// transparency included. The toolkit's reads of the screen may give back an
// earlier read's pixels. Kept apart from the tests, whose toolkit headers
// clash with Xlib's macros.

// The red, green and blue there added up (0 to 765 on a display of 8 bits a
// colour); -1 when the display cannot be read.
int shownBrightnessAt(int screenX, int screenY);

// How many pixels of the screen's rectangle at (screenX, screenY), width by
// height, the display server shows dark, as text is drawn (red, green and blue
// adding up below 300); -1 when the display cannot be read.
int shownDarkPixelsIn(int screenX, int screenY, int width, int height);
