#pragma once
// Comparing the ink of two pictures of one page: strong ink (text, lines, fills) of
// either must have ink near its place in the other, within kTolerance units of the
// reference, so anti-aliased edges, hinting and rounding pass and a node that moved,
// vanished or lost its fill does not. Faults are counted per area of the reference.
#include <algorithm>
#include <cmath>
#include <vector>
#include <wx/image.h>

#include "core/kelTypes.h"
#include "core/position2d.h"
#include "core/rect.h"

namespace inkcompare {

using kel::f32;
using kel::s32;
using kel::core::position2d;
using kel::core::rect;

// How far a pixel is from white: its largest channel difference. Strong ink is what a
// picture must show again; faint ink (anti-aliased edges, the shadows) only counts as
// an answer to the other picture's strong ink.
constexpr int kStrongInk = 48;
constexpr int kFaintInk = 16;

class InkMap {
public:
    explicit InkMap(const wxImage& image) : width(image.GetWidth()), height(image.GetHeight())
    {
        level.resize(static_cast<size_t>(width) * height);
        faintSum.assign(static_cast<size_t>(width + 1) * (height + 1), 0);
        const unsigned char* rgb = image.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * width + x);
                const int ink = 255 - std::min({p[0], p[1], p[2]});
                level[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(ink);
                faintSum[index(x + 1, y + 1)] = (ink >= kFaintInk ? 1 : 0) + faintSum[index(x, y + 1)] +
                                                faintSum[index(x + 1, y)] - faintSum[index(x, y)];
            }
    }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool strong(int x, int y) const { return level[static_cast<size_t>(y) * width + x] >= kStrongInk; }
    // Strong pixels inside the area.
    int strongIn(const rect<s32>& area) const
    {
        int count = 0;
        for (int y = std::max(0, area.upperLeftCorner.y); y < std::min(height, area.lowerRightCorner.y); ++y)
            for (int x = std::max(0, area.upperLeftCorner.x); x < std::min(width, area.lowerRightCorner.x); ++x)
                count += strong(x, y) ? 1 : 0;
        return count;
    }
    // Whether any ink lies within radius of (x, y), the square cut to the picture.
    bool inkNear(int x, int y, int radius) const
    {
        const int x1 = std::max(0, x - radius), y1 = std::max(0, y - radius);
        const int x2 = std::min(width, x + radius + 1), y2 = std::min(height, y + radius + 1);
        if (x1 >= x2 || y1 >= y2)
            return false;
        return faintSum[index(x2, y2)] - faintSum[index(x1, y2)] - faintSum[index(x2, y1)] + faintSum[index(x1, y1)] >
               0;
    }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * (width + 1) + x; }

    int width, height;
    std::vector<unsigned char> level;
    std::vector<int> faintSum;
};

// Page units a mark may move between the reference and a view.
constexpr f32 kTolerance = 2.f;

struct Faults {
    int missing = 0; // strong ink of the reference with no ink near it in the view
    int stray = 0;   // strong ink of the view with no ink near it in the reference
    int checkedInk = 0;
    position2d<s32> first{0, 0};
    void note(position2d<s32> at)
    {
        if (missing + stray == 0)
            first = at;
    }
};

// Where the other picture shows the reference: its pixel (u, v) covers the
// reference's pixels from scroll + (u, v) / zoom.
struct Mapping {
    f32 zoom = 1.f;
    f32 scrollX = 0.f;
    f32 scrollY = 0.f;
    // Reference pixels a mark may move.
    f32 tolerance = kTolerance;
};

// Strong ink of each picture with no ink near its place in the other, counted for the
// area (in the reference's pixels) it lies in; the last entry counts what lies in none.
inline std::vector<Faults> compare(const InkMap& reference, const InkMap& picture, const Mapping& view,
                                   const std::vector<rect<s32>>& areas)
{
    std::vector<Faults> faults(areas.size() + 1);
    auto faultsAt = [&](s32 x, s32 y) -> Faults& {
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].isPointInside(position2d<s32>(x, y)))
                return faults[i];
        return faults.back();
    };
    const f32 z = view.zoom;
    const int pageRadius = static_cast<int>(std::ceil(view.tolerance + 0.5f / z));
    const int viewRadius = static_cast<int>(std::ceil(view.tolerance * z + 0.5f));

    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x) {
            if (!reference.strong(x, y))
                continue;
            const int u = static_cast<int>(std::floor((x + 0.5f - view.scrollX) * z));
            const int v = static_cast<int>(std::floor((y + 0.5f - view.scrollY) * z));
            // Marks the view cuts at its edges are not compared.
            if (u < viewRadius || v < viewRadius || u >= picture.getWidth() - viewRadius ||
                v >= picture.getHeight() - viewRadius)
                continue;
            Faults& f = faultsAt(x, y);
            ++f.checkedInk;
            if (!picture.inkNear(u, v, viewRadius)) {
                f.note(position2d<s32>(x, y));
                ++f.missing;
            }
        }
    for (int v = 0; v < picture.getHeight(); ++v)
        for (int u = 0; u < picture.getWidth(); ++u) {
            if (!picture.strong(u, v))
                continue;
            const int x = static_cast<int>(std::floor(view.scrollX + (u + 0.5f) / z));
            const int y = static_cast<int>(std::floor(view.scrollY + (v + 0.5f) / z));
            if (!reference.inkNear(x, y, pageRadius)) {
                Faults& f = faultsAt(x, y);
                f.note(position2d<s32>(x, y));
                ++f.stray;
            }
        }
    return faults;
}

} // namespace inkcompare
