#pragma once
// Path text between the wide form the program keeps and the UTF-8 bytes the
// system takes. A path whose two forms do not name the same file (ill-formed
// UTF-8, code points without a UTF-8 form) is refused rather than altered:
// an altered path names another file.
#include "core/kelString.h"

namespace kel {
namespace io {

bool widePathToUtf8(const wchar_t* path, core::string<char>& utf8);
bool utf8PathToWide(const char* path, core::string<wchar_t>& wide);

} // namespace io
} // namespace kel
