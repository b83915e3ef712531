// The program's own icon set in resources/res/: every icon the menus, toolbars, palette,
// explorer and canvas name exists at its size and in its kind, and the BMPs key their
// transparency with exact magenta and nothing close to it.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <wx/bitmap.h>
#include <wx/image.h>
#include "render/resourceBitmaps.h"
#include "tests/support/TempFolder.h"

namespace {

enum class Kind {
    Keyed,  // 24-bit BMP whose magenta pixels are transparent
    Opaque, // 24-bit BMP drawn without its mask: no magenta pixel at all
    Alpha,  // PNG with an alpha channel
};

struct Icon {
    const char* name;
    Kind kind;
    int width;
    int height;
};

const Icon kIcons[] = {
    // Canvas markers, drawn at their stored size without a mask.
    {"marker_move", Kind::Opaque, 16, 16},
    {"marker_addsubtopic", Kind::Opaque, 16, 16},
    {"marker_addtopic", Kind::Opaque, 16, 16},
    {"png_marker_expand", Kind::Alpha, 14, 14},
    {"png_marker_collapse", Kind::Alpha, 14, 14},
    // Menu icons.
    {"file_new", Kind::Keyed, 16, 16},
    {"file_save", Kind::Keyed, 16, 16},
    {"edit_cut", Kind::Keyed, 16, 16},
    {"edit_copy", Kind::Keyed, 16, 16},
    {"edit_paste", Kind::Keyed, 16, 16},
    {"edit_delete", Kind::Keyed, 16, 16},
    {"move_tofront", Kind::Keyed, 16, 16},
    {"move_toback", Kind::Keyed, 16, 16},
    {"move_forward", Kind::Keyed, 16, 16},
    {"move_back", Kind::Keyed, 16, 16},
    {"aligntotop", Kind::Keyed, 16, 16},
    {"aligntobottom", Kind::Keyed, 16, 16},
    {"aligntoleft", Kind::Keyed, 16, 16},
    {"aligntoright", Kind::Keyed, 16, 16},
    {"makesamesize", Kind::Keyed, 16, 16},
    {"tableedit_insert_row_above", Kind::Keyed, 16, 16},
    {"tableedit_insert_row_below", Kind::Keyed, 16, 16},
    {"tableedit_insert_column_left", Kind::Keyed, 16, 16},
    {"tableedit_insert_column_right", Kind::Keyed, 16, 16},
    {"tableedit_delete_column", Kind::Keyed, 16, 16},
    {"tableedit_delete_row", Kind::Keyed, 16, 16},
    {"htmlpageadd", Kind::Keyed, 16, 16},
    {"htmlpage", Kind::Keyed, 16, 16},
    {"folder", Kind::Keyed, 16, 16},
    {"publish_settings", Kind::Keyed, 16, 16},
    // Main toolbar (also in the menus, scaled to 16).
    {"png_file_new", Kind::Alpha, 32, 32},
    {"png_file_open", Kind::Alpha, 32, 32},
    {"png_file_save", Kind::Alpha, 32, 32},
    {"png_undo", Kind::Alpha, 32, 32},
    {"png_redo", Kind::Alpha, 32, 32},
    {"png_publish_settings", Kind::Alpha, 32, 32},
    {"png_file_image_save", Kind::Alpha, 32, 32},
    {"png_file_image_copy", Kind::Alpha, 32, 32},
    {"png_file_pdf_save", Kind::Alpha, 32, 32},
    {"png_file_print", Kind::Alpha, 32, 32},
    // Component catalogue: tool palette, Insert menu, explorer, line toolbar.
    {"comp_cursor", Kind::Keyed, 32, 32},
    {"png_comp_text", Kind::Alpha, 32, 32},
    {"png_comp_image", Kind::Alpha, 32, 32},
    {"png_comp_shape_line", Kind::Alpha, 32, 32},
    {"png_comp_table", Kind::Alpha, 32, 32},
    {"png_comp_rectangle", Kind::Alpha, 32, 32},
    {"png_comp_shape", Kind::Alpha, 32, 32},
    {"png_comp_shape_ellipse", Kind::Alpha, 32, 32},
    {"png_comp_shape_triangle", Kind::Alpha, 32, 32},
    {"png_comp_shape_rhombus", Kind::Alpha, 32, 32},
    {"png_comp_shape_pentagon", Kind::Alpha, 32, 32},
    {"png_comp_shape_hexagon", Kind::Alpha, 32, 32},
    {"png_comp_shape_heptagon", Kind::Alpha, 32, 32},
    {"png_comp_shape_star", Kind::Alpha, 32, 32},
    {"png_comp_shape_line_roundcornered", Kind::Alpha, 32, 32},
    {"png_comp_shape_line_rectangular_round", Kind::Alpha, 32, 32},
    {"png_comp_shape_line_rectangular", Kind::Alpha, 32, 32},
    {"png_comp_shape_line_handdrawn", Kind::Alpha, 32, 32},
    {"png_comp_shape_line_polygonal", Kind::Alpha, 32, 32},
    // Text-format toolbar: 16-pixel icons and their 32-pixel pairs, the tab's own tools.
    {"text_align_left", Kind::Keyed, 16, 16},
    {"text_align_center", Kind::Keyed, 16, 16},
    {"text_align_right", Kind::Keyed, 16, 16},
    {"text_align_justify", Kind::Keyed, 16, 16},
    {"text_bold", Kind::Keyed, 16, 16},
    {"text_italic", Kind::Keyed, 16, 16},
    {"text_underline", Kind::Keyed, 16, 16},
    {"cmd_add_topic", Kind::Keyed, 16, 16},
    {"scene_settings", Kind::Keyed, 16, 16},
    {"png_text_align_left", Kind::Alpha, 32, 32},
    {"png_text_align_center", Kind::Alpha, 32, 32},
    {"png_text_align_right", Kind::Alpha, 32, 32},
    {"png_text_align_justify", Kind::Alpha, 32, 32},
    {"png_text_bold", Kind::Alpha, 32, 32},
    {"png_text_italic", Kind::Alpha, 32, 32},
    {"png_text_align_underline", Kind::Alpha, 32, 32},
    // Line-format toolbar lists: all entries of one list share a size.
    {"png_linehead_1", Kind::Alpha, 16, 16},
    {"png_linehead_2", Kind::Alpha, 16, 16},
    {"png_linehead_3", Kind::Alpha, 16, 16},
    {"png_linehead_4", Kind::Alpha, 16, 16},
    {"png_linehead_5", Kind::Alpha, 16, 16},
    {"png_linestyle_1", Kind::Alpha, 16, 16},
    {"png_linestyle_2", Kind::Alpha, 16, 16},
    {"png_linestyle_3", Kind::Alpha, 16, 16},
    {"png_linestyle_4", Kind::Alpha, 16, 16},
    {"png_linestyle_5", Kind::Alpha, 16, 16},
    // Explorer trees.
    {"documentroot", Kind::Keyed, 16, 16},
    {"htmlpagestyle", Kind::Keyed, 16, 16},
    // The named anchor's page marker and the about box's picture.
    {"comp_namedanchor", Kind::Keyed, 16, 16},
    {"logo", Kind::Opaque, 360, 110},
};

const std::string kFolder = SKEMIO_SOURCE_DIR "/resources/res/";

std::string fileOf(const Icon& icon)
{
    return kFolder + icon.name + (icon.kind == Kind::Alpha ? ".png" : ".bmp");
}

// Bits per pixel from the BMP's information header.
int bmpBitsPerPixel(const std::string& path)
{
    unsigned char header[30] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got != sizeof header || header[0] != 'B' || header[1] != 'M')
        return 0;
    return header[28] | header[29] << 8;
}

