// The attribute text forms checked against the C library's own formatting
// and parsing: "%0.6f" for floats and "%08x" for colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/CAttributeImpl.h"
#include "core/CNumbersAttribute.h"

using namespace kel;
using namespace kel::io;

namespace {

// Formats through the C library, which gives the tests a reference independent of the attribute
// code. The longest float in "%0.6f" takes 47 characters with its sign, so 128 leaves room.
std::string printed(const char* format, double value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

std::string narrow(const core::stringc& s)
{
    return std::string(s.c_str(), s.size());
}

// Drops the attribute even when an assertion ends the test early.
template <typename A>
struct Held {
    // Takes over the reference that comes with new and grabs no second one, so the single drop()
    // in the destructor balances it. Keep to one holder per attribute.
    explicit Held(A* a) : p(a) {}
    ~Held() { p->drop(); }
    A* operator->() const { return p; }
    A* p;
};

} // namespace

TEST(AttributeTextPeer, FloatTextIsPrintfAndReadsBackLikeStrtof)
{
    std::mt19937 random(777);
    std::uniform_real_distribution<float> small(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> exponent(-6.0f, 9.0f);
    Held<CFloatAttribute> f(new CFloatAttribute("f", 0.0f));
    Held<CStringAttribute> s(new CStringAttribute("s", ""));
    for (int i = 0; i < 5000; ++i) {
        // Odd turns draw evenly from -1000 to 1000. Even turns draw the exponent instead,
        // spreading magnitudes from 1e-6 to 1e9; i = 0 gives a negative value and i = 2 a positive
        // one.
        f32 value = (i % 2) ? small(random) : std::pow(10.0f, exponent(random)) * ((i % 4) ? 1.0f : -1.0f);
        f->setFloat(value);
        // Float to double is exact, so printf rounds the very value the attribute holds.
        const std::string expected = printed("%0.6f", static_cast<double>(value));
        const std::string text = narrow(f->getString());
        ASSERT_EQ(text, expected) << value;
        ASSERT_EQ(narrow(core::stringc(f->getStringW())), expected);
        s->setFloat(value);
        ASSERT_EQ(narrow(s->Text), expected);

        // The text read back agrees with strtof to float precision.
        const f32 peer = std::strtof(text.c_str(), nullptr);
        f->setString(text.c_str());
        // The relative part covers large values and the absolute part those near zero: at 1000 the
        // margin is about 0.001.
        ASSERT_NEAR(f->getFloat(), peer, std::fabs(peer) * 1e-6f + 1e-6f) << text;
    }
}

TEST(AttributeTextPeer, ChannelTextsArePrintfOfTheChannelFloats)
{
    Held<CColorfAttribute> c(new CColorfAttribute("c", video::SColorf()));
    // With the same value in all four channels one expected text serves them all, so channel order
    // is not checked here.
    for (u32 v = 0; v < 256; ++v) {
        c->setColor(video::SColor(v, v, v, v));
        const video::SColorf f(video::SColor(v, v, v, v));
        const std::string one = printed("%0.6f", static_cast<double>(f.r));
        ASSERT_EQ(narrow(c->getString()), one + ", " + one + ", " + one + ", " + one);
        // The six decimals read back as strtof reads them (they need not
        // give the same channel byte: only the hex text round-trips).
        c->setString(narrow(c->getString()).c_str());
        const f32 peer = std::strtof(one.c_str(), nullptr);
        ASSERT_NEAR(c->getColorf().r, peer, 1e-6f) << one;
        ASSERT_NEAR(c->getColorf().a, peer, 1e-6f) << one;
    }
}

TEST(AttributeTextPeer, ColourHexIsPrintfAndScanfRoundTrips)
{
    std::mt19937 random(4242);
    Held<CColorAttribute> c(new CColorAttribute("c", video::SColorf()));
    Held<CColorAttribute> back(new CColorAttribute("b", video::SColorf()));
    for (int i = 0; i < 20000; ++i) {
        u32 value = static_cast<u32>(random());
        // The first 256 turns use a pattern instead, such as 0x0101fe01 for i = 1; those below 16
        // need a leading zero digit to fill eight. The random draw still happens and is discarded.
        if (i < 256)
            value = (static_cast<u32>(i) << 24) | (static_cast<u32>(i) << 16) | (static_cast<u32>(255 - i) << 8) |
                    static_cast<u32>(i);
        c->setInt(static_cast<s32>(value));
        char expected[16];
        std::snprintf(expected, sizeof(expected), "%08x", value);
        const std::string text = narrow(core::stringc(c->getStringW()));
        ASSERT_EQ(text, expected);
        // A second attribute does the parsing, so the result cannot simply be the number still
        // stored in c.
        back->setStringW(c->getStringW().c_str());
        ASSERT_EQ(static_cast<u32>(back->getInt()), value) << text;
        unsigned peer = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%08x", &peer), 1);
        ASSERT_EQ(peer, value);
    }
}
