#pragma once
// Reader of the document stream. Documents and clipboard data come from
// strangers, so every read stays inside the file and inside the chunk that
// encloses it, positions are computed in 64 bits, counts are checked against
// the bytes actually left, and element nesting is limited. Whatever had to be
// skipped or cut short marks the stream damaged; reading goes on where it can.
//
// A document is read a few bytes at a time, a million fields and more for a
// page of 5,000 nodes. The reader therefore keeps a block of the file of its
// own and its own position: a field that lies inside that block and inside
// the current limit is copied from it inline, without a call into the file.
// Everything else (block ends, chunk ends, short files) takes the checked
// path, which fills the block again.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"
#include "core/SColor.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/vector3d.h"
#include "document/ElementTypeId.h"

namespace kel {
namespace io {
class CAttributes;
class IAttributes;
class IReadFile;
} // namespace io
} // namespace kel

class IReadProgress;
class WebHierarchicalElement;

// Longest string the reader accepts, in UTF-16 units.
constexpr kel::u32 DOCUMENT_MAX_STRING_UNITS = 104857600;

class WebDeserializer : public kel::IReferenceCounted {
public:
    // Holds a reference on file while it lives; the chunk end starts at the file's size.
    explicit WebDeserializer(kel::io::IReadFile* file);
    ~WebDeserializer() override;

    // Reads the magic; false (nothing more read) unless it is "qzwT" or "qzwt".
    // Else reads the version (its four bytes as a little-endian s32) and the reserved field.
    bool readHeader(kel::s32& version);

    // Inline: a document holds hundreds of thousands of these fields.
    kel::s32 readInt() { return static_cast<kel::s32>(readU32()); }
    kel::u32 readU32()
    {
        kel::u8 bytes[4];
        readBytes(bytes, 4);
        return static_cast<kel::u32>(bytes[0]) | (static_cast<kel::u32>(bytes[1]) << 8)
            | (static_cast<kel::u32>(bytes[2]) << 16) | (static_cast<kel::u32>(bytes[3]) << 24);
    }
    kel::u16 readU16();
    kel::f32 readFloat();
    bool readBool();
    kel::video::SColorf readColorf();
    kel::core::vector3d<kel::f32> readVector3d();
    // Reads up to size bytes (fewer at the end of the enclosing chunk, the
    // rest zero-filled); the number read.
    kel::u32 readBytes(void* buffer, kel::u32 size)
    {
        if (static_cast<kel::s64>(size) <= inlineEnd - position) {
            std::memcpy(buffer, block.get() + (position - bufferStart), size);
            position += size;
            return size;
        }
        return readBytesChecked(buffer, size);
    }
    // A string refused for its length leaves out as it was and moves past as
    // many of its units as the enclosing chunk holds; one cut short by the
    // chunk's end gives the units that are there.
    void readString(kel::core::string<wchar_t>& out);
    void readString(kel::core::string<char>& out);

    // Reads a chunk header and makes the chunk end its end, kept within the
    // enclosing chunk. A header cut short gives id 0.
    kel::s32 readChunkHeader();
    kel::s64 getChunkEnd() const { return chunkEnd; }
    bool isAtEnd() const;
    // Moves to the chunk end; never backwards.
    void skipChunk();
    void rewind();
    // The file, moved to the reader's position (a window over it starts
    // there). Reading it leaves the reader where it is.
    kel::io::IReadFile* getFile();
    kel::s64 getPos() const { return position; }
    kel::s64 getFileSize() const { return fileSize; }

    // Reads the chunks up to the current chunk end into parent.
    void readChildren(WebHierarchicalElement* parent);
    // A new set (one reference for the caller), or null for a count of 0.
    kel::io::IAttributes* readAttributes();

    // Reads stay below end (never beyond the enclosing limit) until popLimit.
    void pushLimit(kel::s64 end);
    void popLimit();
    kel::s64 getLimit() const { return limit; }
    // Bytes from the position to the current limit.
    kel::s64 bytesLeft() const;
    // Moves forward to position (clamped to the limit).
    void seekForward(kel::s64 position);

    // Told how far the read has come every kChunksPerStep chunks (not owned;
    // null for none). Once it answers false the reader is cancelled: every
    // readChildren returns at its next chunk.
    void setProgress(IReadProgress* observer) { progress = observer; }
    // Tells the progress now (an embedded file read whole, say); false once
    // the read is cancelled.
    bool stepProgress();
    bool isCancelled() const { return cancelled; }
    // Added to the position the progress is told (kept within the file), so
    // that passes over parts of the file add up to one count.
    void setProgressOffset(kel::s64 offset) { progressOffset = offset; }

    // True once anything had to be skipped or cut short.
    bool isDamaged() const { return damaged; }
    // True once the end chunk was met at the top level: a stream cut short
    // anywhere before it lacks one.
    bool hasSeenEndChunk() const { return sawEndChunk; }
    void markDamaged() { damaged = true; }

