// Which installed family the system draws a face name with (fontconfig through
// Pango), as the text toolbar asks it for its default face.
#include <gtest/gtest.h>

#include "render/fontFamilyMatch.h"

TEST(FontFamilyMatch, AnInstalledFamilyIsItselfAndAMissingOneASubstitute)
{
    // Both fonts come with the packages the tests install.
    EXPECT_EQ(matchInstalledFontFamily("DejaVu Serif"), "DejaVu Serif");
    // fontconfig's metric-compatible stand-in for Arial.
    EXPECT_EQ(matchInstalledFontFamily("Arial"), "Liberation Sans");
    EXPECT_FALSE(matchInstalledFontFamily("No Such Family 1234").empty()) << "some family is always given";
    EXPECT_EQ(matchInstalledFontFamily(""), "");
}
