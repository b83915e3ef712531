#include "document/WebDeserializer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "core/utfConvert.h"
#include "document/ElementReadingScope.h"
#include "document/WebElementFactory.h"
#include "document/WebHierarchicalElement.h"
#include "document/WebSerializer.h"

using namespace kel;

namespace {

u32 loadU32(const u8* in)
{
    return static_cast<u32>(in[0]) | (static_cast<u32>(in[1]) << 8) | (static_cast<u32>(in[2]) << 16)
        | (static_cast<u32>(in[3]) << 24);
}

// Chunk ids this format knows; others come from a newer writer or from damage.
bool isKnownChunkId(s32 id)
{
    return id == DOCUMENT_CHUNK_ELEMENT || id == DOCUMENT_CHUNK_ATTRIBUTES || id == DOCUMENT_CHUNK_EMBEDDED_FILES
        || id == DOCUMENT_CHUNK_EMBEDDED_FILE || id == DOCUMENT_CHUNK_END;
}

} // namespace

WebDeserializer::WebDeserializer(io::IReadFile* readFile) : file(RefPtr<io::IReadFile>::share(readFile))
{
    if (file) {
        fileSize = std::max<s64>(0, file->getSize());
    }
    chunkEnd = fileSize;
}

WebDeserializer::~WebDeserializer() = default;

s64 WebDeserializer::getPos() const
{
    return file ? static_cast<s64>(file->getPos()) : 0;
}

bool WebDeserializer::isAtEnd() const
{
    return !file || stuck || getPos() >= fileSize;
}

s64 WebDeserializer::getLimit() const
{
    return limits.empty() ? fileSize : limits.back();
}

s64 WebDeserializer::bytesLeft() const
{
    return std::max<s64>(0, getLimit() - getPos());
}

void WebDeserializer::pushLimit(s64 end)
{
    limits.push_back(std::max(getPos(), std::min(end, getLimit())));
}

void WebDeserializer::popLimit()
{
    if (!limits.empty())
        limits.pop_back();
}

void WebDeserializer::seekForward(s64 position)
{
    const s64 target = std::min(position, getLimit());
    if (!file || target <= getPos())
        return;
    if (!file->seek(static_cast<long>(target), false)) {
        damaged = true;
        stuck = true;
    }
}

void WebDeserializer::rewind()
{
    limits.clear();
    chunkEnd = fileSize;
    stuck = false;
    if (file && !file->seek(0, false))
        stuck = true;
}

u32 WebDeserializer::readBytes(void* buffer, u32 size)
{
    if (size == 0)
        return 0;
    u8* out = static_cast<u8*>(buffer);
    const s64 left = bytesLeft();
    const u32 wanted = static_cast<u32>(std::min<s64>(size, left));
    s32 got = 0;
    if (wanted > 0 && file && !stuck)
        got = file->read(out, wanted);
    if (got < 0)
        got = 0;
    if (static_cast<u32>(got) < size) {
        // Missing bytes read as 0, so a record cut short gives zero values.
        std::memset(out + got, 0, size - static_cast<u32>(got));
        damaged = true;
        if (static_cast<u32>(got) < wanted)
            stuck = true;
    }
    return static_cast<u32>(got);
}

u32 WebDeserializer::readU32()
{
    u8 bytes[4];
    readBytes(bytes, 4);
    return loadU32(bytes);
}

s32 WebDeserializer::readInt()
{
    return static_cast<s32>(readU32());
}

