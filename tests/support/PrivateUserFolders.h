#pragma once
// The private folders and environment of one test of the shell, with or
// without its window: HOME and the XDG configuration, data, runtime and cache
// folders are private temporary folders, with a Documents folder of their
// own, SKEMIO_RESOURCES points at the source resources and the update check
// is off. Nothing a test saves reaches the user's own files.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/kelString.h"
#include "core/kelStringUtils.h"
#include "tests/support/TempFolder.h"
#include "texts/preferences.h"

// The Documents folder exists (user-dirs.dirs names it); the data folder is
// made by the program.
class PrivateUserFolders {
public:
    PrivateUserFolders()
        : home("HOME", root.path().c_str()),
          config("XDG_CONFIG_HOME", root.file(".config").c_str()),
          data("XDG_DATA_HOME", root.file(".local/share").c_str()),
          runtime("XDG_RUNTIME_DIR", root.file("run").c_str()),
          cache("XDG_CACHE_HOME", root.file(".cache").c_str()),
          resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources")
    {
        for (const char* folder : {".config", ".local", ".local/share", "run", ".cache", "Documents"})
            makeFolder(root.file(folder));
        // The runtime folder is the user's alone, as the desktop makes it.
        std::filesystem::permissions(root.file("run"), std::filesystem::perms::owner_all);
        std::ofstream(root.file(".config/user-dirs.dirs")) << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
        // No test reaches the network: the update check is off.
        setUpdateCheckEndpoint(kel::core::stringw());
    }

    const std::string& homeFolder() const { return root.path(); }
    std::string documentsFolder() const { return root.file("Documents"); }
    std::string dataFolder() const { return root.file(".local/share/Skemio"); }
    std::string templatesFolder() const { return root.file(".local/share/Skemio/templates"); }
    // A path inside the Documents folder.
    std::string document(const std::string& name) const { return documentsFolder() + "/" + name; }

    static void makeFolder(const std::string& path) { std::filesystem::create_directories(path); }

private:
    TempFolder root;
    ScopedEnv home;
    ScopedEnv config;
    ScopedEnv data;
    ScopedEnv runtime;
    ScopedEnv cache;
    ScopedEnv resources;
};

// A wide path from a UTF-8 test path.
inline kel::core::stringw widePath(const std::string& utf8)
{
    return kel::core::UTF8ToWide(kel::core::stringc(utf8.c_str()));
}
