#include "app/paste/ClipboardTransfer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/CMemoryWriteFile.h"
#include "core/IReadFile.h"
#include "core/RefPtr.h"
#include "core/kelMap.h"
#include "core/utfConvert.h"
#include "dialogs/UserPrompt.h"
#include "document/SiblingNames.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentTextNode.h"
#include "texts/uiTexts.h"

using namespace kel;

namespace {

bool writeStream(const ClipboardTransfer::ElementList& elements, bool skipElementsThemselves, std::vector<char>& out)
{
    out.clear();
    const RefPtr<CMemoryWriteFile> file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    file->setFileName("tmp");
    // Flags 0: image files stay where they are; pasted images are found by name.
    if (!WebDocument::writeElements(file.get(), 0, elements, skipElementsThemselves))
        return false;
    out.assign(file->getData(), file->getData() + file->getSize());
    return true;
}

// A count with its thousands apart ("1 000 000"): a thin space reads the same in
// every language the program speaks.
core::stringw groupedDigits(std::size_t value)
{
    const std::wstring digits = std::to_wstring(value);
    std::wstring grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += L'\u202F';
        grouped += digits[i];
    }
    return core::stringw(grouped.c_str(), static_cast<u32>(grouped.size()));
}

void tellTextTooLong(std::size_t characters, bool atLeast = false)
{
    getUserPrompt().tell(
        ClipboardTransfer::makePasteTextTooLongMessage(characters, CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS, atLeast),
        sAppTitleShort, PromptMessageKind::Warning);
}

// Also for text that did not arrive: the user hears the same either way.
void tellNotReadable()
{
    getUserPrompt().tell(sPasteNotReadable, sAppTitleShort, PromptMessageKind::Warning);
}

// Characters of UTF-8 text, counted without decoding: every byte but the
// continuation bytes starts one. Exact for well-formed text; ill-formed text
// is refused when it is decoded.
std::size_t countUTF8Characters(const char* bytes, std::size_t size)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i)
        count += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80;
    return count;
}

// Elements that go into a text at the caret: runs and nodes in the text flow.
bool isInline(WebHierarchicalElement* element)
{
    return element->isType(ETI_TEXT_SPAN) || WebDocumentTextNode::isFlowNode(element);
}

// The copy of a text node keeps only the runs and flow nodes of the selected
// characters: every other child (nodes placed freely, the node's own link)
// belongs to the node, not to its text.
void keepOnlyInlineChildren(WebDocumentTextNode* text)
{
    text->removeNonFlowChildNodes(nullptr);
    std::vector<WebHierarchicalElement*> others;
    for (WebHierarchicalElement* child : text->getChildren())
        if (!isInline(child))
            others.push_back(child);
    for (WebHierarchicalElement* child : others)
        child->removeFromParent(nullptr);
}

kel::u32 countAccepted(const WebHierarchicalElement* target, const std::vector<ElementRef>& elements)
{
    kel::u32 count = 0;
    for (const ElementRef& e : elements)
        if (target->canAcceptChild(e.get()))
            ++count;
    return count;
}

// The selection after a paste: the pasted elements, the first one primary;
// after pasting text (or nothing) the text node being edited.
void selectPasted(IEditorHost& host, const SEditFocus& focus, const std::vector<ElementRef>& pasted)
{
    if (pasted.empty() || pasted.front()->isType(ETI_TEXT_SPAN)) {
        if (focus.editedTextNode)
            host.SetSelectedElement(focus.editedTextNode, true, false);
        return;
    }
    host.SetSelectedElement(pasted.front().get(), true, false);
    for (std::size_t i = 1; i < pasted.size(); ++i)
        if (WebDocumentNode* node = dynamic_cast<WebDocumentNode*>(pasted[i].get()))
            host.GetSelection().AddSelectedNode(node);
}

