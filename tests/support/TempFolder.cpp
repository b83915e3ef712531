#include "tests/support/TempFolder.h"
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <pango/pangocairo.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "skemio-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const
{
    return path_ + "/" + name;
}

namespace {

// Pango reads the font configuration on a thread of its own, which reads the
// environment while it starts; a variable changed under it can crash getenv.
// Listing the font families waits for that thread, so a program that draws
// text lists them once before its first change. Every test program loads
// Pango with the toolkit.
void waitForFontConfiguration()
{
    static bool waited = false;
    if (waited)
        return;
    waited = true;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    g_free(families);
}

} // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    waitForFontConfiguration();
    if (const char* old = std::getenv(name)) {
        hadOld_ = true;
        old_ = old;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (hadOld_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) : old_(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

ScopedWorkingFolder::~ScopedWorkingFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
}
