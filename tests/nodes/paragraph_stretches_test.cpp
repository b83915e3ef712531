// Long paragraphs measured and drawn in stretches: where the cuts fall, that an edit
// leaves the cuts away from it alone, that long words are cut only between drawn
// characters, and what the text node makes of it: bounded measuring calls, bounded
// blocks, pieces of a long word kept together on their line, a typed key measuring
// one stretch again, and only the lines in view drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "nodes/paragraphStretches.h"
#include "render/TextMeasureCache.h"
#include "render/WebRendererWxWidgetsGraphicsContext.h"
#include "text_test_support.h"

using namespace texttest;
using kel::s32;
using kel::u32;

namespace {

// The bounds come from the code under test, but the texts below have fixed lengths. Those must
// stay well above kMax: a word of 3000 letters is sure to need three pieces only while kMax is
// below 1500.
constexpr u32 kMin = paragraphStretches::kMinLength;
constexpr u32 kMax = paragraphStretches::kMaxLength;

// Words of 1 to 9 letters from a fixed sequence.
std::wstring prose(u32 length, u32 seed = 1)
{
    // The result has exactly the asked length, since both the letter loop and the space check stop
    // there. It may end in the middle of a word or with a space.
    std::wstring out;
    u32 state = seed;
    while (out.size() < length) {
        // Unsigned arithmetic wraps around by definition, so a given seed yields the same text on
        // each run and platform, and the cuts can be compared between tests.
        state = state * 1103515245u + 12345u;
        const u32 letters = 1 + (state >> 16) % 9;
        for (u32 i = 0; i < letters && out.size() < length; ++i)
            out += static_cast<wchar_t>(L'a' + (state >> (i + 2)) % 26);
        if (out.size() < length)
            out += L' ';
    }
    return out;
}

std::vector<u32> cutsOf(const std::wstring& text)
{
    // Collects only the cuts inside the text. Each end becomes the start of the next stretch, and
    // the last end, which equals the text's size, is left out: a text that fits into one stretch
    // gives an empty list.
    std::vector<u32> cuts;
    for (u32 at = 0; at < text.size();) {
        const u32 end = paragraphStretches::nextEnd(text.c_str(), at, static_cast<u32>(text.size()));
        EXPECT_GT(end, at);
        if (end < text.size())
            cuts.push_back(end);
        at = end;
    }
    return cuts;
}

TEST(ParagraphStretches, ProseIsCutAfterWordsIntoBoundedStretches)
{
    // The result is a position in the text, not a length. These 10 characters are a single stretch
    // that ends at 10.
    EXPECT_EQ(paragraphStretches::nextEnd(L"short text", 0, 10), 10u);
    const std::wstring text = prose(50000);
    const std::vector<u32> cuts = cutsOf(text);
    // Asks for more cuts than stretches of the full kMax would give, and stops here if there are
    // none, because the loop below would then check nothing.
    ASSERT_GT(cuts.size(), 50000 / kMax);
    u32 start = 0;
    for (u32 cut : cuts) {
        EXPECT_GE(cut - start, kMin) << cut;
        EXPECT_LE(cut - start, kMax) << cut;
        // A cut is the index of the first character of the next stretch, so the character before
        // it is the last of the stretch just ended.
        EXPECT_EQ(text[cut - 1], L' ') << "cut at " << cut << " is not after a word";
        start = cut;
    }
    // The last stretch ends where the text does, so it has no lower bound: it may be shorter than
    // kMin.
    EXPECT_LE(text.size() - start, kMax);
}

TEST(ParagraphStretches, AnEditMovesOnlyTheCutsNearIt)
{
    const std::wstring text = prose(40000, 7);
    std::wstring edited = text;
    // One more letter at 20000 moves the rest of the text up by one without adding a space, so the
    // words away from it stay the same.
    edited.insert(20000, L"x");
    const std::vector<u32> before = cutsOf(text);
    const std::vector<u32> after = cutsOf(edited);
    // Cuts well before the edit are the same; well after it, the same moved by one.
    std::set<u32> moved;
    // Maps the new cuts back to positions in the old text: a cut at 25001 after the edit counts as
    // 25000, while one at 15000 is compared as it is.
    for (u32 cut : after)
        moved.insert(cut > 20000 ? cut - 1 : cut);
    size_t differing = 0;
    for (u32 cut : before)
        if (!moved.count(cut))
            ++differing;
    EXPECT_LE(differing, 2u) << "an edit changes at most the stretches beside it";
}

TEST(ParagraphStretches, ALongWordIsCutOnlyBetweenDrawnCharacters)
{
    // 3000 letters each with a combining accent: a cut may fall after an accent only.
    std::wstring word;
    // Each round adds two characters, 6000 in all, with letters at even positions and accents at
    // odd ones. A cut that keeps a letter and its accent together is therefore even.
    for (int i = 0; i < 3000; ++i)
        word += std::wstring(1, static_cast<wchar_t>(L'a' + i % 26)) + L"\u0301";
    const std::vector<u32> cuts = cutsOf(word);
    ASSERT_FALSE(cuts.empty());
    u32 start = 0;
    for (u32 cut : cuts) {
        // Reading word[cut] stays within the word because cutsOf leaves out the end of the text.
        EXPECT_NE(word[cut], L'\u0301') << "cut at " << cut << " splits a character";
        EXPECT_LE(cut - start, kMax);
        start = cut;
    }
    // Nothing but joiners and marks: still cut, at the longest stretch.
    const std::wstring marks(5000, L'\u0301');
    // Here no position lies between two drawn characters, so the upper bound wins over keeping
    // characters whole. Without that, the length of a stretch would have no limit.
    EXPECT_EQ(paragraphStretches::nextEnd(marks.c_str(), 0, 5000), kMax);
}

// Records the length of every text measured and drawn.
class LengthRenderer : public RecordingRenderer {
public:
    kel::core::dimension2di getTextExtent(const stringw& text, const SFontStyle& font) override
    {
        // Both measuring overrides note the length and then pass the call on, so the layout gets
        // the same sizes as from the plain recording renderer.
        measured.push_back(text.size());
        return RecordingRenderer::getTextExtent(text, font);
    }
    void getCharacterWidths(const stringw& text, const SFontStyle& font, kel::core::dynarray<s32>& widths) override
    {
        measured.push_back(text.size());
        RecordingRenderer::getCharacterWidths(text, font, widths);
    }
    // Holds measured lengths only. What was drawn is read from the recorded calls instead.
    std::vector<u32> measured;
};

class LongParagraph : public TextFixture {
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        setCurrentRenderer(&lengths);
        lengths.setTextMetrics(7, 12);
    }
    void TearDown() override
    {
        // Puts the fixture's own renderer back before the base class tears down, so that the
        // current renderer no longer points to a member of this test.
        setCurrentRenderer(&renderer);
        TextFixture::TearDown();
    }
    // Joins the blocks in order. If the result equals the source text, the layout has neither lost
    // nor repeated a character at a cut or a line end.
    std::wstring textOf(const WebDocumentTextNode* node)
    {
        std::wstring all;
        for (u32 i = 0; i < node->getBlocks().size(); ++i)
            all.append(node->getBlocks()[i].text.begin(), node->getBlocks()[i].text.end());
        return all;
    }
    LengthRenderer lengths;
};

