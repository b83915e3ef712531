/*
 * Flattens a document, or the nodes of one page, into a list of rows in which a parent comes
 * before its children and each row holds its parent's index. rebuild drops remembered elements
 * that have left the document, picks the element to highlight, then walks the tree with a stack of
 * its own. The collapsed marks and the last selection outlive a rebuild, but the rows are made
 * anew, so an index holds only until the next one. Elements are matched by address throughout.
 */
#include "app/panes/ExplorerTreeModel.h"

#include "document/ElementWalk.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/menuLabels.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "texts/uiTexts.h"

using kel::core::stringw;

namespace {

// Units of a text preview; one more is read to know whether "..." follows.
constexpr kel::u32 kPreviewUnits = 15;

// The catalogue row whose tool inserts tag, or -1.
int catalogueRowOf(ElementTypeId tag)
{
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    // No row count is used: the loop relies on a closing row with a null label or a zero tag. An
    // empty label does not end it.
    for (int row = 0; rows[row].label && rows[row].typeTag != 0; ++row) {
        if (rows[row].typeTag == tag)
            return row;
    }
    return -1;
}

// The part of a path behind its last '/', else behind its last '\'.
stringw fileNameOfPath(const stringw& path)
{
    const kel::s32 slash = path.findLast(L'/', -1);
    // A backslash counts only in a path without any '/', so "a/b\c" gives "b\c".
    const kel::s32 cut = slash >= 0 ? slash : path.findLast(L'\\', -1);
    if (cut < 0)
        return path;
    return path.subString(cut + 1, static_cast<kel::s32>(path.size()) - cut - 1);
}

// The first units of the node's text, read from its first runs only: at
// most kPreviewUnits + 1, so a long text costs no more than a short one.
stringw textPreview(WebDocumentTextNode* node)
{
    stringw preview;
    for (WebHierarchicalElement* child : node->getChildren()) {
        if (preview.size() > kPreviewUnits)
            break;
        if (!child || !child->isType(ETI_TEXT_SPAN))
            continue;
        const stringw& text = static_cast<WebTextSpan*>(child)->getText();
        // With runs of 10 and 20 units, the first is taken whole, wanted is then 6 and the second
        // is cut to 6; the 16 units end the loop.
        const kel::u32 wanted = kPreviewUnits + 1 - preview.size();
        preview += text.size() <= wanted ? text : text.subString(0, static_cast<kel::s32>(wanted));
    }
    return preview;
}

// Text with no units to preview falls through to the element id, like a node of any other type. A
// text node that accepts dragged children has its type label replaced, not extended.
stringw nodeLabel(WebDocumentNode* node)
{
    stringw label(getElementTypeLabel(node->getType()));
    label += L" ";
    if (node->isType(ETI_TEXT)) {
        WebDocumentTextNode* text = static_cast<WebDocumentTextNode*>(node);
        if (text->acceptsDraggedLayoutChildren()) {
            label = sToolNameBorderedArea;
            label += L" ";
        }
        // Read from the runs, not from the layout's length: a document just
        // read has no layout yet, and its nodes have their text all the same.
        const stringw preview = textPreview(text);
        if (!preview.empty()) {
            label += L"\"";
            // A preview of 16 units shows 15 and the dots; one of exactly 15 is shown whole,
            // without them.
            label += preview.size() > kPreviewUnits ? preview.subString(0, kPreviewUnits) : preview;
            if (preview.size() > kPreviewUnits)
                label += L"...";
            label += L"\"";
            return label;
        }
    }
    label += node->getHtmlElementId();
    return label;
}

} // namespace

bool ExplorerTreeModel::isListed(int mode, const WebHierarchicalElement* element)
{
    if (!element)
        return false;
    if (mode == MODE_DOCUMENT)
        return element->isType(ETI_DOCUMENT) || element->isType(ETI_FOLDER) || element->isType(ETI_PAGE);
    // rebuild does not descend into an element refused here, so nodes inside a table cell get no
    // row either.
    if (mode == MODE_PAGE_NODES)
        return element->isType(ETI_NODE) && !element->isType(ETI_TABLE_CELL);
    return false;
}

stringw ExplorerTreeModel::makeLabel(WebHierarchicalElement* element)
{
    if (!element)
        return stringw();
    const wchar_t* name = element->getName();
    const bool nameless = !name || !*name;
    if (element->getType() == ETI_DOCUMENT)
        return nameless ? stringw(sUntitledDocument) : fileNameOfPath(stringw(name));
    // The type test is what permits the cast; a nameless element of another kind gets an empty
    // label.
    if (nameless && element->isType(ETI_NODE))
        return nodeLabel(static_cast<WebDocumentNode*>(element));
    return stringw(nameless ? L"" : name);
}

