#pragma once
// The hash of a wide string for the standard library's unordered containers
// (FNV-1a over its characters): one for every table keyed by a name.
#include <cstddef>

#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
namespace core {

struct WideStringHash {
    std::size_t operator()(const string<wchar_t>& text) const
    {
        std::size_t hash = 1469598103934665603ull;
        for (u32 i = 0; i < text.size(); ++i) {
            hash ^= static_cast<u32>(text[i]);
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

} // namespace core
} // namespace kel
