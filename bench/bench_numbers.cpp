// Number parsing as the SVG and number-list readers use it, beside the C
// library's strtof; and array growth by appending and by inserting.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include "core/dynarray.h"
#include "core/fastAtof.h"
#include "core/kelString.h"

namespace {

// Gives both parsers the same text: i = 1 yields "37.1 " and i = 5 yields "185.5e-2 ", so one
// number in five carries an exponent. Each entry ends in a space, the last one included.
std::string numberList()
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i * 37 % 1000) + "." + std::to_string(i % 97) + (i % 5 ? " " : "e-2 ");
    return text;
}

void BM_FastAtofList(benchmark::State& state)
{
    const std::string text = numberList();
    for (auto _ : state) {
        const char* at = text.c_str();
        float sum = 0.0f;
        // Ends only at the terminator, so each call has to move the pointer past the number it
        // read.
        while (*at) {
            float value;
            at = kel::core::fastAtof(at, value);
            sum += value;
            while (*at == ' ')
                ++at;
        }
        benchmark::DoNotOptimize(sum);
    }
    // The factor must match the number of entries numberList() writes.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FastAtofList);

void BM_StrtofList(benchmark::State& state)
{
    const std::string text = numberList();
    for (auto _ : state) {
        const char* at = text.c_str();
        float sum = 0.0f;
        while (*at) {
            char* end;
            sum += std::strtof(at, &end);
            at = end;
            // Needed after the last number too: given only the trailing space, strtof converts
            // nothing and sets end back to its start, so the loop would never finish.
            while (*at == ' ')
                ++at;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StrtofList);

void BM_PushBackStrings(benchmark::State& state)
{
    const kel::core::stringw item(L"a wide string of some length");
    for (auto _ : state) {
        // Built and destroyed within the timed loop, so growth from empty and freeing the elements
        // both count.
        kel::core::dynarray<kel::core::stringw> a;
        for (int i = 0; i < state.range(0); ++i)
            a.pushBack(item);
        benchmark::DoNotOptimize(a.pointer());
    }
}
BENCHMARK(BM_PushBackStrings)->Arg(1000)->Arg(3000)->Arg(10000);

void BM_InsertFrontInts(benchmark::State& state)
{
    for (auto _ : state) {
        kel::core::dynarray<int> a;
        for (int i = 0; i < state.range(0); ++i)
            a.insert(i, 0);
        benchmark::DoNotOptimize(a.pointer());
    }
}
BENCHMARK(BM_InsertFrontInts)->Arg(1000);

} // namespace

namespace {

void BM_PushBackStdStrings(benchmark::State& state)
{
    // At 120 characters the text exceeds the inline buffer of the usual standard libraries, so
    // each stored copy needs its own heap block.
    const std::string item(120, 'x');
    for (auto _ : state) {
        kel::core::dynarray<std::string> a;
        for (int i = 0; i < state.range(0); ++i)
            a.pushBack(item);
        benchmark::DoNotOptimize(a.pointer());
    }
}
BENCHMARK(BM_PushBackStdStrings)->Arg(1000)->Arg(3000)->Arg(10000);

} // namespace
