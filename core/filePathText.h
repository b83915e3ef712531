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

} // namespace io
} // namespace kel
