#pragma once
// Where the program reads and writes on this system:
//   settings ("application support")  $XDG_CONFIG_HOME, else ~/.config
//   user data folder                  $XDG_DATA_HOME/Skemio/, else ~/.local/share/Skemio/
//   documents                         the desktop's documents folder (user-dirs.dirs)
//   temporary folder                  $XDG_RUNTIME_DIR/skemio/, else $XDG_CACHE_HOME/skemio/temp/
//                                     (~/.cache/...), private: ours, mode 0700
//   resources                         $SKEMIO_RESOURCES, else resources/ next to the
//                                     executable, else <prefix>/share/skemio/
// Folders we create get mode 0700. Paths are absolute UTF-8 of at most
// 2047 bytes; a longer path is refused, never cut. Environment values that
// are not absolute paths are ignored, as the XDG rules say.
#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
namespace os {

// Size of every path buffer handed to these functions, terminator included.
constexpr u32 MAX_PATH_BUFFER = 2048;

// The resource file subFolder/fileName; false with an empty output when it
// does not exist or a name holds '/', '\\', ".." or a non-ASCII byte.
bool getBundleResourcePath(char* out, const char* subFolder, const char* fileName);

// The resource folder subFolder itself ("" for the resource folder), with a
// trailing '/', for callers that list what it holds; false with an empty output
// when it is not a folder or the name is refused as above.
bool getBundleResourceFolder(char* out, const char* subFolder);

// One folder level, mode 0700; true when it exists as a folder afterwards.
bool createFolder(const char* pathUtf8);
bool createFolderW(const wchar_t* path);

// Without a trailing '/'; false with an empty output when it does not exist.
bool getUserDocumentsFolderW(wchar_t* out);
bool getUserDocumentsFolderW(core::string<wchar_t>& out);

// The user data folder, with a trailing '/'. create asks for the missing
// levels above "Skemio" to be made too; "Skemio" itself always is.
bool getAppDataFolderW(wchar_t* out, bool create = true);
bool getAppDataFolderW(core::string<wchar_t>& out, bool create = true);
bool getAppDataFolder(char* out, bool create = false);

// The private temporary folder, or the home folder when home is true, with a
// trailing '/'; empty when it cannot be had within capacity bytes.
void getTempFolder(char* out, u32 capacity, bool home);
void getTempFolderW(wchar_t* out, bool home = false);

// The settings base folder, created when missing, without a trailing '/';
// empty on failure. Both domains give the user's folder.
core::string<wchar_t> getAppSupportFolder(bool userDomain);

} // namespace os
} // namespace kel

using kel::os::createFolder;
using kel::os::createFolderW;
using kel::os::getAppDataFolder;
using kel::os::getAppDataFolderW;
using kel::os::getAppSupportFolder;
using kel::os::getBundleResourceFolder;
using kel::os::getBundleResourcePath;
using kel::os::getTempFolder;
using kel::os::getTempFolderW;
using kel::os::getUserDocumentsFolderW;
