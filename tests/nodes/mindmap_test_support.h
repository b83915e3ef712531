#pragma once
// What the mind-map tests share: a page with the recording renderer, and helpers
// that build a map of topics with text.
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

class MindMapFixture : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        renderer.setView(4000, 3000);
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
    void layout() { layoutPage(); }
};

} // namespace mindmaptest
