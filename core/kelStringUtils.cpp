/*
 * Edits, converts and splits core strings of both unit widths. The wide and narrow overloads
 * forward to one template per task, so a change there reaches both. The two conversions share a
 * pattern: allocate for the worst case, let the converter advance the write pointer, then put a
 * zero where it stopped.
 */
#include "core/kelStringUtils.h"
#include <memory>
#include "core/utfConvert.h"

namespace kel {
namespace core {
namespace {

template <typename T>
void replaceAllUnits(string<T>& text, const string<T>& search, const string<T>& replacement)
{
    const s32 searchLength = static_cast<s32>(search.size());
    s32 pos = 0;
    for (;;) {
        const s32 p = text.find(search, pos);
        if (p == -1)
            return;
        string<T> changed;
        if (p > 0)
            changed = text.subString(0, p);
        changed.reserve(text.size() - searchLength + replacement.size() + 1);
        changed += replacement;
        changed += text.subString(p + searchLength, static_cast<s32>(text.size()) - p - searchLength);
        // Going on behind the inserted text keeps the loop finite when the replacement contains
        // the search text: "X" to "XX" in "aXb" gives "aXXb" with pos 3, at the 'b'.
        pos = p + static_cast<s32>(replacement.size());
        text = changed;
    }
}

template <typename T>
string<T> fileNameOfPath(const string<T>& path, bool keepExtension, string<T>* extensionOut)
{
    const s32 size = static_cast<s32>(path.size());
    const s32 slash = path.findLast(static_cast<T>('/'));
    const s32 backslash = path.findLast(static_cast<T>('\\'));
    const s32 s = slash > backslash ? slash : backslash;
    // Only a dot inside the name itself, after its first unit, starts the extension.
    s32 d = path.findLast(static_cast<T>('.'));
    // Without a separator s is -1, so a dot at 0 is refused as a leading one. In "dir.d/name" the
    // dot at 3 lies before the slash at 5 and is dropped too.
    if (d <= s + 1)
        d = -1;
    if (extensionOut)
        *extensionOut = d == -1 ? string<T>() : path.subString(d + 1, size - d - 1);
    // e counts the dot and extension to cut off: "a/b.tar.gz" has size 10, s 1 and d 7, so e is 3
    // and the result is the 5 units from 2, "b.tar".
    const s32 e = (keepExtension || d == -1) ? 0 : size - d;
    return path.subString(s + 1, size - s - e - 1);
}

bool isSafeUnit(u32 c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

} // namespace

void replaceAll(stringw& text, const stringw& search, const stringw& replacement)
{
    replaceAllUnits(text, search, replacement);
}

void replaceAll(stringc& text, const stringc& search, const stringc& replacement)
{
    replaceAllUnits(text, search, replacement);
}

void makeSafeFileName(stringw& name)
{
    for (u32 i = 0; i < name.size(); ++i)
        if (!isSafeUnit(static_cast<u32>(name[i])))
            name[i] = L'_';
    if (name.size() == 0)
        name = L"unnamed";
}

stringc wideToUTF8(const stringw& text)
{
    // Four bytes per code unit is the most UTF-8 needs.
    const std::size_t room = std::size_t(4) * text.size();
    std::unique_ptr<char[]> bytes(new char[room + 1]);
    const wchar_t* source = text.c_str();
    char* target = bytes.get();
    convertUTF32toUTF8(source, text.c_str() + text.size(), target, bytes.get() + room, EUTF_LENIENT);
    if (target == bytes.get())
        return stringc();
    *target = 0;
    return stringc(bytes.get());
}

stringw UTF8ToWide(const stringc& text)
{
    // A code point takes at least one byte, so the byte count bounds the units; one more holds the
    // closing zero.
    const std::size_t room = text.size();
    std::unique_ptr<wchar_t[]> units(new wchar_t[room + 1]);
    const char* source = text.c_str();
    wchar_t* target = units.get();
    convertUTF8toUTF32(source, text.c_str() + text.size(), target, units.get() + room, EUTF_LENIENT);
    if (target == units.get())
        return stringw();
    *target = 0;
    return stringw(units.get());
}

stringc getFileNameOfPath(const stringc& path, bool keepExtension, stringc* extensionOut)
{
    return fileNameOfPath(path, keepExtension, extensionOut);
}

stringw getFileNameOfPath(const stringw& path, bool keepExtension, stringw* extensionOut)
{
    return fileNameOfPath(path, keepExtension, extensionOut);
}

} // namespace core
} // namespace kel