// Moves the loaded elements into the document; the pasted ones, in order.
std::vector<ElementRef> insertLoaded(WebDocument& loaded, WebHierarchicalElement* target, UndoManager* undo)
{
    std::vector<ElementRef> elements;
    for (WebHierarchicalElement* child : loaded.getChildren())
        elements.push_back(ElementRef::share(child));

    // Beside a selected element when its container takes more of them.
    const kel::u32 accepted = countAccepted(target, elements);
    if (WebHierarchicalElement* parent = target->getParent())
        if (accepted < countAccepted(parent, elements))
            target = parent;
    bool allInline = true;
    for (const ElementRef& e : elements)
        allInline = allInline && isInline(e.get());
    WebDocumentTextNode* text = nullptr;
    if (allInline && target->isType(ETI_TEXT))
        text = dynamic_cast<WebDocumentTextNode*>(target);

    SiblingNames siblings(target);
    WebHierarchicalElement::ElementIdMap idMap;
    std::vector<ElementRef> pasted;
    for (const ElementRef& e : elements) {
        if (!target->canAcceptChild(e.get()))
            continue;
        // Out of the temporary tree unrecorded: undo must not put it back there.
        e->removeFromParent(nullptr);
        if (text) {
            // What would lie too deep is left out before the text changes.
            if (!text->canTakeChild(e.get()))
                continue;
            text->deleteSelection(undo);
            const s32 caret = text->getCaretPosition();
            const s32 inserted = text->insertElementAtCharIndex(e.get(), caret, undo);
            text->setCaretPosition(caret + inserted);
        } else if (!e->setParent(target, undo)) {
            continue;
        }
        e->assignFreshIdsRecursive(true, &idMap);
        e->makeNameUniqueAmong(siblings);
        siblings.noteAdded(e.get());
        e->offsetForPaste();
        pasted.push_back(e);
    }
    // Lines between pasted shapes attach to the copies.
    for (const ElementRef& e : pasted)
        e->remapReferencedIdsRecursive(idMap);
    return pasted;
}

} // namespace

// ---- Copy

WebHierarchicalElement* ClipboardTransfer::findCopySource(IEditorHost& host, const SEditFocus& focus)
{
    if (!host.GetDocument())
        return nullptr;
    const SelectionModel& selection = host.GetSelection();
    if (focus.onCanvas) {
        if (focus.editedTextNode)
            return focus.editedTextNode;
        // The canvas copies nodes of its page only, never the page.
        return selection.GetSelectedNodeOnPage(focus.canvasPage, false, true);
    }
    // Pages and folders are copied from the explorer only.
    WebHierarchicalElement* primary = selection.GetSelectedElement();
    if (!primary || primary->isType(ETI_DOCUMENT) || !focus.explorerActive)
        return nullptr;
    return primary->isType(ETI_PAGE) || primary->isType(ETI_FOLDER) ? primary : nullptr;
}

bool ClipboardTransfer::copy(IEditorHost& host, const SEditFocus& focus, SClipboardContent& out)
{
    out = SClipboardContent();
    WebHierarchicalElement* source = findCopySource(host, focus);
    if (!source)
        return false;
    if (source == focus.editedTextNode && focus.editedTextNode->hasSelection())
        return writeTextForm(focus.editedTextNode, out);
    ElementList elements;
    collectElementsToCopy(source, host.GetSelection(), elements);
    sortElementsForClipboard(elements);
    return writeElementForm(elements, out.elements);
}

void ClipboardTransfer::collectElementsToCopy(WebHierarchicalElement* source, const SelectionModel& selection,
                                              ElementList& out)
{
    out.clear();
    if (!source)
        return;
    out.push_back(source);
    WebHierarchicalElement* parent = source->getParent();
    if (!parent)
        return;
    // Beside the list, so a long selection costs no quadratic search.
    std::unordered_set<const WebHierarchicalElement*> held{source};
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    for (u32 i = 0; i < nodes.size(); ++i) {
        WebHierarchicalElement* top = nodes[i];
        if (!top || !top->isDescendantOf(parent))
            continue;
        while (top->getParent() != parent)
            top = top->getParent();
        if (held.insert(top).second)
            out.push_back(top);
    }
}

