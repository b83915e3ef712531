#include "document/WebDeserializer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/AttributeOptions.h"
#include "core/CAttributes.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "core/utfConvert.h"
#include "document/ElementReadingScope.h"
#include "document/IReadProgress.h"
#include "document/WebElementFactory.h"
#include "document/WebHierarchicalElement.h"
#include "document/WebSerializer.h"

using namespace kel;

namespace {

// Chunk ids this format knows; others come from a newer writer or from damage.
bool isKnownChunkId(s32 id)
{
    return id == DOCUMENT_CHUNK_ELEMENT || id == DOCUMENT_CHUNK_ATTRIBUTES || id == DOCUMENT_CHUNK_EMBEDDED_FILES
        || id == DOCUMENT_CHUNK_EMBEDDED_FILE || id == DOCUMENT_CHUNK_END;
}

} // namespace

WebDeserializer::WebDeserializer(io::IReadFile* readFile)
    : file(RefPtr<io::IReadFile>::share(readFile)), block(new u8[kBlockSize])
{
    if (file) {
        fileSize = std::max<s64>(0, file->getSize());
        position = file->getPos();
        filePosition = position;
        bufferStart = position;
    }
    chunkEnd = fileSize;
    limit = fileSize;
    keepInlineEnd();
}

WebDeserializer::~WebDeserializer() = default;

io::IReadFile* WebDeserializer::getFile()
{
    if (file && filePosition != position && file->seek(static_cast<long>(position), false))
        filePosition = position;
    // The caller reads it: where it stands afterwards is unknown here.
    filePosition = -1;
    return file.get();
}

bool WebDeserializer::isAtEnd() const
{
    return !file || stuck || position >= fileSize;
}

s64 WebDeserializer::bytesLeft() const
{
    return std::max<s64>(0, limit - position);
}

void WebDeserializer::pushLimit(s64 end)
{
    limits.push_back(std::max(position, std::min(end, limit)));
    limit = limits.back();
    keepInlineEnd();
}

void WebDeserializer::popLimit()
{
    if (!limits.empty())
        limits.pop_back();
    limit = limits.empty() ? fileSize : limits.back();
    keepInlineEnd();
}

void WebDeserializer::seekForward(s64 target)
{
    target = std::min(target, limit);
    if (!file || target <= position)
        return;
    // Inside the block the file need not move.
    if (target <= bufferStart + bufferLength) {
        position = target;
        return;
    }
    if (!file->seek(static_cast<long>(target), false)) {
        damaged = true;
        stuck = true;
        keepInlineEnd();
        return;
    }
    position = target;
    filePosition = target;
    bufferStart = target;
    bufferLength = 0;
    keepInlineEnd();
}

void WebDeserializer::rewind()
{
    limits.clear();
    limit = fileSize;
    chunkEnd = fileSize;
    stuck = false;
    keepInlineEnd();
    if (!file)
        return;
    if (!file->seek(0, false)) {
        stuck = true;
        keepInlineEnd();
        return;
    }
    position = 0;
    filePosition = 0;
    bufferStart = 0;
    bufferLength = 0;
    keepInlineEnd();
}

bool WebDeserializer::fillBlock()
{
    const s64 keep = bufferStart + bufferLength - position;
    if (keep > 0 && position != bufferStart)
        std::memmove(block.get(), block.get() + (position - bufferStart), static_cast<std::size_t>(keep));
    bufferStart = position;
    bufferLength = keep;
    keepInlineEnd();
    const s64 next = position + keep;
    if (filePosition != next) {
        if (!file->seek(static_cast<long>(next), false))
            return false;
        filePosition = next;
    }
    const s32 got = file->read(block.get() + keep, kBlockSize - static_cast<u32>(keep));
    if (got <= 0) {
        filePosition = -1;
        return false;
    }
    bufferLength += got;
    keepInlineEnd();
    filePosition += got;
    return true;
}

