// The XML reader on arbitrary bytes, optionally behind each byte-order mark:
// every node stream must end without reading outside the input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/IKelXMLReader.h"

// Feeds one memory block to the XML reader and walks it to the end, touching each node's name and
// attributes. The first input byte picks the byte-order mark, and the rest follows it as the
// document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    static const char* const marks[] = {"", "", "\xEF\xBB\xBF", "\xFE\xFF", "\xFF\xFE", "\x00\x00\xFE\xFF", "\xFF\xFE\x00\x00"};
    // Kept beside the marks because two of them contain zero bytes, where strlen would stop: the
    // sixth would count as 0 instead of 4.
    static const size_t markLengths[] = {0, 0, 3, 2, 2, 4, 4};
    const unsigned choice = data[0] % 7;
    ++data;
    --size;

    const size_t length = markLengths[choice] + size;
    char* block = new char[length + 1];
    std::memcpy(block, marks[choice], markLengths[choice]);
    if (size)
        std::memcpy(block + markLengths[choice], data, size);
    block[length] = 0;
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromMemory(block, static_cast<int>(length));

    size_t nodes = 0;
    // Volatile, so the compiler can't remove the reads of the returned strings.
    volatile size_t sink = 0;
    while (reader->read()) {
        // A block of 10 bytes allows 11 nodes; the twelfth traps.
        if (++nodes > length + 1)
            __builtin_trap(); // every node consumes input
        sink = sink + std::strlen(reader->getNodeName());
        for (int i = 0; i < reader->getAttributeCount(); ++i) {
            sink = sink + std::strlen(reader->getAttributeName(i)) + std::strlen(reader->getAttributeValue(i));
            sink = sink + static_cast<size_t>(reader->getAttributeValueAsInt(i));
            sink = sink + static_cast<size_t>(reader->getAttributeValueAsFloat(reader->getAttributeName(i)) != 0);
        }
        sink = sink + (reader->getAttributeValue("x") != nullptr);
    }
    delete reader;
    return 0;
}
