/*
 * Picks a two-letter language code from the system locale or, failing that, from the first
 * preferred language. The choice itself works on plain strings, so it can run without asking the
 * system; the other function only gathers the input and keeps the result.
 */
#include "texts/languageDetection.h"

#include <wx/intl.h>
#include <wx/uilocale.h>

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Language + region: two letters and the region separator right after them. A
// three-letter language ("ast_ES") or a bare language ("de") does not qualify.
bool takeLanguageWithRegion(const std::string& name, std::string& code)
{
    if (name.size() < 3 || (name[2] != '_' && name[2] != '-'))
        return false;
    if (!isAsciiLetter(name[0]) || !isAsciiLetter(name[1]))
        return false;
    // Letter case is kept, so "DE-de" gives "DE".
    code = name.substr(0, 2);
    return true;
}

} // namespace

std::string chooseLanguageCode(const std::string& canonicalName, const std::vector<std::string>& preferredLanguages)
{
    std::string code;
    if (takeLanguageWithRegion(canonicalName, code))
        return code;
    // Only the first preference counts: "de" followed by "fr-FR" gives "en", not "fr".
    if (!preferredLanguages.empty() && takeLanguageWithRegion(preferredLanguages.front(), code))
        return code;
    return "en";
}

const char* detectSystemLanguageCode()
{
    // Static, so the returned pointer outlives the call. Three bytes hold two letters and the
    // terminator.
    static char code[3] = "en";

    std::string canonical;
    const int language = wxUILocale::GetSystemLanguage();
    // These two values name no concrete language; the name then stays empty and the preferences
    // decide.
    if (language != wxLANGUAGE_UNKNOWN && language != wxLANGUAGE_DEFAULT)
        canonical = wxUILocale::GetLanguageCanonicalName(language).ToStdString();

    std::vector<std::string> preferred;
    for (const wxString& entry : wxUILocale::GetPreferredUILanguages())
        preferred.push_back(entry.ToStdString());

    const std::string chosen = chooseLanguageCode(canonical, preferred);
    code[0] = chosen[0];
    code[1] = chosen[1];
    code[2] = 0;
    return code;
}
