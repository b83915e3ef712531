// Every button of the program's own dialogs and message boxes reads in the
// program's language, with the German texts loaded: the toolkit's own labels
// follow the system's language instead, so none of them may be left in place.
// The toolkit speaks German too, as at a German start, since with its
// catalogue loaded GTK would otherwise show its own stock label for Cancel.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/AboutDialog.h"
#include "dialogs/FloatColorSelectionDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/UserInputDialog.h"
#include "dialogs/UserPrompt.h"
#include "dialogs/UserSelectPageDialog.h"
#include "document/WebDocument.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriving.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"
#include "texts/uiTexts.h"

namespace {

using kel::core::stringw;

wxString text(const wchar_t* uiText)
{
    return wxString(uiText);
}

// The buttons of a dialog, found anywhere among its children.
void collectButtons(wxWindow* window, std::vector<wxButton*>& buttons)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child))
            buttons.push_back(button);
        collectButtons(child, buttons);
    }
}

class GermanTexts {
public:
    GermanTexts() : resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources")
    {
        LanguageLoader().load("de");
        auto toolkit = std::make_unique<wxTranslations>();
        toolkit->SetLanguage("de");
        wxLogNull quiet;
        toolkitGerman = toolkit->AddStdCatalog();
        if (toolkitGerman)
            wxTranslations::Set(toolkit.release());
    }
    ~GermanTexts()
    {
        wxTranslations::Set(nullptr);
        unloadTranslation();
    }

    // Whether the toolkit's German catalogue was found: the install script
    // installs it, so without it the toolkit's half of the case is not tried.
    bool toolkitSpeaksGerman() const { return toolkitGerman; }

private:
    ScopedEnv resources;
    bool toolkitGerman = false;
};

TEST(DialogButtons, OwnDialogsAndMessageBoxesLabelTheirButtonsInTheProgramsLanguage)
{
    GermanTexts german;
    ASSERT_STREQ(sCancel, L"Abbrechen");
    ASSERT_TRUE(german.toolkitSpeaksGerman()) << "the toolkit's German catalogue is missing (scripts/install-deps.sh)";
    dialog_test::ShownFrame frame;
    WebDocument* document = new WebDocument();
    document->createPage(nullptr);

    struct Shown {
        const char* what;
        std::unique_ptr<wxDialog> dialog;
    };
    Shown dialogs[] = {
        {"about box", std::make_unique<AboutDialog>(frame.get(), false)},
        {"options", std::make_unique<OptionsDialog>(frame.get(), document)},
        {"page creation", std::make_unique<UserSelectPageDialog>(frame.get(), document)},
        {"colour", std::make_unique<FloatColorSelectionDialog>(frame.get(), kel::video::SColorf(1.f, 0.f, 0.f, 1.f))},
        {"text prompt", std::make_unique<UserInputDialog>(0, frame.get(), stringw(L"C"), stringw(L"M"), stringw(),
                                                          stringw(), stringw(), stringw(), stringw(), stringw(),
                                                          stringw(), stringw(), false, stringw(), false)},
    };
    for (const Shown& shown : dialogs) {
        SCOPED_TRACE(shown.what);
        std::vector<wxButton*> buttons;
        collectButtons(shown.dialog.get(), buttons);
        ASSERT_FALSE(buttons.empty());
        for (wxButton* button : buttons) {
            if (button->GetId() == wxID_OK) {
                EXPECT_EQ(button->GetLabel(), text(sOK));
            } else if (button->GetId() == wxID_CANCEL) {
                EXPECT_EQ(button->GetLabel(), text(sCancel));
            } else {
                continue;
            }
            // What GTK shows, not only what the toolkit keeps: a stock
            // button's own label would lay out to another width.
            wxButton plain(shown.dialog.get(), wxID_ANY, button->GetLabel());
            EXPECT_EQ(button->GetBestSize(), plain.GetBestSize()) << button->GetLabel();
        }
    }
    document->drop();

    // The message boxes of the prompt every command asks through.
    std::vector<std::wstring> seen;
    dialog_test::ScopedModalAnswer<wxMessageDialog> hook([&](wxMessageDialog& box) {
        const long style = box.GetMessageDialogStyle();
        if (style & wxYES_NO) {
            seen.push_back(box.GetYesLabel().ToStdWstring());
            seen.push_back(box.GetNoLabel().ToStdWstring());
        } else {
            seen.push_back(box.GetOKLabel().ToStdWstring());
        }
        if (style & wxCANCEL)
            seen.push_back(box.GetCancelLabel().ToStdWstring());
        return wxID_CANCEL;
    });
    IUserPrompt& prompt = getUserPrompt();
    prompt.askOkCancel(stringw(L"?"), stringw(L"Skemio"));
    prompt.askSaveDiscardCancel(stringw(L"?"), stringw(L"Skemio"));
    prompt.tell(stringw(L"!"), stringw(L"Skemio"), PromptMessageKind::Information);
    const std::vector<std::wstring> expected = {sOK, sCancel, sButtonSaveChanges, sButtonDiscardChanges, sCancel, sOK};
    EXPECT_EQ(seen, expected);
}

} // namespace
