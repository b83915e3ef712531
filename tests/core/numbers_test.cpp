/*
 * Checks the text-to-number parsers for their value and for how far they read. Tables fix the
 * accepted grammar, the handling of signs and exponents, and the limits; random text is then
 * compared with strtof and strtol from the C library. The random generators stay within forms
 * where both sides should agree, and known differences from strtof are listed in a test of their
 * own.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include "core/fastAtof.h"

using namespace kel;
using namespace kel::core;

namespace {

// The consumed count is the distance from the start of the text to the returned end pointer, so 0
// means nothing was accepted.
struct Parsed {
    f32 value;
    long consumed;
};

Parsed parse(const char* text)
{
    // The odd start value shows up if the parser returns without writing a result, which matters
    // for the rows expecting 0.
    f32 value = -123.0f;
    const char* end = fastAtof(text, value);
    return {value, static_cast<long>(end - text)};
}

} // namespace

TEST(FastAtof, Table)
{
    struct Case {
        const char* text;
        f32 value;
        long consumed;
    };
    // As an example, "7.5e-1x" reads 7.5, scales it by 10^-1 to 0.75 and stops at the x after 6
    // characters. A plus sign is taken after the e but not at the start, and a bare "1e" still
    // consumes the e.
    const Case cases[] = {
        {"3.25", 3.25f, 4},
        {"-0.5e2", -50.0f, 6},
        {"1E-3", 0.001f, 4},
        {"12abc", 12.0f, 2},
        {"+1", 0.0f, 0},
        {" 1", 0.0f, 0},
        {".5", 0.5f, 2},
        {"1e", 1.0f, 2},
        {"2.", 2.0f, 2},
        {"1e+2", 100.0f, 4},
        {"7.5e-1x", 0.75f, 6},
        {"4294967296", 4.2949673e9f, 10},
        {"123456789012", 123456789012.0f, 12},
        {"", 0.0f, 0},
        {"abc", 0.0f, 0},
        {"0.000001", 1e-6f, 8},
        {"1,5", 1.0f, 1},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_FLOAT_EQ(p.value, c.value) << "'" << c.text << "'";
        EXPECT_EQ(p.consumed, c.consumed) << "'" << c.text << "'";
    }
    EXPECT_EQ(fastAtof("3.25"), 3.25f);
}

TEST(FastAtof, LoneMinusGivesNegativeZero)
{
    const Parsed p = parse("-");
    EXPECT_EQ(p.value, 0.0f);
    // Minus zero equals 0.0f, so the comparison above passes for either sign and only this line
    // shows that the minus was applied.
    EXPECT_TRUE(std::signbit(p.value));
    EXPECT_EQ(p.consumed, 1);
}

TEST(FastAtof, NullTextGivesNullEndAndZero)
{
    // Starting from 5 proves that null text overwrites the result with 0.
    f32 value = 5.0f;
    EXPECT_EQ(fastAtof(nullptr, value), nullptr);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(fastAtof(nullptr), 0.0f);
}

TEST(FastAtof, LongFractionsStayInBoundsAndKeepTheirValue)
{
    struct Case {
        const char* text;
        f32 value;
    };
    // These have more digits than a float can hold. In the third row the first 17 decimals are
    // zero, so cutting the fraction at 15 digits would give 0 instead of 1.2345e-18.
    const Case cases[] = {
        {"0.12345678901234567890", 0.12345679f},
        {"1.0000000000000000000000000000001", 1.0f},
        {"0.0000000000000000012345", 1.2345e-18f},
        {"3.14159265358979323846264338327950288419716939937510", 3.1415927f},
    };
    for (const Case& c : cases) {
        const std::string text(c.text); // exact size, so a sanitizer sees over-reads
        const Parsed p = parse(text.c_str());
        EXPECT_FLOAT_EQ(p.value, c.value) << c.text;
    }
    // 16 digits: the first length beyond the table.
    EXPECT_FLOAT_EQ(parse("0.5000000000000000").value, 0.5f);
}

TEST(FastAtof, ResultsAreAlwaysFinite)
{
    struct Case {
        const char* text;
        f32 value;
    };
    // Too large a result becomes the largest float with its sign, and too small a one becomes 0.
    // The last row would be 0 times infinity, which is NaN, unless that case is caught.
    const Case cases[] = {
        {"0e40", 0.0f},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"1e-50", 0.0f},
        {"99999999999999999999999999999999999999999999999", FLT_MAX},
        // Digits past the float range stay unconsumed, so the exponent is not reached.
        {"99999999999999999999999999999999999999999999999e-50", FLT_MAX},
        // 39 nines overflow to infinity just as the exponent follows: inf * 0.
        {"999999999999999999999999999999999999999e-50", 0.0f},
        {"1e99999999999", FLT_MAX},
        {"0.0e99999999999", 0.0f},
    };
    for (const Case& c : cases) {
        const f32 v = fastAtof(c.text);
        // This rules out NaN as well as infinity, so callers need not check for either.
        EXPECT_TRUE(std::isfinite(v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(Strtol10, SignsSaturationAndEnd)
{
    struct Case {
        const char* text;
        s32 value;
        long consumed;
    };
    // The magnitude saturates before the sign is applied, so the lowest result is -2147483647.
    // Reading stops with the digit that overflows: of the eleven nines, ten are consumed and one
    // is left. Unlike fastAtof, a leading plus is accepted.
    const Case cases[] = {
        {"42", 42, 2},
        {"-17x", -17, 3},
        {"+5", 5, 2},
        {"-2147483648", -2147483647, 11},
        {"2147483647", 2147483647, 10},
        {"99999999999", 2147483647, 10},
        {"-", 0, 1},
        {"", 0, 0},
        {" 3", 0, 0},
        {"007", 7, 3},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(strtol10(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
    const char* untouched = "x";
    // With null text there is no position to report, so the end pointer keeps its old value.
    EXPECT_EQ(strtol10(nullptr, &untouched), 0);
    EXPECT_STREQ(untouched, "x");
}

TEST(Strtoul10, DigitsOnly)
{
    const char* text = "";
    const char* end = nullptr;
    EXPECT_EQ(strtoul10(text, &end), 0.0f);
    EXPECT_EQ(end, text);
    text = "-5";
    // A minus is not a digit, so nothing is read and the end stays at the start.
    EXPECT_EQ(strtoul10(text, &end), 0.0f);
    EXPECT_EQ(end, text);
    text = "4294967295z";
    // The result is a float, which cannot hold 4294967295 exactly. The expected literal rounds the
    // same way, so the two still match.
    EXPECT_EQ(strtoul10(text, &end), 4294967295.0f);
    EXPECT_EQ(*end, 'z');
    EXPECT_EQ(strtoul10(nullptr), 0.0f);
}

// Peer check against the C library on numbers of the accepted grammar.
TEST(FastAtofPeer, AgreesWithStrtofOnRandomNumericText)
{
    std::mt19937 random(31337);
    // Capturing the generator by reference advances the shared sequence; a copy would produce the
    // same digits on each call.
    auto digits = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + random() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (random() % 3 == 0)
            text += '-';
        // Zero to eight digits, so the part before the point may be empty and some texts have no
        // digits at all.
        text += digits(static_cast<int>(random() % 9));
        if (random() % 2) {
            text += '.';
            text += digits(static_cast<int>(random() % 9));
        }
        if (random() % 3 == 0) {
            text += random() % 2 ? 'e' : 'E';
            const int sign = static_cast<int>(random() % 3);
            if (sign == 1)
                text += '-';
            if (sign == 2)
                text += '+';
            // An exponent of 0 to 19 with at most eight digits on either side of the point stays
            // well inside the float range, so saturation does not enter. There is always an
            // exponent digit, which keeps the bare "1e" case out.
            text += std::to_string(random() % 20);
        }
        // Neither parser accepts a semicolon, so both have to stop before it.
        text += ";";
        f32 value = 0.0f;
        const char* end = fastAtof(text.c_str(), value);
        char* peerEnd = nullptr;
        // The bound below scales with this value. For a zero it shrinks to 0, so the parser must
        // then return exactly zero.
        const f32 peer = std::strtof(text.c_str(), &peerEnd);
        // Agreement within a few parts in a million (float table and powf).
        EXPECT_NEAR(value, peer, std::fabs(peer) * 4e-6f) << text;
        // True when a digit comes before the exponent or the semicolon. Without one the end
        // positions may differ, as for "-;", where fastAtof consumes the minus and strtof consumes
        // nothing.
        const bool hasDigits = text.find_first_of("0123456789") < text.find_first_of("eE;");
        if (hasDigits) {
            EXPECT_EQ(end, peerEnd) << text;
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

// Where the two knowingly differ.
TEST(FastAtofPeer, ListedDeviationsFromStrtof)
{
    EXPECT_EQ(fastAtof("+1"), 0.0f);           // strtof: 1
    EXPECT_EQ(fastAtof(" 1"), 0.0f);           // strtof skips blanks
    EXPECT_EQ(fastAtof("inf"), 0.0f);          // strtof: infinity
    EXPECT_EQ(fastAtof("nan"), 0.0f);          // strtof: NaN
    EXPECT_EQ(fastAtof("0x10"), 0.0f);         // strtof: 16
    EXPECT_EQ(parse("1e").consumed, 2);        // strtof stops before the 'e'
    EXPECT_EQ(parse("-").consumed, 1);         // strtof consumes nothing
    EXPECT_EQ(fastAtof("1e39"), FLT_MAX);      // strtof: infinity
}

TEST(Strtol10Peer, AgreesWithStrtolInRange)
{
    std::mt19937 random(4242);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int sign = static_cast<int>(random() % 3);
        if (sign == 1)
            text += '-';
        if (sign == 2)
            text += '+';
        // The shift by 0 to 30 bits spreads the magnitudes over all lengths; without it nearly all
        // would have nine or ten digits.
        const long magnitude = static_cast<long>(random() % 2147483648u) >> (random() % 31);
        text += std::to_string(magnitude);
        text += "z";
        const char* end = nullptr;
        char* peerEnd = nullptr;
        long peer = std::strtol(text.c_str(), &peerEnd, 10);
        if (peer < -2147483647)
            peer = -2147483647; // the one listed deviation in range
        EXPECT_EQ(strtol10(text.c_str(), &end), peer) << text;
        // The trailing z stops both parsers, so equal ends mean that the sign and every digit were
        // read.
        EXPECT_EQ(end, peerEnd) << text;
        if (::testing::Test::HasFailure())
            return;
    }
}
