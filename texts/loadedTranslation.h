#pragma once
// What a loaded translation leaves behind: the translated texts the text variables
// point at, and the property-window labels by attribute name. Both live until the
// process ends; nothing in them ever moves.
#include "core/dynarray.h"
#include "core/kelString.h"
#include "texts/uiTexts.h"

#include <string>

// Label of an attribute name, or null when the translation gives none (always null
// without a translation). Valid for the rest of the run.
const wchar_t* translatePropertyName(const char* attributeName);

// The attribute name whose label equals the text exactly; the first by byte order of
// the names when several do. Null when none does. Valid for the rest of the run.
const char* untranslatePropertyName(const wchar_t* label);

// Points every text back at English and forgets the loaded texts and labels.
// For tests: the program itself loads once and keeps the result.
void unloadTranslation();

// Applies the nodes of a translation file, in document order, to the text table and
// the property labels. The XML reading stays with the caller.
class TranslationApplier {
public:
    TranslationApplier();

    // A start tag (also an empty-element tag: isEmpty). nameAttribute is the value of
    // the attribute "name", or null without one.
    void elementStart(const char* elementName, const char* nameAttribute, bool isEmpty);
    // Text content in UTF-8 with the entities already replaced.
    void text(const char* utf8, kel::u32 length);
    void elementEnd();

    // How many interface texts the nodes so far replaced (property labels not counted).
    kel::u32 textsTranslated() const { return translated; }

private:
    kel::core::dynarray<STextRow> rows;
    kel::u32 translated = 0;
    const wchar_t** pendingText = nullptr;
    std::string pendingProperty;
};
