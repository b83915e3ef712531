/*
 * Builds a map from node id to self-connecting lines in the constructor and answers from it
 * afterwards. The pointers are plain ones, so the lines must outlive the index.
 */
#include "editor/SelfLoopLines.h"

#include "document/ElementTypeId.h"
#include "document/WebHierarchicalElement.h"
#include "nodes/WebDocumentLineNode.h"

SelfLoopLines::SelfLoopLines(WebHierarchicalElement* page,
                             const std::unordered_set<const WebHierarchicalElement*>& skip)
{
    if (!page)
        return;
    WebHierarchicalElement::ChildList lines;
    page->collectAllOfType(ETI_LINE, lines, false);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        auto* line = static_cast<WebDocumentLineNode*>(*it);
        // Both ends have the same node, so the from id alone serves as the key.
        if (line->connectsNodeToItself() && !skip.count(line))
            byNode[line->getFromId()].push_back(line);
    }
}

const std::vector<WebDocumentLineNode*>& SelfLoopLines::of(kel::s32 nodeId) const
{
    // One shared empty list lets the method return a reference for unknown ids without adding them
    // to the map.
    static const std::vector<WebDocumentLineNode*> none;
    const auto found = byNode.find(nodeId);
    return found == byNode.end() ? none : found->second;
}

void SelfLoopLines::moveWaypoints(kel::s32 nodeId, kel::s32 dx, kel::s32 dy, UndoManager* undo) const
{
    for (WebDocumentLineNode* line : of(nodeId))
        line->moveAllWaypoints(dx, dy, undo);
}