void ClipboardTransfer::sortElementsForClipboard(ElementList& elements)
{
    struct Record {
        WebHierarchicalElement* element;
        bool hasParent;
        s32 depth;
        std::size_t parentOrder;
        s32 index;
    };
    struct ParentInfo {
        std::size_t order;
        s32 depth;
    };
    std::vector<Record> records;
    std::unordered_map<const WebHierarchicalElement*, ParentInfo> parents;
    std::unordered_map<const WebHierarchicalElement*, std::size_t> positions;
    for (WebHierarchicalElement* e : elements) {
        WebHierarchicalElement* parent = e ? e->getParent() : nullptr;
        Record record{e, parent != nullptr, 0, 0, -1};
        if (parent) {
            auto found = parents.find(parent);
            if (found == parents.end())
                found = parents.emplace(parent, ParentInfo{parents.size(), parent->getDepth()}).first;
            record.parentOrder = found->second.order;
            record.depth = found->second.depth + 1;
            positions.emplace(e, records.size());
        }
        records.push_back(record);
    }
    // Each parent's children are walked once for the indexes of the listed ones.
    for (const auto& entry : parents) {
        s32 index = 0;
        for (WebHierarchicalElement* child : const_cast<WebHierarchicalElement*>(entry.first)->getChildren()) {
            auto listed = positions.find(child);
            if (listed != positions.end())
                records[listed->second].index = index;
            ++index;
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.hasParent != b.hasParent)
            return !a.hasParent;
        if (!a.hasParent)
            return std::less<WebHierarchicalElement*>()(a.element, b.element);
        if (a.parentOrder == b.parentOrder)
            return a.index < b.index;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.parentOrder < b.parentOrder;
    });
    elements.clear();
    for (const Record& r : records)
        elements.push_back(r.element);
}

bool ClipboardTransfer::writeElementForm(const ElementList& elements, std::vector<char>& out)
{
    return writeStream(elements, false, out);
}

bool ClipboardTransfer::writeTextForm(WebDocumentTextNode* node, SClipboardContent& out)
{
    if (!node)
        return false;
    out.hasText = true;
    out.text = node->getSelectedText();
    out.elements.clear();
    const ElementRef copy = ElementRef::adopt(node->clone());
    WebDocumentTextNode* text = dynamic_cast<WebDocumentTextNode*>(copy.get());
    if (!text)
        return true;
    node->copyChildrenTo(text, nullptr, true);
    s32 start = 0;
    s32 end = 0;
    text->getSelectionOrCaretRange(start, end, false);
    // Everything after the selection (to whatever end the runs reach), then before it.
    text->deleteText(end, std::numeric_limits<s32>::max() - std::max<s32>(end, 0), nullptr);
    text->deleteText(0, start, nullptr);
    keepOnlyInlineChildren(text);
    ElementList one;
    one.push_back(text);
    writeStream(one, true, out.elements);
    return true;
}

// ---- Paste

WebHierarchicalElement* ClipboardTransfer::findPasteTarget(IEditorHost& host, const SEditFocus& focus)
{
    if (focus.editedTextNode)
        return focus.editedTextNode;
    if (WebHierarchicalElement* primary = host.GetSelection().GetSelectedElement())
        return primary;
    return focus.canvasPage;
}

SEditOutcome ClipboardTransfer::pasteElements(IEditorHost& host, const SEditFocus& focus, const void* bytes,
                                              std::size_t size, kel::u32* pastedCount)
{
    if (pastedCount)
        *pastedCount = 0;
    if (!host.GetDocument() || !findPasteTarget(host, focus))
        return SEditOutcome();
    const RefPtr<WebDocument> loaded = readPastedElements(bytes, size);
    return pasteElements(host, focus, loaded.get(), pastedCount);
}

RefPtr<WebDocument> ClipboardTransfer::readPastedElements(const void* bytes, std::size_t size)
{
    if (!bytes || size == 0 || size > CLIPBOARD_MAX_PASTE_BYTES)
        return RefPtr<WebDocument>();
    RefPtr<WebDocument> loaded = RefPtr<WebDocument>::adopt(new WebDocument());
    const RefPtr<io::IReadFile> file =
        RefPtr<io::IReadFile>::adopt(io::createMemoryReadFile(bytes, static_cast<long>(size), "tmp", false));
    // A stream that did not load whole pastes nothing: the rest of it would
    // be a guess.
    if (!file || loaded->loadPastedStream(file.get()) != DOCUMENT_LOAD_OK || loaded->isDamaged())
        return RefPtr<WebDocument>();
    return loaded;
}

SEditOutcome ClipboardTransfer::pasteElements(IEditorHost& host, const SEditFocus& focus, WebDocument* loaded,
                                              kel::u32* pastedCount)
{
    if (pastedCount)
        *pastedCount = 0;
    WebHierarchicalElement* target = findPasteTarget(host, focus);
    if (!host.GetDocument() || !target)
        return SEditOutcome();
    std::vector<ElementRef> pasted;
    if (loaded) {
        UndoScope scope;
        pasted = insertLoaded(*loaded, target, scope.getUndoManager());
        selectPasted(host, focus, pasted);
    } else {
        tellNotReadable();
    }
    if (pastedCount)
        *pastedCount = static_cast<kel::u32>(pasted.size());
    return refreshOutcome(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content |
                          RefreshFlags::Selection);
}

