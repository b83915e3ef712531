/*
 * Adds one topic to a mind map and leaves the page laid out around it. add settles the parent and
 * checks it before touching the tree, notes the size of the affected branch, creates and styles
 * the topic, then runs the callbacks. The order matters: the old bounds must be taken before the
 * branch grows, and the siblings can be pushed only after a layout has given the new topic its
 * size.
 */
#include "editor/MindMapTopicAdder.h"

#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "nodes/MindMapPlacer.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"

using kel::s32;
using kel::core::position2d;
using kel::core::rect;

// Either callback may be empty; add tests each before calling it.
MindMapTopicAdder::MindMapTopicAdder(Diagram* page, const kel::core::dynarray<SStyleEntry>* palette,
                                     std::function<void()> layout,
                                     std::function<void(WebDocumentMindMapNode*)> selected)
    : page(page), palette(palette), layout(std::move(layout)), selected(std::move(selected))
{
}

WebDocumentNode* MindMapTopicAdder::findRoot() const
{
    if (!page)
        return nullptr;
    for (WebHierarchicalElement* child : page->getChildren())
        if (child->getType() == ETI_MIND_MAP_ROOT)
            return static_cast<WebDocumentNode*>(child);
    return nullptr;
}

WebDocumentMindMapNode* MindMapTopicAdder::add(WebDocumentNode* anchor, bool asChild, UndoManager* undo) const
{
    if (!anchor)
        anchor = findRoot();
    if (!anchor)
        return nullptr;
    // Topics hang only under a topic or a root: a sibling of the root would
    // land on the page itself.
    WebHierarchicalElement* parent = asChild ? anchor : anchor->getParent();
    // For a sibling of the root the parent is the page, which fails this test.
    if (!parent || !(parent->isType(ETI_MIND_MAP_NODE) || parent->isType(ETI_MIND_MAP_ROOT)))
        return nullptr;
    // Checked before the parent is expanded, so a refusal for depth leaves no change behind.
    if (parent->getDepth() + 1 > WebHierarchicalElement::MAX_DEPTH)
        return nullptr;

    WebDocumentMindMapNode* grownBranch = nullptr;
    rect<s32> oldBounds;
    if (parent->isType(ETI_MIND_MAP_NODE)) {
        auto* parentTopic = static_cast<WebDocumentMindMapNode*>(parent);
        grownBranch = parentTopic->getTopLevelTopic();
        // Taken before expanding, so the growth from reopening a collapsed parent counts as well
        // as that from the new topic.
        if (grownBranch)
            oldBounds = grownBranch->getSubtreeBounds();
        parentTopic->setExpanded(true, undo);
    }

    const bool topLevel = parent->isType(ETI_MIND_MAP_ROOT);
    position2d<s32> place(0, 0);
    // The place is worked out before the topic exists, so the topic cannot get in its own way.
    if (topLevel)
        place = MindMapPlacer().getNewTopicPosition(static_cast<WebDocumentMindMapRoot*>(parent), kTopicWidth,
                                                    kTopicHeight);
    auto* topic = new WebDocumentMindMapNode(parent, undo);
    // The constructor attaches the topic to its parent. If that did not happen, nothing else holds
    // the topic and this drop releases it.
    if (topic->getParent() != parent) {
        topic->drop();
        return nullptr;
    }
    if (topLevel) {
        // The record of the new child undoes the topic whole.
        topic->setSize(kTopicWidth, kTopicHeight);
        topic->setPosition(place.x, place.y);
    }
    applyLook(topic, undo);

    if (selected)
        selected(topic);
    if (layout)
        layout();
    // Only a topic below an existing branch can make that branch grow. Moving the siblings changes
    // positions again, hence the second layout.
    if (grownBranch) {
        MindMapPlacer().pushSiblingsAfterResize(grownBranch, oldBounds, undo);
        if (layout)
            layout();
    }
    // The parent's reference keeps the topic alive from here on; the caller gets a borrowed
    // pointer.
    topic->drop();
    return topic;
}

void MindMapTopicAdder::applyLook(WebDocumentMindMapNode* topic, UndoManager* undo) const
{
    WebHierarchicalElement* above = topic->getAncestorOfType(ETI_MIND_MAP_ROOT);
    if (!above)
        return;
    auto* root = static_cast<WebDocumentMindMapRoot*>(above);
    const s32 index = topic->isSubNode() ? root->getStyleTemplateForSubNode() : root->getStyleTemplateForNewNode();
    // An index that is negative or past the end of the palette means no preset is applied, and the
    // topic keeps its look.
    if (palette && index >= 0 && index < static_cast<s32>(palette->size()))
        applyStyleEntryToNode((*palette)[static_cast<kel::u32>(index)], topic, undo, true);
    // Sub-topics skip this: only a topic directly under the root starts a branch with its own line
    // colour.
    if (!topic->isSubNode() && root->getColoredBranches()) {
        topic->setUseOverrideLineStyle(true, undo);
        topic->setOverriddenLineColor(getBranchLineColor(page, -1), undo);
        topic->setOverriddenLineWidth(root->getDefaultLineWidth(), undo);
    }
}
