#pragma once
// Where embedded images of a document are extracted to when their stored
// path does not resolve on this machine:
//   <data folder>templatedata/<document name>_<hash of the document's own name>/
//       <file name>_<hash of the stored name>.<extension>
// The hash of the document file's absolute name keeps two documents of the
// same name apart, however each was named when it was opened, and gives the
// same file the same folder at every open; the document's name in front only
// helps a reader and is cut to fit one name on the disk. The stored name in
// the file name keeps two images of the same file name in one document apart.
// A file is only ever put where none is: a picture already put out is never
// replaced, so a program that shows it still saves what it showed.
#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
class ContentSignature;
namespace io {
class IReadFile;
}
} // namespace kel

namespace embedded_files {

using stringw = kel::core::string<wchar_t>;

// Longest path built for an extracted file, in characters.
constexpr kel::u32 kMaxExtractionPathLength = 2047;

// Longest single name the file systems take, in bytes.
constexpr kel::u32 kMaxFileNameBytes = 255;

// A 64-bit FNV-1a over the code units, its bits mixed, as lower-case
// hexadecimal of digits characters (at most 16).
stringw hashText(const stringw& text, kel::u32 digits);

// What the folder of the document read from path is keyed by: the file's own
// absolute name (kel::io::canonicalFileName), each byte of it that is no part
// of UTF-8 kept apart as the unit 0xDC00 + byte. Empty for an empty path.
stringw documentKey(const stringw& path);

// The file name a stored name extracts to; false for a stored name whose file
// name is empty, "." or "..", or too long for one name on the disk. A variant
// above 0 names the variant-th other file for the same stored name, for when
// the first name holds other bytes.
bool makeExtractedFileName(const stringw& storedName, stringw& out, kel::u32 variant = 0);

// The folder for the document of that key (documentKey), with a trailing '/';
// false when the data folder is missing. Nothing below the data folder is made
// yet: a folder appears only when a file goes into it. Units no file name can
// hold (a name that is not UTF-8, its bytes kept apart as escapes) show as
// U+FFFD in the folder's name, cut at a character to leave room for the hash,
// which is of the key whole.
bool makeExtractionFolderPath(const stringw& documentKey, stringw& out);

// The full path for one stored name; false when the name is refused or the
// path would be longer than kMaxExtractionPathLength.
bool makeExtractionPath(const stringw& folder, const stringw& storedName, stringw& out, kel::u32 variant = 0);

// Puts content (read from its start) into folder for storedName, making the
// folder when missing: at the first name for it that holds these bytes
// already, else at the first that is free. 0 with placed set, else the
// system's reason (ENAMETOOLONG for a name refused). content is left at its
// start. signature, when given, is set to the signature of the content, taken
// as it is copied or compared: the file placed is never read again for it.
int placeExtractedFile(const stringw& folder, const stringw& storedName, kel::io::IReadFile* content, stringw& placed,
                       kel::ContentSignature* signature = nullptr);

// True when the file at path holds exactly the bytes of source from its
// current position on; source is left where it was. Opening a document again
// then does not write its images again. The bytes compared are added to
// signature when given (all of them when the answer is true).
bool fileHoldsContent(const stringw& path, kel::io::IReadFile* source, kel::ContentSignature* signature = nullptr);

} // namespace embedded_files
