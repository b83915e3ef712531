// A paste's bytes judged as they arrive: the intake stops an offer at the
// piece that takes it past what a paste takes, keeps nothing of it, and says
// what was refused; within the bound it keeps the bytes whole, unmoved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PasteIntake.h"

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
    // Pieces of 256 KiB: the bound of 2 000 001 characters falls in piece 7
    // for one byte a character; of 8 000 004 bytes in piece 30.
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
        {Kind::LATIN1_TEXT, PasteIntake::maxCharacters() + 1},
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
