#pragma once
// Variants of a fuzz target's committed inputs, made by small mutations with a fixed
// seed: the same inputs and seed give the same variants, byte for byte, on every
// machine. CI's fuzz stage runs a target on its corpus and these variants, so the
// same commit gives the same answer; open-ended exploration stays with libFuzzer's own
// mutations, steered by coverage, which two runs never share exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CorpusVariants {
public:
    using Bytes = std::vector<std::uint8_t>;

    // inputs: the corpus in a fixed order (an empty corpus starts from one empty input);
    // maxSize bounds every variant.
    CorpusVariants(std::vector<Bytes> inputs, std::uint64_t seed, std::size_t maxSize)
        : inputs(std::move(inputs)), state(seed), maxSize(maxSize)
    {
        if (this->inputs.empty())
            this->inputs.emplace_back();
    }

    // The next variant: one of the inputs, changed one to four times.
    Bytes next()
    {
        Bytes data = inputs[below(inputs.size())];
        const int changes = 1 + static_cast<int>(below(4));
        for (int i = 0; i < changes; ++i)
            mutate(data);
        if (data.size() > maxSize)
            data.resize(maxSize);
        return data;
    }

private:
    // splitmix64: small, fast and the same everywhere.
    std::uint64_t random()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(random() % n) : 0; }

    void mutate(Bytes& data)
    {
        switch (below(7)) {
        case 0:
            flipBit(data);
            break;
        case 1:
            setByte(data);
            break;
        case 2:
            setWord(data);
            break;
        case 3:
            insertBytes(data);
            break;
        case 4:
            eraseBytes(data);
            break;
        case 5:
            copyPart(data);
            break;
        default:
            splice(data);
            break;
        }
    }

    void flipBit(Bytes& data)
    {
        if (!data.empty())
            data[below(data.size())] ^= static_cast<std::uint8_t>(1u << below(8));
    }
    void setByte(Bytes& data)
    {
        static const std::uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
        if (data.empty())
            return;
        const std::uint8_t value = below(2) ? kEdges[below(sizeof kEdges)] : static_cast<std::uint8_t>(random());
        data[below(data.size())] = value;
    }
    // Four bytes, in either order, from the values that break arithmetic: the int
    // range's ends and the floats that lie outside it (infinities, NaN, huge values).
    void setWord(Bytes& data)
    {
        static const std::uint32_t kEdges[] = {0x00000000u, 0x00000001u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                               0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x4F000000u, 0xCF000001u,
                                               0x501502F9u, 0xD01502F9u, 0x7F7FFFFFu, 0x00000100u, 0x00010000u};
        if (data.size() < 4)
            return;
        const std::uint32_t value = kEdges[below(sizeof kEdges / sizeof kEdges[0])];
        const std::size_t at = below(data.size() - 3);
        const bool big = below(2) != 0;
        for (int i = 0; i < 4; ++i)
            data[at + i] = static_cast<std::uint8_t>(value >> (8 * (big ? 3 - i : i)));
    }
    void insertBytes(Bytes& data)
    {
        const std::size_t at = below(data.size() + 1);
        const std::size_t count = 1 + below(16);
        Bytes added(count);
        const bool repeated = below(2) != 0;
        const std::uint8_t fill = static_cast<std::uint8_t>(random());
        for (std::uint8_t& b : added)
            b = repeated ? fill : static_cast<std::uint8_t>(random());
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    }
    void eraseBytes(Bytes& data)
    {
        if (data.empty())
            return;
        const std::size_t at = below(data.size());
        const std::size_t count = 1 + below(std::min<std::size_t>(data.size() - at, 32));
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    void copyPart(Bytes& data)
    {
        if (data.size() < 2)
            return;
        const std::size_t from = below(data.size());
        const std::size_t count = 1 + below(std::min<std::size_t>(data.size() - from, 64));
        const Bytes part(data.begin() + static_cast<std::ptrdiff_t>(from),
                         data.begin() + static_cast<std::ptrdiff_t>(from + count));
        const std::size_t to = below(data.size() + 1);
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(to), part.begin(), part.end());
    }
    // The front of this input followed by the back of another.
    void splice(Bytes& data)
    {
        const Bytes& other = inputs[below(inputs.size())];
        const std::size_t keep = below(data.size() + 1);
        const std::size_t from = below(other.size() + 1);
        data.resize(keep);
        data.insert(data.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
    }

    std::vector<Bytes> inputs;
    std::uint64_t state;
    std::size_t maxSize;
};
