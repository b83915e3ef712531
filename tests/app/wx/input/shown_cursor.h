#pragma once
// The pointer shape the display server shows at the pointer, read through the
// X fixes extension: its size, hot spot and pixels. Two pointer shapes look
// the same exactly when these are equal. Kept apart from the tests, whose
// toolkit headers clash with Xlib's macros.
#include <vector>

struct ShownCursor {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const ShownCursor& o) const
    {
        return width == o.width && height == o.height && hotX == o.hotX && hotY == o.hotY && pixels == o.pixels;
    }
    bool operator!=(const ShownCursor& o) const { return !(*this == o); }
};

// False when the display cannot be opened or has no X fixes extension.
bool canReadShownCursor();
// The cursor shown now; empty (width 0) when it cannot be read.
ShownCursor readShownCursor();
