#include "texts/uiTexts.h"
#include "texts/languageLoader.h"
#include <cstring>

#define SKEMIO_TEXT(key, english) const wchar_t* key = english;
#include "texts/uiTextList.h"
#undef SKEMIO_TEXT

namespace {

// The English defaults are string literals, so the rows can point at them directly
// and restoring English never depends on a variable's current value.
const STextRow kRows[] = {
#define SKEMIO_TEXT(key, english) {#key, &key, english},
#include "texts/uiTextList.h"
#undef SKEMIO_TEXT
};

static_assert(sizeof(kRows) / sizeof(kRows[0]) == kUiTextCount, "row count and text list differ");

} // namespace

const STextRow* getUiTextTable()
{
    return kRows;
}

void LanguageLoader::registerTexts(kel::core::dynarray<STextRow>& rows)
{
    for (const STextRow& row : kRows)
        rows.pushBack(row);
}

const STextRow* findUiText(const char* key)
{
    if (!key)
        return nullptr;
    for (const STextRow& row : kRows) {
        if (std::strcmp(row.key, key) == 0)
            return &row;
    }
    return nullptr;
}

void restoreEnglishTexts()
{
    for (const STextRow& row : kRows)
        *row.text = row.english;
}
