// Names of element types: the fixed English ones that element names are made
// from, and the shown ones of the text table.
#include "document/ElementTypeId.h"
#include "texts/uiTexts.h"

namespace {
struct TypeName {
    ElementTypeId tag;
    const wchar_t* name;
    // The shown name: read when asked, so a translation loaded at start-up applies.
    const wchar_t* const* label;
};

const TypeName TYPE_NAMES[] = {
    {ETI_DOCUMENT, L"Document", &sElementTypeDocument},
    {ETI_PAGE, L"Diagram", &sElementTypeDiagram},
    {ETI_STYLE_PAGE, L"PageTemplate", &sElementTypePageTemplate},
    {ETI_MIND_MAP, L"MindMap", &sElementTypeMindMap},
    {ETI_FOLDER, L"Folder", &sElementTypeFolder},
    {ETI_NODE, L"DocumentNode", &sElementTypeDocumentNode},
    {ETI_TEXT, L"Text", &sElementTypeText},
    {ETI_IMAGE, L"Image", &sElementTypeImage},
    {ETI_SHAPE, L"Shape", &sElementTypeShape},
    {ETI_NAMED_ANCHOR, L"NamedAnchor", &sElementTypeNamedAnchor},
    {ETI_TABLE, L"Table", &sElementTypeTable},
    {ETI_TABLE_CELL, L"TableCell", &sElementTypeTableCell},
    {ETI_LINE, L"Line", &sElementTypeLine},
    {ETI_MULTI_POLY, L"MultiPoly", &sElementTypeMultiPoly},
    {ETI_MIND_MAP_ROOT, L"MindMapRoot", &sElementTypeMindMapRoot},
    {ETI_MIND_MAP_NODE, L"MindMapNode", &sElementTypeMindMapNode},
};

const TypeName* findTypeName(ElementTypeId tag)
{
    for (const TypeName& row : TYPE_NAMES) {
        if (row.tag == tag)
            return &row;
    }
    return nullptr;
}
} // namespace

const wchar_t* getElementTypeName(ElementTypeId tag)
{
    const TypeName* row = findTypeName(tag);
    return row ? row->name : L"";
}

const wchar_t* getElementTypeLabel(ElementTypeId tag)
{
    const TypeName* row = findTypeName(tag);
    return row ? *row->label : L"";
}
