// corpus_variants CORPUS OUT COUNT SEED: writes COUNT variants of the files in CORPUS
// (read in name order) into OUT as variant-000000, variant-000001, ... The same
// corpus, count and seed give the same files on every machine (see CorpusVariants).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/CorpusVariants.h"

namespace fs = std::filesystem;

namespace {

// Variants stay near the corpus's own sizes, so a target's size limits still matter.
constexpr std::size_t kSmallestLimit = 4096;
constexpr std::size_t kLargestLimit = 1 << 20;

std::vector<CorpusVariants::Bytes> readCorpus(const fs::path& folder)
{
    std::vector<fs::path> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file())
            names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    std::vector<CorpusVariants::Bytes> inputs;
    for (const fs::path& name : names) {
        std::ifstream in(name, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: corpus_variants CORPUS OUT COUNT SEED\n");
        return 2;
    }
    const fs::path out = argv[2];
    const long count = std::strtol(argv[3], nullptr, 10);
    const unsigned long long seed = std::strtoull(argv[4], nullptr, 10);
    std::vector<CorpusVariants::Bytes> inputs = readCorpus(argv[1]);
    std::size_t largest = 0;
    for (const CorpusVariants::Bytes& input : inputs)
        largest = std::max(largest, input.size());
    const std::size_t limit = std::min(std::max(2 * largest, kSmallestLimit), kLargestLimit);

    std::error_code error;
    fs::create_directories(out, error);
    CorpusVariants variants(std::move(inputs), seed, limit);
    for (long i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "variant-%06ld", i);
        const CorpusVariants::Bytes data = variants.next();
        std::ofstream file(out / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!file) {
            std::fprintf(stderr, "corpus_variants: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    return 0;
}
