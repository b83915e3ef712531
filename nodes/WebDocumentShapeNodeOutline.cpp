// The shape node's outline: a closed polygon in page coordinates generated from
// the layout rectangle for each figure. The storage is kept between layouts, so
// a rebuild of the same figure allocates nothing.
#include "nodes/WebDocumentShapeNode.h"

#include <cmath>
#include <vector>
#include "core/kelMath.h"

using namespace kel;
using PointF = core::position2d<f32>;

namespace {

constexpr f32 kPi = 3.1415927f;
constexpr f32 kTwoPi = 6.2831855f;

s32 oddAtLeast(s32 v) { return (v % 2 == 0) ? v + 1 : v; }

// The most arc steps of a rounded corner (40, made odd).
constexpr s32 kMaxArcSteps = 41;

// One call for both: the outline is rebuilt for every shape in every layout.
inline void sinCos(f32 a, f32& s, f32& c) { ::sincosf(a, &s, &c); }

// The sines and cosines a rounded corner of that many steps samples its arc at
// (k = 1 .. steps - 2), for every number of steps a corner can have, taken once:
// every shape of a page builds its outline at its first layout.
struct ArcAngles {
    f32 sines[kMaxArcSteps], cosines[kMaxArcSteps];
};

const ArcAngles& arcAnglesFor(s32 steps)
{
    static const std::vector<ArcAngles> all = [] {
        std::vector<ArcAngles> made(kMaxArcSteps + 1);
        for (s32 n = 1; n <= kMaxArcSteps; ++n)
            for (s32 k = 1; k <= n - 2; ++k)
                sinCos(static_cast<f32>(k) / static_cast<f32>(n) * kPi / 2.f, made[n].sines[k - 1],
                       made[n].cosines[k - 1]);
        return made;
    }();
    return all[static_cast<std::size_t>(steps)];
}

} // namespace

bool WebDocumentShapeNode::OutlineInputs::operator==(const OutlineInputs& o) const
{
    return shapeType == o.shapeType && x == o.x && y == o.y && width == o.width && height == o.height &&
           borderRadius == o.borderRadius && edgeCount == o.edgeCount && spikes == o.spikes &&
           edgeDepth == o.edgeDepth;
}

WebDocumentShapeNode::OutlineInputs WebDocumentShapeNode::currentOutlineInputs() const
{
    return OutlineInputs{ShapeType,         LayoutPosition.x, LayoutPosition.y, LayoutSize.width, LayoutSize.height,
                         BorderRadius,      EdgeCount,        Spikes,           EdgeDepth};
}

void WebDocumentShapeNode::buildOutline(WebRenderer*, s32 pass, WebDocumentNode*)
{
    if (pass != 0)
        return;
    const OutlineInputs inputs = currentOutlineInputs();
    if (outlineBuilt && inputs == outlineBuiltFrom)
        return;
    outlineBuiltFrom = inputs;
    outlineBuilt = true;
    Outline.setUsed(0);
    const f32 x = static_cast<f32>(LayoutPosition.x);
    const f32 y = static_cast<f32>(LayoutPosition.y);
    const s32 w = LayoutSize.width, h = LayoutSize.height;
    switch (ShapeType) {
    case SHAPE_RECTANGLE:
        if (Outline.allocatedSize() < 5)
            Outline.reallocate(5);
        Outline.pushBack(PointF(x, y));
        Outline.pushBack(PointF(x + static_cast<f32>(w), y));
        Outline.pushBack(PointF(x + static_cast<f32>(w), y + static_cast<f32>(h)));
        Outline.pushBack(PointF(x, y + static_cast<f32>(h)));
        break;
    case SHAPE_ROUND_RECTANGLE:
        buildRoundRectangle(x, y, w, h);
        break;
    case SHAPE_ELLIPSE:
        buildEllipse(x, y, w, h);
        break;
    case SHAPE_POLYGON:
        buildPolygon(x, y, w, h);
        break;
    case SHAPE_STAR:
        buildStar(x, y, w, h);
        break;
    default:
        // A type this build does not know has no figure.
        return;
    }
    const PointF first = Outline[0];
    Outline.pushBack(first);
}

void WebDocumentShapeNode::roundCornerRadii(s32 radius, s32 w, s32 h, f32& rx, f32& ry)
{
    const s32 rxi = radius < w / 2 ? radius : w / 2;
    const s32 ryi = radius < h / 2 ? radius : h / 2;
    rx = static_cast<f32>(rxi < 1 ? 1 : rxi);
    ry = static_cast<f32>(ryi < 1 ? 1 : ryi);
}

