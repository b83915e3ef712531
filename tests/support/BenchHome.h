#pragma once
// A private home for a benchmark program: the preferences, recent files and
// caches a benchmark writes go to a fresh folder under /tmp instead of the
// user's own, and the main window starts without its splash. Made once per
// run, on first use; later calls answer the same folder. The folder and the
// documents the benchmarks wrote there go when the program ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchhome {

struct SFolder {
    std::string path;
    ~SFolder()
    {
        if (path == "/tmp")
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace benchhome

inline const std::string& benchHome()
{
    static const benchhome::SFolder home = [] {
        char pattern[] = "/tmp/skemio-bench-XXXXXX";
        std::string path = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (path + "/.cache").c_str(), 1);
        setenv("SKEMIO_NO_SPLASH", "1", 1);
        return benchhome::SFolder{path};
    }();
    return home.path;
}
