#pragma once
// Settings kept like a registry: a key is one hidden file in the settings
// folder ("Software\\Orvanta\\Skemio" lives in <config>/Orvanta/.Skemio),
// read whole when the key is opened and written whole (atomically) when it
// is closed after a change. Keys are opened on a stack; queries and sets
// work on the innermost one.
//
// File content: base64 of the UTF-32LE text "name=value\n..." in ascending
// name order. A '\\' or a line feed in a name or value is written as "\\\\"
// or "\\n", and a '=' in a name as "\\=", so every value reads back as set.
// Reading skips white space in the base64, so a file written by hand with a
// tool that wraps its lines reads whole.
#include <string>
#include "core/dynarray.h"
#include "core/kelString.h"

namespace kel {
namespace os {

struct SRegistryValue {
    core::string<wchar_t> Name;
    core::string<wchar_t> Value;
};

// One open key: values ordered by their names' code units.
struct SRegistryKey {
    core::dynarray<SRegistryValue> Values;
    bool Dirty = false;
    // Its file was there but could not be read whole (not a file we may read, over
    // 16 MB, or not the base64 of UTF-32 text we write): Values hold what could be
    // read, and before a close writes a new file the old one moves aside, to its name
    // followed by ".unreadable".
    bool Unreadable = false;

    // The value of name, or null.
    const core::string<wchar_t>* find(const wchar_t* name) const;
    // Adds or replaces (does not touch Dirty).
    void set(const core::string<wchar_t>& name, const core::string<wchar_t>& value);
};

bool openRegistryKey(const wchar_t* keyPath, bool userDomain);
bool closeRegistryKey(const wchar_t* keyPath, bool userDomain);
// Root and key path are accepted for the calling convention; the current key answers.
bool queryRegistryString(s32 root, const wchar_t* keyPath, const wchar_t* name, wchar_t* buffer, s32 capacity);
bool queryRegistryInt(s32 root, const wchar_t* keyPath, const wchar_t* name, s32* value);
bool queryRegistryInt(s32 root, const wchar_t* keyPath, const wchar_t* name, s32& value);
bool setRegistryString(s32 root, const wchar_t* keyPath, const wchar_t* name, const wchar_t* value);
bool setRegistryInt(s32 root, const wchar_t* keyPath, const wchar_t* name, s32 value);
SRegistryKey* getCurrentRegistryKey();

// The settings file of a key, its folder created; empty when the key has an
// empty component, a "." or "..", a '/', or no settings folder exists.
core::string<wchar_t> registryKeyToFilePath(const wchar_t* keyPath, bool userDomain);

// The text form and the file form of a key's values.
core::string<wchar_t> serializeRegistryValues(const SRegistryKey& key);
void parseRegistryValues(const wchar_t* text, u32 length, SRegistryKey& key);
std::string encodeRegistryFile(const SRegistryKey& key);
// Whatever decodes before the first damage is kept; damage marks the key Unreadable.
void decodeRegistryFile(const char* content, size_t size, SRegistryKey& key);

} // namespace os
} // namespace kel

using kel::os::closeRegistryKey;
using kel::os::getCurrentRegistryKey;
using kel::os::openRegistryKey;
using kel::os::queryRegistryInt;
using kel::os::queryRegistryString;
using kel::os::setRegistryInt;
using kel::os::setRegistryString;
using kel::os::SRegistryKey;
