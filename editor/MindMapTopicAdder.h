#pragma once
// The model half of adding a mind-map topic from the keyboard or a marker:
// finds the parent (the anchor for a sub-topic, the anchor's parent for a
// sibling), opens a collapsed parent, creates the topic (a new top-level topic
// 132 x 38 at the place the placer finds beside the root; a sub-topic sized
// and placed by the layout), gives it the root's preset style for its level
// and, for a new branch of a map with coloured branches, the next branch
// colour and the root's line width, lets the caller select it, lays the page
// out and moves the neighbouring branches out of the way of a branch that
// grew. Every change is recorded in the caller's undo step.
//
// Nothing happens (and nothing is recorded) without an anchor or root, when
// the anchor is no topic or root, when a sibling is asked of the root, or when
// the tree refuses a topic that deep.
#include <functional>

#include "core/dynarray.h"
#include "nodes/stylePalette.h"

class Diagram;
class UndoManager;
class WebDocumentMindMapNode;
class WebDocumentNode;
class WebHierarchicalElement;

class MindMapTopicAdder {
public:
    // The size of a new top-level topic.
    static constexpr kel::s32 kTopicWidth = 132;
    static constexpr kel::s32 kTopicHeight = 38;

    // page: the mind map; palette: the tab's preset styles (the root's style
    // indices name its entries); layout lays the page out (the canvas's
    // UpdateLayout); selected is called with the new topic before the first
    // layout (the canvas selects it and ends text editing there).
    MindMapTopicAdder(Diagram* page, const kel::core::dynarray<SStyleEntry>* palette, std::function<void()> layout,
                      std::function<void(WebDocumentMindMapNode*)> selected = {});

    // The first direct child of the page that is a mind-map root, or null.
    WebDocumentNode* findRoot() const;
    // Adds a topic under anchor (asChild) or beside it; a null anchor means
    // the page's root. Returns the new topic (its parent holds it) or null.
    WebDocumentMindMapNode* add(WebDocumentNode* anchor, bool asChild, UndoManager* undo) const;

private:
    void applyLook(WebDocumentMindMapNode* topic, UndoManager* undo) const;

    Diagram* page;
    const kel::core::dynarray<SStyleEntry>* palette;
    std::function<void()> layout;
    std::function<void(WebDocumentMindMapNode*)> selected;
};
