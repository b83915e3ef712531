#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "texts/languageDetection.h"

#include <cstring>

TEST(LanguageDetection, ChoosesFromCanonicalNameThenFirstPreferredLanguage)
{
    struct Case {
        const char* canonical;
        std::vector<std::string> preferred;
        const char* expected;
    };
    const Case cases[] = {
        {"de_DE", {"fr-FR"}, "de"},
        {"pt_BR", {}, "pt"},
        {"fr-CA", {}, "fr"},          // the other separator form
        {"ast_ES", {"es-ES"}, "es"},  // three-letter language: fall back to the preferences
        {"ast_ES", {"es_ES"}, "es"},  // Linux form of the preference
        {"ast_ES", {"de"}, "en"},     // a preference without region does not count
        {"ast_ES", {"de", "fr-FR"}, "en"}, // only the first preference is asked
        {"", {}, "en"},
        {"", {"it-IT"}, "it"},
        {"de", {"nl_NL"}, "nl"},
        {"C", {}, "en"},
        {"en_US", {"de-DE"}, "en"},
        {"./_x", {"..-x"}, "en"},     // never a code that could leave the resource folder
        {"d", {"x"}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLanguageCode(c.canonical, c.preferred), c.expected) << c.canonical;
}

TEST(LanguageDetection, ReadsTheSystemAsTwoLetters)
{
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        ScopedEnv language("LANGUAGE", "de_DE:de");
        EXPECT_STREQ(detectSystemLanguageCode(), "de");
    }
    {
        ScopedEnv all("LC_ALL", "C");
        ScopedEnv language("LANGUAGE", "");
        ScopedEnv lang("LANG", "C");
        const char* code = detectSystemLanguageCode();
        ASSERT_EQ(std::strlen(code), 2u);
        EXPECT_STREQ(code, "en");
    }
}
