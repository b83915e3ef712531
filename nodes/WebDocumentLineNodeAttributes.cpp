// Attribute forms of a line: persistent (files, clipboard), property window,
// and in-memory (clones and undo snapshots, which use the window's enum form
// but keep the attachment block and the stored line style).
#include "nodes/WebDocumentLineNode.h"

#include <cmath>
#include <cstring>

#include "core/IAttribute.h"
#include "core/IAttributes.h"
#include "core/kelMath.h"
#include "core/vector3d.h"
#include "nodes/WebLinePoint.h"
#include "texts/labelLists.h"

using namespace kel;

namespace {

// Keys read for every element of this kind, hashed at compile time.
constexpr io::AttributeKey kAttachementModeFromKey("AttachementModeFrom");
// These spellings repeat the literals that serializeAttributes writes. Changing a name on one side
// only means the stored value is no longer found on reading, and the field silently keeps what it
// had.
constexpr io::AttributeKey kAttachementModeToKey("AttachementModeTo");
constexpr io::AttributeKey kPercentagePositionOnBorderFromKey("PercentagePositionOnBorderFrom");
constexpr io::AttributeKey kPercentagePositionOnBorderToKey("PercentagePositionOnBorderTo");
constexpr io::AttributeKey kFromCoordsKey("FromCoords");
constexpr io::AttributeKey kToCoordsKey("ToCoords");
constexpr io::AttributeKey kFromIDKey("FromID");
constexpr io::AttributeKey kToIDKey("ToID");
constexpr io::AttributeKey kWidthKey("Width");
constexpr io::AttributeKey kColorKey("Color");
constexpr io::AttributeKey kLineStyleKey("LineStyle");
constexpr io::AttributeKey kArrowHeadKey("ArrowHead");
constexpr io::AttributeKey kStartArrowHeadKey("StartArrowHead");
constexpr io::AttributeKey kDrawModeKey("DrawMode");
constexpr io::AttributeKey kArrowHeadSizeKey("ArrowHeadSize");
constexpr io::AttributeKey kStartArrowHeadSizeKey("StartArrowHeadSize");

// The relative attachment points, as (x, y, 0). Written in every form but the
// property window's; a file without them keeps the current values.
constexpr const char* kRelativeFromKey = "RelativePositionFrom";
constexpr const char* kRelativeToKey = "RelativePositionTo";
// Built from the same strings the writer passes to addVector3d, so writing and reading cannot
// drift apart.
constexpr io::AttributeKey kRelativeFrom(kRelativeFromKey);
constexpr io::AttributeKey kRelativeTo(kRelativeToKey);

// A label list index; values the list has no label for show as fallback.
s32 labelIndex(s32 value, s32 count, s32 fallback) { return (value >= 0 && value < count) ? value : fallback; }

// Writes one enumerated field either as its raw number or as a label index. With labelCount 5, a
// value of 7 goes to a file as 7, but in the enum form it goes out as the fallback, because
// labelIndex accepts only 0 to 4.
void writeValue(io::IAttributes* out, bool persistent, const char* key, s32 value, s32 labelCount, s32 fallback,
                const wchar_t* const* labels)
{
    if (persistent)
        out->addInt(key, value);
    else
        out->addEnum(key, labelIndex(value, labelCount, fallback), labels);
}

// Present keys only; an enum label the list does not know leaves the field.
bool readValue(io::IAttributes* in, bool persistent, const io::AttributeKey& key, const wchar_t* const* labels,
               s32& value)
{
    const io::IAttribute* a = in->findValue(key);
    // On false, value is untouched, so a caller can pass the field itself and ignore the result.
    if (!a)
        return false;
    // The number is taken unchecked: a kind outside the label list survives a load and goes back
    // to a file unchanged.
    if (persistent) {
        value = a->getInt();
        return true;
    }
    const s32 index = in->getEnumIndex(key.getName(), labels);
    if (index < 0)
        return false;
    value = index;
    return true;
}

// A non-finite fraction would make every later sum meaningless.
f32 finiteOrZero(f32 v) { return std::isfinite(v) ? v : 0.f; }

// Holds each axis to the stored range on its own, so one excessive coordinate does not disturb the
// other.
core::position2d<s32> keptInRange(const core::position2d<s32>& p)
{
    return core::position2d<s32>(
        WebDocumentNode::keepInStoredRange(p.x, -WebDocumentNode::kMaxStoredCoordinate),
        WebDocumentNode::keepInStoredRange(p.y, -WebDocumentNode::kMaxStoredCoordinate));
}

} // namespace

void WebDocumentLineNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    // Without a target the base class alone decides what happens; the early return keeps the
    // writes below from dereferencing null.
    if (!out) {
        WebDocumentNode::serializeAttributes(out, options);
        return;
    }
    const bool persistent = isPersistentForm(options);
    // The window form leaves out the attachment block. Since reading touches only keys that are
    // present, applying the window's attributes leaves both ends attached as they were.
    if (!isPropertyWindowForm(options)) {
        // The key names are spelled so in every stored document.
        out->addInt("AttachementModeFrom", FromAttachMode);
        out->addInt("AttachementModeTo", ToAttachMode);
        out->addFloat("PercentagePositionOnBorderFrom", FromBorderFraction);
        out->addFloat("PercentagePositionOnBorderTo", ToBorderFraction);
        out->addPosition("FromCoords", FromCoords);
        out->addPosition("ToCoords", ToCoords);
        out->addInt("FromID", FromId);
        out->addInt("ToID", ToId);
        out->addVector3d(kRelativeFromKey, core::vector3d<f32>(FromRelativeX, FromRelativeY, 0.f));
        out->addVector3d(kRelativeToKey, core::vector3d<f32>(ToRelativeX, ToRelativeY, 0.f));
    }
    // Files, clones and undo keep the stored style; the property window shows
    // the effective one (a direct line with waypoints is drawn polygonal).
    if (isPropertyWindowForm(options))
        out->addEnum("LineStyle", getEffectiveLineStyle(), getLineStyleLabels());
    else
        out->addInt("LineStyle", LineStyle);
    out->addInt("Width", BorderWidth);
    out->addColor("Color", BorderColor);
    writeValue(out, persistent, "ArrowHead", EndArrowHead, 5, ARROW_MODERN, getArrowHeadLabels());
    // The size goes out only when there is a head. When its key is absent, reading keeps the size
    // the line already has.
    if (EndArrowHead != ARROW_NONE)
        out->addInt("ArrowHeadSize", EndArrowHeadSize);
    // The two ends fall back differently: an unlisted kind shows as Modern at the end but as no
    // head at the start.
    writeValue(out, persistent, "StartArrowHead", StartArrowHead, 5, ARROW_NONE, getArrowHeadLabels());
    if (StartArrowHead != ARROW_NONE)
        out->addInt("StartArrowHeadSize", StartArrowHeadSize);
    writeValue(out, persistent, "DrawMode", DrawMode, 3, DRAW_SOLID, getBorderStyleLabels());
    WebDocumentNode::serializeAttributes(out, options);
}

void WebDocumentLineNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (!in) {
        WebDocumentNode::deserializeAttributes(in, options);
        return;
    }
    const bool persistent = isPersistentForm(options);
    // One lookup per key (a line has a dozen and more): found values only.
    const io::IAttribute* a = nullptr;
    // The mode is stored unchecked. When routing, attachEnd treats a number it does not know as
    // automatic attachment from the node's centre.
    if ((a = in->findValue(kAttachementModeFromKey)))
        FromAttachMode = a->getInt();
    if ((a = in->findValue(kAttachementModeToKey)))
        ToAttachMode = a->getInt();
    // Only finiteness is enforced here: a fraction of 1.5 is kept as it is and reaches
    // attachPointOnOutline unchanged, while NaN or infinity becomes 0.
    if ((a = in->findValue(kPercentagePositionOnBorderFromKey)))
        FromBorderFraction = finiteOrZero(a->getFloat());
    if ((a = in->findValue(kPercentagePositionOnBorderToKey)))
        ToBorderFraction = finiteOrZero(a->getFloat());
    if ((a = in->findValue(kFromCoordsKey)))
        FromCoords = keptInRange(a->getPosition());
    if ((a = in->findValue(kToCoordsKey)))
        ToCoords = keptInRange(a->getPosition());
    if ((a = in->findValue(kFromIDKey)))
        FromId = a->getInt();
    if ((a = in->findValue(kToIDKey)))
        ToId = a->getInt();
    // Only x and y carry the point; z is written as 0 and ignored here. A non-finite x becomes 0,
    // which relativePoint places on the node's left edge.
    if ((a = in->findValue(kRelativeFrom))) {
        const core::vector3d<f32> v = a->getVector3d();
        FromRelativeX = finiteOrZero(v.x);
        FromRelativeY = finiteOrZero(v.y);
    }
    if ((a = in->findValue(kRelativeTo))) {
        const core::vector3d<f32> v = a->getVector3d();
        ToRelativeX = finiteOrZero(v.x);
        ToRelativeY = finiteOrZero(v.y);
    }

    // Uses the bounds getAttributeRange reports for this name, so the two must change together. A
    // stored width of 0 becomes 1.
    if ((a = in->findValue(kWidthKey)))
        BorderWidth = core::clamp<s32>(a->getInt(), 1, kMaxBorderWidth);
    if ((a = in->findValue(kColorKey)))
        BorderColor = a->getColor();

    // Outside the window the stored style is restored as a plain number and no waypoint is
    // removed.
    if (!isPropertyWindowForm(options)) {
        if ((a = in->findValue(kLineStyleKey)))
            LineStyle = a->getInt();
    } else {
        s32 style = 0;
        // The comparison is with the effective style because that is what the window was given. A
        // line stored as direct but drawn polygonal shows polygonal; applying the window unchanged
        // must not turn its stored style into polygonal.
        if (readValue(in, false, kLineStyleKey, getLineStyleLabels(), style) && style != getEffectiveLineStyle()) {
            LineStyle = style;
            UndoManager* undo = undoManagerOf(options);
            // Here the stored style may already be direct, and removing the waypoints is what
            // makes the line straight again. The test reads the list of the last layout, and
            // removal needs an undo manager; without one only the style is set.
            if (style == LINE_DIRECT && !LayoutedWaypoints.empty() && undo)
                removeAllWaypoints(undo);
        }
    }
    readValue(in, persistent, kArrowHeadKey, getArrowHeadLabels(), EndArrowHead);
    readValue(in, persistent, kStartArrowHeadKey, getArrowHeadLabels(), StartArrowHead);
    // Clamped even when no head is set, so a size kept for later is already within limits.
    if ((a = in->findValue(kArrowHeadSizeKey)))
        EndArrowHeadSize = core::clamp<s32>(a->getInt(), kMinArrowHeadSize, kMaxArrowHeadSize);
    if ((a = in->findValue(kStartArrowHeadSizeKey)))
        StartArrowHeadSize = core::clamp<s32>(a->getInt(), kMinArrowHeadSize, kMaxArrowHeadSize);
    readValue(in, persistent, kDrawModeKey, getBorderStyleLabels(), DrawMode);
    WebDocumentNode::deserializeAttributes(in, options);
}

// Reports the limits deserializeAttributes clamps to for the line's own names and leaves other
// names to the base class. For a null name both outputs stay untouched.
bool WebDocumentLineNode::getAttributeRange(const char* name, s32& lowest, s32& highest) const
{
    if (!name)
        return false;
    if (std::strcmp(name, "Width") == 0) {
        lowest = 1;
        highest = kMaxBorderWidth;
        return true;
    }
    // Both ends share one size range.
    if (std::strcmp(name, "ArrowHeadSize") == 0 || std::strcmp(name, "StartArrowHeadSize") == 0) {
        lowest = kMinArrowHeadSize;
        highest = kMaxArrowHeadSize;
        return true;
    }
    return WebDocumentNode::getAttributeRange(name, lowest, highest);
}
