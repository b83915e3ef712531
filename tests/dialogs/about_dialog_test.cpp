// The about box and the splash screen: their forms, their texts (translated ones too),
// the modal OK, the splash's deferred destruction, and a missing logo.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include "tests/support/WindowDriving.h"
#include "dialogs/AboutDialog.h"
#include "tests/support/TempFolder.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"
#include "texts/uiTexts.h"

using dialog_test::clickButton;
using dialog_test::pump;
using dialog_test::pumpUntil;
using dialog_test::ScopedModalAnswer;
using dialog_test::ShownFrame;
using dialog_test::showModalWith;

namespace {
template <class T>
T* findChild(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// The about text: selectable in the about box, a plain label in the splash.
wxWindow* findText(wxWindow* dialog)
{
    if (auto* text = findChild<wxTextCtrl>(dialog))
        return text;
    return findChild<wxStaticText>(dialog);
}

wxString textOf(wxWindow* window)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        return text->GetValue();
    return window->GetLabel();
}

// The about text as the dialog shows it: broken into lines where it had blanks,
// every other character as written.
::testing::AssertionResult isTheTextRewrapped(const wxString& shown, const wxString& text)
{
    if (shown.length() != text.length())
        return ::testing::AssertionFailure() << "shown \"" << shown << "\" for \"" << text << "\"";
    for (size_t i = 0; i < text.length(); ++i) {
        if (shown[i] != text[i] && !(text[i] == ' ' && shown[i] == '\n'))
            return ::testing::AssertionFailure() << "character " << i << " of \"" << shown << "\"";
    }
    return ::testing::AssertionSuccess();
}

// Puts other texts in place of the English ones for one test, as a translation does.
struct TranslatedTexts {
    TranslatedTexts()
    {
        sAppTitleShort = L"Skemio Probe";
        sMenuHelpAboutText = L"Zeile eins\nZeile zwei\nZeile drei";
    }
    ~TranslatedTexts() { restoreEnglishTexts(); }
};
} // namespace

TEST(AboutDialog, TheAboutBoxHasAFrameTheLogoTheTextAndOk)
{
    ShownFrame frame;
    TranslatedTexts texts;
    AboutDialog about(frame.get(), false);
    EXPECT_EQ(about.GetTitle(), "Skemio Probe");
    EXPECT_TRUE(about.HasFlag(wxCAPTION));
    EXPECT_FALSE(about.HasFlag(wxSTAY_ON_TOP));
    ASSERT_NE(about.FindWindow(wxID_OK), nullptr);
    auto* logo = findChild<wxStaticBitmap>(&about);
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(logo->GetBitmap().GetWidth(), 100);
    auto* text = findChild<wxTextCtrl>(&about);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(textOf(text), "Zeile eins\nZeile zwei\nZeile drei");
    EXPECT_EQ(text->GetFont().GetPointSize(), 10);
    EXPECT_EQ(text->GetSize().x, logo->GetBitmap().GetWidth());
    // Logo above text above the button.
    EXPECT_LT(logo->GetPosition().y, text->GetPosition().y);
    EXPECT_LT(text->GetPosition().y, about.FindWindow(wxID_OK)->GetPosition().y);

    EXPECT_EQ(showModalWith(about, [&about] { clickButton(about, wxID_OK); }), wxID_OK);
    EXPECT_FALSE(about.IsShown());
}

TEST(AboutDialog, ACallerShowingTheAboutBoxCanBeAnsweredWithoutAPerson)
{
    ShownFrame frame;
    ScopedModalAnswer<AboutDialog> answer([](AboutDialog& dialog) {
        EXPECT_FALSE(dialog.IsSplash());
        return wxID_OK;
    });
    AboutDialog about(frame.get(), false);
    EXPECT_EQ(about.ShowModal(), wxID_OK);
    EXPECT_EQ(answer.answered(), 1);
}