TEST_F(LongParagraph, ItIsMeasuredInStretchesAndALongWordStaysTogetherInPieces)
{
    const std::wstring word(3000, L'w');
    const std::wstring text = prose(6000) + L" " + word + L" end";
    WebDocumentTextNode* node = makeNode(600, 100000);
    addRun(node, text.c_str(), aligned(SFontStyle::ALIGN_JUSTIFY));
    page->layoutPage(&lengths);
    for (u32 length : lengths.measured)
        EXPECT_LE(length, kMax);
    EXPECT_EQ(textOf(node), text);

    const auto& blocks = node->getBlocks();
    // The last 4 characters are " end", so the word starts at 9005 - 3000 - 4 = 6001, after the
    // 6000 characters of prose and one space.
    const s32 wordStart = static_cast<s32>(text.size() - word.size() - 4);
    u32 firstPiece = 0;
    while (firstPiece < blocks.size() && blocks[firstPiece].firstChar != wordStart)
        ++firstPiece;
    // Also catches a word start that no block begins at: firstPiece would then equal the number of
    // blocks, and the lines below would read past the end.
    ASSERT_LT(firstPiece + 2, blocks.size());
    EXPECT_FALSE(blocks[firstPiece].joined);
    EXPECT_TRUE(blocks[firstPiece].wrapped) << "the word starts its own line";
    // After the loop, k is the index of the first block behind the word, which the checks on the
    // piece count and on the wrapping text use.
    u32 k = firstPiece + 1;
    for (; k < blocks.size() && blocks[k].joined; ++k) {
        // Joined pieces follow each other on the word's line, even though it is
        // justified and ended by wrapping: no gap opens inside the word.
        EXPECT_EQ(blocks[k].line, blocks[firstPiece].line);
        EXPECT_EQ(blocks[k].position.x, blocks[k - 1].position.x + blocks[k - 1].size.width) << k;
    }
    EXPECT_GE(k - firstPiece, 3u) << "a word of 3000 letters takes at least three pieces";
    for (u32 i = 0; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i].text.size(), kMax) << i;
    EXPECT_TRUE(blocks[k].wrapped) << "the text after the word wraps";

    // Drawing sends no piece longer than a stretch, and only lines in view.
    lengths.setView(600, 200);
    // Forgets the calls recorded so far, so that only those of the draw below are examined.
    lengths.calls.clear();
    node->draw(&lengths);
    const std::vector<RecordedCall> drawn = lengths.only("drawText");
    // With nothing drawn, the loop below would pass without checking anything.
    ASSERT_FALSE(drawn.empty());
    for (const RecordedCall& call : drawn) {
        EXPECT_LE(call.text.size(), kMax);
        EXPECT_LT(call.from.y, 200);
    }
}

