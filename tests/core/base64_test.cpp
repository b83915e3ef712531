#include <gtest/gtest.h>
#include <string>
#include "core/base64.h"

using kel::core::base64Decode;
using kel::core::base64Encode;

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(base64Encode(v.first.data(), static_cast<kel::s32>(v.first.size())), v.second) << v.first;
        EXPECT_EQ(base64Decode(v.second), v.first) << v.second;
        // Padding is optional.
        std::string unpadded = v.second;
        while (!unpadded.empty() && unpadded.back() == '=')
            unpadded.pop_back();
        EXPECT_EQ(base64Decode(unpadded), v.first) << unpadded;
    }
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(255 - i));
    const std::string text = base64Encode(bytes.data(), 256);
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.substr(0, 8), "//79/Pv6");
    EXPECT_EQ(base64Decode(text), bytes);
    EXPECT_EQ(base64Encode(bytes.data(), 0), "");
    EXPECT_EQ(base64Encode(bytes.data(), -3), "");
}

TEST(Base64, DecodingStopsAtTheFirstForeignCharacter)
{
    EXPECT_EQ(base64Decode("Zm9v\xC3YmFy"), "foo");
    EXPECT_EQ(base64Decode("Zg==Zm9v"), "f");
    // A single trailing character after complete groups adds nothing.
    EXPECT_EQ(base64Decode("Zm9vY"), "foo");
    EXPECT_EQ(base64Decode("-"), "");
    EXPECT_EQ(base64Decode(nullptr, 4), "");
    const char embedded[] = {'Z', 'g', '\0', 'Z', 'm'};
    EXPECT_EQ(base64Decode(embedded, sizeof(embedded)), "f");
}

TEST(Base64, WhiteSpaceIsSkippedAndWholeSaysWhetherAllWasBase64)
{
    struct Case {
        const char* text;
        const char* bytes;
        bool whole;
    };
    const Case cases[] = {
        {"Zm9v\nYmFy\n", "foobar", true},        // wrapped, with the line feed the tool ends with
        {"Zm9v\r\nYm\tFy ", "foobar", true},      // any ASCII white space, anywhere
        {"Zm9vYg==\n", "foob", true},             // padding, then white space
        {"Zm9vYg", "foob", true},                 // padding is optional
        {"", "", true},
        {"Zm9v\xC3YmFy", "foo", false},           // a foreign character stops it
        {"Zg==Zm9v", "f", false},                 // groups after the padding
        {"Zm9vY", "foo", false},                  // a lone character after the groups
        {"Zm9v===", "foo", false},                // more padding than a group can have
    };
    for (const Case& c : cases) {
        bool whole = !c.whole;
        EXPECT_EQ(base64Decode(c.text, &whole), c.bytes) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
    }
    // Wrapped at 76 characters a line, as base64(1) writes it, every byte comes back.
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 37);
    std::string wrapped = base64Encode(bytes.data(), static_cast<kel::s32>(bytes.size()));
    for (std::size_t at = 76; at < wrapped.size(); at += 77)
        wrapped.insert(at, "\n");
    bool whole = false;
    EXPECT_EQ(base64Decode(wrapped + "\n", &whole), bytes);
    EXPECT_TRUE(whole);
}

TEST(Base64, AlphabetMembership)
{
    int members = 0;
    for (int c = 0; c < 256; ++c)
        members += kel::core::isBase64Char(static_cast<kel::u8>(c)) ? 1 : 0;
    EXPECT_EQ(members, 64);
    EXPECT_TRUE(kel::core::isBase64Char('+'));
    EXPECT_TRUE(kel::core::isBase64Char('/'));
    EXPECT_FALSE(kel::core::isBase64Char('='));
    EXPECT_FALSE(kel::core::isBase64Char('-'));
}