SPastedText ClipboardTransfer::readPastedText(const char* bytes, std::size_t size, bool latin1, std::size_t limit)
{
    SPastedText read;
    if (!bytes)
        return read;
    const std::size_t received = size;
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    read.characters = latin1 ? size : countUTF8Characters(bytes, size);
    if (read.characters > limit) {
        read.state = SPastedText::State::TOO_LONG;
        return read;
    }
    // As a transfer that announced this size is refused before its bytes.
    if (received > maxPastedTextBytes(latin1, limit)) {
        read.state = SPastedText::State::TOO_LONG;
        read.characters = limit;
        read.atLeast = true;
        return read;
    }
    if (size == 0) {
        read.characters = 0;
        return read;
    }
    // Decoded a stretch at a time straight into the text, which holds room for
    // every character at once: the characters are never held twice.
    read.text.reserve(static_cast<u32>(read.characters + 1));
    constexpr std::size_t kStretch = 4096;
    wchar_t units[kStretch];
    const char* source = bytes;
    const char* const sourceEnd = bytes + size;
    while (source != sourceEnd) {
        wchar_t* end = units;
        if (latin1) {
            const std::size_t count = std::min<std::size_t>(kStretch, static_cast<std::size_t>(sourceEnd - source));
            for (std::size_t i = 0; i < count; ++i)
                *end++ = static_cast<wchar_t>(static_cast<unsigned char>(*source++));
        } else {
            const core::EUTFResult result =
                core::convertUTF8toUTF32(source, sourceEnd, end, units + kStretch, core::EUTF_STRICT);
            // A full stretch stops before a character; anything else ends the text or is no UTF-8.
            if ((result != core::EUTF_OK && result != core::EUTF_TARGET_EXHAUSTED) || end == units) {
                read.text = core::stringw();
                read.state = SPastedText::State::UNREADABLE;
                return read;
            }
        }
        // As a string of its own: a NUL inside the text is a character too.
        read.text.append(core::stringw(units, static_cast<u32>(end - units)));
    }
    read.state = SPastedText::State::TEXT;
    return read;
}

SEditOutcome ClipboardTransfer::pastePlainText(const SEditFocus& focus, const SPastedText& text)
{
    switch (text.state) {
    case SPastedText::State::TEXT:
        return pasteText(focus, text.text);
    case SPastedText::State::TOO_LONG:
        if (focus.onCanvas && focus.editedTextNode)
            tellTextTooLong(text.characters, text.atLeast);
        return SEditOutcome();
    case SPastedText::State::UNREADABLE:
        refuseUnreadableText(focus);
        return SEditOutcome();
    case SPastedText::State::NOT_RECEIVED:
        if (focus.onCanvas && focus.editedTextNode)
            tellNotReadable();
        return SEditOutcome();
    case SPastedText::State::NONE:
        break;
    }
    return SEditOutcome();
}

void ClipboardTransfer::refuseUnreadableText(const SEditFocus& focus)
{
    if (focus.onCanvas && focus.editedTextNode)
        getUserPrompt().tell(sPasteTextNotReadable, sAppTitleShort, PromptMessageKind::Warning);
}

core::stringw ClipboardTransfer::makePasteTextTooLongMessage(std::size_t length, std::size_t limit, bool atLeast)
{
    core::stringw message(sPasteTextTooLongPart1);
    if (atLeast)
        message += sPasteTextTooLongMoreThan;
    message += groupedDigits(length);
    message += sPasteTextTooLongPart2;
    message += groupedDigits(limit);
    message += sPasteTextTooLongPart3;
    return message;
}

SEditOutcome ClipboardTransfer::pasteText(const SEditFocus& focus, const kel::core::stringw& text)
{
    if (!focus.onCanvas || !focus.editedTextNode || text.empty())
        return SEditOutcome();
    if (text.size() > CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS) {
        tellTextTooLong(text.size());
        return SEditOutcome();
    }
    if (!focus.editedTextNode->insertTextAtCaret(text))
        return SEditOutcome();
    return refreshOutcome(RefreshFlags::Content);
}
