// Display names of element types for the explorer trees and the property window.
#include "document/ElementTypeId.h"

namespace {
struct TypeName {
    ElementTypeId tag;
    const wchar_t* name;
};

const TypeName TYPE_NAMES[] = {
    {ETI_DOCUMENT, L"Document"},
    {ETI_PAGE, L"Diagram"},
    {ETI_STYLE_PAGE, L"PageTemplate"},
    {ETI_MIND_MAP, L"MindMap"},
    {ETI_FOLDER, L"Folder"},
    {ETI_NODE, L"DocumentNode"},
    {ETI_TEXT, L"Text"},
    {ETI_IMAGE, L"Image"},
    {ETI_SHAPE, L"Shape"},
    {ETI_NAMED_ANCHOR, L"NamedAnchor"},
    {ETI_TABLE, L"Table"},
    {ETI_TABLE_CELL, L"TableCell"},
    {ETI_LINE, L"Line"},
    {ETI_MULTI_POLY, L"MultiPoly"},
    {ETI_MIND_MAP_ROOT, L"MindMapRoot"},
    {ETI_MIND_MAP_NODE, L"MindMapNode"},
};
} // namespace

const wchar_t* getElementTypeName(ElementTypeId tag)
{
    for (const TypeName& row : TYPE_NAMES) {
        if (row.tag == tag)
            return row.name;
    }
    return L"";
}
