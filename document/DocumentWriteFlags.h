#pragma once
// Writer flags of the save entry points and WebDocument::writeElements.
#include "core/kelTypes.h"

// Remember the written file's name as the document's file path.
constexpr kel::u32 DOCUMENT_WRITE_REMEMBER_PATH = 1;
// Write the content of the embedded files (Save, Save As; not the clipboard).
constexpr kel::u32 DOCUMENT_WRITE_EMBEDDED_FILES = 2;
