// A paste's bytes judged as they arrive: the intake stops an offer at the
// piece that takes it past what a paste takes, keeps nothing of it, and says
// what was refused; within the bound it keeps the bytes whole, unmoved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/paste/PasteIntake.h"

namespace {

using Kind = PasteIntake::Kind;
using State = SPastedText::State;

constexpr std::size_t kPiece = std::size_t(1) << 18;

} // namespace

TEST(PasteIntake, StopsAtThePieceThatPassesTheBound)
{
    const std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    const std::string ascii(kPiece, 'a');
    const std::string euro = [] {
        std::string s;
        while (s.size() + 3 <= kPiece)
            s += "\xE2\x82\xAC";
        return s;
    }();
    const std::string continuation(kPiece, '\x80');
    struct Case {
        const char* name;
        Kind kind;
        const std::string* piece;
        std::size_t pieces;
        // The piece refused (counted from 0), or pieces when all are taken.
        std::size_t stopsAt;
        State state;
        bool atLeast;
    };
    // Pieces of 256 KiB: the bound of 2 000 000 characters falls in piece 7
    // for one byte a character; of 8 004 096 bytes in piece 30.
    const Case cases[] = {
        {"UTF-8 within the bound", Kind::UTF8_TEXT, &ascii, 7, 7, State::TEXT, false},
        {"UTF-8 past it in characters", Kind::UTF8_TEXT, &ascii, 4000, 7, State::TOO_LONG, true},
        {"three bytes a character, past it in characters", Kind::UTF8_TEXT, &euro, 100, 22, State::TOO_LONG, true},
        {"bytes that start no character, past it in bytes", Kind::UTF8_TEXT, &continuation, 100, 30, State::UNREADABLE,
         false},
        {"Latin-1 past it", Kind::LATIN1_TEXT, &ascii, 4000, 7, State::TOO_LONG, true},
    };
    for (const Case& c : cases) {
        PasteIntake intake(c.kind);
        std::size_t taken = 0;
        while (taken < c.pieces && intake.take(c.piece->data(), c.piece->size()))
            ++taken;
        EXPECT_EQ(taken, c.stopsAt) << c.name;
        EXPECT_EQ(intake.stopped(), c.stopsAt < c.pieces) << c.name;
        EXPECT_FALSE(intake.stopped() && intake.take("a", 1)) << c.name << ": stopped stays stopped";
        if (intake.stopped()) {
            EXPECT_EQ(intake.bytes().capacity(), 0u) << c.name << ": nothing kept";
        }
        const SPastedText text = intake.text();
        EXPECT_EQ(text.state, c.state) << c.name;
        EXPECT_EQ(text.atLeast, c.atLeast) << c.name;
        if (c.state == State::TOO_LONG) {
            EXPECT_EQ(text.characters, limit) << c.name << ": more than the limit";
        }
        if (c.state == State::TEXT) {
            EXPECT_EQ(text.characters, c.pieces * kPiece) << c.name;
        }
    }
}

// An announced size beyond the bound is refused before a byte arrives; one
// within it makes room at once, so the bytes never move as they come.
TEST(PasteIntake, JudgesTheAnnouncedSizeFirst)
{
    const struct {
        Kind kind;
        std::size_t refused;
    } kinds[] = {
        {Kind::UTF8_TEXT, PasteIntake::maxTextBytes() + 1},
        {Kind::LATIN1_TEXT, PasteIntake::maxLatin1Bytes() + 1},
        {Kind::ELEMENTS, CLIPBOARD_MAX_PASTE_BYTES + 1},
    };
    for (const auto& k : kinds) {
        PasteIntake refused(k.kind);
        EXPECT_FALSE(refused.announce(k.refused)) << int(k.kind);
        EXPECT_TRUE(refused.stopped());
        EXPECT_FALSE(refused.take("a", 1));
        if (k.kind != Kind::ELEMENTS) {
            EXPECT_EQ(refused.text().state, State::TOO_LONG);
            EXPECT_TRUE(refused.text().atLeast);
        }

        PasteIntake within(k.kind);
        ASSERT_TRUE(within.announce(3 * 1000)) << int(k.kind);
        ASSERT_TRUE(within.take(std::string(1000, 'x').data(), 1000));
        const char* const first = within.bytes().data();
        ASSERT_TRUE(within.take(std::string(2000, 'y').data(), 2000));
        EXPECT_EQ(within.bytes().data(), first) << int(k.kind);
        EXPECT_EQ(within.bytes().size(), 3000u);
        EXPECT_EQ(within.bytes()[999], 'x');
        EXPECT_EQ(within.bytes()[1000], 'y');
    }
    // A sender's NUL end mark after the longest text still pastes it.
    PasteIntake longest(Kind::LATIN1_TEXT);
    std::string bytes(CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS, '\xE9');
    bytes += '\0';
    ASSERT_TRUE(longest.announce(bytes.size()));
    ASSERT_TRUE(longest.take(bytes.data(), bytes.size()));
    EXPECT_EQ(longest.text().state, State::TEXT);
    EXPECT_EQ(longest.text().text.size(), CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS);
}

