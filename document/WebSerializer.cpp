/*
 * Turns typed values, attribute sets and element trees into one little-endian byte stream. The
 * typed writers end in writeBytes, which gathers bytes in a buffer and passes them to the file in
 * large pieces, so the stream position is bufferStart plus bufferUsed. beginChunk leaves a zero
 * length that endChunk fills in later, in the buffer or in the file itself. writeElement walks a
 * tree this way and lets the elements register the files that getEmbeddedFiles lists. The failed
 * flag is sticky: once it is set, later writes do nothing, so one check of finish at the end is
 * enough.
 */
#include "document/WebSerializer.h"

#include <algorithm>
#include <cstring>

#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "core/IWriteFile.h"
#include "core/utfConvert.h"
#include "document/PictureSource.h"
#include "document/WebHierarchicalElement.h"
#include "render/WebImage.h"

using namespace kel;

namespace {

// Little-endian on every platform we build for; the format is defined so.
void storeU32(u8* out, u32 value)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    out[0] = static_cast<u8>(value);
    out[1] = static_cast<u8>(value >> 8);
    out[2] = static_cast<u8>(value >> 16);
    out[3] = static_cast<u8>(value >> 24);
}

u32 floatBits(f32 value)
{
    u32 bits;
    // Copies the bit pattern instead of converting the number, so 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

namespace {

// Size of the pieces handed to the file.
constexpr std::size_t kBufferSize = 256 * 1024;

} // namespace

WebSerializer::WebSerializer(io::IWriteFile* writeFile) : file(RefPtr<io::IWriteFile>::share(writeFile))
{
    if (file) {
        // The file may already hold data, so positions count from where it stands now, not from
        // zero.
        bufferStart = file->getPos();
    } else {
        failed = true;
    }
}

WebSerializer::~WebSerializer()
{
    // The result is lost here; a caller that needs to know whether the stream is complete must
    // call finish itself.
    finish();
}

bool WebSerializer::finish()
{
    flush();
    return !failed;
}

void WebSerializer::flush()
{
    if (bufferUsed == 0)
        return;
    if (!failed && file->write(buffer.data(), bufferUsed) != static_cast<s32>(bufferUsed))
        failed = true;
    // Advances even after a failure, so getPos stays consistent while the gathered bytes are
    // dropped.
    bufferStart += bufferUsed;
    bufferUsed = 0;
}

s64 WebSerializer::getPos() const
{
    return bufferStart + bufferUsed;
}

void WebSerializer::writeBytes(const void* data, u32 size)
{
    if (failed || size == 0)
        return;
    if (!data) {
        failed = true;
        return;
    }
    // Checked before anything is stored, so a refused write leaves no part of itself behind.
    // Ending exactly at streamLimit is still allowed.
    if (getPos() + static_cast<s64>(size) > streamLimit) {
        // Chunk ends are s32: a longer stream could not be read back.
        failed = true;
        return;
    }
    const u8* bytes = static_cast<const u8*>(data);
    // The buffer at least doubles from 4096 bytes up to kBufferSize. With an empty buffer, a first
    // write of 4 bytes makes it 4096, and a first write of 5000 makes it 5000.
    if (bufferUsed + size > buffer.size() && buffer.size() < kBufferSize) {
        // Grows with the stream, so a small clipboard copy stays small.
        std::size_t grown = std::max<std::size_t>(4096, buffer.size() * 2);
        grown = std::max<std::size_t>(grown, bufferUsed + size);
        buffer.resize(std::min(grown, kBufferSize));
    }
    if (bufferUsed + size > buffer.size())
        flush();
    // Pieces this large bypass the buffer. It is empty by now: either the flush above ran, or a
    // piece of exactly kBufferSize met a buffer with nothing in it. The order of bytes in the file
    // is therefore kept.
    if (size >= kBufferSize) {
        if (!failed && file->write(bytes, size) != static_cast<s32>(size))
            failed = true;
        bufferStart += size;
        return;
    }
    std::memcpy(buffer.data() + bufferUsed, bytes, size);
    bufferUsed += size;
}

void WebSerializer::writeHeader()
{
    writeBytes("qzwT", 4);
    writeBytes("0120", 4);
    // The last four of the header's 12 bytes are zero.
    writeInt(0);
}

void WebSerializer::writeU32(u32 value)
{
    u8 bytes[4];
    storeU32(bytes, value);
    writeBytes(bytes, 4);
}

void WebSerializer::writeInt(s32 value)
{
    writeU32(static_cast<u32>(value));
}

void WebSerializer::writeU16(u16 value)
{
    const u8 bytes[2] = {static_cast<u8>(value), static_cast<u8>(value >> 8)};
    writeBytes(bytes, 2);
}

void WebSerializer::writeFloat(f32 value)
{
    writeU32(floatBits(value));
}

void WebSerializer::writeBool(bool value)
{
    const u8 byte = value ? 1 : 0;
    writeBytes(&byte, 1);
}

void WebSerializer::writeColorf(const video::SColorf& value)
{
    writeFloat(value.r);
    writeFloat(value.g);
    writeFloat(value.b);
    writeFloat(value.a);
}

void WebSerializer::writeVector3d(f32 x, f32 y, f32 z)
{
    writeFloat(x);
    writeFloat(y);
    writeFloat(z);
}

void WebSerializer::writeUnits(const u16* units, u32 count)
{
    // The count is in 16-bit units, not bytes: three units write the count 3 and then 6 bytes.
    writeInt(static_cast<s32>(count));
    if (count == 0)
        return;
    if (failed)
        return;
    // Little-endian units in place, without a second copy.
    std::vector<u8>& bytes = scratchBytes;
    bytes.resize(static_cast<std::size_t>(count) * 2);
    for (u32 i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<u8>(units[i]);
        bytes[2 * i + 1] = static_cast<u8>(units[i] >> 8);
    }
    writeBytes(bytes.data(), static_cast<u32>(bytes.size()));
}

void WebSerializer::writeString(const wchar_t* text)
{
    u32 length = 0;
    if (text)
        while (text[length])
            ++length;
    if (length == 0) {
        writeInt(0);
        return;
    }
    // Each UTF-32 unit gives at most two UTF-16 units.
    scratchUnits.resize(static_cast<std::size_t>(length) * 2);
    const wchar_t* source = text;
    u16* target = scratchUnits.data();
    // The conversion moves target past the last unit it wrote, so the distance from the start of
    // scratchUnits is the real count, which can be less than the space reserved.
    core::convertUTF32toUTF16(source, text + length, target, scratchUnits.data() + scratchUnits.size(),
                              core::EUTF_LENIENT);
    writeUnits(scratchUnits.data(), static_cast<u32>(target - scratchUnits.data()));
}

void WebSerializer::writeString(const char* text)
{
    // Widened byte by byte, without reading the bytes as UTF-8: every byte is
    // one unit below U+0100.
    const std::size_t length = text ? std::strlen(text) : 0;
    writeInt(static_cast<s32>(length));
    if (length == 0 || failed)
        return;
    scratchBytes.resize(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        scratchBytes[2 * i] = static_cast<u8>(text[i]);
        scratchBytes[2 * i + 1] = 0;
    }
    writeBytes(scratchBytes.data(), static_cast<u32>(scratchBytes.size()));
}

void WebSerializer::beginChunk(s32 id)
{
    // Only the low 16 bits of the id reach the stream.
    writeU16(static_cast<u16>(id));
    writeInt(0);
    // start is the first byte after the length field. A chunk begun at position 12 has its id at
    // 12, its length at 14 and its start at 18.
    openChunks.push_back({id, getPos()});
}

bool WebSerializer::seekTo(s64 position)
{
    if (!file || !file->seek(static_cast<long>(position), false)) {
        failed = true;
        return false;
    }
    return true;
}

void WebSerializer::patchInt(s64 at, s32 value)
{
    // Only bytes already written can be patched; a range that passes the current end is ignored
    // without failing the stream.
    if (failed || at < 0 || at + 4 > getPos())
        return;
    u8 bytes[4];
    storeU32(bytes, static_cast<u32>(value));
    // The field starts in the buffer, and the check above put its end there too, so no file access
    // is needed.
    if (at >= bufferStart) {
        std::memcpy(buffer.data() + (at - bufferStart), bytes, 4);
        return;
    }
    // Already handed to the file: overwrite it there.
    flush();
    const s64 end = getPos();
    if (!seekTo(at))
        return;
    if (file->write(bytes, 4) != 4)
        failed = true;
    // Later flushes write wherever the file stands, so it must return to the end or they would
    // overwrite earlier data.
    seekTo(end);
}

void WebSerializer::rewindTo(s64 position)
{
    if (failed || position < 0 || position > getPos())
        return;
    if (position >= bufferStart) {
        // Drops the gathered bytes after position; the file has not seen them yet.
        bufferUsed = static_cast<u32>(position - bufferStart);
        return;
    }
    // Empties the buffer before bufferStart moves, since leftover bytes would otherwise land at
    // the new position. What the file already holds after position stays there until it is
    // overwritten.
    flush();
    if (seekTo(position))
        bufferStart = position;
}

void WebSerializer::refusePicture(const stringw& storedName)
{
    // An unnamed picture is recorded as "?", so a non-empty refusedPicture shows that a picture
    // was refused.
    if (refusedPicture.empty())
        refusedPicture = storedName.empty() ? stringw(L"?") : storedName;
    failed = true;
}

void WebSerializer::endChunk(s32)
{
    if (openChunks.empty())
        return;
    const SOpenChunk chunk = openChunks.back();
    openChunks.pop_back();
    const s64 length = getPos() - chunk.start;
    // The length excludes the 6 bytes of id and length field. A chunk with start 18 that ends at
    // 50 gets 32, written at 14. Chunks nested inside it count in full.
    patchInt(chunk.start - 4, static_cast<s32>(length));
}

// Leaves the element chunk open so that the children's chunks nest inside it; writeElement closes
// it after the last child.
void WebSerializer::writeElementChunkStart(WebHierarchicalElement* element)
{
    beginChunk(DOCUMENT_CHUNK_ELEMENT);
    writeU32(element->getType());
    writeInt(element->getId());

    AttributeOptions options(ATTRIBUTE_OPTION_PERSISTENT);
    if (!scratchAttributes)
        scratchAttributes = RefPtr<io::IAttributes>::adopt(io::createAttributes());
    io::IAttributes* attributes = scratchAttributes.get();
    // The set is shared by all elements, so without this values of an earlier element could leak
    // into this one.
    attributes->clear();
    element->serializeAttributes(attributes, &options);
    // An element without attributes gets no attributes chunk at all, rather than one with the
    // count 0.
    if (attributes->getAttributeCount() > 0) {
        beginChunk(DOCUMENT_CHUNK_ATTRIBUTES);
        writeAttributes(attributes);
        endChunk(DOCUMENT_CHUNK_ATTRIBUTES);
    }
    attributes->clear();

    element->registerEmbeddedFiles(this, ATTRIBUTE_OPTION_PERSISTENT);
}

void WebSerializer::writeElement(WebHierarchicalElement* element, bool skipElementItself)
{
    if (!element)
        return;
    // Without recursion, so a deep tree cannot exhaust the stack.
    struct SFrame {
        WebHierarchicalElement* element;
        WebHierarchicalElement::ChildList::Iterator next;
        // False only for a skipped root, which opened no chunk; closing one for it would end a
        // chunk that belongs to the caller.
        bool chunkOpen;
    };
    if (!skipElementItself)
        writeElementChunkStart(element);
    std::vector<SFrame> stack;
    stack.push_back({element, element->getChildren().begin(), !skipElementItself});
    while (!stack.empty()) {
        SFrame& frame = stack.back();
        if (frame.next == frame.element->getChildren().end()) {
            if (frame.chunkOpen)
                endChunk(DOCUMENT_CHUNK_ELEMENT);
            stack.pop_back();
            continue;
        }
        WebHierarchicalElement* child = *frame.next;
        // Must advance before the push_back below, which may reallocate the stack and leave frame
        // dangling.
        ++frame.next;
        if (!child)
            continue;
        writeElementChunkStart(child);
        stack.push_back({child, child->getChildren().begin(), true});
    }
}

void WebSerializer::writeAttributes(io::IAttributes* attributes)
{
    if (!attributes) {
        writeInt(0);
        return;
    }
    const s32 count = static_cast<s32>(attributes->getAttributeCount());
    writeInt(count);
    for (s32 i = 0; i < count; ++i) {
        const s32 type = attributes->getAttributeTypeAt(i);
        // Each entry is type, name, value, with no size of its own. A reader has to know the
        // layout of each type to find the next entry.
        writeInt(type);
        writeString(attributes->getAttributeName(i));
        switch (type) {
        case io::EAT_INT:
            writeInt(attributes->getIntAt(i));
            break;
        case io::EAT_FLOAT:
            writeFloat(attributes->getFloatAt(i));
            break;
        case io::EAT_STRING:
        case io::EAT_ENUM:
            writeString(attributes->getStringWAt(i));
            break;
        case io::EAT_BOOL:
            writeBool(attributes->getBoolAt(i));
            break;
        case io::EAT_COLOR:
            writeU32(static_cast<u32>(attributes->getIntAt(i)));
            break;
        case io::EAT_COLORF:
            writeColorf(attributes->getColorfAt(i));
            break;
        case io::EAT_VECTOR3D:
            writeVector3d(attributes->getVector3dAt(i));
            break;
        case io::EAT_POSITION2D: {
            const core::position2d<s32> p = attributes->getPositionAt(i);
            writeInt(p.x);
            writeInt(p.y);
            break;
        }
        case io::EAT_RECT: {
            const core::rect<s32> r = attributes->getRectAt(i);
            writeInt(r.upperLeftCorner.x);
            writeInt(r.upperLeftCorner.y);
            writeInt(r.lowerRightCorner.x);
            writeInt(r.lowerRightCorner.y);
            break;
        }
        case io::EAT_BINARY:
            // The value is kept as narrow text and goes through the byte-widening writeString, so
            // it takes two bytes per character after its count.
            writeString(attributes->getStringAt(i).c_str());
            break;
        default:
            // No value bytes: readers drop the entry.
            break;
        }
    }
}

void WebSerializer::addEmbeddedImage(WebImage* image)
{
    if (!image)
        return;
    addEmbeddedFile(image->getName().c_str(), image->getName().c_str(), EMBEDDED_FILE_IMAGE, image);
}

void WebSerializer::addEmbeddedImageNamed(const stringw& name, WebImage* image)
{
    if (name.empty())
        return;
    // The document's own source wins over a held image only if that image's name equals the
    // source's non-empty putOutPath. Without a source, or with another image, the held image is
    // stored under name.
    std::shared_ptr<const PictureSource> source = pictureSources ? pictureSources->find(name) : nullptr;
    // A node given another picture of the same name since shows another file.
    if (image && !(source && !source->putOutPath.empty() && image->getName() == source->putOutPath)) {
        addEmbeddedFile(image->getName().c_str(), name.c_str(), EMBEDDED_FILE_IMAGE, image);
        return;
    }
    if (source)
        addEmbeddedFile(L"", name.c_str(), EMBEDDED_FILE_IMAGE, nullptr, std::move(source));
}

void WebSerializer::addEmbeddedFile(const wchar_t* sourcePath, const wchar_t* storedName, s32 flags, WebImage* image,
                                    std::shared_ptr<const PictureSource> source)
{
    SEmbeddedFileName entry;
    entry.sourcePath = sourcePath ? sourcePath : L"";
    entry.storedName = storedName ? storedName : L"";
    entry.flags = flags;
    entry.image = image;
    entry.source = std::move(source);
    // A duplicate still counts as the last registration, so clearing the flag makes
    // getEmbeddedFiles sort the whole list.
    if (embeddedIndex.find(entry.storedName) != embeddedIndex.end()) {
        lastRegistrationAppended = false;
        return;
    }
    embeddedIndex.emplace(entry.storedName, embeddedFiles.size());
    embeddedFiles.pushBack(entry);
    lastRegistrationAppended = true;
}

const core::dynarray<WebSerializer::SEmbeddedFileName>& WebSerializer::getEmbeddedFiles()
{
    // The order a list sorted before every registration would have, made with
    // one sort instead of one per registration.
    orderedFiles = embeddedFiles;
    const u32 count = orderedFiles.size();
    // Leaves a just appended entry out of the sort. Registering c, a, b gives a, c, b; registering
    // a once more adds nothing but gives a, b, c.
    const u32 sorted = (lastRegistrationAppended && count > 0) ? count - 1 : count;
    std::sort(orderedFiles.pointer(), orderedFiles.pointer() + sorted);
    return orderedFiles;
}
