/*
 * Maps type tags to creator functions in one table shared by the whole program and makes elements
 * through it. The functions here reach the table through registry(), which fills in the document
 * classes on its first call. Creation maps a preset tag to its class tag before the lookup, while
 * registration refuses preset tags. The start-up check compares a fixed list of required tags with
 * the table.
 */
#include "document/WebElementFactory.h"

#include <unordered_map>

#include "document/WebHierarchicalElement.h"

namespace {

using Registry = std::unordered_map<ElementTypeId, ElementCreator>;

Registry& registry()
{
    static Registry creators;
    static bool documentTypesRegistered = false;
    // The flag is set before the call because registerDocumentElementTypes comes back here through
    // registerElementType; set afterwards, the two would call each other without end.
    if (!documentTypesRegistered) {
        documentTypesRegistered = true;
        registerDocumentElementTypes();
    }
    return creators;
}

bool isPresetTag(ElementTypeId tag)
{
    return getPresetBaseType(tag) != tag;
}

} // namespace

ElementTypeId getPresetBaseType(ElementTypeId tag)
{
    // The first letter sits in the lowest byte. 'sha3' gives ETI_SHAPE, while 'sha0' and 'lin7'
    // lie outside the digit ranges and come back unchanged.
    const char letters[4] = {static_cast<char>(tag & 0xFF), static_cast<char>((tag >> 8) & 0xFF),
                             static_cast<char>((tag >> 16) & 0xFF), static_cast<char>((tag >> 24) & 0xFF)};
    if (letters[0] == 's' && letters[1] == 'h' && letters[2] == 'a' && letters[3] >= '1' && letters[3] <= '9')
        return ETI_SHAPE;
    if (letters[0] == 'l' && letters[1] == 'i' && letters[2] == 'n' && letters[3] >= '2' && letters[3] <= '6')
        return ETI_LINE;
    return tag;
}

WebHierarchicalElement* createElement(ElementTypeId tag, WebHierarchicalElement* parent, UndoManager* undo)
{
    const Registry& creators = registry();
    const auto found = creators.find(getPresetBaseType(tag));
    if (found == creators.end() || !found->second)
        return nullptr;
    // The creator gets the tag asked for, not the mapped one, so it can tell 'sha3' from 'shap'.
    return found->second(tag, parent, undo);
}

void registerElementType(ElementTypeId tag, ElementCreator creator)
{
    if (isPresetTag(tag))
        return;
    Registry& creators = registry();
    if (creator)
        creators[tag] = creator;
    else
        creators.erase(tag);
}

// Looks up the tag as given, so a preset tag reports false even when createElement can make it.
bool isElementTypeRegistered(ElementTypeId tag)
{
    const Registry& creators = registry();
    return creators.find(tag) != creators.end();
}

ElementCreator getElementCreator(ElementTypeId tag)
{
    const Registry& creators = registry();
    const auto found = creators.find(tag);
    return found == creators.end() ? nullptr : found->second;
}

const kel::core::dynarray<ElementTypeId>& getRequiredElementTypes()
{
    static kel::core::dynarray<ElementTypeId> required;
    // Filled on the first call only; later calls return the same list.
    if (required.size() == 0) {
        const ElementTypeId tags[] = {
            ETI_DOCUMENT,   ETI_FOLDER,     ETI_PAGE,       ETI_MIND_MAP,     ETI_STYLE_PAGE,
            ETI_LINK_STYLE, ETI_HYPERLINK,  ETI_TEXT,       ETI_TEXT_SPAN,    ETI_IMAGE,
            ETI_NAMED_ANCHOR, ETI_TABLE,    ETI_TABLE_CELL, ETI_LINE_POINT,   ETI_MULTI_POLY,
            ETI_MIND_MAP_ROOT, ETI_MIND_MAP_NODE, ETI_SHAPE, ETI_LINE,
        };
        for (ElementTypeId tag : tags)
            required.pushBack(tag);
    }
    return required;
}

bool findUnregisteredElementTypes(kel::core::dynarray<ElementTypeId>& missing)
{
    missing.clear();
    const kel::core::dynarray<ElementTypeId>& required = getRequiredElementTypes();
    for (kel::u32 i = 0; i < required.size(); ++i)
        if (!isElementTypeRegistered(required[i]))
            missing.pushBack(required[i]);
    return missing.size() == 0;
}
