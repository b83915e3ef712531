#pragma once
// Translation files: "language/skemio_language_<code>.xml" among the resources.
// Entries are <str name="sKey">text</str> for user-interface texts and
// <str name="pAttributeName">label</str> for the labels the property window shows.
#include <string>

#include "core/dynarray.h"
#include "texts/uiTexts.h"

namespace kel {
namespace io {
class IKelXMLReader;
}
} // namespace kel

class LanguageLoader {
public:
    // Applies the translation file of a two-letter code over the built-in English
    // texts and fills the property labels. Null, "en", a missing file or one that
    // cannot be read leave the English texts. Reports nothing to the user; true
    // when the file translated at least one text, so the program speaks the language.
    bool load(const char* code);

    // The rows of the text table in their fixed order.
    static void registerTexts(kel::core::dynarray<STextRow>& rows);
};

// The start-up choice: the "Language" preference, or the system language when it is
// empty; then load. Runs before the first window is built. Returns the language the
// program's texts now speak, for the toolkit's own texts to follow it: the code
// chosen when its translation was read, "en" when the program has none for it (a
// French system gets English menus, so the print preview must not speak French).
std::string loadStartupLanguage();

// Applies every entry a reader delivers, in document order, as load does for a file.
// Returns how many interface texts it replaced.
kel::u32 applyTranslation(kel::io::IKelXMLReader& reader);