TEST(AboutDialog, TheSplashIsWhiteFramelessOnTopAndGoesAway)
{
    TranslatedTexts texts;
    ScopedEnv quick("SKEMIO_NO_SPLASH", "1");
    auto* splash = new AboutDialog(nullptr, true);
    EXPECT_TRUE(splash->IsSplash());
    EXPECT_EQ(splash->GetTitle(), "Skemio Probe");
    EXPECT_FALSE(splash->HasFlag(wxCAPTION));
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(splash->FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(splash->GetBackgroundColour(), *wxWHITE);
    auto* logo = findChild<wxStaticBitmap>(splash);
    wxWindow* text = findText(splash);
    ASSERT_TRUE(logo && text);
    EXPECT_EQ(textOf(text), "Zeile eins\nZeile zwei\nZeile drei");
    EXPECT_EQ(text->GetFont().GetPointSize(), 10);
    EXPECT_EQ(text->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(text->GetSize().x, logo->GetBitmap().GetWidth() - 20);
    // Logo flush with the top-left corner: no border in the splash.
    EXPECT_EQ(logo->GetPosition(), wxPoint(0, 0));

    splash->ShowSplash(2000); // returns at once with the switch set
    EXPECT_TRUE(pumpUntil([&] { return splash->IsShownOnScreen(); }));
    wxWindowID id = splash->GetId();
    splash->DestroySplash();
    pump(100);
    EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
}

TEST(AboutDialog, TheSplashKeepsHandlingEventsForItsTime)
{
    ScopedEnv slow("SKEMIO_NO_SPLASH", "0");
    auto* splash = new AboutDialog(nullptr, true);
    int handled = 0;
    splash->CallAfter([&handled] { ++handled; });
    wxStopWatch watch;
    splash->ShowSplash(300);
    EXPECT_GE(watch.Time(), 300);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(splash->IsShownOnScreen());
    splash->DestroySplash();
    pump(50);
}

TEST(AboutDialog, WithoutALogoBothFormsShowTheTextAtAReadableWidth)
{
    TempFolder empty;
    ScopedEnv resources("SKEMIO_RESOURCES", empty.path().c_str());
    ShownFrame frame;
    for (const bool splash : {false, true}) {
        SCOPED_TRACE(splash);
        auto* dialog = new AboutDialog(splash ? nullptr : frame.get(), splash);
        EXPECT_EQ(findChild<wxStaticBitmap>(dialog), nullptr);
        wxWindow* text = findText(dialog);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(isTheTextRewrapped(textOf(text), sMenuHelpAboutText));
        EXPECT_EQ(text->GetSize().x, AboutDialog::kMinTextWidth);
        EXPECT_GT(dialog->GetSize().x, 0);
        EXPECT_GT(dialog->GetSize().y, 0);
        dialog->Destroy();
        pump(30);
    }
}

// In every language the about text wraps to as many lines as it needs, and the
// box is that high: the last character (the end of the last line) lies inside
// the text's window, where German used to wrap to a fourth line below its edge.
TEST(AboutDialog, TheAboutTextFitsItsBoxInEveryLanguage)
{
    ShownFrame frame;
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        LanguageLoader().load(code);
        auto* about = new AboutDialog(frame.get(), false);
        about->Show();
        EXPECT_TRUE(pumpUntil([about] { return about->IsShownOnScreen(); }));
        pump(50);
        auto* text = findChild<wxTextCtrl>(about);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(isTheTextRewrapped(textOf(text), sMenuHelpAboutText));
        const wxPoint first = text->PositionToCoords(0);
        const wxPoint last = text->PositionToCoords(text->GetLastPosition());
        ASSERT_NE(last, wxDefaultPosition);
        const int lineHeight = text->GetCharHeight();
        EXPECT_GE(first.y, 0);
        EXPECT_GE(last.y, first.y + 2 * lineHeight) << "three paragraphs";
        EXPECT_LE(last.y + lineHeight, text->GetClientSize().y) << "the last line is cut";
        // The box holds the text above the button.
        EXPECT_LE(text->GetRect().GetBottom(), about->FindWindow(wxID_OK)->GetPosition().y);
        EXPECT_LE(about->FindWindow(wxID_OK)->GetRect().GetBottom(), about->GetClientSize().y);
        about->Destroy();
        pump(30);
        unloadTranslation();
    }
}

// An address is never broken: the toolkit's own wrapping would break the German
// "www.orvanta.com/skemio" after its "/". In the about box and in the splash, at
// the logo's width and at the narrowest, the address stays on one line, and
// the text shown is the about text with line breaks only where it had blanks.
// An address wider than the text widens it.
TEST(AboutDialog, TheWebAddressStaysOnOneLine)
{
    struct Case {
        const char* code; // null: the text below
        const wchar_t* text;
        const char* address;
    };
    const Case cases[] = {
        {"de", nullptr, "www.orvanta.com/skemio"},
        {"en", nullptr, "www.orvanta.com/skemio"},
        {nullptr, L"Skemio\nSiehe https://www.orvanta.com/skemio/downloads/neueste-version/index.html heute",
         "https://www.orvanta.com/skemio/downloads/neueste-version/index.html"},
    };
    ShownFrame frame;
    TempFolder empty;
    for (const Case& c : cases) {
        if (c.code)
            LanguageLoader().load(c.code);
        else
            sMenuHelpAboutText = c.text;
        const wxString about(sMenuHelpAboutText);
        const wxString address = c.address;
        ASSERT_NE(about.Find(address), wxNOT_FOUND);
        for (const bool withLogo : {true, false}) {
            for (const bool splash : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << (c.code ? c.code : "long address") << (withLogo ? " with" : " without") << " logo, "
                             << (splash ? "splash" : "about box"));
                std::unique_ptr<ScopedEnv> noLogo;
                if (!withLogo)
                    noLogo = std::make_unique<ScopedEnv>("SKEMIO_RESOURCES", empty.path().c_str());
                auto* dialog = new AboutDialog(splash ? nullptr : frame.get(), splash);
                noLogo.reset();
                dialog->Show();
                EXPECT_TRUE(pumpUntil([dialog] { return dialog->IsShownOnScreen(); }));
                pump(50);
                wxWindow* text = findText(dialog);
                ASSERT_NE(text, nullptr);
                const wxString shown = textOf(text);
                EXPECT_TRUE(isTheTextRewrapped(shown, about));
                const int start = shown.Find(address);
                ASSERT_NE(start, wxNOT_FOUND) << "the address is broken: " << shown;
                // Every line fits as it stands, so the toolkit finds nothing to wrap.
                for (const wxString& line : wxSplit(shown, '\n', '\0'))
                    EXPECT_LE(text->GetTextExtent(line).x, text->GetClientSize().x) << line;
                if (auto* box = dynamic_cast<wxTextCtrl*>(text)) {
                    // Where the toolkit puts the address's first and last characters.
                    const wxPoint first = box->PositionToCoords(start);
                    const wxPoint last = box->PositionToCoords(start + address.length() - 1);
                    ASSERT_NE(first, wxDefaultPosition);
                    EXPECT_EQ(first.y, last.y) << "the address is broken";
                    EXPECT_GT(last.x, first.x);
                    EXPECT_LE(last.x, box->GetClientSize().x);
                }
                dialog->Destroy();
                pump(30);
            }
        }
        unloadTranslation();
    }
}
