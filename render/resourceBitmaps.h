#pragma once
// Named bitmaps of the application's resource folder "res". A name containing "png_"
// names a PNG file, used as stored with its alpha; any other name a BMP file whose
// magenta (255, 0, 255) pixels are transparent.
#include <wx/bitmap.h>

// The bitmap of res/<name>.png or res/<name>.bmp; a BMP is rescaled to size x size when
// size is above 0 and differs from its width. Invalid for an empty or null name or a
// missing or unreadable file.
wxBitmap loadResourceBitmap(const char* name, int size);

// bitmap rescaled to a size x size square (high quality unless fast), also stored back
// into the argument; unchanged when its width already is size.
wxBitmap scaleBitmapToSize(wxBitmap& bitmap, int size, bool fast);
// The same with the size first, leaving the argument alone: a rescaled copy, or the
// bitmap itself when its width already is size.
wxBitmap scaleBitmapToSize(int size, const wxBitmap& bitmap, bool fast);

// The 32-pixel icon for sizes above 16, else the 16-pixel one, rescaled to size x size:
// bicubic when shrinking, bilinear up to nearly double, nearest from double on.
wxBitmap loadIconForSize(const char* name16, const char* name32, int size);

// Greyscale copy (the toolkit's default weights).
wxBitmap makeGreyscaleBitmap(const wxBitmap& bitmap);
// Copy flipped left to right.
wxBitmap makeFlippedBitmap(const wxBitmap& bitmap);
