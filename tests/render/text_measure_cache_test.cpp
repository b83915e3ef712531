// The renderer's cache of measured texts: it answers only for the same text, font
// (colour and alignment aside), zoom, scale, output and device kind, answers
// exactly what measuring gives, and keeps what is in use when it grows too large.
#include <gtest/gtest.h>

#include <string>
#include "render/TextMeasureCache.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"

namespace {

using kel::s32;
using kel::core::stringw;

SFontStyle sans(s32 size = 12)
{
    SFontStyle font;
    font.fontName = L"DejaVu Sans";
    font.size = size;
    return font;
}

TEST(TextMeasureCache, AnswersOnlyForTheSameTextFontAndContext)
{
    TextMeasureCache cache;
    const TextMeasureCache::Context context;
    const stringw text(L"Hello");
    kel::core::dynarray<s32> widths;
    widths.pushBack(7);
    widths.pushBack(5);
    cache.storeWidths(sans(), context, text, widths);
    cache.storeExtent(sans(), context, text, kel::core::dimension2di(12, 15));

    kel::core::dynarray<s32> out;
    out.pushBack(99);
    ASSERT_TRUE(cache.findWidths(sans(), context, text, out));
    ASSERT_EQ(out.size(), 2u) << "replaces what out held";
    EXPECT_EQ(out[0], 7);
    ASSERT_NE(cache.findExtent(sans(), context, text), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), context, text)->width, 12);

    SFontStyle recoloured = sans();
    recoloured.color = kel::video::SColor(255, 200, 0, 0);
    recoloured.setAlignment(SFontStyle::ALIGN_CENTRE);
    EXPECT_NE(cache.findExtent(recoloured, context, text), nullptr) << "colour and alignment do not measure";

    SFontStyle bold = sans();
    bold.setBold(true);
    TextMeasureCache::Context zoomed;
    zoomed.zoom = 1.5f;
    TextMeasureCache::Context pdf;
    pdf.pdf = true;
    TextMeasureCache::Context printer;
    printer.deviceKind = 42;
    EXPECT_EQ(cache.findExtent(bold, context, text), nullptr);
    EXPECT_EQ(cache.findExtent(sans(13), context, text), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), zoomed, text), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), pdf, text), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), printer, text), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), context, stringw(L"Hellp")), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), context, stringw(L"Hello", 4)), nullptr);
}

stringw numbered(int i) { return stringw((L"text " + std::to_wstring(i)).c_str()); }

TEST(TextMeasureCache, AFullGenerationMakesRoomByDroppingOnlyWhatWasNotUsedSince)
{
    // Entries: one generation full, then one more. Nothing is lost yet.
    TextMeasureCache cache;
    const TextMeasureCache::Context context;
    const int full = static_cast<int>(TextMeasureCache::kMaxEntries);
    for (int i = 0; i <= full; ++i)
        cache.storeExtent(sans(), context, numbered(i), kel::core::dimension2di(i, 1));
    EXPECT_EQ(cache.size(), static_cast<size_t>(full) + 1);
    // The first half is used again; then as many new texts as a generation holds come.
    for (int i = 0; i < full / 2; ++i)
        ASSERT_NE(cache.findExtent(sans(), context, numbered(i)), nullptr) << i;
    for (int i = 0; i < full; ++i)
        cache.storeExtent(sans(), context, numbered(full + 1 + i), kel::core::dimension2di(i, 2));
    // What was used since the generation filled stays, what was not is gone.
    EXPECT_NE(cache.findExtent(sans(), context, numbered(0)), nullptr);
    EXPECT_NE(cache.findExtent(sans(), context, numbered(full / 2 - 1)), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), context, numbered(full / 2)), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), context, numbered(full - 1)), nullptr);
    EXPECT_LE(cache.size(), 2 * TextMeasureCache::kMaxEntries);

    // Characters count alike: a long text that fills a generation keeps the texts before it.
    cache.clear();
    const stringw big(std::wstring(TextMeasureCache::kMaxCharacters - 10, L'a').c_str());
    cache.storeExtent(sans(), context, stringw(L"short"), kel::core::dimension2di(2, 2));
    cache.storeExtent(sans(), context, big, kel::core::dimension2di(1, 1));
    cache.storeExtent(sans(), context, stringw(L"one more that does not fit"), kel::core::dimension2di(3, 3));
    EXPECT_EQ(cache.size(), 3u);
    ASSERT_NE(cache.findExtent(sans(), context, big), nullptr);
    EXPECT_EQ(cache.findExtent(sans(), context, big)->width, 1);
}

