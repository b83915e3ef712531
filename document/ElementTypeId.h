#pragma once
// Type tag of a document element: four ASCII letters packed into 32 bits,
// lowest byte first, so the tag 'page' reads "page" in a memory dump.
#include "core/kelTypes.h"

using ElementTypeId = kel::u32;

constexpr ElementTypeId makeElementTypeId(char a, char b, char c, char d)
{
    return static_cast<ElementTypeId>(static_cast<unsigned char>(a))
        | (static_cast<ElementTypeId>(static_cast<unsigned char>(b)) << 8)
        | (static_cast<ElementTypeId>(static_cast<unsigned char>(c)) << 16)
        | (static_cast<ElementTypeId>(static_cast<unsigned char>(d)) << 24);
}

// From a four-letter literal: makeElementTypeId("page").
constexpr ElementTypeId makeElementTypeId(const char (&tag)[5])
{
    return makeElementTypeId(tag[0], tag[1], tag[2], tag[3]);
}

// Tags of the element classes.
constexpr ElementTypeId ETI_UNKNOWN = makeElementTypeId("unkn");
constexpr ElementTypeId ETI_DOCUMENT = makeElementTypeId("docw");
constexpr ElementTypeId ETI_FOLDER = makeElementTypeId("fold");
constexpr ElementTypeId ETI_LINK_STYLE = makeElementTypeId("lsty");
constexpr ElementTypeId ETI_HYPERLINK = makeElementTypeId("hype");
constexpr ElementTypeId ETI_LINE_POINT = makeElementTypeId("lpnt");
constexpr ElementTypeId ETI_TEXT_SPAN = makeElementTypeId("span");
constexpr ElementTypeId ETI_NODE = makeElementTypeId("docn");
constexpr ElementTypeId ETI_PAGE = makeElementTypeId("page");
constexpr ElementTypeId ETI_MIND_MAP = makeElementTypeId("midm");
constexpr ElementTypeId ETI_STYLE_PAGE = makeElementTypeId("psty");
constexpr ElementTypeId ETI_IMAGE = makeElementTypeId("imge");
constexpr ElementTypeId ETI_LINE = makeElementTypeId("line");
constexpr ElementTypeId ETI_NAMED_ANCHOR = makeElementTypeId("nanc");
constexpr ElementTypeId ETI_TABLE = makeElementTypeId("tabl");
constexpr ElementTypeId ETI_TEXT = makeElementTypeId("text");
constexpr ElementTypeId ETI_SHAPE = makeElementTypeId("shap");
constexpr ElementTypeId ETI_MIND_MAP_NODE = makeElementTypeId("mmnd");
constexpr ElementTypeId ETI_MIND_MAP_ROOT = makeElementTypeId("mmrt");
constexpr ElementTypeId ETI_MULTI_POLY = makeElementTypeId("mply");
constexpr ElementTypeId ETI_TABLE_CELL = makeElementTypeId("tcll");

// Fixed English name of a tag, from which element names are made ("NamedAnchor
// 2"); the empty text for tags without one.
const wchar_t* getElementTypeName(ElementTypeId tag);
// The name the user sees for a tag (the "Type" row of the Properties pane,
// the trees' node labels), in the language of the text table; the empty text
// where getElementTypeName gives it.
const wchar_t* getElementTypeLabel(ElementTypeId tag);
