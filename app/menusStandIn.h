#pragma once
// STAND-IN for the lead: the parts of the command-id list, the component
// catalogue and the menu-label helper that the explorer and the property
// window use, until the branch that builds them lands on main. The names and
// signatures are those of editor/CommandIds.h, editor/ComponentCatalogue.h
// and editor/menuLabels.h there; on rebase this file goes and its includes
// become those headers.
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/ElementTypeId.h"

constexpr int ID_PROPERTY_REBUILD_TIMER = 6000;
constexpr int ID_EDIT_CUT = 6036;
constexpr int ID_EDIT_COPY = 6037;
constexpr int ID_EDIT_PASTE = 6038;
constexpr int ID_EDIT_DELETE = 6039;
constexpr int ID_EXPLORER_OPEN_PAGE = 6088;
constexpr int ID_ADD_PAGE = 6089;
constexpr int ID_ADD_FOLDER = 6091;

struct SToolbarPaletteEntry {
    const wchar_t* label;
    const char* icon;
    kel::s32 group;
    kel::s32 reserved;
    kel::s32 category;
    ElementTypeId typeTag;
};

inline const SToolbarPaletteEntry* getComponentCatalogue()
{
    static const SToolbarPaletteEntry rows[] = {
        {L"", "comp_cursor", 0, 0, 0, ETI_UNKNOWN},
        {L"", "png_comp_text", 0, 0, 0, ETI_TEXT},
        {L"", "png_comp_image", 0, 0, 0, ETI_IMAGE},
        {L"", "png_comp_shape_line", 0, 0, 0, ETI_LINE},
        {L"", "png_comp_table", 0, 0, 0, ETI_TABLE},
        {L"", "png_comp_rectangle", 0, 0, 1, makeElementTypeId("sha3")},
        {L"", "png_comp_shape", 0, 0, 1, makeElementTypeId("sha2")},
        {L"", "png_comp_shape_ellipse", 0, 0, 1, makeElementTypeId("sha1")},
        {L"", "png_comp_shape_triangle", 0, 0, 1, makeElementTypeId("sha4")},
        {L"", "png_comp_shape_rhombus", 0, 0, 1, makeElementTypeId("sha8")},
        {L"", "png_comp_shape_pentagon", 0, 0, 1, makeElementTypeId("sha6")},
        {L"", "png_comp_shape_hexagon", 0, 0, 1, makeElementTypeId("sha7")},
        {L"", "png_comp_shape_heptagon", 0, 0, 1, makeElementTypeId("sha5")},
        {L"", "png_comp_shape_star", 0, 0, 1, makeElementTypeId("sha9")},
        {L"", "png_comp_shape_line_roundcornered", 0, 0, 2, makeElementTypeId("lin2")},
        {L"", "png_comp_shape_line_rectangular_round", 0, 0, 2, makeElementTypeId("lin4")},
        {L"", "png_comp_shape_line_rectangular", 0, 0, 2, makeElementTypeId("lin3")},
        {L"", "png_comp_shape_line_handdrawn", 0, 0, 2, makeElementTypeId("lin5")},
        {L"", "png_comp_shape_line_polygonal", 0, 0, 2, makeElementTypeId("lin6")},
        {L"", "png_comp_shape", 0, 0, 3, ETI_MIND_MAP_ROOT},
        {nullptr, nullptr, 0, 0, 0, 0},
    };
    return rows;
}

inline int getComponentCatalogueSize()
{
    return 21;
}

inline kel::core::stringw stripMenuAccelerator(const wchar_t* label)
{
    kel::core::stringw text(label ? label : L"");
    const kel::s32 tab = text.findFirst(L'\t');
    return tab < 0 ? text : text.subString(0, tab);
}
