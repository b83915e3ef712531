// The settings file reader on arbitrary file content: no crash, and whatever
// it decodes is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kelRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    kel::os::SRegistryKey key;
    kel::os::decodeRegistryFile(reinterpret_cast<const char*>(data), size, key);

    const std::string written = kel::os::encodeRegistryFile(key);
    kel::os::SRegistryKey again;
    kel::os::decodeRegistryFile(written.data(), written.size(), again);
    if (again.Values.size() != key.Values.size())
        __builtin_trap();
    for (kel::u32 i = 0; i < key.Values.size(); ++i)
        if (!(again.Values[i].Name == key.Values[i].Name) || !(again.Values[i].Value == key.Values[i].Value))
            __builtin_trap();
    return 0;
}