TEST(LongParagraphMeasured, ATypedKeyMeasuresOnlyTheStretchItFallsInto)
{
    WebRendererWxWidgetsGraphicsContext real;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
    node->setSize(500, 100000);
    SFontStyle font;
    font.fontName = L"DejaVu Sans";
    WebTextSpan* span = addRun(node, prose(30000, 3).c_str(), font);
    node->drop();
    page->layoutPage(&real);
    const size_t measured = real.getTextMeasureCache().size();
    // Makes sure the first layout has filled the cache with many texts. Otherwise the small growth
    // expected below would prove nothing.
    EXPECT_GT(measured, 2 * 30000 / kMax);

    kel::core::stringw text = span->getText();
    // Puts one letter in the middle of the 30000 characters; the second argument of subString is a
    // length.
    span->setText(text.subString(0, 15000) + kel::core::stringw(L"x") + text.subString(15000, 15000));
    page->layoutPage(&real);
    // The growth of the cache counts the texts that were not in it before. Laying out the
    // paragraph from scratch would add far more than 3.
    EXPECT_LE(real.getTextMeasureCache().size() - measured, 3u) << "texts measured again for one key";
    page->drop();
}

// Everything a block says, for comparing two layouts.
std::vector<std::wstring> layoutOf(const WebDocumentTextNode* node)
{
    std::vector<std::wstring> out;
    for (u32 i = 0; i < node->getBlocks().size(); ++i) {
        const auto& b = node->getBlocks()[i];
        std::wstring line = std::wstring(b.text.begin(), b.text.end()) + L"|" + std::to_wstring(b.firstChar) + L"," +
                            std::to_wstring(b.position.x) + L"," + std::to_wstring(b.position.y) + L"," +
                            std::to_wstring(b.size.width) + L"," + std::to_wstring(b.size.height) + L"," +
                            std::to_wstring(b.line) + (b.joined ? L"j" : L"") + (b.wrapped ? L"w" : L"") + L":";
        for (u32 k = 0; k < b.widths.size(); ++k)
            line += std::to_wstring(b.widths[k]) + L" ";
        out.push_back(line);
    }
    return out;
}

