/*
 * Finds, and where needed creates, the folders used for settings, user data, documents, temporary
 * files and resources. Internal helpers build each path as a std::string from environment
 * variables or, for resources, from the running executable's location. The public functions that
 * fill a caller's buffer ask such a helper and copy the result out only if it fits, leaving the
 * buffer empty otherwise. Nothing is kept between calls, so each call reads the environment and
 * the disk again.
 */
#include "core/osFolders.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/filePathText.h"

namespace kel {
namespace os {

namespace {

// Longest path accepted, without its terminator: 2048 - 1 = 2047 bytes.
constexpr size_t MAX_PATH_BYTES = MAX_PATH_BUFFER - 1;

// An environment folder; relative values are invalid and ignored.
bool absoluteEnv(const char* name, std::string& out)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return false;
    out = value;
    // Trailing slashes go because joinPath adds its own: "/data//" becomes "/data". The size test
    // keeps a lone "/" whole.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return true;
}

// The root already ends in its separator, so "/" and "tmp" give "/tmp", not "//tmp". Any other
// folder must come without a trailing slash.
std::string joinPath(const std::string& folder, const char* leaf)
{
    return folder == "/" ? folder + leaf : folder + "/" + leaf;
}

// stat follows links, so a link to a folder counts as a folder here, unlike in isPrivateFolder.
bool isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const std::string& path)
{
    if (path.empty() || path.size() > MAX_PATH_BYTES)
        return false;
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
    // An existing entry is a success only if it is a folder; a file of that name fails. This also
    // covers another process making the folder first. errno is tested before isFolder, whose own
    // stat could change it.
    return errno == EEXIST && isFolder(path);
}

// Every missing level down to path.
bool makeFolders(const std::string& path)
{
    if (isFolder(path))
        return true;
    // The search starts at 1 to skip the root slash. For "/a/b/c" the loop handles "/a" and
    // "/a/b", and the last line makes "/a/b/c".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        if (!isFolder(level) && !makeFolder(level))
            return false;
    }
    return makeFolder(path);
}

