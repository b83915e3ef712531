#include "app/wx/toolkitTranslations.h"

#include "texts/languageLoader.h"

#include <wx/log.h>
#include <wx/translation.h>

#include <memory>

namespace toolkitTranslations {

bool load(const std::string& code)
{
    if (code.empty() || code == "en")
        return false;
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLanguage(wxString::FromUTF8(code.c_str()));
    // A missing catalogue is the English fallback, not a fault worth a word.
    wxLogNull quiet;
    if (!translations->AddStdCatalog())
        return false;
    wxTranslations::Set(translations.release());
    return true;
}

void unload()
{
    wxTranslations::Set(nullptr);
}

std::string loadStartupLanguages()
{
    const std::string spoken = loadStartupLanguage();
    load(spoken);
    return spoken;
}

} // namespace toolkitTranslations
