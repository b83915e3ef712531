#include "render/StrokeOutliner.h"

#include <cmath>

namespace kel::video {

namespace {
constexpr f64 kPi = 3.14159265358979323846;

bool samePoint(DevicePoint a, DevicePoint b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}
} // namespace

void StrokeOutliner::addStroke(CoverageRasterizer& out, const DevicePoint* points, u32 count, f64 width,
                               bool closed)
{
    radius = width / 2;
    if (!(radius > 0) || !std::isfinite(radius) || !points)
        return;
    path.clear();
    for (u32 i = 0; i < count; ++i)
        if (std::isfinite(points[i].x) && std::isfinite(points[i].y) &&
            (path.empty() || !samePoint(path.back(), points[i])))
            path.push_back(points[i]);
    if (closed && path.size() > 1 && samePoint(path.front(), path.back()))
        path.pop_back();
    const u32 n = static_cast<u32>(path.size());
    if (n == 0)
        return;
    if (n == 1) {
        // A dot: the pen's round end all the way round.
        left.clear();
        left.push_back(DevicePoint{path[0].x + radius, path[0].y});
        appendArc(left, path[0], DevicePoint{radius, 0}, 2 * kPi);
        left.pop_back();
        emit(out, left, false);
        return;
    }

    const u32 segments = closed ? n : n - 1;
    directions.resize(segments);
    lengths.resize(segments);
    for (u32 i = 0; i < segments; ++i) {
        const DevicePoint a = path[i], b = path[(i + 1) % n];
        const f64 dx = b.x - a.x, dy = b.y - a.y;
        const f64 length = std::sqrt(dx * dx + dy * dy);
        directions[i] = DevicePoint{dx / length, dy / length};
        lengths[i] = length;
    }

    left.clear();
    right.clear();
    traceSide(radius, closed);
    std::swap(left, right);
    traceSide(-radius, closed);
    std::swap(left, right); // left holds the left side, right the right side

    if (closed) {
        emit(out, left, false);
        emit(out, right, true);
        return;
    }
    // Out along the left side, round the end, back along the right side, round the start.
    const DevicePoint end = directions[segments - 1];
    appendArc(left, path[n - 1], DevicePoint{-end.y * radius, end.x * radius}, -kPi);
    for (u32 i = static_cast<u32>(right.size()) - 1; i-- > 0;)
        left.push_back(right[i]);
    const DevicePoint start = directions[0];
    appendArc(left, path[0], DevicePoint{start.y * radius, -start.x * radius}, -kPi);
    left.pop_back(); // back where the outline started
    emit(out, left, false);
}

void StrokeOutliner::traceSide(f64 side, bool closed)
{
    std::vector<DevicePoint>& out = left;
    const u32 n = static_cast<u32>(path.size());
    const u32 segments = static_cast<u32>(directions.size());
    auto offsetOf = [side](DevicePoint d) { return DevicePoint{-d.y * side, d.x * side}; };
    if (!closed) {
        const DevicePoint o = offsetOf(directions[0]);
        out.push_back(DevicePoint{path[0].x + o.x, path[0].y + o.y});
    }
    const u32 firstBend = closed ? 0 : 1;
    const u32 endBend = closed ? n : n - 1;
    for (u32 v = firstBend; v < endBend; ++v) {
        const u32 inSegment = (v + segments - 1) % segments, outSegment = v % segments;
        const DevicePoint in = directions[inSegment], outDir = directions[outSegment];
        const DevicePoint at = path[v];
        const DevicePoint inOffset = offsetOf(in), outOffset = offsetOf(outDir);
        const f64 cross = in.x * outDir.y - in.y * outDir.x;
        const f64 dot = in.x * outDir.x + in.y * outDir.y;
        const DevicePoint arrive{at.x + inOffset.x, at.y + inOffset.y};
        const DevicePoint leave{at.x + outOffset.x, at.y + outOffset.y};
        if (std::fabs(cross) < 1e-12 && dot > 0) {
            out.push_back(arrive); // straight on
            continue;
        }
        // Turning towards this side makes it the inner one. A reversal (cross 0) turns
        // by half a circle, which atan2 counts as positive.
        const bool inner = (cross > 0 || (cross == 0 && !std::signbit(cross))) == (side > 0);
        if (!inner) {
            // A gentle bend (the flattened curves) takes one mitre point where it stays
            // within the tolerance of the arc: half the edges for the rasterizer.
            const f64 mitreExcess = radius * (1 / std::sqrt((1 + dot) / 2) - 1);
            if (1 + dot > 1e-9 && mitreExcess <= kFlatteningTolerance) {
                const f64 k = 1 / (1 + dot);
                out.push_back(DevicePoint{at.x + (inOffset.x + outOffset.x) * k, at.y + (inOffset.y + outOffset.y) * k});
                continue;
            }
            out.push_back(arrive);
            appendArc(out, at, inOffset, std::atan2(cross, dot));
            continue;
        }
        // The inner offsets meet r tan(turn / 2) before and after the bend; when both
        // segments are that long, that is where this side turns.
        const f64 reach = radius * std::fabs(cross) / (1 + dot);
        if (1 + dot > 1e-9 && reach <= lengths[inSegment] && reach <= lengths[outSegment]) {
            const f64 k = 1 / (1 + dot);
            out.push_back(DevicePoint{at.x + (inOffset.x + outOffset.x) * k, at.y + (inOffset.y + outOffset.y) * k});
        } else {
            out.push_back(arrive);
            out.push_back(at);
            out.push_back(leave);
        }
    }
    if (!closed) {
        const DevicePoint o = offsetOf(directions[segments - 1]);
        out.push_back(DevicePoint{path[n - 1].x + o.x, path[n - 1].y + o.y});
    }
}

void StrokeOutliner::appendArc(std::vector<DevicePoint>& out, DevicePoint centre, DevicePoint start, f64 angle)
{
    const u32 steps = arcSegments(radius, angle, kFlatteningTolerance);
    const f64 step = angle / steps;
    const f64 c = std::cos(step), s = std::sin(step);
    DevicePoint arm = start;
    for (u32 i = 1; i < steps; ++i) {
        arm = DevicePoint{arm.x * c - arm.y * s, arm.x * s + arm.y * c};
        out.push_back(DevicePoint{centre.x + arm.x, centre.y + arm.y});
    }
    // The last arm exactly where the next part starts, not where rotation drifted.
    const f64 ce = std::cos(angle), se = std::sin(angle);
    out.push_back(DevicePoint{centre.x + start.x * ce - start.y * se, centre.y + start.x * se + start.y * ce});
}

void StrokeOutliner::emit(CoverageRasterizer& out, const std::vector<DevicePoint>& points, bool reversed)
{
    if (points.size() < 3)
        return;
    const u32 count = static_cast<u32>(points.size());
    if (!reversed) {
        out.addPolygon(points.data(), count);
        return;
    }
    out.moveTo(points[count - 1].x, points[count - 1].y);
    for (u32 i = count - 1; i-- > 0;)
        out.lineTo(points[i].x, points[i].y);
    out.closeFigure();
}

} // namespace kel::video
