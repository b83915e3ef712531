#pragma once
// One coloured polygon of a multi-polygon drawing: its colours, how it is
// filled, its border and its points. The points are relative to the drawing's
// box, (0, 0) its upper-left and (1, 1) its lower-right corner, so the polygon
// stretches with the node that shows it; values outside 0..1 reach outside the
// box. The shape loader makes these records, the palette keeps them and a
// multi-polygon node stores and draws them. Copying a record copies both point
// lists.
#include "core/SColor.h"
#include "core/dynarray.h"
#include "core/kelTypes.h"
#include "core/position2d.h"

struct SPolyData {
    kel::video::SColor fillColor{0};
    // With useGradient the fill runs from gradientColor to fillColor.
    kel::video::SColor gradientColor{0};
    kel::video::SColor borderColor{0};
    bool useGradient = false;
    // Top to bottom when set, else left to right.
    bool verticalGradient = false;
    kel::s32 borderWidth = 0;
    kel::core::dynarray<kel::core::position2d<kel::f32>> points;
    // The points in page coordinates, rebuilt by every layout; never saved.
    kel::core::dynarray<kel::core::position2d<kel::f32>> scaledPoints;
};
