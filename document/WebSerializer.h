#pragma once
// Writer of the document stream: a 12-byte header followed by nested chunks,
// each a u16 id and an s32 length that is patched in once the chunk is closed.
// Documents, templates and the clipboard all use it.
//
// Every write is checked. A stream that cannot be written completely, or that
// would reach 2 GiB (chunk ends are s32), marks the serializer failed; the
// caller must then not report the stream as saved.
#include <memory>
#include <unordered_map>
#include <vector>
#include "core/IReferenceCounted.h"
#include "core/RefPtr.h"
#include "core/SColor.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/vector3d.h"
#include "core/wideStringHash.h"
#include "document/DocumentWriteFlags.h"
#include "document/PictureSource.h"

namespace kel {
namespace io {
class IAttributes;
class IWriteFile;
} // namespace io
} // namespace kel

class WebHierarchicalElement;
class WebImage;

// Chunk ids of the stream.
constexpr kel::s32 DOCUMENT_CHUNK_ELEMENT = 2;
constexpr kel::s32 DOCUMENT_CHUNK_ATTRIBUTES = 4;
constexpr kel::s32 DOCUMENT_CHUNK_EMBEDDED_FILES = 5;
constexpr kel::s32 DOCUMENT_CHUNK_EMBEDDED_FILE = 6;
constexpr kel::s32 DOCUMENT_CHUNK_END = 7;

// Flags of an embedded-file record.
constexpr kel::s32 EMBEDDED_FILE_IMAGE = 1;

// Largest stream position the format can express.
constexpr kel::s64 DOCUMENT_MAX_STREAM_SIZE = 0x7FFFFFFF;

class WebSerializer : public kel::IReferenceCounted {
public:
    using stringw = kel::core::string<wchar_t>;

    struct SEmbeddedFileName {
        stringw sourcePath;
        stringw storedName;
        kel::s32 flags = 0;
        // Not counted: the elements being written keep their images alive.
        WebImage* image = nullptr;
        // Where the document that read the picture keeps it, when it does.
        std::shared_ptr<const PictureSource> source;

        bool operator<(const SEmbeddedFileName& other) const { return storedName < other.storedName; }
    };

    // Holds a reference on file while it lives. Writes are gathered and
    // handed to the file in large pieces; finish (or the destructor) hands
    // over the rest.
    explicit WebSerializer(kel::io::IWriteFile* file);
    ~WebSerializer() override;

    // Writes what is still gathered; false when anything failed.
    bool finish();

    void writeHeader();
    void writeInt(kel::s32 value);
    void writeU32(kel::u32 value);
    void writeU16(kel::u16 value);
    void writeFloat(kel::f32 value);
    void writeBool(bool value);
    void writeColorf(const kel::video::SColorf& value);
    void writeVector3d(kel::f32 x, kel::f32 y, kel::f32 z);
    void writeVector3d(const kel::core::vector3d<kel::f32>& value) { writeVector3d(value.x, value.y, value.z); }
    void writeBytes(const void* data, kel::u32 size);
    // UTF-16 units with a count in front; null and empty give the count 0.
    void writeString(const wchar_t* text);
    void writeString(const stringw& text) { writeString(text.c_str()); }
    // Widened byte by byte.
    void writeString(const char* text);

    void beginChunk(kel::s32 id);
    // Closes the innermost open chunk; the id is not checked.
    void endChunk(kel::s32 id);

    // The element's chunk with its attributes and its children's chunks; with
    // skipElementItself only the children, as top-level chunks.
    void writeElement(WebHierarchicalElement* element, bool skipElementItself);
    // A null set is written as the count 0 alone.
    void writeAttributes(kel::io::IAttributes* attributes);

    // The image stored under its own name.
    void addEmbeddedImage(WebImage* image);
    // The picture a node shows under name, stored under that name (the name the
    // node was read with, never the place this machine keeps the file): from
    // the source the document keeps under that name (for a held image, while
    // it is the image of that source's put-out file), else the held image's
    // file. Nothing for an empty name or when none is there.
    void addEmbeddedImageNamed(const stringw& name, WebImage* image);
    // Adds an entry unless one with the same stored name exists: a reader finds
    // each record by that name, and the first of a name wins.
    void addEmbeddedFile(const wchar_t* sourcePath, const wchar_t* storedName, kel::s32 flags, WebImage* image,
                         std::shared_ptr<const PictureSource> source = nullptr);
    // The sources of the pictures of the document being written (null: none).
    void setPictureSources(const PictureSources* sources) { pictureSources = sources; }
    // The entries in the order they are written: by stored name, except that
    // an entry appended by the last registration stands at the end.
    const kel::core::dynarray<SEmbeddedFileName>& getEmbeddedFiles();

    kel::io::IWriteFile* getFile() const { return file.get(); }
    // Current position in the stream.
    kel::s64 getPos() const;
    // Overwrites four bytes at an earlier position, then returns to the end.
    void patchInt(kel::s64 at, kel::s32 value);
    // Goes back to an earlier position: what follows is written over what was
    // written from there (a picture copied again, of the same size, from
    // another source).
    void rewindTo(kel::s64 position);
    // Fails the stream because the picture of that stored name could not be
    // written from anything whole; the first such name is kept.
    void refusePicture(const stringw& storedName);
    const stringw& getRefusedPicture() const { return refusedPicture; }
    // A picture written from its source, in the order written: what the
    // document's sources become once the stream is the document's file.
    void notePictureWritten(const SPictureWritten& picture) { picturesWritten.push_back(picture); }
    const std::vector<SPictureWritten>& getPicturesWritten() const { return picturesWritten; }
    // True once a write fell short, a seek failed or the stream would have
    // reached DOCUMENT_MAX_STREAM_SIZE.
    bool hasFailed() const { return failed; }
    // Lowers the size limit (tests of the 2 GiB refusal use a small one).
    void setStreamLimit(kel::s64 limit) { streamLimit = limit; }

private:
    struct SOpenChunk {
        kel::s32 id;
        kel::s64 start;
    };

    void writeElementChunkStart(WebHierarchicalElement* element);
    bool seekTo(kel::s64 position);
    void flush();
    void writeUnits(const kel::u16* units, kel::u32 count);

    kel::RefPtr<kel::io::IWriteFile> file;
    // Bytes not yet handed to the file, which start at bufferStart.
    std::vector<kel::u8> buffer;
    kel::u32 bufferUsed = 0;
    kel::s64 bufferStart = 0;
    // Reused for every element and string.
    kel::RefPtr<kel::io::IAttributes> scratchAttributes;
    std::vector<kel::u16> scratchUnits;
    std::vector<kel::u8> scratchBytes;
    std::vector<SOpenChunk> openChunks;
    // Entries in the order they were registered; sorted once when asked for.
    kel::core::dynarray<SEmbeddedFileName> embeddedFiles;
    std::unordered_map<stringw, kel::u32, kel::core::WideStringHash> embeddedIndex;
    kel::core::dynarray<SEmbeddedFileName> orderedFiles;
    bool lastRegistrationAppended = false;
    const PictureSources* pictureSources = nullptr;
    stringw refusedPicture;
    std::vector<SPictureWritten> picturesWritten;
    kel::s64 streamLimit = DOCUMENT_MAX_STREAM_SIZE;
    bool failed = false;
};
