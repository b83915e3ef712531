#pragma once
// Where embedded images of a document are extracted to when their stored
// path does not resolve on this machine:
//   <data folder>templatedata/<document name>_<hash of the document's path>/
//       <file name>_<hash of the stored name>.<extension>
// The document's path in the folder name keeps two documents of the same
// name apart, and gives the same document the same folder at every open; the
// stored name in the file name keeps two images of the same file name in one
// document apart.
#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
namespace io {
class IReadFile;
}
} // namespace kel

namespace embedded_files {

using stringw = kel::core::string<wchar_t>;

// Longest path built for an extracted file, in characters.
constexpr kel::u32 kMaxExtractionPathLength = 2047;

// FNV-1a over the code units, as lower-case hexadecimal of digits characters
// (at most 16).
stringw hashText(const stringw& text, kel::u32 digits);

// The file name a stored name extracts to; false for a stored name whose file
// name is empty, "." or "..", or too long for one name on the disk.
bool makeExtractedFileName(const stringw& storedName, stringw& out);

// The folder for the document at documentPath, with a trailing '/'; false when
// the data folder is missing. Nothing below the data folder is made yet: a
// folder appears only when a file goes into it (createExtractionFolder).
// documentPath may hold units no file name can (a name that is not UTF-8,
// its bytes kept apart as escapes): they show as U+FFFD in the folder's name,
// while its hash is of documentPath whole.
bool makeExtractionFolderPath(const stringw& documentPath, stringw& out);
// Creates the folder makeExtractionFolderPath named, and its parent.
bool createExtractionFolder(const stringw& folder);

// The full path for one stored name; false when the name is refused or the
// path would be longer than kMaxExtractionPathLength.
bool makeExtractionPath(const stringw& folder, const stringw& storedName, stringw& out);

// True when the file at path holds exactly the bytes of source from its
// current position on; source is left where it was. Opening a document again
// then does not write its images again.
bool fileHoldsContent(const stringw& path, kel::io::IReadFile* source);

} // namespace embedded_files
