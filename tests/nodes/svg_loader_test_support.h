#pragma once
// Loading SVG text held in the test into a fresh loader, and comparing its
// polygons with points written as they stand in the path data.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "nodes/SvgLoader.h"

namespace svgtest {

using RawPoint = std::pair<float, float>;
using RawPolygon = std::vector<RawPoint>;

// The loader takes over a new[] block that ends in a zero byte.
inline bool load(SvgLoader& loader, const std::string& text)
{
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = 0;
    return loader.load(block, static_cast<kel::u32>(text.size()));
}

inline std::string svg(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\n" + body +
           "\n</svg>\n";
}

inline std::string path(const std::string& d, const std::string& style = "")
{
    std::string element = "<path ";
    if (!style.empty())
        element += "style=\"" + style + "\" ";
    return element + "d=\"" + d + "\"/>";
}

// The loader maps all points into 0..1 of their common box. Expected points are
// written before that mapping, so map them the same way here: the box of the
// expected points is the box the loader must have found, and its size must be
// the loader's width and height.
inline void expectPolygons(const SvgLoader& loader, const std::vector<RawPolygon>& expected)
{
    const auto& polygons = loader.getPolygons();
    ASSERT_EQ(polygons.size(), expected.size());
    float left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const RawPolygon& polygon : expected)
        for (const RawPoint& p : polygon) {
            if (first) {
                left = right = p.first;
                top = bottom = p.second;
                first = false;
            }
            left = std::min(left, p.first);
            right = std::max(right, p.first);
            top = std::min(top, p.second);
            bottom = std::max(bottom, p.second);
        }
    const float w = right - left > 1e-6f ? right - left : 1.f;
    const float h = bottom - top > 1e-6f ? bottom - top : 1.f;
    EXPECT_FLOAT_EQ(loader.getWidth(), w);
    EXPECT_FLOAT_EQ(loader.getHeight(), h);
    for (kel::u32 i = 0; i < polygons.size(); ++i) {
        ASSERT_EQ(polygons[i].points.size(), expected[i].size()) << "polygon " << i;
        for (kel::u32 k = 0; k < polygons[i].points.size(); ++k) {
            const RawPoint& p = expected[i][k];
            EXPECT_NEAR(polygons[i].points[k].x * w + left, p.first, 1e-4f) << "polygon " << i << " point " << k;
            EXPECT_NEAR(polygons[i].points[k].y * h + top, p.second, 1e-4f) << "polygon " << i << " point " << k;
        }
    }
}

} // namespace svgtest
