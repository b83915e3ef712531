#pragma once
// The main window's size at start-up, from the screen size: nothing of the
// window's size is stored between runs.
#include "core/dimension2d.h"
#include "core/kelTypes.h"

// Width by the screen width: 1600 from 1900 on, 1100 from 1200, 940 from 940,
// else 800. The height keeps the screen's aspect ratio (single precision,
// truncated) and leaves at least 40 pixels of the screen's height free.
kel::core::dimension2d<kel::s32> chooseMainWindowSize(kel::s32 screenWidth, kel::s32 screenHeight);