struct KeyCount {
    int key = 0;   // exactly (255, 0, 255)
    int near = 0;  // a blend of the key with a drawn colour: a pink fringe once masked
    int drawn = 0; // everything else
};

KeyCount countKeyPixels(const wxImage& image)
{
    KeyCount count;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (r == 255 && g == 0 && b == 255)
                ++count.key;
            else if (r >= 160 && g <= 96 && b >= 160)
                ++count.near;
            else
                ++count.drawn;
        }
    return count;
}

TEST(ResourceIconSet, EveryIconExistsInItsKindAndSize)
{
    ScopedEnv resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources");
    for (const Icon& icon : kIcons) {
        SCOPED_TRACE(icon.name);
        const bool png = icon.kind == Kind::Alpha;
        // The loader decides the kind from the name alone.
        ASSERT_EQ(std::string(icon.name).find("png_") != std::string::npos, png);
        const wxBitmap bitmap = loadResourceBitmap(icon.name, 0);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), icon.width);
        EXPECT_EQ(bitmap.GetHeight(), icon.height);

        // The file as stored, without the loader's mask.
        wxImage image;
        ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(fileOf(icon).c_str()),
                                   png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP));
        if (png) {
            ASSERT_TRUE(image.HasAlpha());
            int clear = 0, solid = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x) {
                    clear += image.GetAlpha(x, y) == 0;
                    solid += image.GetAlpha(x, y) == 255;
                }
            EXPECT_GT(clear, 0) << "no transparent pixel";
            EXPECT_GT(solid, 0) << "nothing drawn";
            continue;
        }
        EXPECT_EQ(bmpBitsPerPixel(fileOf(icon)), 24);
        const KeyCount count = countKeyPixels(image);
        EXPECT_EQ(count.near, 0) << "pixels close to the magenta key";
        EXPECT_GT(count.drawn, 0);
        if (icon.kind == Kind::Opaque)
            EXPECT_EQ(count.key, 0) << "drawn without a mask, so the key would show";
        else
            EXPECT_GT(count.key, 0) << "no transparent pixel";
    }
}

// Every file of the folder is one of the table's, and each was made from a drawing, so
// no icon escapes the checks above and none is a stray without its source.
TEST(ResourceIconSet, TheFolderHoldsTheTableMadeFromItsDrawings)
{
    std::set<std::string> expected;
    for (const Icon& icon : kIcons)
        expected.insert(icon.name + std::string(icon.kind == Kind::Alpha ? ".png" : ".bmp"));
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        const std::string file = entry.path().filename().string();
        EXPECT_EQ(expected.erase(file), 1u) << file << " is in the folder but not in the table";
    }
    for (const std::string& file : expected)
        ADD_FAILURE() << file << " is missing from the folder";

    const std::string sources = SKEMIO_SOURCE_DIR "/resources/res-src/";
    for (const Icon& icon : kIcons)
        EXPECT_TRUE(std::filesystem::is_regular_file(sources + icon.name + ".svg")) << icon.name;
}

} // namespace
