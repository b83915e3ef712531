#pragma once
// Every text the program shows is one of these variables. Code reads the variable at
// the moment it builds a menu, window or message; the translation loader replaces
// them once at start-up, before any window exists.
#include "core/kelTypes.h"

#define SKEMIO_TEXT(key, english) extern const wchar_t* key;
#include "texts/uiTextList.h"
#undef SKEMIO_TEXT

// One row of the registration table: the key, the variable bound to it and the
// built-in English text.
struct STextRow {
    const char* key;
    const wchar_t** text;
    const wchar_t* english;
};

// Number of rows of the registration table.
#define SKEMIO_TEXT(key, english) +1
constexpr kel::u32 kUiTextCount = 0
#include "texts/uiTextList.h"
    ;
#undef SKEMIO_TEXT

// The registration table in its fixed order (kUiTextCount rows).
const STextRow* getUiTextTable();

// The row of a key (exact, case-sensitive), or null.
const STextRow* findUiText(const char* key);

// Points every variable back at its built-in English text. Loaded translations stay
// owned by the loader; only the variables change.
void restoreEnglishTexts();
