#pragma once
// Path text between the wide form the program keeps and the UTF-8 bytes the
// system takes. A path whose two forms do not name the same file (ill-formed
// UTF-8, code points without a UTF-8 form) is refused rather than altered:
// an altered path names another file.
#include <string>

#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
namespace io {

bool widePathToUtf8(const wchar_t* path, core::string<char>& utf8);
bool utf8PathToWide(const char* path, core::string<wchar_t>& wide);

// A name as the system gives it (bytes) as wide text: each well-formed UTF-8
// sequence as its character, each other byte b as badByte(b).
core::string<wchar_t> decodeNameBytes(const std::string& bytes, wchar_t (*badByte)(u8));

// The file's own absolute name, as bytes: the same whichever folder path was
// named from and through whichever links. Where the file cannot be found
// (gone, or no file at all) the name made absolute against the working folder
// with "." and ".." taken out. False only for an empty path or one that is not
// a name the system takes.
bool canonicalFileName(const wchar_t* path, std::string& bytes);

// The most characters a path takes in a message. A message box cannot wrap a
// name without spaces, and a file name may take 255 bytes, a path 4,095: so
// long a line would make the box wider than the screen.
constexpr u32 kMostShownPathCharacters = 100;
// path as a message shows it: whole when it has at most
// kMostShownPathCharacters characters, else its start and its end (where the
// file's own name is), with an ellipsis (U+2026) between, kMostShownPathCharacters in all.
// Only for showing: the text names no file.
core::string<wchar_t> shownInMessage(const core::string<wchar_t>& path);

} // namespace io
} // namespace kel
