#pragma once
// Add Diagram's copy of an existing page: the page with all its nodes, placed
// under a folder (or the document root), every copied element given a fresh
// id, the name made unique among its new siblings, and the connector lines of
// the copy re-attached to the copied nodes instead of the originals. Ids are
// rewritten through one map from old id to new element, so the cost grows
// with the page's size, not with its square.
#include "document/UndoManager.h"

class WebDocument;
class WebHierarchicalElement;

// The copy, owned by the document's tree (the caller holds no reference), or
// null when nothing was created: the page is not in the document, its class
// cannot be copied, or the copy would lie deeper than the tree allows. The
// placement is recorded in undo when given; nothing is recorded when null is
// returned.
WebHierarchicalElement* copyPageInto(WebDocument& document, WebHierarchicalElement* page,
                                     WebHierarchicalElement* parent, UndoManager* undo);
