// Opening the settings file: a file of n values (names and values of the length real
// settings have) written once, then read whole by every open of the key.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/kelRegistry.h"

using namespace kel;

namespace {

const wchar_t* const KEY = L"Software\\Orvanta\\Skemio";

// A private settings folder for the run, removed at the end of the benchmark.
struct SettingsFolder {
    SettingsFolder()
    {
        char pattern[] = "/tmp/skemio-bench-settings-XXXXXX";
        const char* made = mkdtemp(pattern);
        root = made ? made : "";
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    ~SettingsFolder() { std::system(("rm -rf '" + root + "'").c_str()); }
    std::string root;
};

void writeValues(int count)
{
    // Names spread over the name order, as names of many dialogs and recent files are.
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
        const unsigned spread = (static_cast<unsigned>(i) * 2654435761u) % 1000003u;
        names.push_back(L"Dialogs\\Panel" + std::to_wstring(spread) + L"\\Width");
    }
    std::sort(names.begin(), names.end());
    os::SRegistryKey key;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::wstring value = L"/home/user/Documents/Projects/plan-" + std::to_wstring(i) + L".skmd";
        key.Values.pushBack(os::SRegistryValue{core::stringw(names[i].c_str()), core::stringw(value.c_str())});
    }
    key.Dirty = true;
    openRegistryKey(KEY, true);
    *getCurrentRegistryKey() = key;
    closeRegistryKey(KEY, true);
}

void BM_OpenSettingsFile(benchmark::State& state)
{
    SettingsFolder folder;
    const int count = static_cast<int>(state.range(0));
    writeValues(count);
    for (auto _ : state) {
        openRegistryKey(KEY, true);
        benchmark::DoNotOptimize(getCurrentRegistryKey()->Values.size());
        if (getCurrentRegistryKey()->Values.size() != static_cast<u32>(count))
            state.SkipWithError("the file did not read back whole");
        closeRegistryKey(KEY, true);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// 40,000 values of this length make a file just under the 16 MB size cap.
BENCHMARK(BM_OpenSettingsFile)->Arg(2000)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