u32 WebDeserializer::fetch(u8* out, u32 count)
{
    u32 done = 0;
    while (done < count) {
        const s64 inBlock = bufferStart + bufferLength - position;
        if (inBlock > 0) {
            const u32 take = static_cast<u32>(std::min<s64>(count - done, inBlock));
            std::memcpy(out + done, block.get() + (position - bufferStart), take);
            done += take;
            position += take;
            continue;
        }
        const u32 rest = count - done;
        if (rest < kBlockSize) {
            if (!fillBlock())
                break;
            continue;
        }
        // Large pieces (embedded pictures) go straight to the caller.
        if (filePosition != position) {
            if (!file->seek(static_cast<long>(position), false))
                break;
            filePosition = position;
        }
        const s32 got = file->read(out + done, rest);
        if (got > 0) {
            done += static_cast<u32>(got);
            position += got;
            filePosition = position;
        } else {
            filePosition = -1;
        }
        bufferStart = position;
        bufferLength = 0;
        keepInlineEnd();
        break;
    }
    return done;
}

const u8* WebDeserializer::takeFromBlock(u32 count)
{
    if (stuck || !file)
        return nullptr;
    if (bufferStart + bufferLength - position < count) {
        fillBlock();
        if (bufferStart + bufferLength - position < count)
            return nullptr;
    }
    const u8* bytes = block.get() + (position - bufferStart);
    position += count;
    return bytes;
}

