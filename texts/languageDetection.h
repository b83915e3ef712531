#pragma once
// Choice of the user-interface language when the user has not picked one.
#include <string>
#include <vector>

// The two-letter code for a system language given as the toolkit's canonical locale
// name ("de_DE") and the user's preferred UI languages, most preferred first.
// The canonical name wins when it is language + region; otherwise the first preferred
// language counts when it is language + region. Both "de_DE" and "de-DE" forms are
// accepted. Anything else gives "en". The code is always two ASCII letters.
std::string chooseLanguageCode(const std::string& canonicalName, const std::vector<std::string>& preferredLanguages);

// chooseLanguageCode over what the system reports. The text stays valid until the
// next call.
const char* detectSystemLanguageCode();