// Text read in pieces reads as the same bytes read whole, whatever the
// pieces: NULs that end it are its sender's end mark and no characters, NULs
// inside it are characters.
TEST(PasteIntake, TextInPiecesReadsAsTheWholeRead)
{
    const std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    const std::string longest(limit, 'x');
    const std::string twoNuls(2, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        State utf8;
        State latin1;
    };
    const Case cases[] = {
        {"the longest text ending in two NULs", longest + twoNuls, State::TEXT, State::TEXT},
        {"the longest text ending in a full end mark", longest + std::string(CLIPBOARD_MAX_END_MARK_BYTES, '\0'),
         State::TEXT, State::TEXT},
        // UTF-8 of four bytes a character would still fit.
        {"an end mark past its allowance", longest + std::string(CLIPBOARD_MAX_END_MARK_BYTES + 1, '\0'), State::TEXT,
         State::TOO_LONG},
        {"NULs inside count as characters", longest.substr(1) + twoNuls + "y", State::TOO_LONG, State::TOO_LONG},
        {"one character more after the end mark", longest + twoNuls + "y", State::TOO_LONG, State::TOO_LONG},
        {"only NULs", std::string(kPiece + 3, '\0'), State::NONE, State::NONE},
    };
    for (const Case& c : cases) {
        for (const Kind kind : {Kind::UTF8_TEXT, Kind::LATIN1_TEXT}) {
            const bool latin1 = kind == Kind::LATIN1_TEXT;
            const SPastedText whole = ClipboardTransfer::readPastedText(c.bytes.data(), c.bytes.size(), latin1);
            EXPECT_EQ(whole.state, latin1 ? c.latin1 : c.utf8) << c.name;
            // Pieces that end inside the text or its NULs, and all at once.
            for (const std::size_t piece : {kPiece, limit + 1, c.bytes.size()}) {
                PasteIntake intake(kind);
                bool taking = intake.announce(c.bytes.size());
                for (std::size_t at = 0; taking && at < c.bytes.size(); at += piece)
                    taking = intake.take(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
                const SPastedText pieced = intake.text();
                EXPECT_EQ(pieced.state, whole.state) << c.name << ", pieces of " << piece;
                EXPECT_TRUE(pieced.text == whole.text) << c.name << ", pieces of " << piece;
                if (pieced.atLeast) {
                    EXPECT_LE(pieced.characters, whole.characters) << c.name;
                } else {
                    EXPECT_EQ(pieced.characters, whole.characters) << c.name << ", pieces of " << piece;
                }
                if (whole.state == State::TEXT) {
                    EXPECT_EQ(whole.text.size(), limit) << c.name;
                }
            }
        }
    }
}

// A piece's size alone refuses it before its bytes are fetched: once it
// would take the transfer past the bound in bytes, whatever it holds.
TEST(PasteIntake, RefusesAPieceFromItsSize)
{
    const struct {
        Kind kind;
        std::size_t bound;
    } kinds[] = {
        {Kind::UTF8_TEXT, PasteIntake::maxTextBytes()},
        {Kind::LATIN1_TEXT, PasteIntake::maxLatin1Bytes()},
        {Kind::ELEMENTS, CLIPBOARD_MAX_PASTE_BYTES},
    };
    for (const auto& k : kinds) {
        // An announcement below the truth, then one piece of 64 MiB.
        PasteIntake huge(k.kind);
        ASSERT_TRUE(huge.announce(1));
        EXPECT_EQ(huge.admits(std::size_t(64) << 20), k.kind == Kind::ELEMENTS) << int(k.kind);
        if (k.kind != Kind::ELEMENTS) {
            EXPECT_TRUE(huge.stopped());
            EXPECT_EQ(huge.text().state, State::TOO_LONG);
            EXPECT_TRUE(huge.text().atLeast);
        }

        // Exactly up to the bound, with bytes already taken.
        PasteIntake edge(k.kind);
        ASSERT_TRUE(edge.take("ab", 2));
        EXPECT_TRUE(edge.admits(k.bound - 2)) << int(k.kind);
        EXPECT_FALSE(edge.stopped());
        EXPECT_EQ(edge.bytes().size(), 2u) << "admitting takes nothing";
        EXPECT_FALSE(edge.admits(k.bound - 1)) << int(k.kind);
        EXPECT_TRUE(edge.stopped());
        EXPECT_EQ(edge.bytes().capacity(), 0u);
    }
}