u16 WebDeserializer::readU16()
{
    u8 bytes[2];
    readBytes(bytes, 2);
    return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

f32 WebDeserializer::readFloat()
{
    const u32 bits = readU32();
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool WebDeserializer::readBool()
{
    u8 byte = 0;
    readBytes(&byte, 1);
    return byte != 0;
}

video::SColorf WebDeserializer::readColorf()
{
    video::SColorf color;
    color.r = readFloat();
    color.g = readFloat();
    color.b = readFloat();
    color.a = readFloat();
    return color;
}

core::vector3d<f32> WebDeserializer::readVector3d()
{
    core::vector3d<f32> v;
    v.x = readFloat();
    v.y = readFloat();
    v.z = readFloat();
    return v;
}

void WebDeserializer::readStringUnits(std::vector<u16>& units)
{
    units.clear();
    const u32 count = readU32();
    const s64 left = bytesLeft();
    const s64 needed = static_cast<s64>(count) * 2;
    if (count > DOCUMENT_MAX_STRING_UNITS) {
        // Refused; its units are passed over so the fields after it stay aligned.
        damaged = true;
        seekForward(getPos() + std::min(needed, left));
        return;
    }
    u32 available = count;
    if (needed > left) {
        damaged = true;
        available = static_cast<u32>(left / 2);
    }
    if (available == 0) {
        if (needed > left)
            seekForward(getLimit());
        return;
    }
    scratchBytes.resize(static_cast<std::size_t>(available) * 2);
    readBytes(scratchBytes.data(), static_cast<u32>(scratchBytes.size()));
    units.resize(available);
    for (u32 i = 0; i < available; ++i)
        units[i] = static_cast<u16>(scratchBytes[2 * i] | (scratchBytes[2 * i + 1] << 8));
    if (needed > left)
        seekForward(getLimit());
}

bool WebDeserializer::readStringToScratch()
{
    readStringUnits(scratchUnits);
    if (scratchUnits.empty())
        return false;
    // Each UTF-16 unit gives at most one UTF-32 unit.
    const std::size_t count = scratchUnits.size();
    scratchWide.resize(count + 1);
    // Names and most texts hold no surrogate pair: their units stand for
    // themselves. A document holds a million of these strings and more.
    std::size_t i = 0;
    for (; i < count; ++i) {
        const u16 unit = scratchUnits[i];
        if (unit >= 0xD800 && unit <= 0xDFFF)
            break;
        scratchWide[i] = static_cast<wchar_t>(unit);
    }
    if (i == count) {
        scratchWide[count] = 0;
        return true;
    }
    const u16* source = scratchUnits.data();
    wchar_t* target = scratchWide.data();
    core::convertUTF16toUTF32(source, scratchUnits.data() + scratchUnits.size(), target,
                              scratchWide.data() + scratchUnits.size(), core::EUTF_LENIENT);
    const std::size_t produced = static_cast<std::size_t>(target - scratchWide.data());
    scratchWide[produced] = 0;
    return produced > 0;
}

void WebDeserializer::readString(core::string<wchar_t>& out)
{
    // The text ends at its first zero unit.
    if (readStringToScratch())
        out = scratchWide.data();
}

void WebDeserializer::readString(core::string<char>& out)
{
    if (readStringToScratch())
        out = readNarrowFromScratch(scratchBytes);
}

const char* WebDeserializer::readNarrowToScratch(std::vector<u8>& bytes)
{
    if (!readStringToScratch())
        return "";
    return readNarrowFromScratch(bytes);
}

const char* WebDeserializer::readNarrowFromScratch(std::vector<u8>& bytes)
{
    // Each unit cut to its low byte, up to the first zero unit.
    std::size_t length = 0;
    while (scratchWide[length])
        ++length;
    bytes.resize(length + 1);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<u8>(static_cast<u32>(scratchWide[i]) & 0xFF);
    bytes[length] = 0;
    return reinterpret_cast<const char*>(bytes.data());
}

bool WebDeserializer::readHeader(s32& version)
{
    char magic[4] = {0, 0, 0, 0};
    if (bytesLeft() < 4) {
        readBytes(magic, static_cast<u32>(bytesLeft()));
        return false;
    }
    readBytes(magic, 4);
    if (std::memcmp(magic, "qzwT", 4) != 0 && std::memcmp(magic, "qzwt", 4) != 0)
        return false;
    version = readInt();
    readInt();
    return true;
}

s32 WebDeserializer::readChunkHeader()
{
    const s64 limit = getLimit();
    if (limit - getPos() < 6) {
        // Too few bytes for a header: the rest of the enclosing chunk is lost.
        damaged = true;
        chunkEnd = limit;
        return 0;
    }
    const s32 id = readU16();
    const s32 length = readInt();
    s64 end = getPos() + static_cast<s64>(length);
    if (length < 0 || end > limit) {
        damaged = true;
        end = limit;
    }
    chunkEnd = end;
    return id;
}

void WebDeserializer::skipChunk()
{
    seekForward(chunkEnd);
}

void WebDeserializer::readChildren(WebHierarchicalElement* parent)
{
    if (depth == 0)
        parentLevels = parent ? parent->getDepth() : 0;
    const s64 end = std::min(chunkEnd, getLimit());
    // Children read so far of each type the parent bounds; made only when one does.
    ReadChildCounts counts;
    while (!isAtEnd() && getPos() < end) {
        const s32 id = readChunkHeader();
        if (id == DOCUMENT_CHUNK_ELEMENT) {
            readElementChunk(parent, counts);
        } else if (id == DOCUMENT_CHUNK_ATTRIBUTES) {
            readAttributeChunk(parent);
        } else {
            if (id == DOCUMENT_CHUNK_END && depth == 0)
                sawEndChunk = true;
            if (!isKnownChunkId(id))
                damaged = true;
            skipChunk();
        }
    }
}

bool WebDeserializer::takesAnotherChild(WebHierarchicalElement* parent, ElementTypeId type, ReadChildCounts& counts)
{
    const u32 limit = parent ? parent->getReadChildLimit(type) : UINT32_MAX;
    if (limit == UINT32_MAX)
        return true;
    for (std::pair<ElementTypeId, u32>& count : counts) {
        if (count.first != type)
            continue;
        if (count.second >= limit)
            return false;
        ++count.second;
        return true;
    }
    if (limit == 0)
        return false;
    counts.emplace_back(type, 1u);
    return true;
}

void WebDeserializer::readElementChunk(WebHierarchicalElement* parent, ReadChildCounts& counts)
{
    const s64 end = chunkEnd;
    pushLimit(end);
    const ElementTypeId type = readU32();
    readInt(); // the stored id; the attribute block carries the one used

    // The document's own chunk fills the document being loaded: no new level.
    const bool fillsParent = type == ETI_DOCUMENT && parent && parent->getType() == ETI_DOCUMENT;
    // What lies deeper than a tree may hold is dropped, and so are chunks nested
    // deeper than that (documents inside the document), which would only cost stack.
    // Children beyond what their parent bounds are dropped too.
    const s32 maxDepth = WebHierarchicalElement::MAX_DEPTH;
    if (depth >= maxDepth || (!fillsParent && parentLevels >= maxDepth)
        || (!fillsParent && !takesAnotherChild(parent, type, counts))) {
        damaged = true;
    } else {
        WebHierarchicalElement* element = nullptr;
        // The creation reference; the parent's list holds the element.
        ElementRef created;
        if (fillsParent) {
            element = parent;
        } else {
            // The element's stored attributes follow; its constructor may leave to them what they set.
            ElementReadingScope reading;
            created = ElementRef::adopt(createElement(type, parent, nullptr));
            element = created.get();
        }
        if (element) {
            const s32 levels = parentLevels;
            ++depth;
            if (!fillsParent)
                ++parentLevels;
            chunkEnd = end;
            readChildren(element);
            --depth;
            parentLevels = levels;
        } else {
            // Unknown tag: the element and everything inside it are passed over.
            damaged = true;
        }
    }
    seekForward(end);
    popLimit();
    chunkEnd = end;
}

void WebDeserializer::readAttributeChunk(WebHierarchicalElement* parent)
{
    const s64 end = chunkEnd;
    pushLimit(end);
    const RefPtr<io::IAttributes> attributes = RefPtr<io::IAttributes>::adopt(readAttributes());
    if (attributes && parent) {
        AttributeOptions options(ATTRIBUTE_OPTION_PERSISTENT);
        parent->deserializeAttributes(attributes.get(), &options);
    }
    if (getPos() != end)
        damaged = true;
    seekForward(end);
    popLimit();
    chunkEnd = end;
}

io::IAttributes* WebDeserializer::readAttributes()
{
    const s32 count = readInt();
    if (count == 0)
        return nullptr;
    io::IAttributes* attributes = io::createAttributes();
    if (count < 0) {
        damaged = true;
        return attributes;
    }
    for (s32 i = 0; i < count; ++i) {
        // Every entry takes at least a type and a name count: a count larger
        // than the bytes left cannot make the loop run on.
        if (bytesLeft() < 8) {
            damaged = true;
            break;
        }
        const s32 type = readInt();
        // Names and text values go from the reader's buffers straight into
        // the set: a document has a dozen or more attributes per element.
        const char* n = readNarrowToScratch(scratchName);
        switch (type) {
        case io::EAT_INT:
            attributes->addInt(n, readInt());
            break;
        case io::EAT_FLOAT:
            attributes->addFloat(n, readFloat());
            break;
        case io::EAT_STRING:
            attributes->addStringW(n, readStringToScratch() ? scratchWide.data() : L"");
            break;
        case io::EAT_BOOL:
            attributes->addBool(n, readBool());
            break;
        case io::EAT_ENUM:
            attributes->addEnum(n, readNarrowToScratch(scratchBytes), static_cast<const char* const*>(nullptr));
            break;
        case io::EAT_COLOR:
            attributes->addColor(n, video::SColor(readU32()));
            break;
        case io::EAT_COLORF:
            attributes->addColorf(n, readColorf());
            break;
        case io::EAT_VECTOR3D:
            attributes->addVector3d(n, readVector3d());
            break;
        case io::EAT_POSITION2D: {
            const s32 x = readInt();
            const s32 y = readInt();
            attributes->addPosition(n, core::position2d<s32>(x, y));
            break;
        }
        case io::EAT_RECT: {
            const s32 x1 = readInt();
            const s32 y1 = readInt();
            const s32 x2 = readInt();
            const s32 y2 = readInt();
            attributes->addRect(n, core::rect<s32>(x1, y1, x2, y2));
            break;
        }
        case io::EAT_BINARY:
            // Comes back as the hexadecimal text, which the binary getters decode.
            attributes->addString(n, readNarrowToScratch(scratchBytes));
            break;
        default:
            // Written without value bytes.
            break;
        }
    }
    return attributes;
}
