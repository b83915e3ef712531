#include "core/kelRegistry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstring>
#include <vector>

#include "core/IReadFile.h"
#include "core/atomicFileReplace.h"
#include "core/base64.h"
#include "core/filePathText.h"
#include "core/linkedlist.h"
#include "core/osFolders.h"

namespace kel {
namespace os {

namespace {

// Larger settings files are damage, not settings.
constexpr long MAX_SETTINGS_FILE = 16L * 1024 * 1024;
// Appended to the name of a settings file that could not be read, when a new one
// takes its place.
constexpr const char* kUnreadableSuffix = ".unreadable";

// Open keys, innermost last; freed at exit without writing anything.
core::linkedlist<SRegistryKey>& registryKeyStack()
{
    static core::linkedlist<SRegistryKey> RegistryKeyStack;
    return RegistryKeyStack;
}

// Code unit by code unit as unsigned values, a prefix first: a total order
// even for units beyond Unicode that a damaged file may hold.
bool nameBefore(const core::string<wchar_t>& a, const core::string<wchar_t>& b)
{
    const u32 common = a.size() < b.size() ? a.size() : b.size();
    for (u32 i = 0; i < common; ++i) {
        const u32 x = static_cast<u32>(a[i]);
        const u32 y = static_cast<u32>(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// First index whose name is not below name.
u32 lowerBound(const core::dynarray<SRegistryValue>& values, const core::string<wchar_t>& name)
{
    u32 low = 0;
    u32 high = values.size();
    while (low < high) {
        const u32 middle = low + (high - low) / 2;
        if (nameBefore(values[middle].Name, name))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void appendEscaped(core::string<wchar_t>& out, const core::string<wchar_t>& text, bool isName)
{
    for (u32 i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\\')
            out.append(L"\\\\");
        else if (c == L'\n')
            out.append(L"\\n");
        else if (c == L'=' && isName)
            out.append(L"\\=");
        else
            out.append(c);
    }
}

// Unescapes [begin, end); with stopAtEquals it ends at the first raw '=' and
// returns where it stopped.
const wchar_t* readEscaped(const wchar_t* begin, const wchar_t* end, bool stopAtEquals, std::wstring& out)
{
    const wchar_t* p = begin;
    for (; p < end; ++p) {
        if (*p == L'=' && stopAtEquals)
            return p;
        if (*p == L'\\' && p + 1 < end) {
            const wchar_t next = p[1];
            if (next == L'n' || next == L'\\' || next == L'=') {
                out += next == L'n' ? L'\n' : next;
                ++p;
                continue;
            }
        }
        out += *p;
    }
    return p;
}

bool isKeyComponent(const wchar_t* begin, const wchar_t* end)
{
    const long length = end - begin;
    if (length == 0)
        return false;
    if (length == 1 && begin[0] == L'.')
        return false;
    if (length == 2 && begin[0] == L'.' && begin[1] == L'.')
        return false;
    return true;
}

// Components separated by single '\\': none empty, none "." or "..", no '/'.
bool isValidKeyPath(const wchar_t* keyPath)
{
    if (!keyPath || !*keyPath)
        return false;
    const wchar_t* component = keyPath;
    for (const wchar_t* p = keyPath;; ++p) {
        if (*p == L'/')
            return false;
        if (*p == L'\\' || *p == 0) {
            if (!isKeyComponent(component, p))
                return false;
            if (*p == 0)
                return true;
            component = p + 1;
        }
    }
}

// Enters values as set() would in the order they were read: a later value of a name
// replaces an earlier one, and every value read replaces the key's own of that name.
void mergeValues(const std::vector<SRegistryValue>& parsed, SRegistryKey& key)
{
    if (parsed.empty())
        return;
    // The order is found on positions, so no value is moved while sorting.
    std::vector<u32> order(parsed.size());
    for (u32 i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&parsed](u32 a, u32 b) { return nameBefore(parsed[a].Name, parsed[b].Name); });
    const bool fresh = key.Values.empty();
    core::dynarray<SRegistryValue> merged;
    core::dynarray<SRegistryValue>& into = fresh ? key.Values : merged;
    into.reallocate(key.Values.size() + static_cast<u32>(parsed.size()));
    u32 old = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const SRegistryValue& value = parsed[order[i]];
        // Of a run of equal names only the last one read counts.
        if (i + 1 < order.size() && parsed[order[i + 1]].Name == value.Name)
            continue;
        if (!fresh) {
            while (old < key.Values.size() && nameBefore(key.Values[old].Name, value.Name))
                merged.pushBack(key.Values[old++]);
            if (old < key.Values.size() && key.Values[old].Name == value.Name)
                ++old;
        }
        into.pushBack(value);
    }
    if (!fresh) {
        while (old < key.Values.size())
            merged.pushBack(key.Values[old++]);
        key.Values = merged;
    }
}

// Whether anything (a file, a folder, a FIFO, a link) stands at path.
bool somethingAt(const core::string<wchar_t>& path)
{
    core::string<char> utf8;
    struct stat info;
    return io::widePathToUtf8(path.c_str(), utf8) && ::lstat(utf8.c_str(), &info) == 0;
}

// Moves an unreadable settings file aside, beside the new one, so that replacing it
// loses nothing the user may still want. False when it is still in the way.
bool keepAside(const core::string<wchar_t>& path)
{
    core::string<char> from;
    if (!io::widePathToUtf8(path.c_str(), from))
        return false;
    core::string<char> to(from);
    to.append(kUnreadableSuffix);
    return std::rename(from.c_str(), to.c_str()) == 0 || !somethingAt(path);
}

bool readKeyFile(const core::string<wchar_t>& path, SRegistryKey& key)
{
    io::IReadFile* file = io::createReadFile(path.c_str());
    if (!file) {
        // Missing is a first start; anything else there (a folder, a FIFO, a file we
        // may not read) is a settings file we cannot read.
        key.Unreadable = somethingAt(path);
        return false;
    }
    const long size = file->getSize();
    if (size > MAX_SETTINGS_FILE) {
        key.Unreadable = true;
    } else if (size > 0) {
        std::string content(static_cast<size_t>(size), '\0');
        const s32 got = file->read(&content[0], static_cast<u32>(size));
        if (got > 0)
            decodeRegistryFile(content.data(), static_cast<size_t>(got), key);
        if (got != static_cast<s32>(size))
            key.Unreadable = true;
    }
    file->drop();
    return true;
}

} // namespace

const core::string<wchar_t>* SRegistryKey::find(const wchar_t* name) const
{
    if (!name)
        return nullptr;
    const core::string<wchar_t> wanted(name);
    const u32 at = lowerBound(Values, wanted);
    if (at < Values.size() && Values[at].Name == wanted)
        return &Values[at].Value;
    return nullptr;
}

void SRegistryKey::set(const core::string<wchar_t>& name, const core::string<wchar_t>& value)
{
    const u32 at = lowerBound(Values, name);
    if (at < Values.size() && Values[at].Name == name) {
        Values[at].Value = value;
        return;
    }
    SRegistryValue entry;
    entry.Name = name;
    entry.Value = value;
    Values.insert(entry, at);
}

core::string<wchar_t> serializeRegistryValues(const SRegistryKey& key)
{
    core::string<wchar_t> text;
    u32 estimate = 1;
    for (u32 i = 0; i < key.Values.size(); ++i)
        estimate += 2 * (key.Values[i].Name.size() + key.Values[i].Value.size()) + 2;
    text.reserve(estimate);
    for (u32 i = 0; i < key.Values.size(); ++i) {
        appendEscaped(text, key.Values[i].Name, true);
        text.append(L'=');
        appendEscaped(text, key.Values[i].Value, false);
        text.append(L'\n');
    }
    return text;
}

void parseRegistryValues(const wchar_t* text, u32 length, SRegistryKey& key)
{
    if (!text)
        return;
    // Values are gathered first and put in order once: entering them one by one would
    // shift the whole array for each and make a large file take quadratic time.
    std::vector<SRegistryValue> parsed;
    const wchar_t* end = text + length;
    const wchar_t* line = text;
    while (line < end) {
        const wchar_t* lineEnd = line;
        while (lineEnd < end && *lineEnd != L'\n')
            ++lineEnd;
        std::wstring name;
        const wchar_t* equals = readEscaped(line, lineEnd, true, name);
        if (equals < lineEnd && !name.empty()) {
            std::wstring value;
            readEscaped(equals + 1, lineEnd, false, value);
            parsed.push_back(SRegistryValue{core::string<wchar_t>(name.c_str(), static_cast<u32>(name.size())),
                                            core::string<wchar_t>(value.c_str(), static_cast<u32>(value.size()))});
        }
        line = lineEnd + 1;
    }
    mergeValues(parsed, key);
}

std::string encodeRegistryFile(const SRegistryKey& key)
{
    const core::string<wchar_t> text = serializeRegistryValues(key);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()) * 4);
    for (u32 i = 0; i < text.size(); ++i) {
        const u32 unit = static_cast<u32>(text[i]);
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
        bytes += static_cast<char>((unit >> 16) & 0xFF);
        bytes += static_cast<char>((unit >> 24) & 0xFF);
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return std::string();
    return core::base64Encode(bytes.data(), static_cast<s32>(bytes.size()));
}

void decodeRegistryFile(const char* content, size_t size, SRegistryKey& key)
{
    if (!content || size == 0)
        return;
    bool whole = false;
    const std::string bytes = core::base64Decode(content, size, &whole);
    // Whole UTF-32LE units up to the first zero unit.
    std::wstring text;
    text.reserve(bytes.size() / 4);
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        const u32 unit = static_cast<u32>(static_cast<unsigned char>(bytes[i])) |
                         static_cast<u32>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                         static_cast<u32>(static_cast<unsigned char>(bytes[i + 2])) << 16 |
                         static_cast<u32>(static_cast<unsigned char>(bytes[i + 3])) << 24;
        if (unit == 0)
            break;
        text += static_cast<wchar_t>(unit);
    }
    // Damage, a stray part of a unit or a zero unit: the file was not what we write.
    if (!whole || i != bytes.size())
        key.Unreadable = true;
    parseRegistryValues(text.data(), static_cast<u32>(text.size()), key);
}

core::string<wchar_t> registryKeyToFilePath(const wchar_t* keyPath, bool userDomain)
{
    if (!isValidKeyPath(keyPath))
        return core::string<wchar_t>();
    core::string<wchar_t> relative(keyPath);
    relative.replace(L'\\', L'/');
    if (relative.size() > 9 && std::wcsncmp(relative.c_str(), L"Software/", 9) == 0)
        relative = relative.subString(9, static_cast<s32>(relative.size() - 9));

    core::string<wchar_t> path = getAppSupportFolder(userDomain);
    if (path.empty())
        return core::string<wchar_t>();
    if (path[path.size() - 1] != L'/')
        path.append(L'/');
    path.append(relative);

    const s32 slash = path.findLast(L'/', -1);
    const core::string<wchar_t> folder = path.subString(0, slash + 1);
    const core::string<wchar_t> leaf = path.subString(slash + 1, static_cast<s32>(path.size()) - slash - 1);
    if (!createFolderW(folder.c_str()))
        return core::string<wchar_t>();
    core::string<wchar_t> file = folder;
    file.append(L'.');
    file.append(leaf);
    core::string<char> utf8;
    if (!io::widePathToUtf8(file.c_str(), utf8) || utf8.size() >= MAX_PATH_BUFFER)
        return core::string<wchar_t>();
    return file;
}

bool openRegistryKey(const wchar_t* keyPath, bool userDomain)
{
    core::linkedlist<SRegistryKey>& stack = registryKeyStack();
    // A key is pushed even when no file can be named: every open is matched
    // by a close, which must not pop the key around it.
    stack.push_back(SRegistryKey());
    const core::string<wchar_t> path = registryKeyToFilePath(keyPath, userDomain);
    if (path.empty())
        return false;
    return readKeyFile(path, *stack.getLast());
}

bool closeRegistryKey(const wchar_t* keyPath, bool userDomain)
{
    core::linkedlist<SRegistryKey>& stack = registryKeyStack();
    if (stack.empty())
        return false;
    bool written = true;
    const SRegistryKey& key = *stack.getLast();
    if (key.Dirty) {
        const core::string<wchar_t> path = registryKeyToFilePath(keyPath, userDomain);
        if (path.empty() || (key.Unreadable && !keepAside(path))) {
            written = false;
        } else {
            const std::string content = encodeRegistryFile(key);
            written = io::atomicReplaceFile(path.c_str(), content.data(), static_cast<u32>(content.size()));
        }
    }
    stack.erase(stack.getLast());
    return written;
}

SRegistryKey* getCurrentRegistryKey()
{
    core::linkedlist<SRegistryKey>& stack = registryKeyStack();
    if (stack.empty())
        return nullptr;
    return &*stack.getLast();
}

bool queryRegistryString(s32, const wchar_t*, const wchar_t* name, wchar_t* buffer, s32 capacity)
{
    const SRegistryKey* key = getCurrentRegistryKey();
    if (!key || !buffer || capacity <= 0)
        return false;
    const core::string<wchar_t>* value = key->find(name);
    if (!value)
        return false;
    u32 length = value->size();
    if (length > static_cast<u32>(capacity) - 1)
        length = static_cast<u32>(capacity) - 1;
    std::memcpy(buffer, value->c_str(), length * sizeof(wchar_t));
    buffer[length] = 0;
    return true;
}

// Decimal, after leading white space and an optional sign; digits stop at the
// first other character; saturated at the int range.
bool queryRegistryInt(s32, const wchar_t*, const wchar_t* name, s32* result)
{
    const SRegistryKey* key = getCurrentRegistryKey();
    if (!key || !result)
        return false;
    const core::string<wchar_t>* value = key->find(name);
    if (!value)
        return false;
    const wchar_t* p = value->c_str();
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    long long number = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        number = number * 10 + (*p - L'0');
        if (number > 2147483648LL)
            number = 2147483648LL;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        number = INT_MAX;
    *result = static_cast<s32>(number);
    return true;
}

bool queryRegistryInt(s32 root, const wchar_t* keyPath, const wchar_t* name, s32& result)
{
    return queryRegistryInt(root, keyPath, name, &result);
}

bool setRegistryString(s32, const wchar_t*, const wchar_t* name, const wchar_t* value)
{
    SRegistryKey* key = getCurrentRegistryKey();
    if (!key || !name || !value)
        return false;
    key->set(core::string<wchar_t>(name), core::string<wchar_t>(value));
    key->Dirty = true;
    return true;
}

bool setRegistryInt(s32 root, const wchar_t* keyPath, const wchar_t* name, s32 value)
{
    return setRegistryString(root, keyPath, name, core::string<wchar_t>(value).c_str());
}

} // namespace os
} // namespace kel
