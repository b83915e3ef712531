/*
 * Checks the texts, names and window positions the application derives from plain values, without
 * opening a window. Tables of cases are run through a function and the result is compared with the
 * exact text, flag or number expected. Two pieces of state outlast a single call and shape the
 * tests: the loaded translation, which has to be unloaded again because later tests expect
 * English, and the user prompt, which a ScriptedPrompt stands in for while it exists. Answers are
 * queued on that prompt before the call that asks, and what was asked is read back afterwards.
 * Environment variables are redirected before the code that reads them runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/RecentFilesList.h"
#include "app/colorDialogPlacement.h"
#include "app/documentCommandRules.h"
#include "app/export/PageExport.h"
#include "app/linkRules.h"
#include "app/mainWindowSize.h"
#include "document/WebDocument.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "core/filePathText.h"
#include "core/kelStringUtils.h"
#include "texts/languageLoader.h"
#include "texts/loadedTranslation.h"
#include "texts/preferences.h"

using kel::core::stringw;

namespace {

// Copies the text into a std::wstring, which owns its characters, so the result stays valid when
// the argument is a temporary. Comparing bare c_str() pointers with EXPECT_EQ would compare
// addresses instead of characters, which is why the comparisons go through this helper.
std::wstring wide(const stringw& text)
{
    return text.c_str();
}

} // namespace

TEST(MainWindowSize, WidthByScreenWidthAndHeightByAspect)
{
    struct Case {
        int screenW, screenH, width, height;
    };
    // The width goes in steps: 1600 from a screen width of 1900, 1100 from 1200, 940 from 940,
    // else 800. The height keeps the screen's aspect, rounded down: 1600 * 1200 / 1900 is 1010.5,
    // so 1010. It also stays 40 below the screen height: 940x700 would give 700 but gives 660, and
    // 800x600 gives 560. The neighbours 1900/1899, 1200/1199 and 940/939 pin each step to its
    // exact pixel.
    const Case cases[] = {
        {1900, 1200, 1600, 1010}, {1899, 1200, 1100, 695},  {1200, 1000, 1100, 916}, {1199, 1000, 940, 783},
        {940, 700, 940, 660},     {939, 700, 800, 596},     {1440, 900, 1100, 687},  {1024, 768, 940, 705},
        {2560, 1080, 1600, 675},  {800, 600, 800, 560},     {3440, 1440, 1600, 669}, {1920, 1080, 1600, 900},
        {1366, 768, 1100, 618},
    };
    for (const Case& c : cases) {
        const kel::core::dimension2d<kel::s32> size = chooseMainWindowSize(c.screenW, c.screenH);
        EXPECT_EQ(size.width, c.width) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(size.height, c.height) << c.screenW << "x" << c.screenH;
    }
}

TEST(DocumentRules, WindowTitle)
{
    struct Case {
        const wchar_t* path;
        bool modified;
        const wchar_t* title;
    };
    // The title takes the part of the path behind its last slash, and a star is put behind
    // whatever name is shown, the placeholder for an unnamed document included. The last row has
    // an umlaut, a dash and a space in the name, which must come through unchanged.
    const Case cases[] = {
        {L"", false, L"Skemio - Unsaved Document"},
        {L"", true, L"Skemio - Unsaved Document*"},
        {L"/home/u/plan.skmd", true, L"Skemio - plan.skmd*"},
        {L"/home/u/plan.skmd", false, L"Skemio - plan.skmd"},
        {L"plan.skmt", false, L"Skemio - plan.skmt"},
        {L"/home/\u00fc/Pl\u00e4ne \u2014 2024.skmd", false, L"Skemio - Pl\u00e4ne \u2014 2024.skmd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wide(makeWindowTitle(c.path, c.modified)), c.title);
}

// The chooser's filters: 0 documents, 1 templates, 2 all files. The chosen
// filter's extension is added to a name without one; a typed one wins.
TEST(DocumentRules, SaveAsName)
{
    struct Case {
        const wchar_t* typed;
        int filter;
        const wchar_t* written;
        // True in exactly the rows where the written name differs from the typed one, so also
        // where just a closing dot was dropped and no extension was added, as with x.skmt.
        // becoming x.skmt. A caller can tell from it that the file chooser has not seen the final
        // name.
        bool appended;
    };
    // One closing dot is taken off first, then the rest is tested for either known extension,
    // ignoring case. So x.. loses a dot and becomes x. plus .skmd, which is x..skmd, while
    // x.skmt.. leaves x.skmt. with no known extension at its end and gets a second one. Other
    // endings such as .txt count as part of the name. The filter values 2, 3 and -1 all fall back
    // to .skmd.
    const Case cases[] = {
        {L"/d/plan", 0, L"/d/plan.skmd", true},
        {L"/d/plan.skmd", 0, L"/d/plan.skmd", false},
        {L"/d/plan.SKMD", 0, L"/d/plan.SKMD", false},
        {L"/d/plan.skmt", 0, L"/d/plan.skmt", false},
        {L"/d/Plan.SkMt", 0, L"/d/Plan.SkMt", false},
        {L"/d/plan.txt", 0, L"/d/plan.txt.skmd", true},
        {L"/d/plan.skm", 0, L"/d/plan.skm.skmd", true},
        {L"/d/.skmd", 0, L"/d/.skmd", false},
        {L"/d/x.", 0, L"/d/x.skmd", true},
        {L"/d/x.", 1, L"/d/x.skmt", true},
        {L"/d/x..", 0, L"/d/x..skmd", true},
        // The extension typed, then a dot: the dot goes, no second extension comes.
        {L"/d/x.skmt.", 1, L"/d/x.skmt", true},
        {L"/d/x.skmd.", 0, L"/d/x.skmd", true},
        {L"/d/x.SKMT.", 1, L"/d/x.SKMT", true},
        {L"/d/x.skmd.", 1, L"/d/x.skmd", true},
        {L"/d/x.skmt.", 0, L"/d/x.skmt", true},
        {L"/d/x.skmt..", 1, L"/d/x.skmt..skmt", true},
        {L"/d/.skmt.", 1, L"/d/.skmt", true},
        {L"/d/.", 0, L"/d/.skmd", true},
        {L"/d/\u00c4rger", 0, L"/d/\u00c4rger.skmd", true},
        {L"/d/tpl1", 1, L"/d/tpl1.skmt", true},
        {L"/d/tpl1.txt", 1, L"/d/tpl1.txt.skmt", true},
        {L"/d/tpl1.skmd", 1, L"/d/tpl1.skmd", false},
        {L"/d/tpl1.SKMT", 1, L"/d/tpl1.SKMT", false},
        {L"/d/any", 2, L"/d/any.skmd", true},
        {L"/d/any", 3, L"/d/any.skmd", true},
        {L"/d/any", -1, L"/d/any.skmd", true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check below fails if the function
        // leaves the flag untouched in either outcome.
        bool appended = !c.appended;
        EXPECT_EQ(wide(applySaveAsExtension(c.typed, c.filter, &appended)), c.written);
        EXPECT_EQ(appended, c.appended) << "case " << &c - cases;
    }
}

// A name as the system gives it, shown: what is UTF-8 as itself, every byte
// of anything else as U+FFFD.
TEST(DocumentRules, ANameIsShownAsFarAsItIsText)
{
    const struct {
        // A hex escape in a string literal swallows every hex digit that follows it. In these rows
        // a character such as a dot, a space or a k ends it; a new row with a digit or a letter
        // from a to f right behind an escape has to split the literal there.
        const char* bytes;
        const wchar_t* shown;
    } cases[] = {
        {"", L""},
        {"/d/plan.skmd", L"/d/plan.skmd"},
        {"/d/Sm\xC3\xB6ke \xE2\x9C\x93 \xF0\x9F\x98\x80", L"/d/Sm\u00f6ke \u2713 \U0001F600"},
        {"/d/caf\xE9.skmd", L"/d/caf\uFFFD.skmd"},
        {"\xFF\xC3\xB6", L"\uFFFD\u00f6"},                 // a bad byte, then good text
        {"a\xE2\x9C", L"a\uFFFD\uFFFD"},                   // a sequence cut short
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                     // an overlong '/'
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE9", L"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wide(shownFileName(c.bytes)), c.shown) << c.bytes;
}

// The text that stands for a name's bytes where they must be told apart: the
// same as shown for a name that is UTF-8, and for two names that show alike,
// two texts.
TEST(DocumentRules, NamesThatShowAlikeStayApartInTheirDistinctText)
{
    // The last name holds the bytes EF BF BD, a genuine U+FFFD written in UTF-8. It is valid text,
    // so its distinct form must equal its shown form even though it looks like a name with a
    // replaced byte.
    for (const char* text : {"", "/d/plan.skmd", "/d/Sm\xC3\xB6ke \xE2\x9C\x93", "/d/\xEF\xBF\xBD.skmd"})
        EXPECT_EQ(wide(distinctFileName(text)), wide(shownFileName(text))) << text;
    const struct {
        const char* a;
        const char* b;
    } alike[] = {
        {"/d/caf\xE9.skmd", "/d/caf\xE8.skmd"},
        {"/d/caf\xE9.skmd", "/d/caf\xEF\xBF\xBD.skmd"}, // a byte, and a real U+FFFD
        {"\xC0\xAF", "\xC0\xAE"},
        {"a\xE2\x9C", "a\xE2\x9D"},
    };
    for (const auto& c : alike) {
        // Each pair has to look the same when shown, or the inequality below would prove nothing.
        // ASSERT ends the test at once if a row does not meet this.
        ASSERT_EQ(wide(shownFileName(c.a)), wide(shownFileName(c.b))) << c.a;
        EXPECT_NE(wide(distinctFileName(c.a)), wide(distinctFileName(c.b))) << c.a << " and " << c.b;
    }
}

// Save As refuses a file named by nothing but its extension; a name in
// front of it, however short or dotted, is a name.
TEST(DocumentRules, ANameThatIsOnlyTheExtensionIsNoName)
{
    // What counts is the last part of the path, compared without regard to case. In /d/..skmd a
    // dot stands before the extension and is a name, and in /.skmd/plan.skmt the folder called
    // .skmd does not matter.
    const struct {
        const wchar_t* path;
        bool onlyExtension;
    } cases[] = {
        {L"/d/.skmd", true},        {L"/d/.SKMT", true},          {L".skmt", true},
        {L"/d/x.skmd", false},      {L"/d/..skmd", false},        {L"/d/.skmd.skmd", false},
        {L"/d.skmd/a.skmd", false}, {L"/.skmd/plan.skmt", false}, {L"/d/.skmdx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOnlyAnExtension(c.path), c.onlyExtension) << std::wstring(c.path);
    EXPECT_EQ(wide(makeOnlyAnExtensionMessage(L"/d/.skmt")),
              L"The name '/d/.skmt' is only an extension, so the document was not saved. Please type a name in front "
              L"of it.");
}

TEST(DocumentRules, MessagesNameThePathAndTheReason)
{
    const stringw path(L"/d/\u00fcber.skmd");
    EXPECT_EQ(wide(makeLoadFailureMessage(path, DOCUMENT_LOAD_NO_FILE)),
              L"Error loading document '/d/\u00fcber.skmd', the file could not be opened.");
    EXPECT_EQ(wide(makeLoadFailureMessage(path, DOCUMENT_LOAD_NOT_A_DOCUMENT)),
              L"Error loading document '/d/\u00fcber.skmd', the document is corrupted or is no Skemio file.");
    EXPECT_EQ(wide(makeLoadFailureMessage(path, DOCUMENT_LOAD_NEWER_VERSION)),
              L"Error loading document '/d/\u00fcber.skmd', the document was saved with a newer version of this "
              L"program.");
    // A result code without a reason of its own leaves the clause after the comma out, and the
    // sentence ends behind the path.
    EXPECT_EQ(wide(makeLoadFailureMessage(path, 7)), L"Error loading document '/d/\u00fcber.skmd'.");
    EXPECT_EQ(wide(makeReplaceFileQuestion(L"/d/a.skmd")),
              L"The file '/d/a.skmd' already exists. Do you want to replace it?");
    EXPECT_NE(wide(makeDamagedDocumentMessage(L"/d/a.skmd")).find(L"'/d/a.skmd' could not be read"),
              std::wstring::npos);
}

// A path as messages show it: whole up to the most characters a message
// gives it, else its start, an ellipsis and its end.
TEST(DocumentRules, APathLongerThanAMessageTakesIsCutInItsMiddle)
{
    using kel::io::kMostShownPathCharacters;
    // The 8 is the length of the fixed parts, 3 for the leading /d/ and 5 for .skmd, so the path
    // has exactly the largest length that is shown whole. One character more would have to be cut.
    const std::wstring fits = L"/d/" + std::wstring(kMostShownPathCharacters - 8, L'n') + L".skmd";
    ASSERT_EQ(fits.size(), kMostShownPathCharacters);
    EXPECT_EQ(wide(kel::io::shownInMessage(fits.c_str())), fits);
    EXPECT_EQ(wide(kel::io::shownInMessage(L"")), L"");
    // 8 characters of folder, 200 of filler and 13 of file name make 221, which has to stay above
    // the limit for a cut to happen. The checks below need both outer parts to survive in full, so
    // the cut must fall within the filler.
    const std::wstring longer = L"/home/u/" + std::wstring(200, L'm') + L"/the-end.skmd";
    const std::wstring shown = wide(kel::io::shownInMessage(longer.c_str()));
    // The ellipsis is a single character and counts towards the limit, so a cut path fills the
    // limit exactly.
    EXPECT_EQ(shown.size(), kMostShownPathCharacters);
    EXPECT_EQ(shown.substr(0, 8), L"/home/u/");
    EXPECT_EQ(shown.substr(shown.size() - 13), L"/the-end.skmd");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), L'\u2026'), 1);
}

namespace {

// Length of the longest line, without its line break. The last line has no break behind it, so the
// loop has no condition of its own and ends after measuring the stretch up to the end of the text.
// For "ab\nabcd" it measures 2, moves the start to 3, finds no further break and returns 7 - 3 =
// 4. An empty text gives 0.
std::size_t longestLineOf(const std::wstring& text)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find(L'\n'); ; end = text.find(L'\n', start)) {
        longest = std::max(longest, (end == std::wstring::npos ? text.size() : end) - start);
        if (end == std::wstring::npos)
            return longest;
        start = end + 1;
    }
}

} // namespace

// A message that names a long file fits the screen: the name is cut in its
// middle, so the line that holds it is no longer than with a short name plus
// the room a path takes, and still ends in the file's own name.
TEST(DocumentRules, EveryMessageNamingAFileCutsALongNameToFitTheScreen)
{
    const struct {
        const char* what;
        // Gives the message functions one common shape, a path in and a text out. Where a function
        // takes more than the path, a lambda fixes the other arguments. The picture message
        // appears twice because it names two files, and either of them may be the long one.
        std::function<stringw(const stringw&)> make;
    } messages[] = {
        {"load failure", [](const stringw& p) { return makeLoadFailureMessage(p, DOCUMENT_LOAD_NO_FILE); }},
        {"load failures",
         [](const stringw& p) { return makeLoadFailuresMessage({{p, DOCUMENT_LOAD_NO_FILE}, {p, 0}}); }},
        {"name not kept", makeNameNotKeptMessage},
        {"reading", makeReadingDocumentMessage},
        {"damaged", makeDamagedDocumentMessage},
        {"pictures not put out", [](const stringw& p) { return makePicturesNotPutOutMessage(p, ENOSPC); }},
        {"replace", makeReplaceFileQuestion},
        {"changed", makeChangedFileQuestion},
        {"write failure", [](const stringw& p) { return makeWriteFailureMessage(p, EACCES); }},
        {"only an extension", makeOnlyAnExtensionMessage},
        {"no program", makeNoProgramMessage},
        {"picture saved", [](const stringw& p) { return imageExportMessage(p, SImageExportSize()); }},
        {"picture not saved, the document named",
         [](const stringw& p) { return makePictureNotSavedMessage(p, L"/d/red.png"); }},
        {"picture not saved, the picture named",
         [](const stringw& p) { return makePictureNotSavedMessage(L"/d/a.skmd", p); }},
    };
    // A 250-byte name that is not UTF-8, shown as far as it is text, and a
    // name of 4 KB that the system would not even open.
    const std::wstring notText = wide(shownFileName("/home/u/" + std::string(245, '\xE9') + ".skmd"));
    // At 8 + 4096 + 10 characters this path is far beyond the limit, while the name above has 250
    // bytes, of which 245 turn into one U+FFFD each. Both therefore have to be cut.
    const std::wstring tooLong = L"/home/u/" + std::wstring(4096, L'n') + L"-last.skmd";
    for (const auto& m : messages) {
        // The same message with a short path measures the fixed wording, so no line length has to
        // be written down here. Lines are measured singly because the message for several failures
        // holds the path on two of them.
        const std::size_t withShortName = longestLineOf(wide(m.make(L"/d/a.skmd")));
        for (const std::wstring& path : {notText, tooLong}) {
            const std::wstring message = wide(m.make(path.c_str()));
            EXPECT_LE(longestLineOf(message), withShortName + kel::io::kMostShownPathCharacters)
                << m.what << ", " << path.size() << " characters";
            // The last 40 characters of the path must stand in the message unbroken, which keeps
            // the extension and the end of the name readable. The ellipsis checked next shows that
            // the path was really shortened.
            EXPECT_NE(message.find(path.substr(path.size() - 40)), std::wstring::npos) << m.what;
            EXPECT_NE(message.find(L'\u2026'), std::wstring::npos) << m.what;
        }
    }
}

// Documents that could not be opened together are told in one message: one as
// the load error always reads; several a line each, the first few by name,
// then how many more.
TEST(DocumentRules, DocumentsNotOpenedTogetherMakeOneMessage)
{
    EXPECT_EQ(wide(makeLoadFailuresMessage({})), L"");
    EXPECT_EQ(wide(makeLoadFailuresMessage({{L"/d/a.skmd", DOCUMENT_LOAD_NO_FILE}})),
              wide(makeLoadFailureMessage(L"/d/a.skmd", DOCUMENT_LOAD_NO_FILE)));
    EXPECT_EQ(wide(makeLoadFailuresMessage(
                  {{L"/d/a.skmd", DOCUMENT_LOAD_NO_FILE}, {L"/d/b.txt", DOCUMENT_LOAD_NOT_A_DOCUMENT}})),
              L"These documents could not be opened:\n"
              L"'/d/a.skmd', the file could not be opened.\n"
              L"'/d/b.txt', the document is corrupted or is no Skemio file.");

    std::vector<SLoadFailure> many;
    // The names carry their index, so the checks can tell where the naming stops: 0 to 4 are
    // named, 5 is not, and 1024 - 5 leaves 1019 for the closing line.
    for (int i = 0; i < 1024; ++i)
        many.push_back({stringw((L"/d/" + std::to_wstring(i) + L".skmd").c_str()), DOCUMENT_LOAD_NO_FILE});
    const std::wstring message = wide(makeLoadFailuresMessage(many));
    EXPECT_NE(message.find(L"'/d/4.skmd'"), std::wstring::npos);
    EXPECT_EQ(message.find(L"'/d/5.skmd'"), std::wstring::npos) << "more named than a message holds";
    EXPECT_EQ(message.substr(message.rfind(L'\n') + 1), L"And 1019 more.");
    // Seven lines have six breaks between them: the heading, five named documents and the count of
    // the rest. There is no break at the end, which the search for the last line above relies on
    // too.
    EXPECT_EQ(std::count(message.begin(), message.end(), L'\n'), 6);

    // The variable has to be set before the loader runs, so that the German texts come from the
    // source tree and not from wherever the program would look by itself.
    ScopedEnv resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources");
    LanguageLoader().load("de");
    // Seven failures are five named and two counted. German joins path and reason with a colon and
    // a full sentence where English uses a comma, so the whole line is checked and not just the
    // reason.
    const std::wstring german = wide(makeLoadFailuresMessage({{L"/d/a.skmd", DOCUMENT_LOAD_NO_FILE},
                                                              {L"/d/b.skmd", DOCUMENT_LOAD_NO_FILE},
                                                              {L"/d/c.skmd", 0},
                                                              {L"/d/d.skmd", 0},
                                                              {L"/d/e.skmd", 0},
                                                              {L"/d/f.skmd", 0},
                                                              {L"/d/g.skmd", 0}}));
    EXPECT_EQ(german.substr(0, german.find(L'\n')), L"Diese Dokumente konnten nicht ge\u00f6ffnet werden:");
    EXPECT_NE(german.find(L"\n'/d/a.skmd': Die Datei konnte nicht ge\u00f6ffnet werden.\n"), std::wstring::npos);
    EXPECT_EQ(german.substr(german.rfind(L'\n') + 1), L"Und 2 weitere.");
    // The message functions take no language, so a translation left loaded would turn the texts of
    // later tests German. A failed EXPECT still reaches this line; an ASSERT placed between the
    // load and here would return early and skip it.
    unloadTranslation();
}

// A file that could not be written: its name, and the system's reason in plain words,
// in English and in German; reasons without words of their own in the system's words.
// Nothing blames another program. The question before writing over a changed file too.
TEST(DocumentRules, WriteFailuresNameTheFileAndTheReasonInBothLanguages)
{
    struct Case {
        int error;
        const wchar_t* english;
        const wchar_t* german;
    };
    // Pairs of error numbers share one wording: EACCES with EPERM, and ENOSPC with EDQUOT. Zero
    // means that no reason is known, and the message then ends after its first sentence. The same
    // rows serve both passes, English first and German once the translation is loaded.
    const Case cases[] = {
        {EACCES, L"Could not write the file '/d/a.png'. You have no permission to write there.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Sie haben keine Berechtigung, dort zu schreiben."},
        {EPERM, L"Could not write the file '/d/a.png'. You have no permission to write there.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Sie haben keine Berechtigung, dort zu schreiben."},
        {ENOSPC, L"Could not write the file '/d/a.png'. There is no space left on the disk.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Auf dem Datentr\u00e4ger ist kein Platz mehr frei."},
        {EDQUOT, L"Could not write the file '/d/a.png'. There is no space left on the disk.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Auf dem Datentr\u00e4ger ist kein Platz mehr frei."},
        {EISDIR, L"Could not write the file '/d/a.png'. A folder of that name is in the way.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Dort ist bereits ein Ordner mit diesem Namen."},
        {ENOENT, L"Could not write the file '/d/a.png'. The folder it should go into does not exist.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Der Ordner, in den sie geh\u00f6rt, existiert nicht."},
        {ENOTDIR, L"Could not write the file '/d/a.png'. A file stands where a folder of its path should be.",
         L"Die Datei '/d/a.png' konnte nicht geschrieben werden. Eine Datei steht dort, wo ein Ordner ihres Pfades "
         L"sein sollte."},
        {0, L"Could not write the file '/d/a.png'.", L"Die Datei '/d/a.png' konnte nicht geschrieben werden."},
    };
    // The expected text is built from strerror at run time, because its wording belongs to the C
    // library and may differ between systems. EROFS stands here for the errors that have no
    // sentence of their own.
    const std::wstring systemSays = std::wstring(L"Could not write the file '/d/a.png'. The system says: ") +
                                    wide(kel::core::UTF8ToWide(kel::core::stringc(std::strerror(EROFS)))) + L".";
    for (const Case& c : cases)
        EXPECT_EQ(wide(makeWriteFailureMessage(L"/d/a.png", c.error)), c.english) << c.error;
    EXPECT_EQ(wide(makeWriteFailureMessage(L"/d/a.png", EROFS)), systemSays);
    // This looks for an English phrase, so it has to run before the German texts are loaded;
    // afterwards it could not find the phrase whatever the message said.
    for (int error : {EACCES, ENOSPC, EISDIR, ENOENT, EROFS, EIO, EBUSY})
        EXPECT_EQ(wide(makeWriteFailureMessage(L"/d/a.png", error)).find(L"somewhere else"), std::wstring::npos);

    EXPECT_EQ(wide(makeChangedFileQuestion(L"/d/a.skmd")),
              L"The file '/d/a.skmd' was changed or replaced since it was opened or last saved. Do you want to "
              L"overwrite it, or save the document elsewhere?");

    ScopedEnv resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources");
    LanguageLoader().load("de");
    EXPECT_EQ(wide(makeChangedFileQuestion(L"/d/a.skmd")),
              L"Die Datei '/d/a.skmd' wurde ge\u00e4ndert oder ersetzt, seit sie ge\u00f6ffnet oder zuletzt "
              L"gespeichert wurde. M\u00f6chten Sie sie \u00fcberschreiben oder das Dokument an anderer Stelle "
              L"speichern?");
    for (const Case& c : cases)
        EXPECT_EQ(wide(makeWriteFailureMessage(L"/d/a.png", c.error)), c.german) << c.error;
    // Just the German lead-in is checked, since the words after it come from the system and not
    // from the translation.
    EXPECT_NE(wide(makeWriteFailureMessage(L"/d/a.png", EROFS)).find(L". Das System meldet: "), std::wstring::npos);
    unloadTranslation();
}

TEST(DocumentRules, FolderOfPathAndTemplates)
{
    // The folder comes back without its closing slash. Directly below the root that slash is the
    // folder itself and stays.
    EXPECT_EQ(wide(folderOfPath(L"/home/u/plan.skmd")), L"/home/u");
    EXPECT_EQ(wide(folderOfPath(L"/plan.skmd")), L"/");
    EXPECT_EQ(wide(folderOfPath(L"plan.skmd")), L"");

    struct Case {
        const wchar_t* path;
        const wchar_t* templates;
        bool inside;
    };
    const Case cases[] = {
        {L"/h/.local/share/Skemio/templates/a.skmt", L"/h/.local/share/Skemio/templates", true},
        {L"/H/.LOCAL/share/skemio/TEMPLATES/a.skmt", L"/h/.local/share/Skemio/templates", true}, // case ignored
        {L"/x/h/.local/share/Skemio/templates-old/a.skmd", L"/h/.local/share/Skemio/templates", true}, // anywhere
        {L"/h/Documents/a.skmd", L"/h/.local/share/Skemio/templates", false},
        {L"/h/Documents/a.skmd", L"", false}, // no data folder: nothing is a template
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInTemplatesFolder(c.path, c.templates), c.inside) << "case " << &c - cases;
}

TEST(DocumentRules, OnlyUnsavedChangesAreAskedAboutBeforeTheDocumentIsReplaced)
{
    // Save and SaveFails give the prompt the same answer. They differ in what the save callback
    // returns, which separates a user who declines from a save that was tried and did not work.
    enum Script { Nothing, Save, SaveFails, Discard, SaveCancel };
    struct Case {
        bool modified;
        Script script;
        bool proceeds;
        int saves;
    };
    // Undo history alone puts nothing at stake: an unmodified document is
    // replaced without a question (the scripted prompt fails on any).
    const Case cases[] = {
        {false, Nothing, true, 0},   {true, Discard, true, 0},     {true, Save, true, 1},
        {true, SaveFails, false, 1}, {true, SaveCancel, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        // Made anew for each case, so that neither queued answers nor recorded questions carry
        // over into the next. It has to exist before getUserPrompt() is called below, because that
        // is how the code under test reaches it.
        ScriptedPrompt prompt;
        switch (c.script) {
        case Nothing:
            break;
        case Save:
        case SaveFails:
            prompt.answerSaveQuestion(SaveChangesAnswer::Save);
            break;
        case Discard:
            prompt.answerSaveQuestion(SaveChangesAnswer::Discard);
            break;
        case SaveCancel:
            prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
            break;
        }
        int saves = 0;
        // The callback counts its calls and reports success or failure. In the SaveFails row the
        // answer is Save, the callback runs once and returns false, and the replacement is
        // refused. With Discard the replacement goes ahead and with Cancel it does not, both
        // without a call.
        EXPECT_EQ(confirmDocumentReplace(getUserPrompt(), c.modified,
                                         [&] {
                                             ++saves;
                                             return c.script != SaveFails;
                                         }),
                  c.proceeds);
        EXPECT_EQ(saves, c.saves);
        for (const ScriptedPrompt::Asked& asked : prompt.asked()) {
            EXPECT_EQ(asked.caption, L"Skemio");
            EXPECT_EQ(asked.message, L"Do you want to save the changes to the current document first?");
        }
    }
}

TEST(RecentFiles, NewestFirstFiveAfterAnAdditionNoDuplicates)
{
    TempFolder config;
    // The list is stored in the user's configuration folder, so both variables point into the
    // temporary folder before anything is loaded. Otherwise the first check would see the real
    // user's entries, and save() would overwrite them.
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.path().c_str());
    ScopedEnv homeEnv("HOME", config.path().c_str());
    // Joins the entries in order. The paths used here are one character long, so the result reads
    // as the list itself, newest first.
    auto list = [](const RecentFilesList& recent) {
        std::wstring out;
        for (kel::u32 i = 0; i < recent.size(); ++i)
            out += recent.get(i).c_str();
        return out;
    };

    RecentFilesList recent;
    recent.load();
    EXPECT_EQ(recent.size(), 0u);
    EXPECT_FALSE(recent.isChanged());
    for (const wchar_t* path : {L"A", L"B", L"C", L"D", L"E", L"F"})
        recent.add(path);
    // Six additions to a list of five: A, the oldest, has dropped out.
    EXPECT_EQ(list(recent), L"FEDCB");
    EXPECT_TRUE(recent.isChanged());
    recent.add(L"D");
    // D was already in the list, so it moves to the front and nothing is lost. The lower-case d
    // that follows counts as a new entry and pushes B off the end.
    EXPECT_EQ(list(recent), L"DFECB");
    recent.add(L"d"); // letter case counts
    EXPECT_EQ(list(recent), L"dDFEC");

    // Stored and read back; six stored entries are read as six until the next addition.
    recent.save();
    RecentFilesList again;
    again.load();
    EXPECT_EQ(list(again), L"dDFEC");
    EXPECT_FALSE(again.isChanged());
    kel::core::dynarray<stringw> six;
    for (const wchar_t* path : {L"1", L"2", L"3", L"4", L"5", L"6"})
        six.pushBack(path);
    // Stores the entries directly, past the limit that add() applies, to get a stored list longer
    // than the class would leave behind.
    saveRecentFiles(six);
    again.load();
    EXPECT_EQ(list(again), L"123456");
    again.add(L"6");
    // The 6 moves from the end to the front, giving 6 1 2 3 4 5, and the cut to five then removes
    // the 5.
    EXPECT_EQ(list(again), L"61234");
}

TEST(ColorDialogPlacement, BelowTheAnchorAndOnTheScreen)
{
    struct Case {
        int left, top, width, height; // the anchor
        int dialogW, dialogH, screenW;
        int x, y;
    };
    // The top is the anchor's lower edge, 100 + 24 = 124. The left is first held to screen width
    // minus dialog width: 1800 - 219 = 1581 becomes 1920 - 400 = 1520. It is then held to 0, which
    // must come second: on the 300 wide screen the first limit is -100, and the left edge has to
    // win. No screen height is passed in, so the top is not limited.
    const Case cases[] = {
        {500, 100, 38, 24, 400, 300, 1920, 281, 124}, // 500 - (400 + 38) / 2
        {1800, 50, 38, 24, 400, 300, 1920, 1520, 74}, // flush with the right edge
        {100, 50, 38, 24, 400, 300, 1920, 0, 74},     // not left of the screen
        {100, 50, 38, 24, 400, 300, 300, 0, 74},      // wider than the screen: left edge wins
    };
    for (const Case& c : cases) {
        // The rectangle is built from two corners, so width and height are added to the left and
        // top. The popup test below does the same.
        const kel::core::position2d<kel::s32> at = placeColorDialog(
            kel::core::rect<kel::s32>(c.left, c.top, c.left + c.width, c.top + c.height),
            kel::core::dimension2d<kel::s32>(c.dialogW, c.dialogH), c.screenW);
        EXPECT_EQ(at.x, c.x) << c.left;
        EXPECT_EQ(at.y, c.y) << c.left;
    }
}

TEST(ColorDialogPlacement, ThePopupOpensBesideTheGridOnItsDisplay)
{
    struct Case {
        int gridX, gridY, gridW, gridH; // the grid on the screen
        int popupW, popupH;
        int displayX, displayY, displayW, displayH;
        int x, y;
    };
    // The popup starts at the grid's right edge and top, then is held inside the display. The far
    // limit is one pixel short of flush: 1920 - 1 - 400 = 1519, where the dialog above may reach
    // 1520; downwards it is 1080 - 1 - 200 = 879. The near edge is applied last, so a popup larger
    // than the display starts at its corner. Limits count from the display's own origin, which is
    // why 1820 becomes 1920 on the second display.
    const Case cases[] = {
        {1000, 100, 220, 400, 400, 200, 0, 0, 1920, 1080, 1220, 100},    // right of the grid, level with it
        {1600, 100, 220, 400, 400, 200, 0, 0, 1920, 1080, 1519, 100},    // back inside the last column
        {1600, 950, 220, 100, 400, 200, 0, 0, 1920, 1080, 1519, 879},    // and above the last row
        {1600, 100, 220, 400, 400, 200, 1920, 0, 1280, 1024, 1920, 100}, // onto the second display's first column
        {100, -50, 220, 400, 400, 200, 0, 0, 1920, 1080, 320, 0},        // below its first row
        {100, 100, 220, 400, 3000, 2000, 0, 0, 1920, 1080, 0, 0},        // larger than the display: its corner
        {1600, 100, 220, 400, 400, 200, 0, 0, 0, 0, 1820, 100},          // no display size: unmoved
    };
    for (const Case& c : cases) {
        const kel::core::position2d<kel::s32> at = placeColorPopup(
            kel::core::rect<kel::s32>(c.gridX, c.gridY, c.gridX + c.gridW, c.gridY + c.gridH),
            kel::core::dimension2d<kel::s32>(c.popupW, c.popupH),
            kel::core::rect<kel::s32>(c.displayX, c.displayY, c.displayX + c.displayW, c.displayY + c.displayH));
        EXPECT_EQ(at.x, c.x) << &c - cases;
        EXPECT_EQ(at.y, c.y) << &c - cases;
    }
}

TEST(LinkRules, OnlyWebAndMailLinksOpen)
{
    struct Case {
        const wchar_t* url;
        bool opens;
    };
    // The scheme has to stand at the very start, in any letter case, and for web links both
    // slashes belong to it: http:/example.org is refused, and so is an address with a space in
    // front.
    const Case cases[] = {
        {L"http://example.org/", true},   {L"https://example.org/a?b=c", true}, {L"HTTPS://EXAMPLE.ORG", true},
        {L"mailto:a@example.org", true},  {L"MailTo:a@example.org", true},      {L"file:///etc/passwd", false},
        {L"www.example.org", false},      {L"javascript:alert(1)", false},      {L"smb://host/share", false},
        {L"x http://example.org", false}, {L" http://example.org", false},      {L"", false},
        {L"http:/example.org", false},    {L"/home/u/doc.html", false},         {L"macappstore://x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOpenableDocumentLink(c.url), c.opens) << "case " << &c - cases;
}

TEST(LinkRules, TrustedPathsBecomeFileAddresses)
{
    EXPECT_EQ(wide(makeTrustedUrl(L"https://www.orvanta.com/skemio/")), L"https://www.orvanta.com/skemio/");
    EXPECT_EQ(wide(makeTrustedUrl(L"file:///a/b.html")), L"file:///a/b.html");
    EXPECT_EQ(wide(makeTrustedUrl(L"/opt/skemio/doc/index.html")), L"file:///opt/skemio/doc/index.html");
    EXPECT_EQ(wide(makeTrustedUrl(L"/home/J\u00fcrgen/My Docs/#1%.html")),
              L"file:///home/J%C3%BCrgen/My%20Docs/%231%25.html");
}

// Help's documentation with no program to open it: the user is told which
// file could not be opened, in their language; an opened page says nothing.
TEST(LinkRules, AnOwnPageNoProgramOpensIsToldNamingTheFile)
{
    const stringw page(L"/opt/skemio doc/index.html");
    std::vector<std::wstring> launched;
    // The opener started or not; one that started may fail once it ran.
    bool starts = true;
    // Keeps the callback beyond the call that handed it over, so the test can report the failure
    // after openOwnPage has returned. The assignment in the launcher copies it; a kept reference
    // could outlive the object it refers to.
    std::function<void()> failLater;
    const UrlLauncher launch = [&](const stringw& url, const std::function<void()>& failedLater) {
        launched.push_back(url.c_str());
        failLater = failedLater;
        return starts;
    };
    ScriptedPrompt prompt;
    EXPECT_TRUE(openOwnPage(page, launch));
    EXPECT_TRUE(prompt.asked().empty()) << "opened: nothing said";

    starts = false;
    prompt.acknowledgeMessage();
    EXPECT_FALSE(openOwnPage(page, launch));
    // Both calls so far passed the same address, with the space escaped. The message checked below
    // names the plain path instead, as the user knows it.
    EXPECT_EQ(launched, std::vector<std::wstring>(2, L"file:///opt/skemio%20doc/index.html"));
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].message,
              L"No program could open '/opt/skemio doc/index.html'. Is a web browser installed?");
    EXPECT_EQ(prompt.asked()[0].caption, L"Skemio");
    EXPECT_EQ(prompt.asked()[0].messageKind, PromptMessageKind::Error);

    // The opener started, and found no program afterwards.
    starts = true;
    EXPECT_TRUE(openOwnPage(page, launch));
    // Still just the message from the earlier failure: while the opener counts as started, nothing
    // is told. The second one comes when the callback runs.
    EXPECT_EQ(prompt.asked().size(), 1u);
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(failLater);
    prompt.acknowledgeMessage();
    failLater();
    ASSERT_EQ(prompt.asked().size(), 2u);
    EXPECT_EQ(prompt.asked()[1].message, prompt.asked()[0].message);

    ScopedEnv resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources");
    LanguageLoader().load("de");
    // A web address is named as it stands, by the same message that names a file. The expected
    // text is German, so this has to come between the load and the unload.
    EXPECT_EQ(wide(makeNoProgramMessage(L"https://www.orvanta.com/skemio/")),
              L"Kein Programm konnte 'https://www.orvanta.com/skemio/' \u00f6ffnen. Ist ein Webbrowser installiert?");
    unloadTranslation();
}
