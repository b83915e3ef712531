#pragma once
// Where a picture that a document read from a file is saved from, held by the
// document for as long as it lives (never by the renderer, whose cache may
// let a picture go while a node still shows its name).
//
// A picture read from a document on the disk lies in that file (kept open) and,
// once put out, in its own file in the pictures' folder. Its signature is
// taken once, as it is put out or read (never by reading a file back). A save
// copies it from a place only while that place is what was read: the document
// file while it is the very file, untouched (size, modification and change
// time) since it was held, and the bytes copied from it give the signature;
// the put-out file while it has the size and gives the signature. Else the
// save copies it from the other place that is still whole; when neither is,
// writeTo says so and the save is refused.
//
// Once a save has written the document's file, that file is each written
// picture's document file (PictureSources::takeWrittenFile): a save never
// depends on a file the document no longer is, and the file as it was opened
// is let go. A picture with no file at all (read from a stream in memory, a
// paste) keeps its bytes in memory, and only such a picture does.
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

// The document file a read took its pictures from (or a save wrote them to),
// and what it was then.
struct HeldDocumentFile {
    kel::RefPtr<kel::io::CReadFile> file;
    kel::io::SFileIdentity identity;
    // Still the very file, untouched since it was held (kel::io::isUntouched).
    bool isAsRead() const;
    // Null for a file that is not a document file on the disk (a stream in memory).
    static std::shared_ptr<const HeldDocumentFile> hold(kel::io::IReadFile* file);
};

class PictureSource;

// A picture a save wrote from its source: where its content lies in the
// stream written, and the signature of what was written there.
struct SPictureWritten {
    kel::core::string<wchar_t> storedName;
    // The source it was written from (compared, never followed).
    const PictureSource* source = nullptr;
    long offset = 0;
    long size = 0;
    kel::u64 signature = 0;
};

class PictureSource {
public:
    using stringw = kel::core::string<wchar_t>;

    // The picture's place in the document file it was read from.
    std::shared_ptr<const HeldDocumentFile> documentFile;
    long offset = 0;
    long size = 0;
    // The picture put out to the disk.
    stringw putOutPath;
    // The signature of the picture's bytes, taken as they were put out or read
    // (both places hold those bytes); isSigned is false only for a picture
    // neither put out nor read (too large, with nowhere to put it), whose
    // document file is then trusted on its identity alone.
    kel::u64 signature = 0;
    bool isSigned = false;
    // The bytes, for a picture that has no file.
    std::shared_ptr<const std::vector<kel::u8>> bytes;

    // Reads the file at path (reloaded from the disk on purpose) and records
    // it as the picture's put-out file, with the signature of what it holds,
    // when it holds size bytes; false (nothing recorded) when it cannot be
    // read whole.
    bool recordPutOutFile(const stringw& path);
    void sign(kel::u64 value)
    {
        signature = value;
        isSigned = true;
    }
    bool hasPlace() const { return documentFile || !putOutPath.empty() || bytes; }
    // Writes the record's size and content from a place that is whole, and
    // the signature of what it wrote to written (when given). False when none
    // is: the stream is then back where it was before the call (or failed),
    // and the caller refuses the save.
    bool writeTo(WebSerializer* serializer, kel::u64* written = nullptr) const;

private:
    bool writeFromDocumentFile(WebSerializer* serializer, kel::u64* written) const;
    bool writeFromPutOutFile(WebSerializer* serializer, kel::u64* written) const;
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
    // A save wrote the document's file, now held as file: each picture it
    // wrote from its source lies there from now on (with its put-out copy),
    // and every other picture lets go of the file it was read from unless that
    // is its only place (a picture no node shows now, with no copy put out).
    void takeWrittenFile(const std::shared_ptr<const HeldDocumentFile>& file,
                         const std::vector<SPictureWritten>& written);
    std::shared_ptr<const PictureSource> find(const stringw& name) const;
    void clear() { sources.clear(); }
    void swap(PictureSources& other) { sources.swap(other.sources); }
    bool empty() const { return sources.empty(); }

private:
    std::unordered_map<stringw, std::shared_ptr<const PictureSource>, kel::core::WideStringHash> sources;
};
