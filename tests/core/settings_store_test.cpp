/*
 * Runs the registry-style settings calls against a throw-away home folder and checks both their
 * results and the file they leave. Opening a key puts it on a stack and makes it current, setting
 * and querying work on the open key, and closing takes it off again and writes it out if it was
 * changed. That stack is shared by the whole process, so every open needs its close, even an open
 * that returned false. The last two tests need no disk: they drive the in-memory key and its
 * parsing and encoding functions directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <climits>
#include <random>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base64.h"
#include "core/kelRegistry.h"
#include "tests/support/TempFolder.h"

using namespace kel;

namespace {

// The first part is dropped, the middle part becomes a folder under .config, and the last part
// becomes the file name with a dot in front. That gives the path held in settingsFile.
const wchar_t* const KEY = L"Software\\Orvanta\\Skemio";

// A file that cannot be opened gives an empty text, so a missing file shows up as a failed
// comparison in the test.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings file's text: base64 of UTF-32LE.
std::wstring decodedFile(const std::string& path)
{
    const std::string bytes = core::base64Decode(readAll(path));
    std::wstring text;
    // Bytes are joined lowest first, so 41 00 00 00 gives 'A'. The casts to unsigned char keep
    // bytes from 0x80 up from spreading sign bits over the rest of the unit. One to three bytes
    // left at the end are ignored.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                     static_cast<unsigned char>(bytes[i + 2]) << 16 |
                                     static_cast<unsigned char>(bytes[i + 3]) << 24);
    return text;
}

// The inverse of decodedFile: each character becomes four bytes, lowest first, before the base64
// step. Tests use it to write files that the settings code did not produce itself.
std::string encodedText(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<u32>(c) >> shift) & 0xFF);
    return core::base64Encode(bytes.data(), static_cast<s32>(bytes.size()));
}

class SettingsTest : public ::testing::Test {
protected:
    // Only the home folder is made here. The folders below it are left to the first close that has
    // something to write.
    SettingsTest()
        : home(folder.file("home")), homeEnv("HOME", home.c_str()), config("XDG_CONFIG_HOME", nullptr),
          settingsFile(home + "/.config/Orvanta/.Skemio")
    {
        std::filesystem::create_directory(home);
    }
    // A key left open would still be current when the next test in the same process starts, so the
    // leak is reported in the test that caused it.
    ~SettingsTest() override { EXPECT_EQ(getCurrentRegistryKey(), nullptr) << "a key was left open"; }

    // Sets one value in a full open, set and close round, so the value has reached the file on
    // return. The first open returns false because there is no file yet, but it still makes a key
    // current, and the check accepts either. A failed ASSERT leaves only this helper, not the
    // calling test.
    void store(const wchar_t* name, const wchar_t* value)
    {
        ASSERT_TRUE(openRegistryKey(KEY, true) || getCurrentRegistryKey());
        EXPECT_TRUE(setRegistryString(2, KEY, name, value));
        EXPECT_TRUE(closeRegistryKey(KEY, true));
    }

    // Reads one value through a fresh open. A query that finds nothing leaves the buffer as it
    // was, so a missing name comes back as "<absent>", while a stored empty value comes back as an
    // empty text.
    std::wstring load(const wchar_t* name)
    {
        wchar_t buffer[2048] = L"<absent>";
        openRegistryKey(KEY, true);
        queryRegistryString(2, KEY, name, buffer, 2048);
        closeRegistryKey(KEY, true);
        return buffer;
    }

    // Members are initialised in the order declared here, and each needs an earlier one: home is
    // built from folder, and homeEnv and settingsFile are built from home. Reordering them would
    // read members that are not yet constructed.
    TempFolder folder;
    std::string home;
    ScopedEnv homeEnv, config;
    std::string settingsFile;
};

} // namespace

TEST_F(SettingsTest, FirstRunHasAnEmptyKeyAndWritesNothing)
{
    // False only says that nothing was read. An empty key is on the stack all the same and has to
    // be closed.
    EXPECT_FALSE(openRegistryKey(KEY, true));
    ASSERT_NE(getCurrentRegistryKey(), nullptr);
    wchar_t buffer[16] = L"keep";
    EXPECT_FALSE(queryRegistryString(2, KEY, L"Language", buffer, 16));
    EXPECT_STREQ(buffer, L"keep");
    // Closing an unchanged key succeeds without creating a file.
    EXPECT_TRUE(closeRegistryKey(KEY, true));
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_FALSE(closeRegistryKey(KEY, true)); // nothing left to close
}

TEST_F(SettingsTest, FileHoldsBase64OfUtf32Text)
{
    store(L"Language", L"de");
    // Comparing the exact text pins the byte order, the unit width and the line form together, so
    // a change that could no longer read existing files fails here even if it still reads its own.
    EXPECT_EQ(readAll(settingsFile), "TAAAAGEAAABuAAAAZwAAAHUAAABhAAAAZwAAAGUAAAA9AAAAZAAAAGUAAAAKAAAA");
    EXPECT_EQ(load(L"Language"), L"de");
    // Only the settings file is left in its folder.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home + "/.config/Orvanta")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(SettingsTest, QueryingDoesNotRewriteTheFile)
{
    store(L"Language", L"de");
    // Two kinds of rewrite are ruled out: a new file put in place of the old one would change the
    // inode, and writing into the same file would change the modification time.
    struct stat before;
    ASSERT_EQ(stat(settingsFile.c_str(), &before), 0);
    EXPECT_EQ(load(L"Language"), L"de");
    struct stat after;
    ASSERT_EQ(stat(settingsFile.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

TEST_F(SettingsTest, NamesAreStoredInCodeUnitOrder)
{
    openRegistryKey(KEY, true);
    setRegistryString(2, KEY, L"b", L"2");
    setRegistryString(2, KEY, L"ab", L"3");
    setRegistryString(2, KEY, L"a", L"1");
    setRegistryString(2, KEY, L"B", L"4");
    setRegistryString(2, KEY, L"a", L"5");
    closeRegistryKey(KEY, true);
    // The second value for "a" replaces the first, so five calls leave four lines. 'B' (0x42)
    // sorts before 'a' (0x61), and "a" sorts before the longer "ab".
    EXPECT_EQ(decodedFile(settingsFile), L"B=4\na=5\nab=3\nb=2\n");
}

TEST_F(SettingsTest, AnyValueReadsBackAsSet)
{
    // These hold the characters the line format itself uses. L"\\n" is a backslash followed by the
    // letter n and must not come back as a line feed; the folder path sets the same trap with \n
    // and \t.
    const wchar_t* values[] = {
        L"a=b=c", L"line one\nline two", L"C:\\new\\table", L"trailing\\", L"\\n", L"x\nLanguage=zz", L"", L"\x20AC \xE9",
    };
    for (const wchar_t* value : values) {
        store(L"Value", value);
        EXPECT_EQ(load(L"Value"), value);
    }
    // A line feed in a value never turns into a setting of its own.
    EXPECT_EQ(load(L"Language"), L"<absent>");
    // The same has to hold for names. Splitting the line at the first '=' without regard to
    // escaping would store this under "odd", which the last check excludes.
    store(L"odd=name\n\\", L"v");
    EXPECT_EQ(load(L"odd=name\n\\"), L"v");
    EXPECT_EQ(load(L"odd"), L"<absent>");
}

TEST_F(SettingsTest, Integers)
{
    openRegistryKey(KEY, true);
    EXPECT_TRUE(setRegistryInt(2, KEY, L"n", -5));
    wchar_t buffer[16];
    EXPECT_TRUE(queryRegistryString(2, KEY, L"n", buffer, 16));
    // Integers are kept as decimal text, so the string query can read them too.
    EXPECT_STREQ(buffer, L"-5");

    struct Case {
        const wchar_t* text;
        s32 value;
    };
    // Reading skips leading blanks, takes an optional sign and stops at the first character that
    // is not a digit. Text without digits gives 0, and values out of range are held at the nearest
    // limit, so 99999999999 reads as INT_MAX.
    const Case cases[] = {
        {L"12abc", 12}, {L"abc", 0}, {L" \t+7", 7}, {L"-0", 0}, {L"2147483647", INT_MAX}, {L"-2147483648", INT_MIN},
        {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        setRegistryString(2, KEY, L"n", c.text);
        // None of the cases expects 1234, so a query that returns true without writing the result
        // is caught, even where the answer is 0.
        s32 value = 1234;
        EXPECT_TRUE(queryRegistryInt(2, KEY, L"n", value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    s32 untouched = 77;
    // A missing name returns false and leaves the caller's value alone, so callers can preset a
    // default.
    EXPECT_FALSE(queryRegistryInt(2, KEY, L"absent", &untouched));
    EXPECT_EQ(untouched, 77);
    EXPECT_FALSE(queryRegistryInt(2, KEY, L"n", static_cast<s32*>(nullptr)));
    EXPECT_FALSE(setRegistryInt(2, KEY, nullptr, 1));
    closeRegistryKey(KEY, true);
}

TEST_F(SettingsTest, QueriesStayInsideTheCallersBuffer)
{
    openRegistryKey(KEY, true);
    const std::wstring longValue(3000, L'x');
    setRegistryString(2, KEY, L"long", longValue.c_str());
    // One unit more than the size passed below. The last one is a guard that changes if the query
    // writes past its limit.
    wchar_t buffer[2049];
    buffer[2048] = L'#';
    EXPECT_TRUE(queryRegistryString(2, KEY, L"long", buffer, 2048));
    // The 3000 units are cut to 2047 so that the terminator fits in 2048, and the cut query still
    // returns true.
    EXPECT_EQ(std::wstring(buffer), std::wstring(2047, L'x'));
    EXPECT_EQ(buffer[2048], L'#');

    wchar_t one[1] = {L'#'};
    EXPECT_FALSE(queryRegistryString(2, KEY, L"long", one, 0));
    EXPECT_EQ(one[0], L'#');
    EXPECT_FALSE(queryRegistryString(2, KEY, L"long", one, -3));
    // With room for one unit only the terminator fits: the query succeeds with an empty text.
    // Sizes of zero or less fail and write nothing.
    EXPECT_TRUE(queryRegistryString(2, KEY, L"long", one, 1));
    EXPECT_EQ(one[0], L'\0');
    EXPECT_FALSE(queryRegistryString(2, KEY, L"long", nullptr, 10));
    EXPECT_FALSE(queryRegistryString(2, KEY, nullptr, buffer, 10));
    EXPECT_FALSE(setRegistryString(2, KEY, nullptr, L"v"));
    EXPECT_FALSE(setRegistryString(2, KEY, L"n", nullptr));
    closeRegistryKey(KEY, true);
    EXPECT_FALSE(setRegistryString(2, KEY, L"n", L"v")); // no key open
}

TEST_F(SettingsTest, NestedOpensAndFailedOpens)
{
    const wchar_t* other = L"Software\\Orvanta\\Other";
    openRegistryKey(KEY, true);
    setRegistryString(2, KEY, L"outer", L"1");
    // Kept only to compare addresses: after each inner close this very object must be current
    // again.
    SRegistryKey* outer = getCurrentRegistryKey();

    openRegistryKey(other, true);
    EXPECT_NE(getCurrentRegistryKey(), outer);
    setRegistryString(2, other, L"inner", L"2");
    EXPECT_TRUE(closeRegistryKey(other, true));
    EXPECT_EQ(getCurrentRegistryKey(), outer);

    // A key that names no file still takes its place on the stack, so its
    // close does not take the outer key with it.
    EXPECT_FALSE(openRegistryKey(L"Software\\..\\x", true));
    EXPECT_NE(getCurrentRegistryKey(), outer);
    EXPECT_TRUE(closeRegistryKey(L"Software\\..\\x", true));
    EXPECT_EQ(getCurrentRegistryKey(), outer);
    EXPECT_TRUE(closeRegistryKey(KEY, true));

    // The value set before the inner opens was still in the outer key when it closed, and each key
    // wrote to its own file.
    EXPECT_EQ(load(L"outer"), L"1");
    EXPECT_EQ(load(L"inner"), L"<absent>");
    EXPECT_EQ(decodedFile(home + "/.config/Orvanta/.Other"), L"inner=2\n");
}

TEST_F(SettingsTest, WithoutAHomeOpenAndCloseFail)
{
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_FALSE(openRegistryKey(KEY, true));
    // Nothing was changed, so no path is needed and the close succeeds. The failing close below
    // still takes its key off the stack, as the fixture's destructor checks.
    EXPECT_TRUE(closeRegistryKey(KEY, true));
    EXPECT_FALSE(openRegistryKey(KEY, true));
    EXPECT_TRUE(setRegistryString(2, KEY, L"Language", L"de"));
    EXPECT_FALSE(closeRegistryKey(KEY, true)); // changed, but nowhere to write
}

TEST_F(SettingsTest, DamagedFileKeepsWhatDecodesBeforeTheDamage)
{
    std::filesystem::create_directories(home + "/.config/Orvanta");
    std::string content = encodedText(L"A=1\nB=2\n");
    // Four base64 characters carry three bytes, so position 24 is byte 18. "A=1\n" fills 4 * 4 =
    // 16 of them, which leaves two bytes of 'B'.
    content.insert(24, "!"); // after 18 bytes: the first line and half a unit
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file.
    std::ofstream(settingsFile, std::ios::binary) << content;
    EXPECT_EQ(load(L"A"), L"1");
    EXPECT_EQ(load(L"B"), L"<absent>");

    std::ofstream(settingsFile, std::ios::binary) << "\xFF\xFE not base64";
    EXPECT_EQ(load(L"A"), L"<absent>");

    // Lines without a name or an '=' are skipped; the later of two names wins.
    std::ofstream(settingsFile, std::ios::binary) << encodedText(L"=x\nnoequals\nA=1\nA=2");
    // The last line has no line feed and still counts.
    EXPECT_EQ(load(L"A"), L"2");
}

TEST_F(SettingsTest, KeysThatLeaveTheSettingsFolderAreRefused)
{
    EXPECT_EQ(std::wstring(os::registryKeyToFilePath(KEY, true).c_str()),
              std::wstring(core::stringw((home + "/.config/Orvanta/.Skemio").c_str()).c_str()));
    // A key of one part has no folder of its own and lands directly in .config.
    EXPECT_EQ(std::wstring(os::registryKeyToFilePath(L"Skemio", true).c_str()),
              std::wstring(core::stringw((home + "/.config/.Skemio").c_str()).c_str()));
    // Refused are "." and ".." as parts, a slash inside a part, and empty parts, which come from a
    // leading, trailing or doubled backslash or from an empty key.
    const wchar_t* refused[] = {
        L"Software\\..\\x", L"..\\x", L"Software\\Orvanta\\..", L"a/b", L"Software\\\\Skemio", L"\\Skemio",
        L"Skemio\\", L"", L".", L"Software\\.\\Skemio",
    };
    for (const wchar_t* key : refused)
        EXPECT_TRUE(os::registryKeyToFilePath(key, true).empty()) << core::stringc(key).c_str();
    EXPECT_TRUE(os::registryKeyToFilePath(nullptr, true).empty());
    // Folders above the key's own are not created.
    EXPECT_TRUE(os::registryKeyToFilePath(L"Software\\A\\B\\C", true).empty());
}

TEST(SettingsFile, UnitsBeyondUnicodeKeepOneOrder)
{
    // A damaged file may hold any 32-bit unit; the order must stay total so
    // that every name is found and the file reads back as written.
    std::mt19937 random(7);
    std::vector<core::stringw> names;
    os::SRegistryKey key;
    for (int i = 0; i < 200; ++i) {
        // The | 1 keeps the first unit from being zero, so no name is empty. The second unit is
        // zero about two times in three, which mixes names of one and two units. The fixed seed
        // gives the same names on every run.
        wchar_t name[3] = {static_cast<wchar_t>(random() | 1), static_cast<wchar_t>(random() % 3 ? 0 : random() | 1), 0};
        names.push_back(core::stringw(name));
        key.set(names.back(), core::stringw(L"v"));
    }
    for (const core::stringw& name : names)
        EXPECT_NE(key.find(name.c_str()), nullptr);

    const std::string file = os::encodeRegistryFile(key);
    os::SRegistryKey again;
    os::decodeRegistryFile(file.data(), file.size(), again);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(again.Values.size(), key.Values.size());
    for (u32 i = 0; i < key.Values.size(); ++i)
        EXPECT_TRUE(again.Values[i].Name == key.Values[i].Name) << i;
}

TEST(SettingsFile, ReadingAFileGivesWhatSettingEachLineInTurnGives)
{
    // Lines out of order, names repeated (the last one read counts), and a key that
    // already holds values some lines replace: the bulk read must match value-by-value
    // entry exactly.
    std::mt19937 random(11);
    std::wstring text;
    std::vector<std::pair<std::wstring, std::wstring>> lines;
    for (int i = 0; i < 600; ++i) {
        // One to three letters out of six allow 6 + 36 + 216 = 258 names, so 600 lines are certain
        // to repeat some. The value is the line's number, which shows which of the repeats won.
        std::wstring name(1 + random() % 3, L'a');
        for (wchar_t& c : name)
            c = static_cast<wchar_t>(L'a' + random() % 6);
        const std::wstring value = std::to_wstring(i);
        lines.emplace_back(name, value);
        text += name + L"=" + value + L"\n";
    }
    os::SRegistryKey bulk, oneByOne;
    // Both keys start out alike. The lines can replace "a", but they can never produce "zzzz" or
    // "0", so those two must survive, one at each end of the order.
    for (os::SRegistryKey* key : {&bulk, &oneByOne}) {
        key->set(core::stringw(L"a"), core::stringw(L"kept?"));
        key->set(core::stringw(L"zzzz"), core::stringw(L"kept"));
        key->set(core::stringw(L"0"), core::stringw(L"kept"));
    }
    os::parseRegistryValues(text.data(), static_cast<u32>(text.size()), bulk);
    for (const auto& line : lines)
        oneByOne.set(core::stringw(line.first.c_str()), core::stringw(line.second.c_str()));

    ASSERT_EQ(bulk.Values.size(), oneByOne.Values.size());
    // Comparing by index also checks that both ways leave the values in the same order.
    for (u32 i = 0; i < bulk.Values.size(); ++i) {
        EXPECT_TRUE(bulk.Values[i].Name == oneByOne.Values[i].Name) << i;
        EXPECT_TRUE(bulk.Values[i].Value == oneByOne.Values[i].Value) << core::stringc(bulk.Values[i].Name).c_str();
    }
    EXPECT_TRUE(*bulk.find(L"zzzz") == L"kept");
}