int ExplorerTreeModel::getIconIndex(const WebHierarchicalElement* element)
{
    if (!element)
        return ICON_DOCUMENT_ROOT;
    ElementTypeId tag = element->getType();
    if (tag == ETI_FOLDER)
        return ICON_FOLDER;
    if (tag == ETI_PAGE || tag == ETI_MIND_MAP)
        return ICON_PAGE;
    if (tag == ETI_STYLE_PAGE)
        return ICON_PAGE_TEMPLATE;
    // Every shape shows the Round Rectangle row's icon.
    if (tag == ETI_SHAPE || tag == ETI_MULTI_POLY)
        tag = makeElementTypeId("sha2");
    // The icon number follows the catalogue's row number, so the icon list must keep the
    // catalogue's order: a tag found in row 3 gets ICON_FIRST_CATALOGUE_ROW + 3.
    const int row = catalogueRowOf(tag);
    return row >= 0 ? ICON_FIRST_CATALOGUE_ROW + row : ICON_DOCUMENT_ROOT;
}

bool ExplorerTreeModel::isElementInDocument(WebDocument* document, const WebHierarchicalElement* element)
{
    return document && element && document->containsElement(element);
}

void ExplorerTreeModel::markCollapsed(const WebHierarchicalElement* element)
{
    if (element)
        collapsed.insert(element);
}

void ExplorerTreeModel::markExpanded(const WebHierarchicalElement* element)
{
    collapsed.erase(element);
}

int ExplorerTreeModel::findItem(const WebHierarchicalElement* element) const
{
    if (!element)
        return -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].element == element)
            return static_cast<int>(i);
    }
    return -1;
}

// The document may have changed since the rows were built, so the stored pointer is looked up in
// it before it is handed out. A bad index and an element no longer there both give null.
WebHierarchicalElement* ExplorerTreeModel::liveElement(WebDocument* document, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    WebHierarchicalElement* element = items[static_cast<std::size_t>(index)].element;
    return isElementInDocument(document, element) ? element : nullptr;
}

// Remembered pointers are only compared with the elements the walk meets and never followed, as
// their elements may be gone. Without a document everything is forgotten.
void ExplorerTreeModel::pruneTo(WebDocument* document)
{
    if (!document) {
        collapsed.clear();
        lastSelected = nullptr;
        return;
    }
    if (collapsed.empty() && !lastSelected)
        return;
    // One walk over the document answers for every entry at once.
    std::unordered_set<const WebHierarchicalElement*> kept;
    bool selectionKept = false;
    walkPreOrder(document, true, [&](WebHierarchicalElement* element) {
        if (collapsed.count(element))
            kept.insert(element);
        if (element == lastSelected)
            selectionKept = true;
        return false;
    });
    // Marks the walk did not meet are left in the old set, which ends with this function.
    collapsed.swap(kept);
    if (!selectionKept)
        lastSelected = nullptr;
}

int ExplorerTreeModel::addItem(WebHierarchicalElement* element, int parent)
{
    SItem item;
    item.element = element;
    item.parent = parent;
    item.label = makeLabel(element);
    item.icon = getIconIndex(element);
    item.hasChildren = !element->getChildren().empty();
    // A childless element is not shown collapsed, but its mark stays in the set and counts again
    // once it has children.
    item.collapsed = item.hasChildren && isCollapsed(element);
    items.push_back(std::move(item));
    const int index = static_cast<int>(items.size()) - 1;
    // highlighted must be set before the first row is added. When its element gets no row,
    // selectedItem stays -1.
    if (element == highlighted)
        selectedItem = index;
    return index;
}

void ExplorerTreeModel::rebuild(WebDocument* document, WebHierarchicalElement* page)
{
    items.clear();
    selectedItem = -1;
    // Pruning comes before the choice of highlight, which reads lastSelected and must not get an
    // element that has left the document.
    pruneTo(document);
    // Without a choice of the user's, the document tree shows the page in front.
    highlighted = lastSelected || mode != MODE_DOCUMENT ? lastSelected : page;
    WebHierarchicalElement* root = mode == MODE_PAGE_NODES ? page : document;
    // A null page is refused by isListed, so the list stays empty and nothing is selected.
    if (!document || !isListed(mode, root))
        return;
    // A mode-3 root outside the document would be followed without a check.
    if (root != document && !document->containsElement(root))
        return;

    // One open element: its next child, the end of its children and its own row. The iterators
    // require that no child list changes during the walk.
    struct SLevel {
        WebHierarchicalElement::ChildList::iterator next;
        WebHierarchicalElement::ChildList::iterator end;
        int item;
    };
    std::vector<SLevel> stack;
    const int rootItem = addItem(root, -1);
    // For a document holding folder F with page P inside, then page Q, the rows are document, F,
    // P, Q with parents -1, 0, 1, 0.
    stack.push_back({root->getChildren().begin(), root->getChildren().end(), rootItem});
    while (!stack.empty()) {
        SLevel& level = stack.back();
        if (!(level.next != level.end)) {
            stack.pop_back();
            continue;
        }
        WebHierarchicalElement* element = *level.next;
        // Advanced before the push below, which may move the stack's storage and leave level
        // dangling; level must not be used after it.
        ++level.next;
        if (!isListed(mode, element))
            continue;
        const int item = addItem(element, level.item);
        if (!element->getChildren().empty())
            stack.push_back({element->getChildren().begin(), element->getChildren().end(), item});
    }
}
