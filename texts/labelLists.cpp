/*
 * Turns groups of text variables into null-terminated label arrays. Every getter owns one static
 * list and passes it, with the addresses of its variables in enumeration order, to a shared helper
 * that fills it on the first call. Afterwards the list keeps the pointers it copied, so a
 * translation has to be loaded before a getter is first called.
 */
#include "texts/labelLists.h"
#include "texts/uiTexts.h"
#include "core/dynarray.h"
#include <initializer_list>

namespace {

using LabelList = kel::core::dynarray<const wchar_t*>;

// Reads the variables (not their values at static-initialisation time), so a
// translation loaded before the first call shows up in the list.
const wchar_t** fillOnce(LabelList& list, std::initializer_list<const wchar_t* const*> texts)
{
    // A filled list holds at least the terminator, so empty means not filled yet. Without this
    // test each call would append the labels again.
    if (list.empty()) {
        for (const wchar_t* const* text : texts)
            list.pushBack(*text);
        // Callers get no count, so this null is what ends their loop: two gradient directions make
        // three entries.
        list.pushBack(nullptr);
    }
    // The array belongs to the static list; callers must not free it.
    return list.pointer();
}

} // namespace

const wchar_t** getBackgroundModeLabels()
{
    // Each getter needs its own list, since a shared one would keep the labels of whichever getter
    // ran first.
    static LabelList list;
    return fillOnce(list, {&sWebBackgroundModeNone, &sWebBackgroundModeColor, &sWebBackgroundModeGradient});
}

const wchar_t** getVerticalAlignmentLabels()
{
    static LabelList list;
    return fillOnce(list, {&sWebBackgroundVAlignmentModeTop, &sWebBackgroundVAlignmentModeCenter,
                           &sWebBackgroundVAlignmentModeBottom});
}

const wchar_t** getHorizontalAlignmentLabels()
{
    static LabelList list;
    return fillOnce(list, {&sWebBackgroundHAlignmentModeLeft, &sWebBackgroundHAlignmentModeCenter,
                           &sWebBackgroundHAlignmentModeRight});
}

const wchar_t** getBackgroundRepeatLabels()
{
    static LabelList list;
    return fillOnce(list, {&sWebBackgroundRepeatModeRepeat, &sWebBackgroundRepeatModeRepeatX,
                           &sWebBackgroundRepeatModeRepeatY, &sWebBackgroundRepeatModeRepeatNone});
}

const wchar_t** getGradientDirectionLabels()
{
    static LabelList list;
    return fillOnce(list, {&sWebBackgroundGradientModeVertical, &sWebBackgroundGradientModeHorizontal});
}

const wchar_t** getShapeTypeLabels()
{
    static LabelList list;
    // The order is the contract: a label's position is the enumeration value, so a new label goes
    // where its value stands.
    return fillOnce(list, {&sWebShypeTypeRectangle, &sWebShypeTypeRoundRectangle, &sWebShypeTypeEllipse,
                           &sWebShypeTypeNGon, &sWebShypeTypeStar});
}

const wchar_t** getLineStyleLabels()
{
    static LabelList list;
    return fillOnce(list, {&sLineStyleDirect, &sLineStylePolygonal, &sLineStyleRound, &sLineStyleRoundCorners,
                           &sLineStyleRectangular, &sLineStyleRoundRectangular});
}

const wchar_t** getArrowHeadLabels()
{
    static LabelList list;
    return fillOnce(list, {&sArrowHeadNone, &sArrowHeadSimple, &sArrowHeadFilled, &sArrowHeadModern, &sArrowHeadWhite});
}

const wchar_t** getBorderStyleLabels()
{
    static LabelList list;
    return fillOnce(list, {&sWebBorderModeSolid, &sWebBorderModeDotted, &sWebBorderModeDashed});
}