TEST(TextMeasureCache, RendererAnswersFromItExactlyAsItMeasures)
{
    WebRendererWxWidgetsGraphicsContext fresh;
    WebRendererWxWidgetsGraphicsContext warm;
    const stringw texts[] = {stringw(L"Wide iii"), stringw(L"ab\ncd"), stringw(L"\u00e9\u0301 x")};
    for (const stringw& text : texts) {
        kel::core::dynarray<s32> first, again, measured;
        const kel::core::dimension2di extent = warm.getTextExtent(text, sans());
        warm.getCharacterWidths(text, sans(), first);
        EXPECT_EQ(warm.getTextExtent(text, sans()), extent);
        warm.getCharacterWidths(text, sans(), again);
        fresh.getCharacterWidths(text, sans(), measured);
        EXPECT_EQ(fresh.getTextExtent(text, sans()), extent);
        ASSERT_EQ(again.size(), measured.size());
        for (kel::u32 i = 0; i < again.size(); ++i)
            EXPECT_EQ(again[i], measured[i]) << i;
    }
    EXPECT_EQ(warm.getTextMeasureCache().size(), 3u);
    // Texts measure in page units alike at every zoom: another zoom finds them.
    warm.setZoom(2.f);
    kel::core::dynarray<s32> zoomed, atOne;
    warm.getCharacterWidths(texts[0], sans(), zoomed);
    EXPECT_EQ(warm.getTextMeasureCache().size(), 3u) << "another zoom measures nothing again";
    fresh.getCharacterWidths(texts[0], sans(), atOne);
    ASSERT_EQ(zoomed.size(), atOne.size());
    for (kel::u32 i = 0; i < zoomed.size(); ++i)
        EXPECT_EQ(zoomed[i], atOne[i]) << i;
}

TEST(TextMeasureCache, MeasuringExtentAndWidthsAtOnceAnswersAsAskingForEach)
{
    // At the cache: both or nothing, and nothing is replaced when not both are known.
    TextMeasureCache cache;
    const TextMeasureCache::Context context;
    const stringw text(L"Hello");
    cache.storeExtent(sans(), context, text, kel::core::dimension2di(12, 15));
    kel::core::dimension2di extent(-1, -1);
    kel::core::dynarray<s32> widths;
    widths.pushBack(99);
    EXPECT_FALSE(cache.findExtentAndWidths(sans(), context, text, extent, widths)) << "the widths are not known";
    EXPECT_EQ(extent, kel::core::dimension2di(-1, -1));
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0], 99);

    // At the renderer: a text not measured, one whose extent alone was asked for, and
    // one measured whole answer what a fresh renderer gives for each question.
    enum Known { NOTHING, EXTENT, BOTH };
    WebRendererWxWidgetsGraphicsContext fresh;
    WebRendererWxWidgetsGraphicsContext used;
    const struct {
        const wchar_t* text;
        Known known;
    } cases[] = {{L"Wide iii", NOTHING}, {L"ab\ncd", EXTENT}, {L"\u00e9\u0301 x", BOTH}, {L"", BOTH}};
    for (const auto& c : cases) {
        const stringw t(c.text);
        kel::core::dynarray<s32> scratch;
        if (c.known != NOTHING)
            used.getTextExtent(t, sans());
        if (c.known == BOTH)
            used.getCharacterWidths(t, sans(), scratch);
        kel::core::dynarray<s32> both, measured;
        both.pushBack(99);
        const kel::core::dimension2di atOnce = used.measureText(t, sans(), both);
        EXPECT_EQ(atOnce, fresh.getTextExtent(t, sans())) << c.known;
        fresh.getCharacterWidths(t, sans(), measured);
        ASSERT_EQ(both.size(), measured.size()) << c.known;
        for (kel::u32 i = 0; i < both.size(); ++i)
            EXPECT_EQ(both[i], measured[i]) << c.known << " at " << i;
    }
}

} // namespace
