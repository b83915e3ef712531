// Attribute forms of a visual node: persistent (files, clipboard),
// property window, and in-memory (clones and undo snapshots).
#include "document/WebDocumentNode.h"

#include "core/IAttribute.h"
#include "core/IAttributes.h"
#include "document/WebSerializer.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "texts/labelLists.h"
#include "texts/uiTexts.h"

using namespace kel;

namespace {

// Keys read for every element of this kind, hashed at compile time.
constexpr io::AttributeKey kBackgroundModeKey("BackgroundMode");
constexpr io::AttributeKey kGradientDirectionKey("GradientDirection");
constexpr io::AttributeKey kBackgroundRepeatKey("BackgroundRepeat");
constexpr io::AttributeKey kBackgroundVAlignmentKey("BackgroundVAlignment");
constexpr io::AttributeKey kBackgroundHAlignmentKey("BackgroundHAlignment");
constexpr io::AttributeKey kPositionKey("Position");
constexpr io::AttributeKey kSizeKey("Size");
constexpr io::AttributeKey kBackgroundImageKey("BackgroundImage");
constexpr io::AttributeKey kGradientBeginKey("GradientBegin");
constexpr io::AttributeKey kGradientEndKey("GradientEnd");
constexpr io::AttributeKey kBackgroundColorKey("BackgroundColor");
constexpr io::AttributeKey kBorderWidthKey("BorderWidth");
constexpr io::AttributeKey kBorderColorKey("BorderColor");
constexpr io::AttributeKey kAcceptsDraggedLayoutChildrenKey("AcceptsDraggedLayoutChildren");

enum EForm { FORM_MEMORY, FORM_PERSISTENT, FORM_WINDOW };

EForm formOf(const AttributeOptions* options)
{
    if (isPersistentForm(options))
        return FORM_PERSISTENT;
    if (isPropertyWindowForm(options))
        return FORM_WINDOW;
    return FORM_MEMORY;
}

// The mode list has no entry for the image mode; the property window shows it
// through a fourth label so that the mode survives an edit of another property.
const wchar_t* const* backgroundModeLabelsWithImage()
{
    static const wchar_t* labels[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    if (!labels[0]) {
        const wchar_t* const* base = getBackgroundModeLabels();
        for (int i = 0; i < 3 && base[i]; ++i)
            labels[i] = base[i];
        labels[3] = sWebBackgroundModeBitmap;
    }
    return labels;
}

// Enumerations are written as plain ints except in the property window, which
// needs the labels. The in-memory form keeps ints too, so values without a
// label (an image background) and translations with equal labels survive clones and undo.
void writeEnum(io::IAttributes* out, EForm form, const char* key, s32 value, const wchar_t* const* labels)
{
    if (form == FORM_WINDOW)
        out->addEnum(key, value, labels);
    else
        out->addInt(key, value);
}

// A label the list does not know leaves the field as it is.
void readEnum(io::IAttributes* in, EForm form, const io::AttributeKey& key, s32& field, const wchar_t* const* labels)
{
    if (form == FORM_WINDOW) {
        const s32 index = in->getEnumIndex(key.getName(), labels);
        if (index >= 0)
            field = index;
    } else if (const io::IAttribute* a = in->findValue(key)) {
        field = a->getInt();
    }
}

} // namespace

void WebDocumentNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    WebHierarchicalElement::serializeAttributes(out, options);
    if (!out)
        return;
    const EForm form = formOf(options);

    if (supportsBackground()) {
        const wchar_t* const* modeLabels =
            (form == FORM_WINDOW && BackgroundMode == 3) ? backgroundModeLabelsWithImage()
                                                         : getBackgroundModeLabels();
        writeEnum(out, form, "BackgroundMode", BackgroundMode, modeLabels);
        if (form != FORM_WINDOW || BackgroundMode == 3) {
            out->addStringW("BackgroundImage", BackgroundImage.c_str());
            writeEnum(out, form, "BackgroundRepeat", BackgroundRepeat, getBackgroundRepeatLabels());
            writeEnum(out, form, "BackgroundVAlignment", BackgroundVAlignment, getVerticalAlignmentLabels());
            writeEnum(out, form, "BackgroundHAlignment", BackgroundHAlignment, getHorizontalAlignmentLabels());
        }
        if (BackgroundMode == 2) {
            out->addColor("GradientBegin", GradientBegin);
            out->addColor("GradientEnd", BackgroundColor);
            writeEnum(out, form, "GradientDirection", GradientDirection, getGradientDirectionLabels());
        }
        if (BackgroundMode == 0 || BackgroundMode == 1 || BackgroundMode == 3)
            out->addColor("BackgroundColor", BackgroundColor);
        if (supportsBorder()) {
            out->addInt("BorderWidth", BorderWidth);
            if (BorderWidth != 0)
                out->addColor("BorderColor", BorderColor);
        }
    }
    if (hasPositionAndSize()) {
        out->addPosition("Position", Position);
        // The size travels as a position (width, height).
        out->addPosition("Size", core::position2d<s32>(Size.width, Size.height));
    }
    if (form != FORM_WINDOW)
        out->addBool("AcceptsDraggedLayoutChildren", AcceptsDraggedLayoutChildren);
}

void WebDocumentNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    WebHierarchicalElement::deserializeAttributes(in, options);
    if (!in)
        return;
    const EForm form = formOf(options);

    if (supportsBackground()) {
        readEnum(in, form, kBackgroundModeKey, BackgroundMode, backgroundModeLabelsWithImage());

        const io::IAttribute* a = nullptr;
        if (BackgroundMode == 3 && (a = in->findValue(kBackgroundImageKey))) {
            // The name stays as read: a picture that cannot be loaded now (its file
            // elsewhere, or found under another name) keeps its reference for the
            // next save; drawing falls back to the colour.
            const core::string<wchar_t> name = a->getStringW();
            if (name != BackgroundImage) {
                BackgroundImage = name;
                WebRenderer* renderer = getCurrentRenderer();
                BackgroundImagePtr = RefPtr<WebImage>::share(renderer ? renderer->getImage(name, true, false) : nullptr);
            }
        }

        if ((a = in->findValue(kGradientBeginKey)))
            GradientBegin = a->getColor();
        if ((a = in->findValue(kGradientEndKey)))
            BackgroundColor = a->getColor();
        readEnum(in, form, kGradientDirectionKey, GradientDirection, getGradientDirectionLabels());

        if ((a = in->findValue(kBackgroundColorKey))) {
            const video::SColor color = a->getColor();
            // Picking a colour in the property window switches an invisible background on.
            if (color != BackgroundColor && form == FORM_WINDOW && BackgroundMode == 0)
                BackgroundMode = 1;
            BackgroundColor = color;
        }

        if (supportsBorder() && (a = in->findValue(kBorderWidthKey))) {
            const s32 width = a->getInt();
            if ((a = in->findValue(kBorderColorKey)))
                BorderColor = a->getColor();
            BorderWidth = keepBorderWidthInRange(width);
        }

        readEnum(in, form, kBackgroundRepeatKey, BackgroundRepeat, getBackgroundRepeatLabels());
        readEnum(in, form, kBackgroundVAlignmentKey, BackgroundVAlignment, getVerticalAlignmentLabels());
        readEnum(in, form, kBackgroundHAlignmentKey, BackgroundHAlignment, getHorizontalAlignmentLabels());
    }

    if (hasPositionAndSize()) {
        const io::IAttribute* found = in->findValue(kPositionKey);
        const core::position2d<s32> p = found ? found->getPosition() : core::position2d<s32>(0, 0);
        found = in->findValue(kSizeKey);
        const core::position2d<s32> s = found ? found->getPosition() : core::position2d<s32>(0, 0);
        Position = core::position2d<s32>(keepInStoredRange(p.x, -kMaxStoredCoordinate),
                                         keepInStoredRange(p.y, -kMaxStoredCoordinate));
        Size = core::dimension2d<s32>(keepInStoredRange(s.x, 0), keepInStoredRange(s.y, 0));
    }

    if (const io::IAttribute* a = in->findValue(kAcceptsDraggedLayoutChildrenKey))
        AcceptsDraggedLayoutChildren = a->getBool();
}

// The document writer stores the held background image with the document, under
// the name the node shows it by; a picture the renderer keeps undecoded under that
// name goes with it too.
void WebDocumentNode::registerEmbeddedFiles(WebSerializer* serializer, u32)
{
    if (!serializer)
        return;
    if (BackgroundImagePtr)
        serializer->addEmbeddedImageNamed(BackgroundImage.empty() ? BackgroundImagePtr->getName() : BackgroundImage,
                                          BackgroundImagePtr.get());
    else if (BackgroundMode == 3)
        serializer->addEmbeddedImageNamed(BackgroundImage, nullptr);
}
