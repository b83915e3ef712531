#pragma once
// Where a picture that a document read from a file is saved from, held by the
// document for as long as it lives (never by the renderer, whose cache may
// let a picture go while a node still shows its name).
//
// A picture read from a document on the disk lies in that file (kept open) and,
// once put out, in its own file in the pictures' folder. A save copies it from
// a place only while that place is what was read: the document file while it
// is the file, of the size and modification time, it was when it was opened;
// the put-out file while it has the size and signature it had when it was
// written or found there. Else the save copies it from the other place that is
// still whole; when neither is, writeTo says so and the save is refused. A
// picture with no file at all (read from a stream in memory, a paste) keeps
// its bytes in memory, and only such a picture does.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/RefPtr.h"
#include "core/fileIdentity.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/wideStringHash.h"

namespace kel {
namespace io {
class CReadFile;
class IReadFile;
} // namespace io
} // namespace kel

class WebSerializer;

// The document file a read took its pictures from, and what it was then.
struct HeldDocumentFile {
    kel::RefPtr<kel::io::CReadFile> file;
    kel::io::SFileIdentity identity;
    // Still the very file, of the size and time recorded.
    bool isAsRead() const;
    // Null for a file that is not a document file on the disk (a stream in memory).
    static std::shared_ptr<const HeldDocumentFile> hold(kel::io::IReadFile* file);
};

class PictureSource {
public:
    using stringw = kel::core::string<wchar_t>;

    // The picture's place in the document file it was read from.
    std::shared_ptr<const HeldDocumentFile> documentFile;
    long offset = 0;
    long size = 0;
    // The picture put out to the disk, with the signature of what was written there.
    stringw putOutPath;
    kel::u64 putOutSignature = 0;
    // The bytes, for a picture that has no file.
    std::shared_ptr<const std::vector<kel::u8>> bytes;

    // Records the file put out at path when it holds size bytes, with their
    // signature; false (nothing recorded) when it cannot be read whole.
    bool recordPutOutFile(const stringw& path);
    bool hasPlace() const { return documentFile || !putOutPath.empty() || bytes; }
    // Writes the record's size and content from a place that is whole. False
    // when none is: the stream is then back where it was before the call (or
    // failed), and the caller refuses the save.
    bool writeTo(WebSerializer* serializer) const;

private:
    bool writeFromDocumentFile(WebSerializer* serializer) const;
    bool writeFromPutOutFile(WebSerializer* serializer) const;
};

// The pictures' sources by stored name (slashes forward); the first of a name wins.
class PictureSources {
public:
    using stringw = kel::core::string<wchar_t>;

    void add(const stringw& name, PictureSource source);
    // The file put out at path was read again on purpose (the picture reloaded
    // from the disk): what it holds now is the picture, saved from there alone
    // while it keeps its new size and signature. Nothing changes for a file
    // that cannot be read whole.
    void takePutOutFileAsItIs(const stringw& path);
    std::shared_ptr<const PictureSource> find(const stringw& name) const;
    void clear() { sources.clear(); }
    void swap(PictureSources& other) { sources.swap(other.sources); }
    bool empty() const { return sources.empty(); }

private:
    std::unordered_map<stringw, std::shared_ptr<const PictureSource>, kel::core::WideStringHash> sources;
};
