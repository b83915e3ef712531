#pragma once
// Localised labels of the enumerated node properties. Each getter returns a
// null-terminated array whose position i is the label of enumeration value i.
// A list is filled from the text variables on its first call and never rebuilt,
// so it carries the translation loaded at start-up.

const wchar_t** getBackgroundModeLabels();      // BackgroundMode: invisible, colour, gradient
const wchar_t** getVerticalAlignmentLabels();   // BackgroundVAlignment, TextVAlignment
const wchar_t** getHorizontalAlignmentLabels(); // BackgroundHAlignment
const wchar_t** getBackgroundRepeatLabels();    // BackgroundRepeat
const wchar_t** getGradientDirectionLabels();   // GradientDirection
const wchar_t** getShapeTypeLabels();           // ShapeType of a shape node
const wchar_t** getLineStyleLabels();           // LineStyle of a line
const wchar_t** getArrowHeadLabels();           // ArrowHead and StartArrowHead of a line
const wchar_t** getBorderStyleLabels();         // DrawMode of a line
