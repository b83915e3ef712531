// The component catalogue: its rows and a zero row, filled once, row n the tool of command
// ID_TOOL_FIRST + n.
#include <gtest/gtest.h>
#include <cstring>
#include <cwchar>
#include <string>

#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"

namespace {

std::string tagText(ElementTypeId tag)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((tag >> (8 * i)) & 0xFF);
    return text;
}

// Every row up to the zero row round-trips: its command finds it, the command's tool is its
// tag, the tag finds it again; the zero row ends the table and the size counts it.
TEST(ComponentCatalogue, EveryRowRoundTripsThroughItsCommandAndTagAndAZeroRowEndsIt)
{
    const SToolbarPaletteEntry* first = getComponentCatalogue();
    ASSERT_NE(first, nullptr);
    // A second call neither moves nor grows the table.
    const int size = getComponentCatalogueSize();
    EXPECT_EQ(getComponentCatalogue(), first);
    EXPECT_EQ(getComponentCatalogueSize(), size);

    int n = 0;
    for (const SToolbarPaletteEntry* row = first; row->label; ++row, ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(findCatalogueEntry(ID_TOOL_FIRST + n), row);
        EXPECT_EQ(toolTypeForCommand(ID_TOOL_FIRST + n), row->typeTag);
        EXPECT_EQ(findCatalogueRowOfType(row->typeTag), n);
        EXPECT_GT(std::wcslen(row->label), 0u);
        ASSERT_NE(row->icon, nullptr);
        EXPECT_GT(std::strlen(row->icon), 0u);
    }
    // The zero row ends the table, which the size counts; the palette's
    // shapes take the first command after the rows.
    EXPECT_EQ(n + 1, size);
    EXPECT_EQ(ID_TOOL_FIRST + n, ID_TOOL_SHAPE);
    EXPECT_EQ(findCatalogueEntry(ID_TOOL_FIRST + n), nullptr);
    const SToolbarPaletteEntry& last = first[n];
    EXPECT_EQ(last.label, nullptr);
    EXPECT_EQ(last.icon, nullptr);
    EXPECT_EQ(last.typeTag, 0u);
    EXPECT_EQ(last.category, 0);
    // Lowest byte first: "unkn" reads as 0x6E6B6E75.
    EXPECT_EQ(first[0].typeTag, 0x6E6B6E75u);
}

TEST(ComponentCatalogue, RowNIsTheToolOfItsCommand)
{
    struct Row {
        const wchar_t* label;
        const char* icon;
        int category;
        const char* tag;
    };
    const Row rows[] = {
        {L"Select", "comp_cursor", 0, "unkn"},
        {L"Text", "png_comp_text", 0, "text"},
        {L"Image", "png_comp_image", 0, "imge"},
        {L"Line", "png_comp_shape_line", 0, "line"},
        {L"Table", "png_comp_table", 0, "tabl"},
        {L"Rectangle", "png_comp_rectangle", 1, "sha3"},
        {L"Round Rectangle", "png_comp_shape", 1, "sha2"},
        {L"Circle / Ellipse", "png_comp_shape_ellipse", 1, "sha1"},
        {L"Triangle", "png_comp_shape_triangle", 1, "sha4"},
        {L"Rhombus", "png_comp_shape_rhombus", 1, "sha8"},
        {L"Pentagon", "png_comp_shape_pentagon", 1, "sha6"},
        {L"Hexagon", "png_comp_shape_hexagon", 1, "sha7"},
        {L"Heptagon", "png_comp_shape_heptagon", 1, "sha5"},
        {L"Star", "png_comp_shape_star", 1, "sha9"},
        {L"Line curved", "png_comp_shape_line_roundcornered", 2, "lin2"},
        {L"Line round rectangular", "png_comp_shape_line_rectangular_round", 2, "lin4"},
        {L"Line rectangular", "png_comp_shape_line_rectangular", 2, "lin3"},
        {L"Line hand-drawn", "png_comp_shape_line_handdrawn", 2, "lin5"},
        {L"Line polygonal", "png_comp_shape_line_polygonal", 2, "lin6"},
        {L"New Mind Map", "png_comp_shape", 3, "mmrt"},
    };
    const SToolbarPaletteEntry* table = getComponentCatalogue();
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(table[n].label, rows[n].label);
        EXPECT_STREQ(table[n].icon, rows[n].icon);
        EXPECT_EQ(table[n].category, rows[n].category);
        EXPECT_EQ(table[n].group, 0);
        EXPECT_EQ(table[n].reserved, 0);
        EXPECT_EQ(tagText(table[n].typeTag), rows[n].tag);
        EXPECT_EQ(findCatalogueEntry(ID_TOOL_FIRST + n), &table[n]);
    }
    // The zero row and the palette's shapes have no row.
    EXPECT_EQ(findCatalogueEntry(ID_TOOL_FIRST + 20), nullptr);
    EXPECT_EQ(findCatalogueEntry(ID_TOOL_SHAPE + 1), nullptr);
    EXPECT_EQ(findCatalogueEntry(ID_TOOL_FIRST - 1), nullptr);
}

TEST(ComponentCatalogue, AToolCommandSelectsItsRowsTagOrTheShapeTool)
{
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    EXPECT_EQ(toolTypeForCommand(ID_TOOL_SELECT), ETI_UNKNOWN);
    for (int row = 1; row < 20; ++row)
        EXPECT_EQ(toolTypeForCommand(ID_TOOL_FIRST + row), rows[row].typeTag) << row;
    // The shapes' id, a click beside every cell and anything else: the shape tool.
    for (int id : {ID_TOOL_SHAPE, -1, ID_TOOL_LAST, ID_TOOL_FIRST - 1})
        EXPECT_EQ(toolTypeForCommand(id), ETI_MULTI_POLY) << id;

    EXPECT_EQ(findCatalogueRowOfType(ETI_UNKNOWN), 0);
    EXPECT_EQ(findCatalogueRowOfType(rows[7].typeTag), 7);
    EXPECT_EQ(findCatalogueRowOfType(ETI_MULTI_POLY), -1) << "shapes have no row";
}

} // namespace
