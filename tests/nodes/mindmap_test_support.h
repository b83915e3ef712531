#pragma once
// What the mind-map tests share: a page with a renderer that also records the
// connector curves, and helpers that build a map of topics with text.
#include <gtest/gtest.h>

#include <vector>

#include "core/position2d.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/PageFixture.h"

namespace mindmaptest {

using kel::f32;
using kel::s32;
using kel::core::position2df;
using kel::core::position2di;
using kel::core::recti;
using kel::video::SColor;

struct CurveCall {
    position2df start, end, control;
    SColor color;
    s32 width;
};

class CurveRenderer : public RecordingRenderer {
public:
    std::vector<CurveCall> curves;

    void drawQuadraticCurve(const position2df& start, const position2df& end, const position2df& control,
                            SColor color, s32 width, bool, bool) override
    {
        curves.push_back({start, end, control, color, width});
        calls.push_back(RecordedCall());
        calls.back().op = "drawQuadraticCurve";
        calls.back().color = color;
        calls.back().width = width;
    }
    // Filled polygons keep their border width (shadows have none).
    void drawPolygon(const kel::core::dynarray<position2df>& points, bool filled, SColor fill, s32 borderWidth,
                     SColor border, bool dotted, bool dashed, s32 offsetX, s32 offsetY, const SColor* gradient,
                     bool vertical, WebImage* target) override
    {
        RecordingRenderer::drawPolygon(points, filled, fill, borderWidth, border, dotted, dashed, offsetX, offsetY,
                                       gradient, vertical, target);
        calls.back().width = borderWidth;
    }
};

class MindMapFixture : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        setCurrentRenderer(&curves);
        curves.setView(4000, 3000);
    }
    void TearDown() override
    {
        setCurrentRenderer(&renderer);
        PageFixture::TearDown();
    }

    // A root at (x, y), stored size 120 x 50 by default.
    WebDocumentMindMapRoot* addRoot(s32 x, s32 y)
    {
        WebDocumentMindMapRoot* root = new WebDocumentMindMapRoot(page, nullptr);
        root->setPosition(x, y);
        root->drop();
        return root;
    }
    // A topic under parent holding text (one run); top-level topics at the
    // stored position (x, y) relative to the root.
    WebDocumentMindMapNode* addTopic(WebHierarchicalElement* parent, const wchar_t* text, s32 x = 0, s32 y = 0)
    {
        WebDocumentMindMapNode* topic = new WebDocumentMindMapNode(parent, nullptr);
        topic->setPosition(x, y);
        if (text && *text)
            topic->insertText(kel::core::stringw(text), 0, nullptr);
        topic->drop();
        return topic;
    }
    void layout() { page->layoutPage(&curves); }

    CurveRenderer curves;
};

} // namespace mindmaptest
