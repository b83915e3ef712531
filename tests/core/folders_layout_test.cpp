/*
 * Checks how the folder functions choose, create and refuse per-user folders and bundled resources
 * on a POSIX system. The tests steer them through environment variables aimed at a temporary tree,
 * then compare the returned path and, in places, the folder's mode on disk. Variables are changed
 * in the middle of tests, so the functions have to read them afresh on later calls. Failure is
 * expected to show as an empty result, and as false where the function reports success. One
 * fixture supplies an empty home, the other a small resource tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/kelStringUtils.h"
#include "core/osFolders.h"
#include "tests/support/TempFolder.h"

using namespace kel;

namespace {

// The converted string is a temporary that lasts until the return value has copied its characters.
std::string narrow(const wchar_t* wide)
{
    return core::wideToUTF8(core::stringw(wide)).c_str();
}

// The mask drops the file type and keeps the permission bits. A path that cannot be read gives 0,
// which fails a comparison with 0700.
mode_t modeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A temporary HOME with every XDG variable unset, so nothing reaches the real home.
class FoldersTest : public ::testing::Test {
protected:
    FoldersTest()
        : home(folder.file("home")), homeEnv("HOME", home.c_str()), config("XDG_CONFIG_HOME", nullptr),
          data("XDG_DATA_HOME", nullptr), cache("XDG_CACHE_HOME", nullptr), runtime("XDG_RUNTIME_DIR", nullptr)
    {
        // Until here home is just a path; the folder has to exist before a test puts anything in
        // it.
        std::filesystem::create_directory(home);
    }

    // Declaration order matters: home is built from folder and homeEnv from home. Destruction runs
    // in reverse, so the variables are dealt with before the folder goes.
    TempFolder folder;
    std::string home;
    ScopedEnv homeEnv, config, data, cache, runtime;
};

// The buffer is not preset, so this helper relies on getTempFolder storing a terminated string
// even when it refuses, which the tests see as "".
std::string tempFolder(bool home = false)
{
    char out[os::MAX_PATH_BUFFER];
    getTempFolder(out, sizeof(out), home);
    return out;
}

} // namespace

TEST_F(FoldersTest, DataFolderIsCreatedPrivateWithATrailingSlash)
{
    wchar_t out[os::MAX_PATH_BUFFER];
    ASSERT_TRUE(getAppDataFolderW(out, true));
    const std::string expected = home + "/.local/share/Skemio/";
    EXPECT_EQ(narrow(out), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(modeOf(expected), 0700u);
    // The missing parent level is made with the same private mode as the last one.
    EXPECT_EQ(modeOf(home + "/.local"), 0700u);

    char narrowOut[os::MAX_PATH_BUFFER];
    ASSERT_TRUE(getAppDataFolder(narrowOut));
    EXPECT_EQ(std::string(narrowOut), expected);

    core::stringw asString;
    EXPECT_TRUE(getAppDataFolderW(asString));
    EXPECT_EQ(narrow(asString.c_str()), expected);
}

TEST_F(FoldersTest, DataFolderFollowsXdgDataHome)
{
    const std::string dataHome = folder.file("data");
    ScopedEnv set("XDG_DATA_HOME", dataHome.c_str());
    char out[os::MAX_PATH_BUFFER];
    // Without create, a missing base folder is not made.
    EXPECT_FALSE(getAppDataFolder(out, false));
    EXPECT_STREQ(out, "");
    wchar_t wide[os::MAX_PATH_BUFFER];
    ASSERT_TRUE(getAppDataFolderW(wide, true));
    EXPECT_EQ(narrow(wide), dataHome + "/Skemio/");

    // Relative values are invalid and ignored.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    ASSERT_TRUE(getAppDataFolderW(wide, true));
    EXPECT_EQ(narrow(wide), home + "/.local/share/Skemio/");
}

TEST_F(FoldersTest, CreateFolderMakesOneLevel)
{
    const std::string made = folder.file("made");
    EXPECT_TRUE(createFolder(made.c_str()));
    EXPECT_EQ(modeOf(made), 0700u);
    // An existing folder counts as success, whereas an existing plain file with the requested name
    // does not.
    EXPECT_TRUE(createFolder(made.c_str()));
    EXPECT_TRUE(createFolderW(core::stringw((made + "/wide").c_str()).c_str()));
    EXPECT_FALSE(createFolder(folder.file("missing/child").c_str()));
    std::ofstream(folder.file("file")) << "x";
    EXPECT_FALSE(createFolder(folder.file("file").c_str()));
    EXPECT_FALSE(createFolder(nullptr));
    EXPECT_FALSE(createFolder(""));
    EXPECT_FALSE(createFolderW(nullptr));
}

TEST_F(FoldersTest, SettingsBaseFolder)
{
    // Unlike the data folder, this path comes back without a trailing slash.
    EXPECT_EQ(narrow(getAppSupportFolder(true).c_str()), home + "/.config");
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.config"));
    const std::string config = folder.file("cfg/deeper");
    ScopedEnv set("XDG_CONFIG_HOME", (config + "/").c_str());
    // The slash at the end of the variable is dropped, and both missing levels, cfg and deeper,
    // are created even with false passed.
    EXPECT_EQ(narrow(getAppSupportFolder(false).c_str()), config);
    EXPECT_TRUE(std::filesystem::is_directory(config));
}

TEST_F(FoldersTest, TemporaryFolderIsPrivate)
{
    // No runtime folder: under the cache folder.
    EXPECT_EQ(tempFolder(), home + "/.cache/skemio/temp/");
    EXPECT_EQ(modeOf(home + "/.cache/skemio/temp"), 0700u);

    const std::string run = folder.file("run");
    std::filesystem::create_directory(run);
    ScopedEnv set("XDG_RUNTIME_DIR", run.c_str());
    EXPECT_EQ(tempFolder(), run + "/skemio/");
    EXPECT_EQ(modeOf(run + "/skemio"), 0700u);

    wchar_t wide[os::MAX_PATH_BUFFER];
    getTempFolderW(wide);
    EXPECT_EQ(narrow(wide), run + "/skemio/");
    // With true the answer is the home folder itself, even though a runtime folder is set.
    EXPECT_EQ(tempFolder(true), home + "/");

    // "/skemio/" alone needs 9 bytes with its terminator, so the path cannot fit in 8. The result
    // is emptied, not cut short.
    char small[8] = "unset";
    getTempFolder(small, sizeof(small), false);
    EXPECT_STREQ(small, "");
}

TEST_F(FoldersTest, TemporaryFolderThatOthersControlIsRefused)
{
    const std::string run = folder.file("run");
    std::filesystem::create_directory(run);
    ScopedEnv set("XDG_RUNTIME_DIR", run.c_str());
    const std::string ours = run + "/skemio";

    std::filesystem::create_directory(ours);
    // Setting the mode separately avoids the umask, which would otherwise alter the bits given at
    // creation.
    chmod(ours.c_str(), 0777);
    EXPECT_EQ(tempFolder(), "");
    chmod(ours.c_str(), 0770);
    EXPECT_EQ(tempFolder(), "");
    // Nothing but the mode has changed since the refusals, so write access for group or others is
    // what caused them.
    chmod(ours.c_str(), 0700);
    EXPECT_EQ(tempFolder(), ours + "/");

    // Giving a folder to another user normally needs root, so other runs skip this step. The mode
    // is still 0700, which leaves the owner as the reason for refusal.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(ours.c_str(), 65534, 65534), 0);
        EXPECT_EQ(tempFolder(), "");
    }

    // The folder must go first, because a link cannot be created over an existing entry. A link to
    // a real folder is then refused, not followed.
    std::filesystem::remove_all(ours);
    std::filesystem::create_directory(folder.file("elsewhere"));
    std::filesystem::create_directory_symlink(folder.file("elsewhere"), ours);
    EXPECT_EQ(tempFolder(), "");
}

TEST_F(FoldersTest, DocumentsFolder)
{
    wchar_t out[os::MAX_PATH_BUFFER] = L"unset";
    EXPECT_FALSE(getUserDocumentsFolderW(out));
    EXPECT_STREQ(out, L"");

    std::filesystem::create_directory(home + "/Documents");
    ASSERT_TRUE(getUserDocumentsFolderW(out));
    EXPECT_EQ(narrow(out), home + "/Documents");

    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directory(home + "/My Docs");
    // The configured entry wins over the existing Documents folder, with $HOME expanded and the
    // final slash removed. The temporary stream closes at the end of the statement, so the text is
    // on disk before the lookup.
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/My Docs/\"\n";
    core::stringw asString;
    ASSERT_TRUE(getUserDocumentsFolderW(asString));
    EXPECT_EQ(narrow(asString.c_str()), home + "/My Docs");

    // The folder's real name contains quotes. The settings file holds them with backslashes, which
    // the lookup has to remove to find the folder.
    const std::string absolute = folder.file("abs \"docs\"");
    std::filesystem::create_directory(absolute);
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << folder.file("abs \\\"docs\\\"") << "\"\n";
    ASSERT_TRUE(getUserDocumentsFolderW(out));
    EXPECT_EQ(narrow(out), absolute);

    // The home still contains Documents, so a configured folder that is missing gives failure and
    // no fallback to the default.
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/gone\"\n";
    EXPECT_FALSE(getUserDocumentsFolderW(out));
    EXPECT_FALSE(getUserDocumentsFolderW(nullptr));
}

TEST_F(FoldersTest, WithoutAHomeEverythingIsEmpty)
{
    ScopedEnv noHome("HOME", nullptr);
    wchar_t wide[os::MAX_PATH_BUFFER] = L"unset";
    EXPECT_FALSE(getAppDataFolderW(wide, true));
    EXPECT_STREQ(wide, L"");
    EXPECT_FALSE(getUserDocumentsFolderW(wide));
    EXPECT_EQ(tempFolder(), "");
    EXPECT_EQ(tempFolder(true), "");
    EXPECT_TRUE(getAppSupportFolder(true).empty());
    // A relative HOME is treated like an absent one.
    ScopedEnv relativeHome("HOME", "home");
    EXPECT_TRUE(getAppSupportFolder(true).empty());
}

TEST_F(FoldersTest, UnusableXdgFoldersGiveEmptyResults)
{
    std::ofstream(folder.file("plain")) << "not a folder";
    // A plain file stands where the parent folder should be, so nothing can be created below it.
    // The fixture leaves XDG_RUNTIME_DIR unset, which sends the temporary folder to the blocked
    // cache path.
    const std::string blocked = folder.file("plain/below");
    ScopedEnv config("XDG_CONFIG_HOME", blocked.c_str());
    ScopedEnv data("XDG_DATA_HOME", blocked.c_str());
    ScopedEnv cache("XDG_CACHE_HOME", blocked.c_str());
    EXPECT_TRUE(getAppSupportFolder(true).empty());
    wchar_t wide[os::MAX_PATH_BUFFER];
    EXPECT_FALSE(getAppDataFolderW(wide, true));
    EXPECT_EQ(tempFolder(), "");
}

TEST_F(FoldersTest, PathsTooLongAreRefusedNotCut)
{
    std::string deep = folder.path();
    // Names of 200 characters stay within the usual 255-byte limit for one name, while the path
    // grows by 201 per turn until it reaches at least 2100.
    while (deep.size() < 2100)
        deep += "/" + std::string(200, 'd');
    // The folder really exists, so the refusals below come from the length of its path and not
    // from a missing home.
    std::filesystem::create_directories(deep);
    ScopedEnv longHome("HOME", deep.c_str());
    wchar_t wide[os::MAX_PATH_BUFFER] = L"unset";
    EXPECT_FALSE(getAppDataFolderW(wide, true));
    EXPECT_STREQ(wide, L"");
    EXPECT_EQ(tempFolder(true), "");
    EXPECT_EQ(tempFolder(), "");
    EXPECT_TRUE(getAppSupportFolder(true).empty());
}

// Points SKEMIO_RESOURCES at a temporary tree. The folder member is declared before env because
// env takes its path.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() : env("SKEMIO_RESOURCES", folder.path().c_str())
    {
        std::filesystem::create_directories(folder.file("doc"));
        // A folder whose name looks like a file with an extension, used to check that it is
        // accepted neither as a file nor as a subfolder.
        std::filesystem::create_directories(folder.file("shapes/sub.dir"));
        std::ofstream(folder.file("doc/index.html")) << "<html/>";
        std::ofstream(folder.file("doc/README")) << "plain";
        std::ofstream(folder.file("doc/archive.tar.gz")) << "gz";
        std::ofstream(folder.file("top.txt")) << "top";
    }
    std::string lookup(const char* subFolder, const char* name, bool expectFound)
    {
        // Starting from "unset" means an empty answer shows that the lookup cleared the buffer on
        // failure.
        char out[os::MAX_PATH_BUFFER] = "unset";
        EXPECT_EQ(getBundleResourcePath(out, subFolder, name), expectFound)
            << (subFolder ? subFolder : "(null)") << " / " << (name ? name : "(null)");
        return out;
    }

    TempFolder folder;
    ScopedEnv env;
};

TEST_F(ResourcesTest, FindsFilesBySubFolderAndName)
{
    EXPECT_EQ(lookup("doc", "index.html", true), folder.file("doc/index.html"));
    EXPECT_EQ(lookup("doc", "README", true), folder.file("doc/README"));
    EXPECT_EQ(lookup("doc", "archive.tar.gz", true), folder.file("doc/archive.tar.gz"));
    EXPECT_EQ(lookup("", "top.txt", true), folder.file("top.txt"));
}

TEST_F(ResourcesTest, MissingAndUnsafeNamesAreRefused)
{
    struct Case {
        const char* subFolder;
        const char* name;
    };
    // Several of these would reach a real file if simply joined to the root: "doc/.." with
    // "top.txt" resolves to top.txt, and "" with "doc/index.html" to the page. They are refused
    // for their form, so a name may not carry a path and a subfolder may not climb.
    const Case cases[] = {
        {"doc", "missing.html"}, {"doc", "INDEX.HTML"}, {"shapes", "sub.dir"}, {"doc", ""},
        {"doc", "../top.txt"},   {"..", "top.txt"},      {"doc/..", "top.txt"}, {"", "doc/index.html"},
        {"doc", "..\\x"},        {"doc\\", "index.html"}, {"doc", "ind\xC3\xA9x.html"}, {nullptr, "index.html"},
        {"doc", nullptr},        {"doc", "index.html\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup(c.subFolder, c.name, false), "");
    EXPECT_FALSE(getBundleResourcePath(nullptr, "doc", "index.html"));
}

TEST_F(ResourcesTest, AMissingResourceFolderFindsNothing)
{
    ScopedEnv missing("SKEMIO_RESOURCES", folder.file("nowhere").c_str());
    EXPECT_EQ(lookup("doc", "index.html", false), "");
}

TEST_F(ResourcesTest, NamesItsFoldersWithATrailingSlash)
{
    struct Case {
        const char* subFolder;
        bool found;
        std::string expected;
    };
    // An empty subfolder means the resource root itself. "shapes/sub.dir" exists as a folder, so
    // its refusal comes from the name.
    const Case cases[] = {
        {"doc", true, folder.file("doc/")},
        {"", true, folder.path() + "/"},
        {"missing", false, ""},
        {"top.txt", false, ""}, // a file, not a folder
        {"shapes/sub.dir", false, ""},
        {"..", false, ""},
        {"doc\\", false, ""},
        {nullptr, false, ""},
    };
    for (const Case& c : cases) {
        // The buffer is preset again for each case, so a result left from the case before cannot
        // pass as the answer.
        char out[os::MAX_PATH_BUFFER] = "unset";
        EXPECT_EQ(getBundleResourceFolder(out, c.subFolder), c.found) << (c.subFolder ? c.subFolder : "(null)");
        EXPECT_EQ(std::string(out), c.expected) << (c.subFolder ? c.subFolder : "(null)");
    }
    EXPECT_FALSE(getBundleResourceFolder(nullptr, "doc"));

    // Even a valid subfolder name fails once the root is missing, and the output is emptied as
    // well.
    ScopedEnv missing("SKEMIO_RESOURCES", folder.file("nowhere").c_str());
    char out[os::MAX_PATH_BUFFER] = "unset";
    EXPECT_FALSE(getBundleResourceFolder(out, "doc"));
    EXPECT_STREQ(out, "");
}
