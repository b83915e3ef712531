#pragma once
// The toolkit's own texts (the print preview's buttons and page counter, its
// standard dialogs) in the language the program speaks: the toolkit's
// translation catalogue, which the system installs apart from the toolkit.
#include <string>

namespace toolkitTranslations {

// Makes the toolkit's catalogue for a two-letter code the one its texts come
// from. Nothing for "en" or an empty code; when no catalogue for the code is
// installed the toolkit keeps its English texts and nothing is reported.
// True when a catalogue was loaded.
bool load(const std::string& code);

// Back to the toolkit's English texts.
void unload();

// Start-up: chooses and loads the program's language (loadStartupLanguage) and
// gives the toolkit the catalogue of the language the program then speaks, so
// the two never differ: English for a language without a translation of its
// own. Returns that language.
std::string loadStartupLanguages();

} // namespace toolkitTranslations
