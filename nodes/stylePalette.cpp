/*
 * Builds the list of preset looks and puts a chosen one on a node. Fixed rows are copied as they
 * are, then each template is combined with each base colour by deriveStyleEntry, which tints the
 * colours, rebuilds gradients around the base and corrects unreadable text. A mind map gets four
 * further entries, three in front and one at the end, so the same look has a different index
 * there. Applying an entry goes through the node's own setters, and text colour through its text
 * access object. Nothing is kept between calls; the palette belongs to the caller.
 */
#include "nodes/stylePalette.h"

#include "document/WebDocumentNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "render/WebTextAttributesChangeAccess.h"

using namespace kel;
using video::SColor;
using video::SColorf;

namespace {

SColor rgb(u32 r, u32 g, u32 b) { return SColor(255, r, g, b); }

// Rows are filled by position, so the member order must match the tables below. Background is the
// gradient's end colour, and entryOf supplies false for the missing noBackground flag.
struct SFixedLook {
    SColor background, gradientBegin, border, text;
    bool gradient, vertical;
    s32 borderWidth;
};

// Eleven rows; buildStylePalette relies on that count when it addresses the first derived entry as
// first + 11. Adding or removing a row shifts every later index.
const SFixedLook kFixedLooks[] = {
    {rgb(255, 255, 255), rgb(255, 255, 255), rgb(0, 0, 0), rgb(0, 0, 0), false, true, 1},
    {rgb(245, 245, 245), rgb(245, 245, 245), rgb(102, 102, 102), rgb(63, 63, 63), false, false, 1},
    {rgb(211, 233, 255), rgb(211, 233, 255), rgb(92, 145, 220), rgb(39, 80, 139), false, false, 1},
    {rgb(207, 236, 205), rgb(207, 236, 205), rgb(117, 192, 73), rgb(69, 111, 42), false, false, 1},
    {rgb(255, 228, 188), rgb(255, 228, 188), rgb(247, 155, 0), rgb(32, 32, 32), false, false, 1},
    {rgb(255, 243, 184), rgb(255, 243, 184), rgb(232, 183, 35), rgb(68, 68, 68), false, false, 1},
    {rgb(255, 199, 196), rgb(255, 199, 196), rgb(222, 68, 62), rgb(99, 30, 27), false, false, 1},
    {rgb(229, 210, 238), rgb(229, 210, 238), rgb(160, 106, 185), rgb(95, 63, 109), false, false, 1},
    {rgb(229, 229, 229), rgb(153, 153, 153), rgb(89, 89, 89), rgb(0, 0, 0), true, true, 1},
    {rgb(255, 255, 255), rgb(159, 159, 159), rgb(78, 78, 78), rgb(32, 32, 32), true, true, 1},
    {rgb(233, 187, 167), rgb(254, 236, 165), rgb(89, 89, 89), rgb(0, 0, 0), true, true, 1},
};

// The templates the coloured rows are derived from, in palette order.
const SFixedLook kTemplates[] = {
    {rgb(187, 187, 187), rgb(236, 236, 236), rgb(89, 89, 89), rgb(0, 0, 0), true, true, 1},
    {rgb(49, 49, 49), rgb(72, 72, 62), rgb(100, 100, 100), rgb(255, 255, 255), true, true, 3},
    {rgb(199, 199, 199), rgb(199, 199, 199), rgb(150, 150, 150), rgb(35, 35, 35), false, false, 1},
};

// The order of these fourteen colours is part of the palette's index. Base b of template t lands
// at 11 + 14 * t + b in a plain palette, so template 2 with base 3 is entry 42, or 45 in a mind
// map.
const SColor kBaseColors[] = {
    rgb(255, 249, 191), rgb(238, 207, 252), rgb(191, 191, 255), rgb(250, 225, 191), rgb(196, 236, 191),
    rgb(74, 90, 105),   rgb(177, 144, 105), rgb(145, 162, 153), rgb(126, 71, 62),   rgb(41, 41, 52),
    rgb(89, 255, 126),  rgb(222, 251, 254), rgb(254, 245, 184), rgb(238, 166, 241),
};

SStyleEntry entryOf(const SFixedLook& look)
{
    return makeStyleEntry(look.background, look.gradientBegin, look.border, look.text, look.gradient,
                          look.vertical, look.borderWidth, false);
}

// The looks of a mind map's topics (their construction defaults) and its underlined style.
SStyleEntry topicLook()
{
    return makeStyleEntry(rgb(225, 225, 225), rgb(250, 250, 250), rgb(89, 89, 89), rgb(79, 79, 79), true, true, 1,
                          false);
}

SStyleEntry subTopicLook()
{
    return makeStyleEntry(rgb(236, 236, 236), rgb(255, 255, 255), rgb(89, 89, 89), rgb(79, 79, 79), true, true, 1,
                          false);
}

SStyleEntry underlinedLook()
{
    return makeStyleEntry(rgb(236, 236, 236), rgb(255, 255, 255), rgb(89, 89, 89), rgb(79, 79, 79), false, false,
                          0, true);
}

// Keeps a channel within 0 to 1, since adding or subtracting a gradient's spread can push it past
// either end.
f32 clampUnit(f32 v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

SColorf clampedUnit(const SColorf& c)
{
    return SColorf(clampUnit(c.r), clampUnit(c.g), clampUnit(c.b), clampUnit(c.a));
}

} // namespace

SStyleEntry makeStyleEntry(SColor backgroundColor, SColor gradientBeginColor, SColor borderColor, SColor textColor,
                           bool useGradient, bool verticalGradient, s32 borderWidth, bool noBackground)
{
    SStyleEntry entry;
    entry.backgroundColor = backgroundColor;
    entry.gradientBeginColor = gradientBeginColor;
    entry.borderColor = borderColor;
    entry.textColor = textColor;
    entry.useGradient = useGradient;
    entry.verticalGradient = verticalGradient;
    entry.noBackground = noBackground;
    entry.boldText = false;
    entry.borderWidth = borderWidth;
    return entry;
}

void buildStylePalette(bool mindMap, core::dynarray<SStyleEntry>& palette)
{
    // Positions are counted from here because the palette may already hold entries.
    const u32 first = palette.size();
    for (const SFixedLook& look : kFixedLooks)
        palette.pushBack(entryOf(look));
    for (const SFixedLook& look : kTemplates)
        for (const SColor& base : kBaseColors)
            deriveStyleEntry(entryOf(look), base, palette);
    if (!mindMap)
        return;
    // A mind map's first template row starts warmer; its own looks go in front.
    SStyleEntry& warm = palette[first + 11];
    // Done before the inserts below, which shift this entry from first + 11 to first + 14 and
    // could leave the reference pointing at something else.
    warm.backgroundColor = rgb(229, 218, 175);
    warm.gradientBeginColor = rgb(255, 254, 211);
    warm.borderColor = rgb(112, 112, 112);
    warm.textColor = rgb(46, 46, 46);
    // Rising positions keep these three in the order written: topic, subtopic, underlined.
    palette.insert(topicLook(), first);
    palette.insert(subTopicLook(), first + 1);
    palette.insert(underlinedLook(), first + 2);
    SStyleEntry boldUnderlined = underlinedLook();
    boldUnderlined.boldText = true;
    // Appended rather than inserted, so it shifts nothing: it becomes entry first + 56.
    palette.pushBack(boldUnderlined);
}

SColor tintColor(SColor colour, SColor base)
{
    const u32 r = colour.getRed(), g = colour.getGreen(), b = colour.getBlue();
    // Without this, white would have a luminance factor of 1 and turn into base itself, so white
    // text would take on the tint.
    if ((r == 255 && g == 255 && b == 255) || (r == 0 && g == 0 && b == 0))
        return colour;
    // A luminance of 150 gives about 0.588, so base (177, 144, 105) becomes (104, 84, 61). Alpha
    // comes from colour, not base.
    const f32 l = colour.getLuminance() / 255.f;
    const SColorf tinted(clampUnit(l * (static_cast<f32>(base.getRed()) / 255.f)),
                         clampUnit(l * (static_cast<f32>(base.getGreen()) / 255.f)),
                         clampUnit(l * (static_cast<f32>(base.getBlue()) / 255.f)),
                         static_cast<f32>(colour.getAlpha()) / 255.f);
    return tinted.toSColor();
}

void deriveStyleEntry(const SStyleEntry& templateEntry, SColor base, core::dynarray<SStyleEntry>& palette)
{
    // The copy carries over the flags and border width that tinting doesn't touch.
    SStyleEntry entry = templateEntry;
    entry.backgroundColor = tintColor(templateEntry.backgroundColor, base);
    entry.gradientBeginColor = tintColor(templateEntry.gradientBeginColor, base);
    entry.borderColor = tintColor(templateEntry.borderColor, base);
    entry.textColor = tintColor(templateEntry.textColor, base);
    if (templateEntry.useGradient) {
        // The template's spread between its two gradient colours, around base.
        const SColorf b(base), f0(templateEntry.backgroundColor), f1(templateEntry.gradientBeginColor);
        // With template greys 187 and 236 the middle is 211.5 and d is -24.5. Base channel 191
        // then gives about 166 for the background and 215 for the gradient's beginning; base
        // channel 255 gives 230 and a clamped 255.
        const SColorf middle = (f1 + f0) * 0.5f;
        const SColorf d = f0 - middle;
        entry.backgroundColor = clampedUnit(b + d).toSColor();
        entry.gradientBeginColor = clampedUnit(b - d).toSColor();
    }
    // Measured after the gradient step, so the final background counts; the gradient's beginning
    // isn't considered.
    const f32 fill = entry.backgroundColor.getLuminance(), text = entry.textColor.getLuminance();
    // Both bright or both dark means poor contrast. White text of the dark template over base
    // (255, 249, 191) meets a fill near (243, 237, 184) and is inverted to black.
    if ((fill > 180.f && text > 180.f) || (fill < 70.f && text < 70.f)) {
        SColor& t = entry.textColor;
        t = SColor(t.getAlpha(), 255 - t.getRed(), 255 - t.getGreen(), 255 - t.getBlue());
    }
    palette.pushBack(entry);
}

void applyStyleEntryToNode(const SStyleEntry& entry, WebDocumentNode* node, UndoManager* undo, bool applyBold)
{
    if (!node)
        return;
    // Comes before the colour setters so that they act on a node already using its own colours.
    // The type check is what makes the downcast valid.
    if (node->isType(ETI_MULTI_POLY))
        static_cast<WebDocumentMultiPolyNode*>(node)->setUseUserColors(1, undo);
    if (node->isType(ETI_LINE))
        return;
    node->setBackgroundColor(entry.backgroundColor, undo);
    if (entry.noBackground) {
        node->setBackgroundMode(WebDocumentNode::BACKGROUND_NONE, undo);
    } else {
        node->setBackgroundMode(
            entry.useGradient ? WebDocumentNode::BACKGROUND_GRADIENT : WebDocumentNode::BACKGROUND_COLOR, undo);
        node->setBorderColor(entry.borderColor, undo);
    }
    // Set even without a background, so the underlined looks bring the width to 0.
    node->setBorderWidth(entry.borderWidth, undo);
    // For a plain fill the node's earlier gradient colour and direction are left untouched.
    if (entry.useGradient) {
        node->setGradientBeginColor(entry.gradientBeginColor, undo);
        node->setGradientDirection(entry.verticalGradient ? 0 : 1, undo);
    }
    WebTextAttributesChangeAccess* text = node->getTextAttributesChangeAccess();
    // A node may have no text access object; it then gets only the fill and border.
    if (text) {
        STextAttributeChanges changes;
        if (applyBold)
            changes.bold = entry.boldText;
        changes.colour = entry.textColor;
        text->changeTextAttributes(undo, true, changes);
    }
}
