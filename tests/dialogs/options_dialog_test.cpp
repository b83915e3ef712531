/*
 * Checks the options dialog against real files: the fixture writes small translation files and a
 * settings file into temporary folders and points the environment at them before a dialog is
 * built. A test stores a language, opens a dialog on it, changes the controls inside the modal
 * loop and presses a button. The stored setting, the global text input switch and the messages
 * asked for then show what the button did. Settings must be stored before the dialog is
 * constructed, because its controls take their state at that point.
 */
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/kelRegistry.h"
#include "dialogs/OptionsDialog.h"
#include "document/WebDocument.h"
#include "tests/support/WindowDriving.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "texts/preferences.h"
#include "texts/uiTexts.h"
#include "tests/support/ScopedNativeTextInput.h"

using namespace dialog_test;

namespace {

using kel::core::stringw;

// The string is copied into the result before the temporary returned by the settings call goes
// away, so the pointer from c_str() does not outlive its owner.
std::wstring raw(const wchar_t* name)
{
    return readSettingString(name).c_str();
}

// Resources with translation files of their own and a private settings folder;
// the native text input switch is off before and after each test.
class OptionsDialogTest : public ::testing::Test {
protected:
    OptionsDialogTest()
        : resourcesEnv("SKEMIO_RESOURCES", resources.path().c_str()), configEnv("XDG_CONFIG_HOME", config.path().c_str()),
          homeEnv("HOME", config.path().c_str()), document(new WebDocument)
    {
        // The folder has to exist first, since opening an output stream creates a file but no
        // missing folders.
        std::filesystem::create_directory(resources.file("language"));
        write("skemio_language_en.xml", "<l lang=\"en\" name=\"English\" oname=\"English\"/>");
        write("skemio_language_de.xml", "<l lang=\"de\" name=\"Deutsch\" oname=\"German\"/>");
        // The literal is split after \xA7 because a hex escape takes in all hex digits that
        // follow, and the "a" of "ais" would become part of it.
        write("skemio_language_fra.xml", "<l lang=\"fra\" name=\"Fran\xC3\xA7" "ais\" oname=\"French\"/>");
        write("skemio_language_it.xml", "<l lang=\"it\" oname=\"Italian\" name=\"Italiano\"/>");
        write("skemio_language_nl.xml", "<l lang=\"nl\" name=\"Neder");
        write("settings.xml", "<settings/>");
    }
    // The fixture gives the document up through drop() rather than delete. The dialogs are locals
    // of the test bodies, so they are gone by then.
    ~OptionsDialogTest() override { document->drop(); }

    void write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // a dialog reads them. Binary mode keeps them as given.
        std::ofstream(resources.file("language/" + name), std::ios::binary) << bytes;
    }

    static std::vector<std::string> entriesOf(OptionsDialog& dialog)
    {
        std::vector<std::string> entries;
        for (const wxString& entry : dialog.GetLanguageList()->GetStrings())
            entries.push_back(std::string(entry.utf8_str()));
        return entries;
    }

    // Shows the dialog, lets change pick its controls, then presses button.
    int run(OptionsDialog& dialog, int button, const std::function<void()>& change)
    {
        return showModalWith(dialog, [&] {
            change();
            clickButton(dialog, button);
        });
    }

    // The order of these members matters: the folders come before the ScopedEnv members that take
    // their paths, and destruction in reverse order ends the environment changes before the
    // folders go.
    TempFolder resources;
    TempFolder config;
    ScopedEnv resourcesEnv;
    ScopedEnv configEnv;
    ScopedEnv homeEnv;
    WebDocument* document;
    ScopedNativeTextInput nativeInput{false};
};

} // namespace

TEST_F(OptionsDialogTest, ListsAutomaticAndEveryTranslationFileSorted)
{
    OptionsDialog dialog(nullptr, document);
    EXPECT_EQ(dialog.GetTitle(), "Options");
    // at(0) throws when there is no notebook, which fails the test instead of reading past an
    // empty list.
    wxNotebook* notebook = childrenOf<wxNotebook>(dialog).at(0);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(notebook->GetPageText(0), "General");
    EXPECT_TRUE(dialog.GetLanguageList()->HasFlag(wxCB_READONLY));
    // The three-letter code is left out; oname before name shows oname twice;
    // a value cut off before its quote is empty.
    const std::vector<std::string> expected = {
        "Automatic", "de - German (Deutsch)", "en - English (English)", "it - Italian (Italian)", "nl -  ()",
    };
    EXPECT_EQ(entriesOf(dialog), expected);

    // Refilling gives the same list once, not twice.
    dialog.FillLanguageList();
    EXPECT_EQ(entriesOf(dialog), expected);
}

TEST_F(OptionsDialogTest, PreselectsTheStoredLanguage)
{
    // Selections are positions in the sorted list: 0 is "Automatic", then 1 de, 2 en, 3 it and 4
    // nl. White space around a stored code is ignored, so "  it\n" selects 3, and -1 means that no
    // entry is selected.
    struct Case {
        const wchar_t* stored;
        int selection;
    };
    // "deu" reads as "de"; "xx" has no file; one letter matches nothing.
    const Case cases[] = {{L"", 0}, {L"de", 1}, {L"en", 2}, {L"  it\n", 3}, {L"deu", 1}, {L"xx", -1}, {L"d", -1}};
    for (const Case& c : cases) {
        setLanguageSetting(c.stored);
        OptionsDialog dialog(nullptr, document);
        EXPECT_EQ(dialog.GetLanguageList()->GetSelection(), c.selection) << c.stored;
    }
}

