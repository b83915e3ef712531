#pragma once
// Free functions around the core string: replacing text, safe file names,
// UTF-8 conversion and the file name of a path.
#include "core/kelString.h"

namespace kel {
namespace core {

// Replaces every occurrence of search; text brought in by a replacement is not searched again.
// An empty search text changes nothing.
void replaceAll(stringw& text, const stringw& search, const stringw& replacement);
void replaceAll(stringc& text, const stringc& search, const stringc& replacement);

// Every unit other than 'A'-'Z', 'a'-'z', '0'-'9' and '.' becomes '_'; an empty name becomes "unnamed".
// "." and ".." pass: this names things for display, it does not sanitise file-system paths.
void makeSafeFileName(stringw& name);

// UTF-8 bytes of the text, lenient (UTF-32 values without a legal form become U+FFFD).
stringc wideToUTF8(const stringw& text);

// Code points of UTF-8 text. Conversion stops at the first ill-formed sequence and keeps
// what came before it; nothing converted gives the empty string.
stringw UTF8ToWide(const stringc& text);

// The part after the last '/' or '\', without its extension unless keepExtension.
// The extension is the text after the last '.' of that part; a leading dot (".hidden")
// starts a name, not an extension. extensionOut, when given, receives the extension.
stringc getFileNameOfPath(const stringc& path, bool keepExtension, stringc* extensionOut = nullptr);
stringw getFileNameOfPath(const stringw& path, bool keepExtension, stringw* extensionOut = nullptr);
// C texts pick their own width (either string type would take them).
inline stringc getFileNameOfPath(const char* path, bool keepExtension, stringc* extensionOut = nullptr)
{
    return getFileNameOfPath(stringc(path), keepExtension, extensionOut);
}
inline stringw getFileNameOfPath(const wchar_t* path, bool keepExtension, stringw* extensionOut = nullptr)
{
    return getFileNameOfPath(stringw(path), keepExtension, extensionOut);
}

} // namespace core
} // namespace kel

using kel::core::getFileNameOfPath;
