// The toolkit's own texts follow the language the program speaks: the print
// preview's "Close" and "Page %d of %d" come from the toolkit's catalogue,
// which the install script puts on the system. Without a catalogue for the
// language the toolkit stays English, silently.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <string>
#include <sys/stat.h>

#include "app/wx/toolkitTranslations.h"
#include "tests/support/TempFolder.h"
#include "texts/loadedTranslation.h"
#include "texts/uiTexts.h"

namespace {

// Counts what reaches the log while it is the active target.
class CountingLog : public wxLog {
public:
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
};

struct ScopedLog {
    ScopedLog() : previous(wxLog::SetActiveTarget(&log)), wasEnabled(wxLog::EnableLogging(true)) {}
    ~ScopedLog()
    {
        wxLog::SetActiveTarget(previous);
        wxLog::EnableLogging(wasEnabled);
    }
    CountingLog log;
    wxLog* previous;
    bool wasEnabled;
};

bool installed(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0;
}

} // namespace

TEST(ToolkitTranslations, TheToolkitsCatalogueSpeaksTheChosenLanguage)
{
    ASSERT_TRUE(installed("/usr/share/locale/de/LC_MESSAGES/wxstd-3.2.mo"))
        << "the toolkit's German catalogue (package wx3.2-i18n, scripts/install-deps.sh)";
    ScopedLog log;
    ASSERT_TRUE(toolkitTranslations::load("de"));
    EXPECT_EQ(wxGetTranslation("Close"), wxString(L"Schlie\u00DFen"));
    EXPECT_EQ(wxString::Format(wxGetTranslation("Page %d of %d"), 1, 1), "Seite 1 von 1");
    toolkitTranslations::unload();
    EXPECT_EQ(wxTranslations::Get(), nullptr);
    EXPECT_EQ(wxGetTranslation("Close"), "Close");
    EXPECT_EQ(log.log.count, 0);
}

TEST(ToolkitTranslations, EnglishOrAMissingCatalogueLeavesTheToolkitEnglishSilently)
{
    ScopedLog log;
    for (const char* code : {"en", "", "xx"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(toolkitTranslations::load(code));
        EXPECT_EQ(wxTranslations::Get(), nullptr);
        EXPECT_EQ(wxGetTranslation("Close"), "Close");
    }
    EXPECT_EQ(log.log.count, 0);
}

// At start-up the toolkit speaks what the menus speak: German with the German
// translation, English for French, which has the toolkit's catalogue but no
// translation of the program's own.
TEST(ToolkitTranslations, AtStartUpTheToolkitFollowsTheProgramsLanguage)
{
    struct Case {
        const char* system;
        const char* spoken;
        const wchar_t* close;
        const wchar_t* menuFile;
    };
    const Case cases[] = {{"de_DE", "de", L"Schlie\u00DFen", L"&Datei"},
                          {"fr_FR", "en", L"Close", L"&File"},
                          {"en_GB", "en", L"Close", L"&File"}};
    ASSERT_TRUE(installed("/usr/share/locale/fr/LC_MESSAGES/wxstd-3.2.mo"))
        << "the toolkit's French catalogue (package wx3.2-i18n, scripts/install-deps.sh)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        TempFolder config;
        ScopedEnv configHome("XDG_CONFIG_HOME", config.path().c_str());
        ScopedEnv home("HOME", config.path().c_str());
        const std::string locale = std::string(c.system) + ".UTF-8";
        ScopedEnv all("LC_ALL", locale.c_str());
        ScopedEnv language("LANGUAGE", c.system);

        EXPECT_EQ(toolkitTranslations::loadStartupLanguages(), c.spoken);
        EXPECT_STREQ(sMenuFile, c.menuFile);
        EXPECT_EQ(wxGetTranslation("Close"), wxString(c.close));
        toolkitTranslations::unload();
        unloadTranslation();
    }
}