    // Bytes the reader keeps of the file at a time.
    static constexpr kel::u32 kBlockSize = 64 * 1024;
    // Chunks read between two progress steps: a page of 5,000 nodes takes some
    // fifty steps, each a call and a clock read.
    static constexpr kel::u32 kChunksPerStep = 256;

private:
    // readBytes where the bytes are not all in the block: fills it, reads
    // large pieces straight from the file, zero-fills what is missing.
    kel::u32 readBytesChecked(void* buffer, kel::u32 size);
    // Copies up to count bytes from the position on, through the block; the number copied.
    kel::u32 fetch(kel::u8* out, kel::u32 count);
    // Keeps the unread rest of the block and reads the file after it; false
    // when the file gave nothing more.
    bool fillBlock();
    // The next count bytes (count at most kBlockSize and at most the bytes
    // left) as a pointer into the block, which the reader moves past; null,
    // and nothing read, when the file cannot give them there.
    const kel::u8* takeFromBlock(kel::u32 count);
    // Children read of each type that the parent bounds (getReadChildLimit).
    using ReadChildCounts = std::vector<std::pair<ElementTypeId, kel::u32>>;
    // Counts one more child of type for parent; false once the parent's bound is reached.
    static bool takesAnotherChild(WebHierarchicalElement* parent, ElementTypeId type, ReadChildCounts& counts);
    void readElementChunk(WebHierarchicalElement* parent, ReadChildCounts& counts);
    void readAttributeChunk(WebHierarchicalElement* parent);
    // Reads count entries into attributes (a negative count gives none and damage).
    void readAttributeValues(kel::io::CAttributes* attributes, kel::s32 count);
    // The reader's set for the attributes of an element of that type, emptied
    // with its values kept (a new one if the last element kept a reference).
    kel::io::CAttributes* keptSetFor(ElementTypeId type);
    // Reads a string's count and its units, within the limit; the units as
    // little-endian byte pairs (in the block or in scratchBytes, valid until
    // the next read), or null when there are none.
    // A string that lies whole in the block (most names and texts) is taken
    // there inline; the rest goes the checked way.
    const kel::u8* readStringBytes(kel::u32& units)
    {
        const kel::s64 inReach = inlineEnd - position;
        if (inReach >= 4) {
            const kel::u8* at = block.get() + (position - bufferStart);
            const kel::u32 count = static_cast<kel::u32>(at[0]) | (static_cast<kel::u32>(at[1]) << 8)
                | (static_cast<kel::u32>(at[2]) << 16) | (static_cast<kel::u32>(at[3]) << 24);
            if (count <= DOCUMENT_MAX_STRING_UNITS && static_cast<kel::s64>(count) * 2 <= inReach - 4) {
                position += 4 + static_cast<kel::s64>(count) * 2;
                units = count;
                return count > 0 ? at + 4 : nullptr;
            }
        }
        return readStringBytesChecked(units);
    }
    const kel::u8* readStringBytesChecked(kel::u32& units);
    // Converts the next string into scratchWide; false when it gives no unit.
    bool readStringToScratch();
    // The same from count units as little-endian byte pairs.
    bool decodeToScratch(const kel::u8* bytes, kel::u32 count);
    // The next string as narrow bytes (each unit's low byte) in bytes, which
    // stays valid until the next call with the same buffer.
    const char* readNarrowToScratch(std::vector<kel::u8>& bytes);
    // The same from count units as little-endian byte pairs.
    const char* narrowToScratch(const kel::u8* units, kel::u32 count, std::vector<kel::u8>& bytes);
    // The same from what readStringToScratch left in scratchWide.
    const char* readNarrowFromScratch(std::vector<kel::u8>& bytes);

    kel::RefPtr<kel::io::IReadFile> file;
    kel::s64 chunkEnd = 0;
    kel::s64 fileSize = 0;
    // The reader's position in the file, and where the file itself stands
    // (-1 once someone else may have moved it).
    kel::s64 position = 0;
    kel::s64 filePosition = 0;
    // Bytes of the file from bufferStart on; bufferStart <= position <= bufferStart + bufferLength.
    // Made with the reader, so even the inline path never copies from null.
    std::unique_ptr<kel::u8[]> block;
    kel::s64 bufferStart = 0;
    kel::s64 bufferLength = 0;
    // The innermost limit (the file size without one).
    kel::s64 limit = 0;
    std::vector<kel::s64> limits;
    // Where the inline reads stop: the nearer of the limit and the block's
    // end, or -1 once stuck (every read then takes the checked path). Kept up
    // to date by whatever moves either (keepInlineEnd), so that each of the
    // million small reads of a document makes one comparison.
    kel::s64 inlineEnd = 0;
    void keepInlineEnd() { inlineEnd = stuck ? -1 : std::min(limit, bufferStart + bufferLength); }
    // Nesting of element chunks, and the tree depth of the element whose
    // children are read: each stays within WebHierarchicalElement::MAX_DEPTH.
    kel::s32 depth = 0;
    kel::s32 parentLevels = 0;
    bool damaged = false;
    // Set when the file refused a seek: the reading loops then end.
    bool stuck = false;
    bool sawEndChunk = false;
    IReadProgress* progress = nullptr;
    kel::u32 chunksSinceStep = 0;
    kel::s64 progressOffset = 0;
    bool cancelled = false;
    // Reused by every string read; attribute names have their own, so a
    // name stays while its value is read.
    std::vector<kel::u8> scratchBytes;
    std::vector<kel::u8> scratchName;
    std::vector<kel::u16> scratchUnits;
    // A string's bytes where they do not lie whole in the block.
    std::vector<kel::u8> scratchRaw;
    std::vector<wchar_t> scratchWide;
    // One attribute set per element type: elements of one type store the same
    // attributes in the same order, so each set's values are filled again
    // instead of being made and freed for every element.
    std::vector<std::pair<ElementTypeId, kel::RefPtr<kel::io::CAttributes>>> keptSets;
};
