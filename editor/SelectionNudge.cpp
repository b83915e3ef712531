/*
 * Moves a selection by first gathering the nodes that may move into a list without duplicates,
 * then indexing the page's self-connecting lines, and finally shifting each node that no other
 * listed node carries. The set of gathered nodes serves both the duplicate test and the carrier
 * test, so it must be complete before the first move.
 */
#include "editor/SelectionNudge.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "nodes/WebDocumentLineNode.h"

using kel::s32;

namespace {

// Placed by its parent (in the text flow, filling it or docked to an edge):
// its stored position does not decide where it is.
bool placedByParent(const WebDocumentNode* node)
{
    // The range test needs the dock constants to be consecutive from left to bottom.
    const kel::s32 type = node->getPositionType();
    return node->isFlowPositioned() || node->isFillPositioned() ||
           (type >= WebDocumentNode::POSITION_DOCK_LEFT && type <= WebDocumentNode::POSITION_DOCK_BOTTOM);
}

// Children's positions are relative to their parent, so a node below a moved one would otherwise
// travel twice: by 10 with its parent and by 10 on its own.
bool carriedByAnother(const WebDocumentNode* node, const std::unordered_set<const WebHierarchicalElement*>& moved)
{
    for (const WebHierarchicalElement* p = node->getParent(); p; p = p->getParent())
        if (moved.count(p))
            return true;
    return false;
}

} // namespace

bool nudgeSelection(Diagram* page, WebDocumentNode* primary, const kel::core::dynarray<WebDocumentNode*>& nodes,
                    s32 dx, s32 dy, UndoManager* undo)
{
    if (!page || !primary || placedByParent(primary))
        return false;
    std::vector<WebDocumentNode*> list;
    std::unordered_set<const WebHierarchicalElement*> listed;
    auto take = [&](WebDocumentNode* n) {
        // The insert stands last on purpose: lines and nodes of other pages never enter the set
        // and so cannot count as carriers.
        if (n && !n->isType(ETI_LINE) && n->getPage(false) == page && listed.insert(n).second)
            list.push_back(n);
    };
    for (kel::u32 i = 0; i < nodes.size(); ++i)
        take(nodes[i]);
    // The primary node is normally not in the list; if it is, the set keeps it from moving twice.
    take(primary);
    if (list.empty())
        return false;
    // Lines from a node back to itself, by that node's id: one walk of the
    // page, not one per moved node.
    std::unordered_map<s32, std::vector<WebDocumentLineNode*>> selfLoops;
    WebHierarchicalElement::ChildList lines;
    page->collectAllOfType(ETI_LINE, lines, false);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        auto* line = static_cast<WebDocumentLineNode*>(*it);
        if (line->connectsNodeToItself())
            selfLoops[line->getFromId()].push_back(line);
    }
    bool moved = false;
    for (WebDocumentNode* n : list) {
        if (carriedByAnother(n, listed))
            continue;
        const kel::core::position2d<s32>& p = n->getPosition();
        // The sum stops at a limit instead of overflowing when a key is held down.
        n->setPosition(WebDocumentNode::saturatingSum(p.x, dx), WebDocumentNode::saturatingSum(p.y, dy), undo);
        moved = true;
        auto found = selfLoops.find(n->getId());
        if (found != selfLoops.end())
            for (WebDocumentLineNode* line : found->second)
                line->moveAllWaypoints(dx, dy, undo);
    }
    return moved;
}
