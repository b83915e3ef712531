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
    EXPECT_EQ(base64Decode("Zm9v\nYmFy"), "foo");
    EXPECT_EQ(base64Decode("Zm9v YmFy"), "foo");
    EXPECT_EQ(base64Decode("Zm9v\xC3YmFy"), "foo");
    EXPECT_EQ(base64Decode("Zg==Zm9v"), "f");
    // A single trailing character after complete groups adds nothing.
    EXPECT_EQ(base64Decode("Zm9vY"), "foo");
    EXPECT_EQ(base64Decode("-"), "");
    EXPECT_EQ(base64Decode(nullptr, 4), "");
    const char embedded[] = {'Z', 'g', '\0', 'Z', 'm'};
    EXPECT_EQ(base64Decode(embedded, sizeof(embedded)), "f");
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
