#pragma once
// The area a pen covers along a line, as outlines for the coverage rasterizer, with
// round joins and caps as the toolkit's default pen draws them. Each side of the line
// is offset by half the width; the outer side of a bend follows an arc, the inner side
// cuts across where the offsets meet (or turns about the bend's point when the
// segments are too short for that). An open line is one outline, capped by half discs;
// a closed one is two, the inner running the other way round. Where parts of an
// outline overlap they wind the same way, so sweep with the non-zero rule.
#include <vector>
#include "render/CoverageRasterizer.h"
#include "render/curveFlattening.h"

namespace kel::video {

class StrokeOutliner {
public:
    // The stroke of width pixels along count points, back to the first when closed.
    // Repeated points are skipped; a single point leaves a dot.
    void addStroke(CoverageRasterizer& out, const DevicePoint* points, u32 count, f64 width, bool closed);

private:
    // One side of the line, offset by side (+radius: left of the direction of travel,
    // -radius: right), bends included, into sidePoints.
    void traceSide(f64 side, bool closed);
    // Points of the arc around centre from centre + start, turning by angle, the first
    // one left out.
    void appendArc(std::vector<DevicePoint>& out, DevicePoint centre, DevicePoint start, f64 angle);
    void emit(CoverageRasterizer& out, const std::vector<DevicePoint>& points, bool reversed);

    f64 radius = 0;
    std::vector<DevicePoint> path;
    std::vector<DevicePoint> directions; // unit direction of each segment
    std::vector<f64> lengths;            // and its length
    std::vector<DevicePoint> left, right;
};

} // namespace kel::video
