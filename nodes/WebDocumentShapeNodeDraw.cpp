// The shape node's body: shadow, fill and border along its outline.
//
// A colour fill is drawn directly. Gradients and images either go through a
// clip to the outline, over which the node's ordinary rectangular background is
// drawn, or, on renderers that fill gradients themselves, straight into the
// figure. An image always takes the clip. Fills are always opaque.
#include "nodes/WebDocumentShapeNode.h"

#include "render/WebRenderer.h"

using namespace kel;

namespace {

video::SColor opaque(video::SColor c)
{
    c.setAlpha(255);
    return c;
}

} // namespace

void WebDocumentShapeNode::drawBackgroundAndBorder(WebRenderer* renderer)
{
    if (!renderer)
        return;
    const core::rect<s32> area = getLayoutRect();
    if (!renderer->isRectVisible(area))
        return;
    // An unknown shape type has no figure: only its text is drawn.
    if (!hasUsableOutline())
        return;
    drawShadow(renderer);
    if (BackgroundMode == BACKGROUND_COLOR) {
        const video::SColor fill = opaque(BackgroundColor);
        if (ShapeType == SHAPE_ELLIPSE)
            renderer->drawEllipse(area, true, fill, BorderWidth, BorderColor, false, false, nullptr, false);
        else
            drawOutline(renderer, true, fill, BorderWidth, BorderColor, 0, nullptr, false);
        return;
    }
    // A native gradient fill cannot show an image, so an image always takes the
    // clip. Every renderer here clips to a polygon, the graphics-context one
    // included, although that one answers supportsClipping with false.
    const bool image = BackgroundMode == BACKGROUND_IMAGE;
    if (image || (renderer->supportsClipping() && !renderer->supportsGradientFill()))
        drawThroughClip(renderer);
    else
        drawNativeFill(renderer);
}

void WebDocumentShapeNode::drawShadow(WebRenderer* renderer)
{
    if (!UseShadow || BackgroundMode == BACKGROUND_NONE || !renderer->supportsTransparency())
        return;
    if (ShapeType == SHAPE_ELLIPSE) {
        core::rect<s32> shadow = getLayoutRect();
        shadow += core::position2d<s32>(kShadowOffset, kShadowOffset);
        renderer->drawEllipse(shadow, true, kShadowColor, 0, BorderColor, false, false, nullptr, false);
    } else {
        drawOutline(renderer, true, kShadowColor, 0, BorderColor, kShadowOffset, nullptr, false);
    }
}

void WebDocumentShapeNode::drawOutline(WebRenderer* renderer, bool filled, video::SColor fill, s32 borderWidth,
                                       video::SColor border, s32 offset, const video::SColor* gradientColor,
                                       bool vertical)
{
    // The figure the outline was built from, so that both ways draw the same.
    const OutlineInputs& built = outlineBuiltFrom;
    if (outlineBuilt && built.shapeType == SHAPE_ROUND_RECTANGLE && Outline.size() > 0) {
        f32 rx = 1.f, ry = 1.f;
        roundCornerRadii(built.borderRadius, built.width, built.height, rx, ry);
        const core::rect<s32> area(built.x, built.y, built.x + built.width, built.y + built.height);
        renderer->drawRoundRectangle(area, rx, ry, Outline, filled, fill, borderWidth, border, offset, offset,
                                     gradientColor, vertical);
        return;
    }
    renderer->drawPolygon(Outline, filled, fill, borderWidth, border, false, false, offset, offset, gradientColor,
                          vertical, nullptr);
}

void WebDocumentShapeNode::drawThroughClip(WebRenderer* renderer)
{
    renderer->setClipPolygon(Outline);
    // The clip to the outline stays: the image is not clipped to the rectangle again.
    drawBackground(renderer, nullptr, true);
    renderer->resetClip();
    if (BorderWidth >= 1)
        renderer->drawPolygon(Outline, false, BorderColor, BorderWidth, BorderColor, false, false, 0, 0, nullptr,
                              false, nullptr);
}

void WebDocumentShapeNode::drawNativeFill(WebRenderer* renderer)
{
    const video::SColor fill = opaque(BackgroundColor);
    const video::SColor gradient = opaque(GradientBegin);
    const bool filled = BackgroundMode != BACKGROUND_NONE;
    const bool vertical = BackgroundMode == BACKGROUND_GRADIENT && GradientDirection == 0;
    if (ShapeType == SHAPE_ELLIPSE) {
        core::rect<s32> area = getLayoutRect();
        renderer->drawEllipse(area, filled, fill, BorderWidth, BorderColor, false, false, &gradient, vertical);
    } else {
        drawOutline(renderer, filled, fill, BorderWidth, BorderColor, 0, &gradient, vertical);
    }
}
