#pragma once
// Writer flags of the save entry points and WebDocument::writeElements.
#include "core/kelTypes.h"

// Remember the written file's name as the document's file path.
constexpr kel::u32 DOCUMENT_WRITE_REMEMBER_PATH = 1;
// Write the content of the embedded files (Save, Save As; not the clipboard).
constexpr kel::u32 DOCUMENT_WRITE_EMBEDDED_FILES = 2;
// A symbolic link in the target's place is replaced by the file, not
// followed: what it points to stays as it was (a link that was not there when
// the document was read).
constexpr kel::u32 DOCUMENT_WRITE_REPLACE_LINK = 4;
