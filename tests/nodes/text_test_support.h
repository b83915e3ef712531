#pragma once
// Building text nodes for the node tests: a node on the fixture's page and runs
// with chosen text and fonts.
#include "document/Diagram.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/PageFixture.h"

namespace texttest {

inline SFontStyle aligned(kel::u32 alignment)
{
    SFontStyle font;
    font.setAlignment(static_cast<int>(alignment));
    return font;
}

// Appends a run to the node; the node holds the only reference.
inline WebTextSpan* addRun(WebDocumentTextNode* node, const wchar_t* text, const SFontStyle& font = SFontStyle())
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    span->setFont(font, nullptr);
    span->drop();
    return span;
}

// A node placed in the text flow: one character of the text, no text of its own.
inline WebDocumentNode* addInlineNode(WebDocumentTextNode* node, kel::s32 w = 0, kel::s32 h = 0)
{
    WebDocumentNode* inlineNode = new WebDocumentNode(node, nullptr);
    inlineNode->setPositionType(WebDocumentNode::POSITION_FLOW);
    inlineNode->setSize(w, h);
    inlineNode->setLayoutSize(kel::core::dimension2d<kel::s32>(w, h));
    inlineNode->drop();
    return inlineNode;
}

// A text node at (x, y) of the given size on the page; the page holds it.
class TextFixture : public PageFixture {
protected:
    WebDocumentTextNode* makeNode(kel::s32 w = 150, kel::s32 h = 40, kel::s32 x = 0, kel::s32 y = 0)
    {
        WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
        node->setPosition(x, y);
        node->setSize(w, h);
        node->drop();
        return node;
    }
};

} // namespace texttest