TEST(LongParagraphMeasured, WhatALayoutKeepsOrRedoesIsWhatAFreshLayoutGives)
{
    // This one renderer serves all steps, so what it and the node keep from earlier layouts can
    // influence the later ones. That is what the comparison puts to the test.
    WebRendererWxWidgetsGraphicsContext real;
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
    node->setSize(500, 100000);
    SFontStyle font;
    font.fontName = L"DejaVu Sans";
    font.setAlignment(SFontStyle::ALIGN_JUSTIFY);
    // The run holds 18001 characters, with a line break at index 12000, so it covers two long
    // paragraphs.
    WebTextSpan* longRun = addRun(node, (prose(12000, 5) + L"\n" + prose(6000, 6)).c_str(), font);
    WebTextSpan* shortRun = addRun(node, L" and a short run", font);
    node->drop();

    // The same node made again and laid out by a renderer that never saw it.
    auto expectFresh = [&](const char* step, kel::f32 zoom) {
        page->layoutPage(&real);
        WebRendererWxWidgetsGraphicsContext fresh;
        // Has to match the zoom of the lasting renderer, which the caller sets separately. With
        // different zooms the two layouts could differ for that reason alone.
        fresh.setZoom(zoom);
        Diagram* other = new Diagram(nullptr, nullptr);
        WebDocumentTextNode* copy = new WebDocumentTextNode(other, nullptr);
        copy->setSize(node->getSize().width, node->getSize().height);
        SFontStyle longFont = longRun->getFont(false), shortFont = shortRun->getFont(false);
        addRun(copy, longRun->getText().c_str(), longFont);
        addRun(copy, shortRun->getText().c_str(), shortFont);
        copy->drop();
        other->layoutPage(&fresh);
        // Comparing inside EXPECT_TRUE keeps a failure short: it names the step and does not print
        // each block of both layouts.
        EXPECT_TRUE(layoutOf(node) == layoutOf(copy)) << step;
        other->drop();
    };
    expectFresh("first layout", 1.f);
    // Lays out again with no change in between, so a result that is kept must equal one that is
    // computed.
    expectFresh("nothing changed", 1.f);
    kel::core::stringw text = longRun->getText();
    // The steps build on each other: each edit starts from the text the one before it left. The
    // length of 20000 is more than the run has left, so it stands for the whole tail.
    longRun->setText(text.subString(0, 5000) + kel::core::stringw(L"typed") + text.subString(5000, 20000));
    expectFresh("typed in the middle", 1.f);
    text = longRun->getText();
    // Leaves out the characters from 2000 to 3999, so the text behind them moves to lower
    // positions.
    longRun->setText(text.subString(0, 2000) + text.subString(4000, 20000));
    expectFresh("a stretch's worth deleted", 1.f);
    text = longRun->getText();
    longRun->setText(text.subString(0, 9000) + kel::core::stringw(L"\n") + text.subString(9000, 20000));
    expectFresh("a line break typed", 1.f);
    SFontStyle bold = font;
    bold.setBold(true);
    // Only the short run changes, while the long one before it keeps its text and font.
    shortRun->setFont(bold, nullptr);
    expectFresh("the short run made bold", 1.f);
    // The text and fonts stay as they are, but the lines have less room, so old line breaks and
    // justified gaps no longer fit.
    node->setSize(420, 100000);
    expectFresh("the node made narrower", 1.f);
    // Must come before the call below, which lays the page out with this renderer and gives the
    // fresh one the same 1.5.
    real.setZoom(1.5f);
    expectFresh("zoomed", 1.5f);
    page->drop();
}

} // namespace
