#pragma once
// The lines of a page that connect a node to itself, indexed by that node's
// id, found in one walk of the page. Moving nodes moves the waypoints of
// their self-connecting lines, which would follow neither end otherwise;
// asking the page for each moved node's lines walks the whole page per
// node, which is quadratic on a large selection. A gesture or command that
// moves nodes builds one index and asks it for each node.
//
// It holds no references: build it just before the change and drop it after.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/kelTypes.h"

class UndoManager;
class WebDocumentLineNode;
class WebHierarchicalElement;

class SelfLoopLines {
public:
    // Every self-connecting line under page, but those in skip (lines that
    // are moved themselves, by their own rectangle). Nothing without a page.
    SelfLoopLines(WebHierarchicalElement* page, const std::unordered_set<const WebHierarchicalElement*>& skip);

    // The self-connecting lines of the node with this id.
    const std::vector<WebDocumentLineNode*>& of(kel::s32 nodeId) const;
    // Moves the waypoints of each of them by (dx, dy).
    void moveWaypoints(kel::s32 nodeId, kel::s32 dx, kel::s32 dy, UndoManager* undo) const;

private:
    std::unordered_map<kel::s32, std::vector<WebDocumentLineNode*>> byNode;
};
