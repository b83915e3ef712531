/*
 * These tests play the part of an XML parser: they send start, text and end events to a
 * TranslationApplier and look at the result. A start event with a known name selects a target, and
 * the text that follows fills it. Names beginning with "s" replace the global text pointers, and
 * names beginning with "p" fill a table of property labels that can be searched in both
 * directions. Both outlive the applier, so they are reset by unloadTranslation and not by
 * destroying the object.
 */
#include <gtest/gtest.h>

#include "texts/loadedTranslation.h"
#include "texts/uiTexts.h"

#include <cstring>

namespace {

class TranslationApplierTest : public ::testing::Test {
protected:
    // The texts and labels are shared by the whole process, so without this a German text would
    // leak into the next test.
    void TearDown() override { unloadTranslation(); }

    // Sends the three events of one complete element. The length passed on is in bytes, not
    // characters, so a UTF-8 "ü" counts as two.
    void entry(const char* name, const char* text)
    {
        applier.elementStart("str", name, false);
        applier.text(text, static_cast<kel::u32>(std::strlen(text)));
        applier.elementEnd();
    }

    TranslationApplier applier;
};

} // namespace

TEST_F(TranslationApplierTest, ReplacesKnownKeysAndKeepsTheRest)
{
    entry("sOK", "Gut");
    entry("sMenuFileNew", "Neu\tStrg+N");
    entry("sNoSuchKey", "nichts");
    applier.elementStart("string", "sCancel", false); // only "str" elements count
    applier.text("Abbrechen", 9);
    applier.elementEnd();
    applier.elementStart("str", nullptr, false); // no name attribute
    applier.text("x", 1);
    applier.elementEnd();

    EXPECT_STREQ(sOK, L"Gut");
    EXPECT_STREQ(sMenuFileNew, L"Neu\tStrg+N");
    EXPECT_STREQ(sCancel, L"Cancel");
    EXPECT_STREQ(sNo, L"No");
}

// C3 BC becomes U+00FC and E2 82 AC becomes U+20AC. Text that yields no character at all must not
// replace the English one, or the menu would lose its title.
TEST_F(TranslationApplierTest, ConvertsUtf8AndKeepsEnglishWhenNothingConverts)
{
    entry("sMenuView", "&Ansicht \xC3\xBC\xE2\x82\xAC");
    EXPECT_STREQ(sMenuView, L"&Ansicht \u00FC\u20AC");
    entry("sMenuHelp", "\xC0\x80"); // ill-formed from the first byte
    EXPECT_STREQ(sMenuHelp, L"&Help");
}

TEST_F(TranslationApplierTest, LaterEntryWinsAndEarlierTextStaysValid)
{
    entry("sOK", "Eins");
    // Code may still hold the old pointer when a key is translated again, so replaced text may be
    // neither freed nor overwritten at that moment.
    const wchar_t* first = sOK;
    entry("sOK", "Zwei");
    EXPECT_STREQ(sOK, L"Zwei");
    EXPECT_STREQ(first, L"Eins");
}

TEST_F(TranslationApplierTest, EmptyElementLeavesNothingPending)
{
    // The flag marks an element without content, and no end event follows here. If the start left
    // sOK selected, one of the next two texts would land in it.
    applier.elementStart("str", "sOK", true);
    entry("sUnknownKey", "Fremd");
    applier.text("lose", 4);
    EXPECT_STREQ(sOK, L"OK");
}

TEST_F(TranslationApplierTest, UnknownKeyKeepsAnEarlierPendingTarget)
{
    // Nested starts without text: the unknown key does not clear what the known one set.
    applier.elementStart("str", "sOK", false);
    applier.elementStart("str", "sUnknownKey", false);
    applier.text("Jawohl", 6);
    EXPECT_STREQ(sOK, L"Jawohl");
}

// This text is the key under which the settings are stored, so a translation that changed it would
// make the program look for them elsewhere.
TEST_F(TranslationApplierTest, SettingsKeyIsNeverTranslated)
{
    entry("sAppRegistryPath", "Software\\Andere\\Firma");
    EXPECT_STREQ(sAppRegistryPath, L"Software\\Orvanta\\Skemio");
}

// The first text uses up the target: "Ja" is taken, while "Nein" inside the element and the text
// after its end go nowhere.
TEST_F(TranslationApplierTest, TextOnlyReachesTheFirstTextNodeAfterItsStart)
{
    applier.elementStart("str", "sOK", false);
    applier.text("Ja", 2);
    applier.text("Nein", 4);
    applier.elementEnd();
    applier.text("draussen", 8);
    EXPECT_STREQ(sOK, L"Ja");
}

TEST_F(TranslationApplierTest, PropertyLabelsByExactAttributeName)
{
    EXPECT_EQ(translatePropertyName("BackgroundColor"), nullptr);
    entry("pBackgroundColor", "Hintergrundfarbe");
    // The literal is split because "\x9F" followed directly by "e" would be read as one longer hex
    // escape.
    entry("pSize", "Gr\xC3\xB6\xC3\x9F" "e");
    entry("p", "ohne Namen");
    applier.elementStart("str", "pPosition", false);
    applier.text("Lage", 4);
    applier.text("Position", 8); // a label stays pending across text nodes: the last wins
    applier.elementEnd();

    EXPECT_STREQ(translatePropertyName("BackgroundColor"), L"Hintergrundfarbe");
    EXPECT_STREQ(translatePropertyName("Size"), L"Gr\u00F6\u00DFe");
    EXPECT_STREQ(translatePropertyName("Position"), L"Position");
    EXPECT_EQ(translatePropertyName("backgroundcolor"), nullptr);
    EXPECT_EQ(translatePropertyName(""), nullptr);
    EXPECT_EQ(translatePropertyName(nullptr), nullptr);
    EXPECT_STREQ(untranslatePropertyName(L"Gr\u00F6\u00DFe"), "Size");
    EXPECT_EQ(untranslatePropertyName(L"gr\u00F6\u00DFe"), nullptr);
    EXPECT_EQ(untranslatePropertyName(nullptr), nullptr);
    // A "p" entry does not touch the text table.
    EXPECT_STREQ(sPropertiesWindow, L"Properties");
}

// Three names share one label, and the reverse lookup picks by name, not by order of arrival:
// Alpha, though Zeta came first. Once Alpha has another label, Beta is next.
TEST_F(TranslationApplierTest, SharedLabelUntranslatesToTheFirstNameInByteOrder)
{
    entry("pZeta", "Farbe");
    entry("pAlpha", "Farbe");
    entry("pBeta", "Farbe");
    EXPECT_STREQ(untranslatePropertyName(L"Farbe"), "Alpha");
    entry("pAlpha", "Anders"); // a later label replaces the earlier one
    EXPECT_STREQ(untranslatePropertyName(L"Farbe"), "Beta");
    EXPECT_STREQ(translatePropertyName("Alpha"), L"Anders");
}

TEST_F(TranslationApplierTest, UnloadingRestoresEnglishAndForgetsLabels)
{
    entry("sOK", "Gut");
    entry("pSize", "Gr\xC3\xB6\xC3\x9F" "e");
    // TearDown unloads once more after this, so a second call with nothing loaded has to work.
    unloadTranslation();
    EXPECT_STREQ(sOK, L"OK");
    EXPECT_EQ(translatePropertyName("Size"), nullptr);
}
