#pragma once
// Icons of the resource folder, read once per run. Menus are built afresh
// every time they open (a context menu per right-click), and each names up to
// thirty icons; reading and rescaling those files each time would cost more
// than building the menu. Every bitmap asked for is therefore kept by its name
// and size until the program ends, a missing one as the invalid bitmap, so a
// missing file is looked for once.
//
// User-interface thread only, like every toolkit bitmap.
#include <wx/bitmap.h>

// loadResourceBitmap(name, 0) brought to a size x size square by
// scaleBitmapToSize (high quality) when size is above 0, or as stored for 0.
// Invalid for a null or empty name and for a missing or unreadable file.
// Callers get their own copy of the kept bitmap (the toolkit shares the
// pixels until one side changes them).
wxBitmap getResourceIcon(const char* name, int size);

// Forgets every kept icon, for tests that point the resource folder elsewhere.
void clearResourceIconCache();

// How many name and size pairs are kept.
std::size_t getResourceIconCacheSize();