void WebDocumentShapeNode::buildRoundRectangle(f32 x, f32 y, s32 w, s32 h)
{
    f32 rx = 1.f, ry = 1.f;
    roundCornerRadii(BorderRadius, w, h, rx, ry);
    const s32 steps = oddAtLeast(core::clamp<s32>(BorderRadius / 4, 6, 40));
    const f32 fw = static_cast<f32>(w), fh = static_cast<f32>(h);
    if (Outline.allocatedSize() < static_cast<u32>(4 * steps + 1))
        Outline.reallocate(static_cast<u32>(4 * steps + 1));

    // The arcs sample k = 1 .. steps - 2, as the figure always has; the four
    // corners share the angles.
    const ArcAngles& angles = arcAnglesFor(steps);
    const f32* sines = angles.sines;
    const f32* cosines = angles.cosines;
    const s32 arc = steps - 2;

    // Written in place: every shape of a page makes its figure at its first layout,
    // and appending point by point tested the room at each of them.
    Outline.setUsed(static_cast<u32>(4 * (arc + 2)));
    PointF* out = &Outline[0];
    *out++ = PointF(x + rx, y);
    *out++ = PointF(x + fw - rx, y);
    for (s32 k = 0; k < arc; ++k)
        *out++ = PointF(x + fw - rx + sines[k] * rx, y + ry - cosines[k] * ry);
    *out++ = PointF(x + fw, y + ry);
    *out++ = PointF(x + fw, y + fh - ry);
    for (s32 k = 0; k < arc; ++k)
        *out++ = PointF(x + fw - rx + cosines[k] * rx, y + fh - ry + sines[k] * ry);
    *out++ = PointF(x + fw - rx, y + fh);
    *out++ = PointF(x + rx, y + fh);
    for (s32 k = 0; k < arc; ++k)
        *out++ = PointF(x + rx - sines[k] * rx, y + fh - ry + cosines[k] * ry);
    *out++ = PointF(x, y + fh - ry);
    *out++ = PointF(x, y + ry);
    for (s32 k = 0; k < arc; ++k)
        *out++ = PointF(x + rx - cosines[k] * rx, y + ry - sines[k] * ry);
}

void WebDocumentShapeNode::buildEllipse(f32 x, f32 y, s32 w, s32 h)
{
    const s32 rxi = w / 2 > 1 ? w / 2 : 1;
    const s32 ryi = h / 2 > 1 ? h / 2 : 1;
    const f32 rx = static_cast<f32>(rxi), ry = static_cast<f32>(ryi);
    const s32 steps = oddAtLeast(core::clamp<s32>(rxi / 2, 9, 100));
    if (Outline.allocatedSize() < static_cast<u32>(steps + 1))
        Outline.reallocate(static_cast<u32>(steps + 1));
    // Starts at the left end of the horizontal axis. The lower half mirrors the
    // upper half (steps is odd, so no point lies on the right end), which halves
    // the sines and cosines taken.
    Outline.setUsed(static_cast<u32>(steps));
    Outline[0] = PointF(x, y + ry);
    for (s32 i = 1; i <= steps / 2; ++i) {
        f32 sine, cosine;
        sinCos(static_cast<f32>(i) / static_cast<f32>(steps) * kTwoPi, sine, cosine);
        Outline[static_cast<u32>(i)] = PointF(x + rx - cosine * rx, y + ry - sine * ry);
        Outline[static_cast<u32>(steps - i)] = PointF(x + rx - cosine * rx, y + ry + sine * ry);
    }
}

void WebDocumentShapeNode::buildPolygon(f32 x, f32 y, s32 w, s32 h)
{
    const f32 fw = static_cast<f32>(w > 1 ? w : 1), fh = static_cast<f32>(h > 1 ? h : 1);
    const s32 n = core::clamp<s32>(EdgeCount, kMinEdgeCount, kMaxEdgeCount);
    if (Outline.allocatedSize() < static_cast<u32>(n + 1))
        Outline.reallocate(static_cast<u32>(n + 1));
    if (n == 3) {
        // A triangle standing on its base, apex at the top centre.
        Outline.pushBack(PointF(x + fw / 2.f, y));
        Outline.pushBack(PointF(x + fw, y + fh));
        Outline.pushBack(PointF(x, y + fh));
        return;
    }
    // From the bottom centre up the right side.
    const PointF c(x + fw / 2.f, y + fh / 2.f);
    for (s32 j = 0; j < n; ++j) {
        f32 sine, cosine;
        sinCos(static_cast<f32>(j) / static_cast<f32>(n) * kTwoPi, sine, cosine);
        Outline.pushBack(PointF(c.x + sine * fw / 2.f, c.y + cosine * fh / 2.f));
    }
}

void WebDocumentShapeNode::buildStar(f32 x, f32 y, s32 w, s32 h)
{
    const f32 fw = static_cast<f32>(w > 1 ? w : 1), fh = static_cast<f32>(h > 1 ? h : 1);
    const PointF c(x + fw / 2.f, y + fh / 2.f);
    const f32 outerX = fw / 2.f, outerY = fh / 2.f;
    const f32 depth = static_cast<f32>(core::clamp<s32>(EdgeDepth, kMinEdgeDepth, kMaxEdgeDepth)) / 100.f;
    const f32 innerX = outerX * depth, innerY = outerY * depth;
    const s32 n = 2 * core::clamp<s32>(Spikes, kMinSpikes, kMaxSpikes);
    if (Outline.allocatedSize() < static_cast<u32>(n + 1))
        Outline.reallocate(static_cast<u32>(n + 1));
    for (s32 i = 0; i < n; ++i) {
        f32 sine, cosine;
        sinCos(static_cast<f32>(i) / static_cast<f32>(n) * kTwoPi, sine, cosine);
        const bool inner = i % 2 == 0;
        Outline.pushBack(PointF(c.x + sine * (inner ? innerX : outerX), c.y + cosine * (inner ? innerY : outerY)));
    }
}