TEST_F(OptionsDialogTest, OkStoresAChangedLanguageAfterTheRestartMessage)
{
    struct Case {
        const wchar_t* stored;
        int choose;
        const wchar_t* after;
    };
    // Choosing "Automatic" stores an empty string. With "xx" stored the list opens without a
    // selection, so picking entry 1 is a change and stores "de". With "deu" stored it opens on
    // entry 1, and entry 2 stores "en".
    const Case cases[] = {{L"", 2, L"en"}, {L"de", 0, L""}, {L"xx", 1, L"de"}, {L"deu", 2, L"en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.choose));
        setLanguageSetting(c.stored);
        OptionsDialog dialog(nullptr, document);
        ScriptedPrompt prompt;
        // The answer is lined up before the dialog runs, because the message comes up while OK is
        // being handled, inside run().
        prompt.acknowledgeMessage();
        EXPECT_EQ(run(dialog, wxID_OK, [&] { dialog.GetLanguageList()->SetSelection(c.choose); }), wxID_OK);
        // The count is asserted rather than expected, since the next lines index the first
        // message.
        ASSERT_EQ(prompt.asked().size(), 1u);
        EXPECT_EQ(prompt.asked()[0].message, L"You need to restart Skemio in order to switch the language.");
        EXPECT_EQ(prompt.asked()[0].caption, L"Skemio");
        EXPECT_EQ(raw(L"Language"), c.after);
    }
}

TEST_F(OptionsDialogTest, OkWithoutAChangeStoresNothing)
{
    struct Case {
        const wchar_t* stored;
        int choose; // -1: leave the list as it opened
    };
    // The entry of the stored language, "Automatic" for none, and a stored
    // language without a file (no entry preselected) are all kept as stored.
    const Case cases[] = {{L"de", -1}, {L"de", 1}, {L"", 0}, {L"deu", -1}, {L"xx", -1}, {L"d", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.choose));
        setLanguageSetting(c.stored);
        OptionsDialog dialog(nullptr, document);
        ScriptedPrompt prompt; // no message expected
        EXPECT_EQ(run(dialog, wxID_OK,
                      [&] {
                          if (c.choose >= 0)
                              dialog.GetLanguageList()->SetSelection(c.choose);
                      }),
                  wxID_OK);
        EXPECT_EQ(raw(L"Language"), c.stored);
    }
}

TEST_F(OptionsDialogTest, OkSetsTheNativeTextInputOnlyForADocument)
{
    struct Case {
        bool withDocument;
        bool checked;
        bool after;
    };
    // In the last case the box is ticked but there is no document, so the switch stays off.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // The switch is a global that the first case leaves on, so it is reset before each dialog
        // reads it. No language is picked here, so no restart message has to be answered.
        useNativeTextInput = false;
        OptionsDialog dialog(nullptr, c.withDocument ? document : nullptr);
        EXPECT_FALSE(dialog.GetNativeTextInputBox()->GetValue());
        run(dialog, wxID_OK, [&] { dialog.GetNativeTextInputBox()->SetValue(c.checked); });
        EXPECT_EQ(useNativeTextInput, c.after) << c.withDocument << c.checked;
    }
    // The box opens with the current state.
    useNativeTextInput = true;
    OptionsDialog dialog(nullptr, document);
    EXPECT_TRUE(dialog.GetNativeTextInputBox()->GetValue());
}

TEST_F(OptionsDialogTest, CancelChangesNothing)
{
    // Both start values differ from what is set in the dialog below, de against en and on against
    // off, so a change that got through Cancel would show.
    setLanguageSetting(L"de");
    useNativeTextInput = true;
    OptionsDialog dialog(nullptr, document);
    ScriptedPrompt prompt; // no message expected
    EXPECT_EQ(run(dialog, wxID_CANCEL,
                  [&] {
                      dialog.GetNativeTextInputBox()->SetValue(false);
                      dialog.GetLanguageList()->SetSelection(2);
                  }),
              wxID_CANCEL);
    EXPECT_TRUE(useNativeTextInput);
    EXPECT_EQ(raw(L"Language"), L"de");
}

TEST_F(OptionsDialogTest, WithoutALanguageFolderOnlyAutomaticIsOffered)
{
    std::filesystem::remove_all(resources.file("language"));
    setLanguageSetting(L"de");
    OptionsDialog dialog(nullptr, document);
    EXPECT_EQ(entriesOf(dialog), std::vector<std::string>{"Automatic"});
    // The stored "de" has no entry now. Nothing is selected, rather than "Automatic", and that is
    // how OK can keep "de" below.
    EXPECT_EQ(dialog.GetLanguageList()->GetSelection(), -1);
    ScriptedPrompt prompt; // no message expected
    run(dialog, wxID_OK, [] {});
    EXPECT_EQ(raw(L"Language"), L"de");
}
