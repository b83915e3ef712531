// Attribute forms of a line: persistent (files, clipboard), property window,
// and in-memory (clones and undo snapshots, which use the window's enum form
// but keep the attachment block).
#include "nodes/WebDocumentLineNode.h"

#include <cmath>

#include "core/IAttributes.h"
#include "core/kelMath.h"
#include "core/vector3d.h"
#include "nodes/WebLinePoint.h"
#include "texts/labelLists.h"

using namespace kel;

namespace {

// The relative attachment points, as (x, y, 0). Written in every form but the
// property window's; a file without them keeps the current values.
const char* const kRelativeFromKey = "RelativePositionFrom";
const char* const kRelativeToKey = "RelativePositionTo";

// A label list index; values the list has no label for show as fallback.
s32 labelIndex(s32 value, s32 count, s32 fallback) { return (value >= 0 && value < count) ? value : fallback; }

void writeValue(io::IAttributes* out, bool persistent, const char* key, s32 value, s32 labelCount, s32 fallback,
                const wchar_t* const* labels)
{
    if (persistent)
        out->addInt(key, value);
    else
        out->addEnum(key, labelIndex(value, labelCount, fallback), labels);
}

// Present keys only; an enum label the list does not know leaves the field.
bool readValue(io::IAttributes* in, bool persistent, const char* key, const wchar_t* const* labels, s32& value)
{
    if (!in->existsAttribute(key))
        return false;
    if (persistent) {
        value = in->getInt(key);
        return true;
    }
    const s32 index = in->getEnumIndex(key, labels);
    if (index < 0)
        return false;
    value = index;
    return true;
}

// A non-finite fraction would make every later sum meaningless.
f32 finiteOrZero(f32 v) { return std::isfinite(v) ? v : 0.f; }

core::position2d<s32> keptInRange(const core::position2d<s32>& p)
{
    return core::position2d<s32>(
        WebDocumentNode::keepInStoredRange(p.x, -WebDocumentNode::kMaxStoredCoordinate),
        WebDocumentNode::keepInStoredRange(p.y, -WebDocumentNode::kMaxStoredCoordinate));
}

} // namespace

void WebDocumentLineNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (!out) {
        WebDocumentNode::serializeAttributes(out, options);
        return;
    }
    const bool persistent = isPersistentForm(options);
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
    // Files keep the stored style; everything else shows the effective one.
    if (persistent)
        out->addInt("LineStyle", LineStyle);
    else
        out->addEnum("LineStyle", getEffectiveLineStyle(), getLineStyleLabels());
    out->addInt("Width", BorderWidth);
    out->addColor("Color", BorderColor);
    writeValue(out, persistent, "ArrowHead", EndArrowHead, 5, ARROW_MODERN, getArrowHeadLabels());
    if (EndArrowHead != ARROW_NONE)
        out->addInt("ArrowHeadSize", EndArrowHeadSize);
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
    if (in->existsAttribute("AttachementModeFrom"))
        FromAttachMode = in->getInt("AttachementModeFrom");
    if (in->existsAttribute("AttachementModeTo"))
        ToAttachMode = in->getInt("AttachementModeTo");
    if (in->existsAttribute("PercentagePositionOnBorderFrom"))
        FromBorderFraction = finiteOrZero(in->getFloat("PercentagePositionOnBorderFrom"));
    if (in->existsAttribute("PercentagePositionOnBorderTo"))
        ToBorderFraction = finiteOrZero(in->getFloat("PercentagePositionOnBorderTo"));
    if (in->existsAttribute("FromCoords"))
        FromCoords = keptInRange(in->getPosition("FromCoords"));
    if (in->existsAttribute("ToCoords"))
        ToCoords = keptInRange(in->getPosition("ToCoords"));
    if (in->existsAttribute("FromID"))
        FromId = in->getInt("FromID");
    if (in->existsAttribute("ToID"))
        ToId = in->getInt("ToID");
    if (in->existsAttribute(kRelativeFromKey)) {
        const core::vector3d<f32> v = in->getVector3d(kRelativeFromKey);
        FromRelativeX = finiteOrZero(v.x);
        FromRelativeY = finiteOrZero(v.y);
    }
    if (in->existsAttribute(kRelativeToKey)) {
        const core::vector3d<f32> v = in->getVector3d(kRelativeToKey);
        ToRelativeX = finiteOrZero(v.x);
        ToRelativeY = finiteOrZero(v.y);
    }

    if (in->existsAttribute("Width"))
        BorderWidth = core::clamp<s32>(in->getInt("Width"), 1, kMaxBorderWidth);
    if (in->existsAttribute("Color"))
        BorderColor = in->getColor("Color");

    if (persistent) {
        if (in->existsAttribute("LineStyle"))
            LineStyle = in->getInt("LineStyle");
    } else {
        s32 style = 0;
        if (readValue(in, false, "LineStyle", getLineStyleLabels(), style) && style != getEffectiveLineStyle()) {
            LineStyle = style;
            UndoManager* undo = undoManagerOf(options);
            if (isPropertyWindowForm(options) && style == LINE_DIRECT && !LayoutedWaypoints.empty() && undo)
                removeAllWaypoints(undo);
        }
    }
    readValue(in, persistent, "ArrowHead", getArrowHeadLabels(), EndArrowHead);
    readValue(in, persistent, "StartArrowHead", getArrowHeadLabels(), StartArrowHead);
    if (in->existsAttribute("ArrowHeadSize"))
        EndArrowHeadSize = core::clamp<s32>(in->getInt("ArrowHeadSize"), 2, 400);
    if (in->existsAttribute("StartArrowHeadSize"))
        StartArrowHeadSize = core::clamp<s32>(in->getInt("StartArrowHeadSize"), 2, 400);
    readValue(in, persistent, "DrawMode", getBorderStyleLabels(), DrawMode);
    WebDocumentNode::deserializeAttributes(in, options);
}
