/*
 * Keeps the list of tools in a fixed order, in which a row's position gives its command id, and
 * finds rows by id or by element type. The list is built on first use: each public function
 * reaches fillCatalogue directly or through another, so no set-up call is needed. The label
 * pointers are taken at that moment, so the translated texts must be loaded before the first call.
 */
#include "editor/ComponentCatalogue.h"

#include "core/dynarray.h"
#include "editor/CommandIds.h"
#include "texts/uiTexts.h"

namespace {

// A static inside the function is constructed at the first call, so it does not depend on the
// initialisation order of other files.
kel::core::dynarray<SToolbarPaletteEntry>& catalogue()
{
    static kel::core::dynarray<SToolbarPaletteEntry> rows;
    return rows;
}

void add(const wchar_t* label, const char* icon, kel::s32 category, ElementTypeId tag)
{
    catalogue().pushBack(SToolbarPaletteEntry{label, icon, 0, 0, category, tag});
}

void fillCatalogue()
{
    // Without this test each call would append all the rows again, and pointers handed out earlier
    // could be left dangling when the array grows.
    if (catalogue().size() > 0)
        return;
    // Inserting or moving a row changes the command ids of those after it. The selection tool must
    // stay at row 0 to match ID_TOOL_SELECT.
    add(sToolNameSelection, "comp_cursor", kCatalogueBasicTools, ETI_UNKNOWN);
    add(sToolNameTextArea, "png_comp_text", kCatalogueBasicTools, ETI_TEXT);
    add(sToolNameImage, "png_comp_image", kCatalogueBasicTools, ETI_IMAGE);
    add(sToolNameLine, "png_comp_shape_line", kCatalogueBasicTools, ETI_LINE);
    add(sToolNameTable, "png_comp_table", kCatalogueBasicTools, ETI_TABLE);
    add(sToolNameShapeGradient, "png_comp_rectangle", kCataloguePresetShapes, makeElementTypeId("sha3"));
    add(sToolNameShapeRoundRectangle, "png_comp_shape", kCataloguePresetShapes, makeElementTypeId("sha2"));
    add(sToolNameShapeEllipse, "png_comp_shape_ellipse", kCataloguePresetShapes, makeElementTypeId("sha1"));
    add(sToolNameShapeTriangle, "png_comp_shape_triangle", kCataloguePresetShapes, makeElementTypeId("sha4"));
    add(sToolNameShapeRhombus, "png_comp_shape_rhombus", kCataloguePresetShapes, makeElementTypeId("sha8"));
    add(sToolNameShapePentagon, "png_comp_shape_pentagon", kCataloguePresetShapes, makeElementTypeId("sha6"));
    add(sToolNameShapeHexagon, "png_comp_shape_hexagon", kCataloguePresetShapes, makeElementTypeId("sha7"));
    add(sToolNameShapeHeptagon, "png_comp_shape_heptagon", kCataloguePresetShapes, makeElementTypeId("sha5"));
    add(sToolNameShapeStar, "png_comp_shape_star", kCataloguePresetShapes, makeElementTypeId("sha9"));
    add(sToolNameLineStyleRoundCorners, "png_comp_shape_line_roundcornered", kCatalogueLineStyles,
        makeElementTypeId("lin2"));
    add(sToolNameLineStyleRoundRectangular, "png_comp_shape_line_rectangular_round", kCatalogueLineStyles,
        makeElementTypeId("lin4"));
    add(sToolNameLineStyleRectangular, "png_comp_shape_line_rectangular", kCatalogueLineStyles,
        makeElementTypeId("lin3"));
    add(sToolNameLineStyleRound, "png_comp_shape_line_handdrawn", kCatalogueLineStyles, makeElementTypeId("lin5"));
    add(sToolNameLineStylePolygonal, "png_comp_shape_line_polygonal", kCatalogueLineStyles,
        makeElementTypeId("lin6"));
    add(sNewMindMapDialogCaption, "png_comp_shape", kCatalogueMindMap, ETI_MIND_MAP_ROOT);
    // The null label marks the end for loops over the bare pointer. getComponentCatalogueSize
    // counts this row too.
    add(nullptr, nullptr, 0, 0);
}

} // namespace

const SToolbarPaletteEntry* getComponentCatalogue()
{
    fillCatalogue();
    return catalogue().const_pointer();
}

int getComponentCatalogueSize()
{
    fillCatalogue();
    return static_cast<int>(catalogue().size());
}

const SToolbarPaletteEntry* findCatalogueEntry(int commandId)
{
    const int row = commandId - ID_TOOL_FIRST;
    // The - 1 keeps the end marker from being returned. With 20 tools the size is 21, so 6139 to
    // 6158 are found and 6159 gives null.
    if (row < 0 || row >= getComponentCatalogueSize() - 1)
        return nullptr;
    return getComponentCatalogue() + row;
}

ElementTypeId toolTypeForCommand(int commandId)
{
    const SToolbarPaletteEntry* row = findCatalogueEntry(commandId);
    if (row)
        return row->typeTag;
    // ID_TOOL_SHAPE (6159) has no row and arrives here, as does any other id outside the
    // catalogue.
    return commandId == ID_TOOL_SELECT ? ETI_UNKNOWN : ETI_MULTI_POLY;
}

int findCatalogueRowOfType(ElementTypeId tag)
{
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    // Stops at the end marker before comparing its tag. If two rows shared a type, the first would
    // win.
    for (int row = 0; rows[row].label; ++row)
        if (rows[row].typeTag == tag)
            return row;
    return -1;
}
