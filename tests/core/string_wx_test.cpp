/*
 * Checks that wide text with accented and supplementary characters survives conversion to wxString
 * and back, and that empty strings stay empty.
 */
#include <gtest/gtest.h>
#include "core/kelWxString.h"

using kel::core::stringw;

TEST(StringWx, RoundTripKeepsEveryCharacter)
{
    const stringw text(L"Caf\xE9 \x20AC \x1F600 end");
    const wxString wx = toWxString(text);
    EXPECT_EQ(wx.length(), text.size());
    EXPECT_TRUE(wx == wxString(L"Caf\xE9 \x20AC \x1F600 end"));
    EXPECT_EQ(toKelString(wx), text);
    EXPECT_EQ(toKelString(wxString()), L"");
    EXPECT_TRUE(toWxString(stringw()).empty());
}
