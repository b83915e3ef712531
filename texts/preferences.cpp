#include "texts/preferences.h"

#include "core/kelRegistry.h"
#include "core/kelStringUtils.h"
#include "texts/uiTexts.h"

namespace {

// Root number of the registry-like calling convention; the store ignores it.
constexpr kel::s32 kUserRoot = 2;

const kel::core::stringw kBlanks(L" \t\n\r");

const wchar_t* const kUpdateCheckEndpointName = L"UpdateCheckEndpoint";

// Holds the settings key open for one function.
class SettingsKey {
public:
    SettingsKey()
    {
        openRegistryKey(sAppRegistryPath, true);
        keepUpdateCheckOptOut();
    }
    ~SettingsKey() { closeRegistryKey(sAppRegistryPath, true); }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // The whole stored value: a fixed buffer would cut long paths and send the
    // program to another file.
    bool read(const wchar_t* name, kel::core::stringw& value) const
    {
        const SRegistryKey* key = getCurrentRegistryKey();
        const kel::core::stringw* found = key ? key->find(name) : nullptr;
        if (!found)
            return false;
        value = *found;
        return true;
    }

    void write(const wchar_t* name, const kel::core::stringw& value)
    {
        setRegistryString(kUserRoot, sAppRegistryPath, name, value.c_str());
    }

private:
    // A settings file we could not read may have held the user's choice to have no
    // update check, and we cannot tell: no check, until the user chooses again. The
    // empty endpoint goes into the new file with the next change.
    static void keepUpdateCheckOptOut()
    {
        SRegistryKey* key = getCurrentRegistryKey();
        if (key && key->Unreadable && !key->find(kUpdateCheckEndpointName))
            key->set(kel::core::stringw(kUpdateCheckEndpointName), kel::core::stringw());
    }
};

kel::core::stringw recentFileName(int number)
{
    kel::core::stringw name(L"recentFile");
    name.appendNumber(number);
    return name;
}

void writeSetting(const wchar_t* name, const kel::core::stringw& value)
{
    SettingsKey key;
    key.write(name, value);
}

} // namespace

kel::core::stringw readSettingString(const wchar_t* name)
{
    kel::core::stringw value;
    if (!name)
        return value;
    SettingsKey key;
    key.read(name, value);
    return value;
}

bool findSettingString(const wchar_t* name, kel::core::stringw& value)
{
    if (!name)
        return false;
    SettingsKey key;
    return key.read(name, value);
}

kel::core::stringw getLanguageSetting()
{
    kel::core::stringw value = readSettingString(L"Language");
    value.trim(kBlanks);
    if (value.size() > 2)
        value = value.subString(0, 2);
    return value;
}

void setLanguageSetting(const kel::core::stringw& text)
{
    writeSetting(L"Language", text);
}

kel::core::stringw getLastSaveFilePath()
{
    return readSettingString(L"LastSaveFilePath");
}

void setLastSaveFilePath(const kel::core::stringw& folder)
{
    writeSetting(L"LastSaveFilePath", folder);
}

void setLastSaveFilePath(const wchar_t* folder)
{
    setLastSaveFilePath(kel::core::stringw(folder));
}

void setLastSaveFilePath(const char* utf8Folder)
{
    setLastSaveFilePath(kel::core::stringc(utf8Folder));
}

void setLastSaveFilePath(const kel::core::stringc& utf8Folder)
{
    setLastSaveFilePath(kel::core::UTF8ToWide(utf8Folder));
}

kel::core::stringw getUpdateCheckLastDate()
{
    return readSettingString(L"UpdateCheckLastDate");
}

void setUpdateCheckLastDate(const kel::core::stringw& text)
{
    writeSetting(L"UpdateCheckLastDate", text);
}

const wchar_t* const kDefaultUpdateCheckEndpoint = L"https://www.orvanta.com";

kel::core::stringw getUpdateCheckEndpoint()
{
    kel::core::stringw endpoint;
    if (!findSettingString(kUpdateCheckEndpointName, endpoint))
        endpoint = kDefaultUpdateCheckEndpoint;
    return endpoint;
}

void setUpdateCheckEndpoint(const kel::core::stringw& endpoint)
{
    writeSetting(kUpdateCheckEndpointName, endpoint);
}

int getUpdateCheckIntervalDays()
{
    return 3;
}

void setUpdateCheckIntervalDays(int)
{
    // The interval is fixed; the "Updates" panel calls this after storing the date.
}

void loadRecentFiles(kel::core::dynarray<kel::core::stringw>& list)
{
    SettingsKey key;
    for (int number = 1; number <= kMaxRecentFiles; ++number) {
        kel::core::stringw value;
        if (!key.read(recentFileName(number).c_str(), value))
            break;
        kel::core::stringw trimmed(value);
        if (trimmed.trim(kBlanks).empty())
            break;
        list.pushBack(value);
    }
}

void saveRecentFiles(const kel::core::dynarray<kel::core::stringw>& list)
{
    SettingsKey key;
    for (kel::u32 i = 0; i < list.size(); ++i)
        key.write(recentFileName(static_cast<int>(i) + 1).c_str(), list[i]);
    key.write(recentFileName(static_cast<int>(list.size()) + 1).c_str(), kel::core::stringw());
}
