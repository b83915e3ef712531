// Filling and reading back attribute sets shaped like a large element:
// writers add every key, readers ask existsAttribute and then the getter
// for every key, as element loading, cloning and undo snapshots do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/CAttributes.h"

using namespace kel;

namespace {

// The null pointer ends the list, since no count is passed along with it to addEnum or
// getEnumIndex.
const wchar_t* const modeLabels[] = {L"Invisible", L"Color", L"Gradient", nullptr};

// Key names like the elements': capitalised words, some sharing prefixes.
std::vector<std::string> keyNames(int count)
{
    static const char* const words[] = {"Background", "Border", "Gradient", "Font", "Text", "Line",
                                        "Position",   "Size",   "Image",    "Shape", "Node", "Style"};
    static const char* const tails[] = {"Color", "Width", "Mode", "Name", "Alignment", "Repeat", "Id"};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(words[i % 12]) + tails[(i / 12 + i) % 7] + (i >= 84 ? std::to_string(i) : ""));
    return names;
}

// The key's index picks its type, i % 7, so a set mixes seven value types. readBack repeats the
// same switch: a case changed here must change there too, or a key would be read with another
// type's getter.
void fill(io::IAttributes* set, const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i) {
        const char* name = names[i].c_str();
        switch (i % 7) {
        case 0: set->addInt(name, static_cast<s32>(i)); break;
        case 1: set->addColor(name, video::SColor(0xFF336699u)); break;
        case 2: set->addStringW(name, L"Some text of a node"); break;
        case 3: set->addBool(name, (i & 1) != 0); break;
        case 4: set->addPosition(name, core::position2d<s32>(static_cast<s32>(i), 7)); break;
        case 5: set->addEnum(name, 1, modeLabels); break;
        default: set->addFloat(name, 1.5f); break;
        }
    }
}

// One element read: exists, then the getter, for every key.
s64 readBack(const io::IAttributes* set, const std::vector<std::string>& names)
{
    // Folding every value into one returned sum gives the caller a result to hand to
    // DoNotOptimize, so the reads can't be dropped as unused.
    s64 sum = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const char* name = names[i].c_str();
        if (!set->existsAttribute(name))
            continue;
        switch (i % 7) {
        case 0: sum += set->getInt(name); break;
        case 1: sum += set->getColor(name).getRed(); break;
        case 2: sum += set->getStringW(name).size(); break;
        case 3: sum += set->getBool(name); break;
        case 4: sum += set->getPosition(name).x; break;
        case 5: sum += set->getEnumIndex(name, modeLabels); break;
        default: sum += static_cast<s64>(set->getFloat(name)); break;
        }
    }
    return sum;
}

void BM_AttributeSetRead(benchmark::State& state)
{
    const std::vector<std::string> names = keyNames(static_cast<int>(state.range(0)));
    io::IAttributes* set = io::createAttributes();
    // Filled once before the loop, so the timing covers only the lookups and getters.
    fill(set, names);
    for (auto _ : state)
        benchmark::DoNotOptimize(readBack(set, names));
    set->drop();
    // One item is a whole set, whatever its size; divide the time by the argument to compare the
    // cost per key.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = sets read");
}

void BM_AttributeSetFill(benchmark::State& state)
{
    const std::vector<std::string> names = keyNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Creating and dropping the set is part of the measured time; the key names are built
        // beforehand and are not.
        io::IAttributes* set = io::createAttributes();
        fill(set, names);
        benchmark::DoNotOptimize(set->getAttributeCount());
        set->drop();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = sets filled");
}

// Copy of an element's attributes: fill a fresh set and read it back once.
void BM_AttributeSetFillAndRead(benchmark::State& state)
{
    const std::vector<std::string> names = keyNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        io::IAttributes* set = io::createAttributes();
        fill(set, names);
        benchmark::DoNotOptimize(readBack(set, names));
        set->drop();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Sizes double, so a cost per set that grows faster than twofold shows lookups slowing with the
// set. Only 160 goes past the 84 unnumbered names.
BENCHMARK(BM_AttributeSetRead)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(160);
BENCHMARK(BM_AttributeSetFill)->Arg(10)->Arg(40)->Arg(80);
BENCHMARK(BM_AttributeSetFillAndRead)->Arg(10)->Arg(40)->Arg(80);
