// The kept shapings outgrow their budget for as long as the drawing passes need them: a
// page of more different texts than the budget holds is measured in one pass and drawn
// in the next, and drawing must find every text measuring kept. Once the passes that
// used them are over, the entries go back to the budget.
#include <gtest/gtest.h>
#include <pango/pango.h>
#include <string>
#include "render/PangoTextLayout.h"
#include "render/ShapedTextCache.h"

namespace {

class ShapedTextCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        description = pango_font_description_from_string("DejaVu Sans");
        pango_font_description_set_absolute_size(description, 13 * PANGO_SCALE);
        font.name = kFontName;
        font.nameLength = std::wstring(kFontName).size();
        font.pixels = 13;
        // Room for about ten labels.
        cache.setBudget(std::size_t(8) << 10);
    }
    void TearDown() override { pango_font_description_free(description); }

    static std::wstring label(int i) { return L"Node " + std::to_wstring(i); }
    void store(int i)
    {
        const std::wstring text = label(i);
        kel::RefPtr<ShapedText> shaped = layout.shape(text.c_str(), text.size(), description);
        ASSERT_TRUE(shaped);
        cache.store(font, std::move(shaped));
    }
    bool has(int i)
    {
        const std::wstring text = label(i);
        return cache.find(font, text.c_str(), text.size()) != nullptr;
    }
    // How many of the labels [first, first + count) the cache finds (using them).
    int found(int first, int count)
    {
        int n = 0;
        for (int i = first; i < first + count; ++i)
            n += has(i) ? 1 : 0;
        return n;
    }

    static constexpr const wchar_t* kFontName = L"DejaVu Sans";
    PangoTextLayout layout;
    PangoFontDescription* description = nullptr;
    ShapedTextCache::FontKey font;
    ShapedTextCache cache;
};

constexpr int kLabels = 300;

// Measuring stores each label in one pass; drawing, in the next, finds each and shapes
// a text of its own now and then. Nothing either pass used is dropped, however far past
// the budget, and the cache does not drop what a pass is about to use.
TEST_F(ShapedTextCacheTest, WhatTheLastTwoPassesUsedStaysPastTheBudget)
{
    cache.beginPass();
    for (int i = 0; i < kLabels; ++i)
        store(i);
    EXPECT_EQ(cache.size(), static_cast<std::size_t>(kLabels));
    ASSERT_GT(cache.getMemoryBytes(), 10 * cache.getBudget()) << "the page needs far more than the budget";
    cache.beginPass();
    for (int i = 0; i < kLabels; ++i) {
        EXPECT_TRUE(has(i)) << "label " << i << " was measured in the pass before";
        if (i % 3 == 0)
            store(kLabels + i);
    }
    EXPECT_EQ(cache.size(), static_cast<std::size_t>(kLabels + kLabels / 3));
    EXPECT_LE(cache.getMemoryBytes(), cache.getLimit());
}

// Once the passes that used the page's labels are over, the next store brings the
// cache back to its budget, keeping what the last pass used.
TEST_F(ShapedTextCacheTest, WhatOlderPassesUsedGoesBackToTheBudget)
{
    cache.beginPass();
    for (int i = 0; i < kLabels; ++i)
        store(i);
    for (int pass = 0; pass < 2; ++pass) {
        cache.beginPass();
        EXPECT_TRUE(has(0)) << "a label on screen, drawn every pass";
    }
    store(kLabels);
    EXPECT_LE(cache.getMemoryBytes(), cache.getBudget());
    EXPECT_LT(cache.size(), static_cast<std::size_t>(kLabels / 10));
    EXPECT_TRUE(has(0));
    EXPECT_TRUE(has(kLabels));
    EXPECT_LT(found(1, kLabels - 1), kLabels / 10);
}

} // namespace