u32 WebDeserializer::readBytesChecked(void* buffer, u32 size)
{
    if (size == 0)
        return 0;
    u8* out = static_cast<u8*>(buffer);
    const s64 left = bytesLeft();
    const u32 wanted = static_cast<u32>(std::min<s64>(size, left));
    u32 got = 0;
    if (wanted > 0 && file && !stuck)
        got = fetch(out, wanted);
    if (got < size) {
        // Missing bytes read as 0, so a record cut short gives zero values.
        std::memset(out + got, 0, size - got);
        damaged = true;
        if (got < wanted) {
            stuck = true;
            keepInlineEnd();
        }
    }
    return got;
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

const u8* WebDeserializer::readStringBytesChecked(u32& units)
{
    units = 0;
    const u32 count = readU32();
    const s64 left = bytesLeft();
    const s64 needed = static_cast<s64>(count) * 2;
    if (count > DOCUMENT_MAX_STRING_UNITS) {
        // Refused; its units are passed over so the fields after it stay aligned.
        damaged = true;
        seekForward(position + std::min(needed, left));
        return nullptr;
    }
    u32 available = count;
    if (needed > left) {
        damaged = true;
        available = static_cast<u32>(left / 2);
    }
    const u8* bytes = nullptr;
    if (available > 0) {
        const u32 size = available * 2;
        // Most strings are a few units: read where they lie in the block.
        bytes = size <= kBlockSize ? takeFromBlock(size) : nullptr;
        if (!bytes) {
            scratchRaw.resize(size);
            readBytes(scratchRaw.data(), size);
            bytes = scratchRaw.data();
        }
        units = available;
    }
    if (needed > left)
        seekForward(getLimit());
    return bytes;
}

namespace {

u16 unitAt(const u8* bytes, u32 i)
{
    return static_cast<u16>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

bool isSurrogate(u16 unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

bool WebDeserializer::decodeToScratch(const u8* bytes, u32 count)
{
    if (count == 0)
        return false;
    // Each UTF-16 unit gives at most one UTF-32 unit.
    scratchWide.resize(static_cast<std::size_t>(count) + 1);
    // Names and most texts hold no surrogate pair: their units stand for
    // themselves. A document holds a million of these strings and more.
    u32 i = 0;
    for (; i < count; ++i) {
        const u16 unit = unitAt(bytes, i);
        if (isSurrogate(unit))
            break;
        scratchWide[i] = static_cast<wchar_t>(unit);
    }
    if (i == count) {
        scratchWide[count] = 0;
        return true;
    }
    scratchUnits.resize(count);
    for (u32 k = 0; k < count; ++k)
        scratchUnits[k] = unitAt(bytes, k);
    const u16* source = scratchUnits.data();
    wchar_t* target = scratchWide.data();
    core::convertUTF16toUTF32(source, scratchUnits.data() + scratchUnits.size(), target,
                              scratchWide.data() + scratchUnits.size(), core::EUTF_LENIENT);
    const std::size_t produced = static_cast<std::size_t>(target - scratchWide.data());
    scratchWide[produced] = 0;
    return produced > 0;
}

bool WebDeserializer::readStringToScratch()
{
    u32 count = 0;
    const u8* bytes = readStringBytes(count);
    return decodeToScratch(bytes, count);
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

const char* WebDeserializer::readNarrowToScratch(std::vector<u8>& out)
{
    u32 count = 0;
    const u8* bytes = readStringBytes(count);
    return narrowToScratch(bytes, count, out);
}

const char* WebDeserializer::narrowToScratch(const u8* bytes, u32 count, std::vector<u8>& out)
{
    if (count == 0)
        return "";
    // Without a surrogate before its first zero unit, each unit's low byte is
    // what the way through UTF-32 below gives. Names come by the hundred
    // thousand: the scratch only ever grows, and units with a zero high byte
    // (all of a name's) need no surrogate test.
    if (out.size() <= count)
        out.resize(static_cast<std::size_t>(count) + 1);
    u8* narrow = out.data();
    u32 length = 0;
    for (; length < count; ++length) {
        const u8 low = bytes[2 * length];
        const u8 high = bytes[2 * length + 1];
        if (high == 0) {
            if (low == 0)
                break;
        } else if (isSurrogate(static_cast<u16>(low | (high << 8)))) {
            if (!decodeToScratch(bytes, count))
                return "";
            return readNarrowFromScratch(out);
        }
        narrow[length] = low;
    }
    narrow[length] = 0;
    return reinterpret_cast<const char*>(narrow);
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

namespace {

#if defined(__SSE2__)
// True when the 8 units at units are text's 8 bytes, each with a zero high byte.
bool eightUnitsSpell(const u8* units, const char* text)
{
    const __m128i narrow = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text));
    const __m128i wide = _mm_unpacklo_epi8(narrow, _mm_setzero_si128());
    const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(wide, stored)) == 0xFFFF;
}
#endif

// True when count units (little-endian byte pairs) narrow to exactly name:
// each of its bytes as a unit with a zero high byte, then the end of the
// string or a zero unit (where narrowing stops). Names hold no zero byte.
bool unitsSpell(const u8* bytes, u32 count, const core::string<char>& name)
{
    const u32 length = name.size();
    if (count < length || (count > length && (bytes[2 * length] | bytes[2 * length + 1]) != 0))
        return false;
    const char* text = name.c_str();
    u32 i = 0;
#if defined(__SSE2__)
    // A document's names, a hundred thousand and more, are compared eight
    // units at a time; a last group overlapping the one before covers the
    // rest. Every load lies inside the name and inside its units.
    if (length >= 8) {
        for (; i + 8 <= length; i += 8) {
            if (!eightUnitsSpell(bytes + 2 * i, text + i))
                return false;
        }
        return i == length || eightUnitsSpell(bytes + 2 * (length - 8), text + length - 8);
    }
#endif
    for (; i < length; ++i) {
        if (bytes[2 * i] != static_cast<u8>(text[i]) || bytes[2 * i + 1] != 0)
            return false;
    }
    return true;
}

} // namespace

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
    if (limit - position < 6) {
        // Too few bytes for a header: the rest of the enclosing chunk is lost.
        damaged = true;
        chunkEnd = limit;
        return 0;
    }
    const s32 id = readU16();
    const s32 length = readInt();
    s64 end = position + static_cast<s64>(length);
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
    while (!cancelled && !isAtEnd() && getPos() < end) {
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
        if (progress && ++chunksSinceStep >= kChunksPerStep)
            stepProgress();
    }
}

bool WebDeserializer::stepProgress()
{
    chunksSinceStep = 0;
    const s64 done = std::min(std::max<s64>(0, position + progressOffset), fileSize);
    if (progress && !cancelled && !progress->step(static_cast<u64>(done), static_cast<u64>(fileSize)))
        cancelled = true;
    return !cancelled;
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
    const s32 count = readInt();
    if (count != 0) {
        io::CAttributes* attributes = keptSetFor(parent ? parent->getType() : ElementTypeId(0));
        readAttributeValues(attributes, count);
        if (parent) {
            AttributeOptions options(ATTRIBUTE_OPTION_PERSISTENT);
            parent->deserializeAttributes(attributes, &options);
        }
    }
    if (getPos() != end)
        damaged = true;
    seekForward(end);
    popLimit();
    chunkEnd = end;
}

io::CAttributes* WebDeserializer::keptSetFor(ElementTypeId type)
{
    for (std::pair<ElementTypeId, RefPtr<io::CAttributes>>& kept : keptSets) {
        if (kept.first != type)
            continue;
        // An element that kept the set owns it now.
        if (kept.second->getReferenceCount() != 1)
            kept.second = RefPtr<io::CAttributes>::adopt(new io::CAttributes());
        else
            kept.second->clearKeepingValues();
        return kept.second.get();
    }
    keptSets.emplace_back(type, RefPtr<io::CAttributes>::adopt(new io::CAttributes()));
    return keptSets.back().second.get();
}

io::IAttributes* WebDeserializer::readAttributes()
{
    const s32 count = readInt();
    if (count == 0)
        return nullptr;
    io::CAttributes* attributes = new io::CAttributes();
    readAttributeValues(attributes, count);
    return attributes;
}

void WebDeserializer::readAttributeValues(io::CAttributes* attributes, s32 count)
{
    if (count < 0) {
        damaged = true;
        return;
    }
    for (s32 i = 0; i < count; ++i) {
        // Every entry takes at least a type and a name count: a count larger
        // than the bytes left cannot make the loop run on.
        if (bytesLeft() < 8) {
            damaged = true;
            break;
        }
        const s32 type = readInt();
        // Elements of one type write the same names in the same order, so
        // the name is most often the one the set kept at the position it
        // fills next: then that name itself, found by comparing the stored
        // units, without narrowing or hashing them, and the kept value takes
        // the new one (refill). Other names and text values go from the
        // reader's buffers straight into the set.
        u32 units = 0;
        const u8* bytes = readStringBytes(units);
        const core::string<char>* keptName = attributes->nextKeptName();
        const bool refills = keptName && unitsSpell(bytes, units, *keptName);
        const char* n = refills ? keptName->c_str() : narrowToScratch(bytes, units, scratchName);
        switch (type) {
        case io::EAT_INT: {
            const s32 value = readInt();
            if (!refills || !attributes->refillInt(value))
                attributes->addInt(n, value);
            break;
        }
        case io::EAT_FLOAT: {
            const f32 value = readFloat();
            if (!refills || !attributes->refillFloat(value))
                attributes->addFloat(n, value);
            break;
        }
        case io::EAT_STRING: {
            const wchar_t* value = readStringToScratch() ? scratchWide.data() : L"";
            if (!refills || !attributes->refillStringW(value))
                attributes->addStringW(n, value);
            break;
        }
        case io::EAT_BOOL: {
            const bool value = readBool();
            if (!refills || !attributes->refillBool(value))
                attributes->addBool(n, value);
            break;
        }
        case io::EAT_ENUM:
            attributes->addEnum(n, readNarrowToScratch(scratchBytes), static_cast<const char* const*>(nullptr));
            break;
        case io::EAT_COLOR: {
            const video::SColor value(readU32());
            if (!refills || !attributes->refillColor(value))
                attributes->addColor(n, value);
            break;
        }
        case io::EAT_COLORF:
            attributes->addColorf(n, readColorf());
            break;
        case io::EAT_VECTOR3D: {
            const core::vector3d<f32> value = readVector3d();
            if (!refills || !attributes->refillVector3d(value))
                attributes->addVector3d(n, value);
            break;
        }
        case io::EAT_POSITION2D: {
            const s32 x = readInt();
            const s32 y = readInt();
            const core::position2d<s32> value(x, y);
            if (!refills || !attributes->refillPosition(value))
                attributes->addPosition(n, value);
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
}
