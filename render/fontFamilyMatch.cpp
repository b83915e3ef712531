/*
 * Loads a font for the wanted family from pango's default cairo font map and reports the family of
 * the font that came back, which may be a substitute.
 */
#include "render/fontFamilyMatch.h"

#include <pango/pangocairo.h>

std::string matchInstalledFontFamily(const std::string& family)
{
    std::string match;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (!map || family.empty())
        return match;
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* wanted = pango_font_description_new();
    pango_font_description_set_family(wanted, family.c_str());
    pango_font_description_set_size(wanted, 10 * PANGO_SCALE);
    if (PangoFont* font = pango_font_map_load_font(map, context, wanted)) {
        PangoFontDescription* got = pango_font_describe(font);
        if (const char* name = pango_font_description_get_family(got))
            match = name;
        // name points into got, so it is copied into match before got is freed.
        pango_font_description_free(got);
        g_object_unref(font);
    }
    pango_font_description_free(wanted);
    g_object_unref(context);
    return match;
}
