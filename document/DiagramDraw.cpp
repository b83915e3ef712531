// Page drawing: clear, background, editing grid, nodes.
#include "document/Diagram.h"

#include "render/WebRenderer.h"

using namespace kel;

namespace {

// Largest visible page area the grid covers; beyond it the zoom is absurd.
constexpr f32 kMaxGridSpan = 100000000.f;

s32 shifted(s32 channel, s32 delta)
{
    const s32 v = channel + delta;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

void Diagram::draw(WebRenderer* renderer)
{
    if (!renderer)
        return;
    renderer->clearToColor(BackgroundColor, nullptr);
    // An opaque plain colour is what the view was just cleared to: filling
    // the page again costs a second pass over every pixel for nothing.
    // (A translucent one is laid over the clear, as it always was.)
    const bool cleared = BackgroundMode == 1 && BackgroundColor.getAlpha() == 255;
    if (supportsBackground() && cleared)
        drawBorder(renderer, nullptr);
    else if (supportsBackground())
        drawBackgroundAndBorder(renderer);
    if (!renderer->isDrawing() && (renderer->getRenderFlags() & RENDER_FLAG_GRID))
        drawGrid(renderer);
    drawChildren(renderer);
}

void Diagram::drawGrid(WebRenderer* renderer)
{
    if (!renderer)
        return;
    const core::dimension2d<s32> view = renderer->getViewSize();
    const core::position2d<s32> scroll = renderer->getScrollOffset();
    const f32 zoom = renderer->getZoom();
    // A zoom of 0 (or a broken one) would make the visible area endless.
    if (!(zoom > 0.f))
        return;
    f32 spanW = static_cast<f32>(view.width) / zoom;
    f32 spanH = static_cast<f32>(view.height) / zoom;
    if (!(spanW <= kMaxGridSpan))
        spanW = kMaxGridSpan;
    if (!(spanH <= kMaxGridSpan))
        spanH = kMaxGridSpan;
    const s64 gw = static_cast<s64>(spanW);
    const s64 gh = static_cast<s64>(spanH);
    const bool minor = !(10.f * zoom < 4.5f);

    video::SColor base(255, 255, 255, 255);
    if (BackgroundMode == 1) {
        base = BackgroundColor;
    } else if (BackgroundMode == 2) {
        const video::SColor& a = GradientBegin;
        const video::SColor& b = BackgroundColor;
        auto half = [](u32 x, u32 y) { return static_cast<u32>(x * 0.5f + y * 0.5f); };
        base = video::SColor(half(a.getAlpha(), b.getAlpha()), half(a.getRed(), b.getRed()),
                             half(a.getGreen(), b.getGreen()), half(a.getBlue(), b.getBlue()));
    }
    const s32 minorDelta = base.getLuminance() > 128.f ? -20 : 20;
    const s32 majorDelta = 2 * minorDelta;
    const video::SColor minorColor(255, shifted(base.getRed(), minorDelta), shifted(base.getGreen(), minorDelta),
                                   shifted(base.getBlue(), minorDelta));
    const video::SColor majorColor(255, shifted(base.getRed(), majorDelta), shifted(base.getGreen(), majorDelta),
                                   shifted(base.getBlue(), majorDelta));

    const s64 sx = scroll.x, sy = scroll.y;
    // Lines sit on multiples of 10 (the remainder keeps the sign of the scroll);
    // every fifth is major. Without minor lines only the majors are visited.
    auto lines = [&](s64 s, s64 span, auto&& drawOne) {
        const s64 first = s - (s % 10);
        s64 i = 0;
        const s64 step = minor ? 1 : 5;
        if (!minor)
            while (i < 5 && (first + 10 * i) % 50 != 0)
                ++i;
        for (; s + 10 * i < s + span; i += step) {
            const s64 l = first + 10 * i;
            const bool major = (l / 10) % 5 == 0;
            if (major || minor)
                drawOne(l, major ? majorColor : minorColor);
        }
    };
    lines(sx, gw, [&](s64 lx, const video::SColor& c) {
        core::position2d<s32> a(static_cast<s32>(lx), static_cast<s32>(sy));
        core::position2d<s32> b(static_cast<s32>(lx), static_cast<s32>(sy + gh));
        renderer->drawLine(a, b, c, 1, false, false);
    });
    lines(sy, gh, [&](s64 ly, const video::SColor& c) {
        core::position2d<s32> a(static_cast<s32>(sx), static_cast<s32>(ly));
        core::position2d<s32> b(static_cast<s32>(sx + gw), static_cast<s32>(ly));
        renderer->drawLine(a, b, c, 1, false, false);
    });
}
