#pragma once
// The values the program keeps between runs, in the settings store under the key
// sAppRegistryPath. Each call opens the key, reads or writes, and closes it again;
// closing writes the file when something changed.
#include "core/dynarray.h"
#include "core/kelString.h"

// The stored value of a name, whole; empty when absent.
kel::core::stringw readSettingString(const wchar_t* name);
// The stored value of a name, whole, into value; false (value untouched) when absent,
// so that a value stored empty can mean something of its own.
bool findSettingString(const wchar_t* name, kel::core::stringw& value);

// "Language": a two-letter code, or empty for the system language. Read trimmed of
// blanks, tabs and line ends and cut to two characters.
kel::core::stringw getLanguageSetting();
void setLanguageSetting(const kel::core::stringw& text);

// "LastSaveFilePath": the folder of the last opened or saved document.
kel::core::stringw getLastSaveFilePath();
void setLastSaveFilePath(const kel::core::stringw& folder);
void setLastSaveFilePath(const wchar_t* folder);
// Narrow folders are UTF-8 (as the file dialogs and the C library give them).
void setLastSaveFilePath(const char* utf8Folder);
void setLastSaveFilePath(const kel::core::stringc& utf8Folder);

// "UpdateCheckLastDate": "day month year" of the last update check.
kel::core::stringw getUpdateCheckLastDate();
void setUpdateCheckLastDate(const kel::core::stringw& text);

// "UpdateCheckEndpoint": scheme and host of the server the update check asks. When the
// preference is absent, our own address (kDefaultUpdateCheckEndpoint); stored empty, or
// anything but an https address, the program never checks (the panel decides that).
extern const wchar_t* const kDefaultUpdateCheckEndpoint;
kel::core::stringw getUpdateCheckEndpoint();
void setUpdateCheckEndpoint(const kel::core::stringw& endpoint);

// The update check runs every three days; the interval is not stored.
int getUpdateCheckIntervalDays();
void setUpdateCheckIntervalDays(int days);

// Maximum number of recent files kept.
constexpr int kMaxRecentFiles = 6;

// Appends "recentFile1", "recentFile2", ... to list, newest first, up to six; the
// first missing or blank entry ends the list. Entries come back untrimmed.
void loadRecentFiles(kel::core::dynarray<kel::core::stringw>& list);
// Stores the entries as "recentFile1".."recentFileN" and an empty "recentFileN+1"
// that ends the list for the next load.
void saveRecentFiles(const kel::core::dynarray<kel::core::stringw>& list);