// Ours alone: a real folder (no link), owned by us, writable by nobody else.
bool isPrivateFolder(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return false;
    // lstat looks at a link itself, so a link fails S_ISDIR. The mask 022 holds the write bits of
    // group and others: mode 0755 passes, 0775 is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

bool homeFolder(std::string& out)
{
    return absoluteEnv("HOME", out);
}

// An unset or relative variable falls back to the folder below HOME, so this fails only when HOME
// is unusable too.
bool xdgFolder(const char* variable, const char* belowHome, std::string& out)
{
    if (absoluteEnv(variable, out))
        return true;
    std::string home;
    if (!homeFolder(home))
        return false;
    out = joinPath(home, belowHome);
    return true;
}

bool copyOut(const std::string& path, char* out, size_t capacity)
{
    // The + 1 is the terminator: a capacity of 2048 takes at most 2047 bytes. capacity must be at
    // least 1, since a refusal still writes out[0].
    if (path.size() + 1 > capacity || path.size() > MAX_PATH_BYTES) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool copyOutWide(const std::string& path, wchar_t* out)
{
    // No capacity is passed, so out must have room for MAX_PATH_BUFFER wide characters. It is
    // emptied first so that every failure below leaves an empty string.
    out[0] = L'\0';
    core::string<wchar_t> wide;
    if (path.size() > MAX_PATH_BYTES || !io::utf8PathToWide(path.c_str(), wide))
        return false;
    std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return true;
}

bool privateTempFolder(std::string& out)
{
    std::string runtime;
    // Once the runtime folder exists the choice is final: if its subfolder cannot be made or is
    // not private, the call fails instead of trying the cache folder.
    if (absoluteEnv("XDG_RUNTIME_DIR", runtime) && isFolder(runtime)) {
        out = joinPath(runtime, "skemio");
        // makeFolder also accepts a folder that was already there, whoever owns it, so the privacy
        // check has to come after it.
        return makeFolder(out) && isPrivateFolder(out);
    }
    std::string cache;
    if (!xdgFolder("XDG_CACHE_HOME", ".cache", cache) || !makeFolders(cache))
        return false;
    const std::string ours = joinPath(cache, "skemio");
    // The parent is checked before "temp" is made in it, because anyone who may write to the
    // parent could replace the folder below.
    if (!makeFolder(ours) || !isPrivateFolder(ours))
        return false;
    out = joinPath(ours, "temp");
    return makeFolder(out) && isPrivateFolder(out);
}

// XDG_DOCUMENTS_DIR of user-dirs.dirs: "$HOME/..." or an absolute path in
// double quotes, with backslash escapes.
bool documentsFromUserDirs(const std::string& home, bool hasHome, std::string& out)
{
    std::string config;
    if (!xdgFolder("XDG_CONFIG_HOME", ".config", config))
        return false;
    FILE* file = std::fopen(joinPath(config, "user-dirs.dirs").c_str(), "rb");
    if (!file)
        return false;
    char text[65536];
    // One byte is held back for the terminator, which strchr and strlen below need to stop.
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    text[length] = '\0';

    static const char key[] = "XDG_DOCUMENTS_DIR=";
    bool found = false;
    for (const char* line = text; line && *line;) {
        const char* next = std::strchr(line, '\n');
        const std::string row(line, next ? static_cast<size_t>(next - line) : std::strlen(line));
        line = next ? next + 1 : nullptr;
        const size_t start = row.find_first_not_of(" \t");
        // sizeof(key) counts the terminator, hence the - 1. A row commented out with '#' fails the
        // comparison too.
        if (start == std::string::npos || row.compare(start, sizeof(key) - 1, key) != 0)
            continue;
        size_t i = start + sizeof(key) - 1;
        if (i >= row.size() || row[i] != '"')
            continue;
        std::string value;
        bool closed = false;
        for (++i; i < row.size(); ++i) {
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the value.
            if (row[i] == '\\' && i + 1 < row.size())
                value += row[++i];
            else if (row[i] == '"') {
                closed = true;
                break;
            } else
                value += row[i];
        }
        if (!closed)
            continue;
        // The test of the sixth character keeps "$HOMEPAGE/x" from being read as the home folder.
        // With home "/u", "$HOME/Docs" gives "/u/Docs".
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            if (!hasHome)
                continue;
            out = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            out = value;
        } else {
            continue;
        }
        // The loop goes on after a match, so the last usable row wins.
        found = true;
    }
    return found;
}

bool documentsFolder(std::string& out)
{
    std::string home;
    const bool hasHome = homeFolder(home);
    if (!documentsFromUserDirs(home, hasHome, out)) {
        if (!hasHome)
            return false;
        out = joinPath(home, "Documents");
    }
    // A value of "$HOME/" arrives here with its slash, while callers are promised a path without
    // one.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out.size() <= MAX_PATH_BYTES && isFolder(out);
}

bool executableFolder(std::string& out)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return false;
    *slash = '\0';
    // For an executable at "/prog" the cut leaves an empty string, which stands for the root.
    out = path[0] ? path : "/";
    return true;
}

bool resourceFolder(std::string& out)
{
    std::string candidate;
    const char* override = std::getenv("SKEMIO_RESOURCES");
    // A non-empty override is final: if it names no folder, the call fails without trying the
    // places near the executable. It may be relative, since realpath makes it absolute.
    if (override && *override) {
        candidate = override;
    } else {
        std::string exe;
        if (!executableFolder(exe))
            return false;
        candidate = joinPath(exe, "resources");
        if (!isFolder(candidate))
            candidate = joinPath(exe, "../share/skemio");
    }
    // realpath fails for a path that does not exist and resolves links and the ".." of the share
    // candidate. Given null, it allocates the result, which is freed below.
    char* real = realpath(candidate.c_str(), nullptr);
    if (!real)
        return false;
    out = real;
    std::free(real);
    return isFolder(out);
}

// Plain ASCII names that stay inside the resource folder.
bool isResourceName(const char* name, bool mayBeEmpty)
{
    const size_t length = std::strlen(name);
    if (length == 0)
        return mayBeEmpty;
    // Any ".." is refused, even inside a name such as "a..b".
    if (length > 1023 || std::strstr(name, ".."))
        return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7E || c == '/' || c == '\\')
            return false;
    }
    return true;
}

} // namespace

bool getBundleResourcePath(char* out, const char* subFolder, const char* fileName)
{
    if (!out)
        return false;
    out[0] = '\0';
    if (!subFolder || !fileName || !isResourceName(subFolder, true) || !isResourceName(fileName, false))
        return false;
    std::string path;
    if (!resourceFolder(path))
        return false;
    if (*subFolder)
        path = joinPath(path, subFolder);
    path = joinPath(path, fileName);
    struct stat info;
    // stat follows links, so a link to a regular file is accepted and a folder is not.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return copyOut(path, out, MAX_PATH_BUFFER);
}

bool getBundleResourceFolder(char* out, const char* subFolder)
{
    if (!out)
        return false;
    out[0] = '\0';
    if (!subFolder || !isResourceName(subFolder, true))
        return false;
    std::string path;
    if (!resourceFolder(path))
        return false;
    if (*subFolder)
        path = joinPath(path, subFolder);
    if (!isFolder(path))
        return false;
    if (path.back() != '/')
        path += '/';
    return copyOut(path, out, MAX_PATH_BUFFER);
}

bool createFolder(const char* pathUtf8)
{
    if (!pathUtf8 || !*pathUtf8)
        return false;
    return makeFolder(pathUtf8);
}

bool createFolderW(const wchar_t* path)
{
    core::string<char> utf8;
    if (!io::widePathToUtf8(path, utf8))
        return false;
    return createFolder(utf8.c_str());
}

bool getUserDocumentsFolderW(wchar_t* out)
{
    if (!out)
        return false;
    out[0] = L'\0';
    std::string folder;
    return documentsFolder(folder) && copyOutWide(folder, out);
}

bool getUserDocumentsFolderW(core::string<wchar_t>& out)
{
    wchar_t buffer[MAX_PATH_BUFFER];
    const bool found = getUserDocumentsFolderW(buffer);
    // The buffer holds an empty string after a failure, so out is cleared rather than left with
    // its old value.
    out = buffer;
    return found;
}

namespace {

bool appDataFolder(std::string& out, bool create)
{
    std::string base;
    if (!xdgFolder("XDG_DATA_HOME", ".local/share", base))
        return false;
    // Without create, a missing base folder is a failure and nothing is made.
    if (create ? !makeFolders(base) : !isFolder(base))
        return false;
    out = joinPath(base, "Skemio");
    // As on every platform the path is given even when this fails; the
    // caller's file operations then fail.
    makeFolder(out);
    out += '/';
    // The trailing slash counts towards the 2047 bytes.
    return out.size() <= MAX_PATH_BYTES;
}

} // namespace

bool getAppDataFolderW(wchar_t* out, bool create)
{
    if (!out)
        return false;
    out[0] = L'\0';
    std::string folder;
    return appDataFolder(folder, create) && copyOutWide(folder, out);
}

bool getAppDataFolderW(core::string<wchar_t>& out, bool create)
{
    wchar_t buffer[MAX_PATH_BUFFER];
    const bool found = getAppDataFolderW(buffer, create);
    out = buffer;
    return found;
}

bool getAppDataFolder(char* out, bool create)
{
    if (!out)
        return false;
    out[0] = '\0';
    std::string folder;
    return appDataFolder(folder, create) && copyOut(folder, out, MAX_PATH_BUFFER);
}

void getTempFolder(char* out, u32 capacity, bool home)
{
    if (!out || capacity == 0)
        return;
    out[0] = '\0';
    std::string folder;
    const bool found = home ? homeFolder(folder) : privateTempFolder(folder);
    if (!found)
        return;
    // The slash is added before the size check, so capacity must cover it and the terminator:
    // "/tmp/x/" needs 8 bytes.
    if (folder.back() != '/')
        folder += '/';
    copyOut(folder, out, capacity);
}

void getTempFolderW(wchar_t* out, bool home)
{
    if (!out)
        return;
    char buffer[MAX_PATH_BUFFER];
    getTempFolder(buffer, sizeof(buffer), home);
    if (!copyOutWide(buffer, out))
        out[0] = L'\0';
}

core::string<wchar_t> getAppSupportFolder(bool /*userDomain: one folder on this system*/)
{
    std::string folder;
    core::string<wchar_t> wide;
    // The length is tested before makeFolders, so a path that is too long leaves no folders
    // behind.
    if (!xdgFolder("XDG_CONFIG_HOME", ".config", folder) || folder.size() > MAX_PATH_BYTES || !makeFolders(folder))
        return core::string<wchar_t>();
    if (!io::utf8PathToWide(folder.c_str(), wide))
        return core::string<wchar_t>();
    return wide;
}

} // namespace os
} // namespace kel
