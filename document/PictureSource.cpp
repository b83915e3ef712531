/*
 * Copies a picture's bytes into a saved document from the first recorded place that proves intact:
 * memory, then the held document file, then the put-out file. Each file copy is signed as it runs
 * and checked afterwards, and a failed attempt is rewound before the next place is tried. The
 * sources are shared constant records under their stored names; an update swaps in a new record
 * instead of changing one, so a pointer from find keeps describing the old places.
 */
#include "document/PictureSource.h"

#include <memory>
#include <vector>

#include "core/CReadFile.h"
#include "core/ContentSignature.h"
#include "document/WebDocument.h"
#include "document/WebSerializer.h"

using namespace kel;

namespace {

// Pieces in which a put-out file is signed.
constexpr u32 kSignPieceSize = 1048576;

// Both spellings of a path meet in one entry: pics\a.png is stored and looked up as pics/a.png.
PictureSources::stringw pictureSourceKey(const PictureSources::stringw& name)
{
    PictureSources::stringw key = name;
    key.replace(L'\\', L'/');
    return key;
}

} // namespace

bool HeldDocumentFile::isAsRead() const
{
    return file && io::isUntouched(identity, file->identity());
}

std::shared_ptr<const HeldDocumentFile> HeldDocumentFile::hold(io::IReadFile* file)
{
    io::CReadFile* onDisk = dynamic_cast<io::CReadFile*>(file);
    if (!onDisk || !onDisk->isOpen())
        return nullptr;
    auto held = std::make_shared<HeldDocumentFile>();
    held->file = RefPtr<io::CReadFile>::share(onDisk);
    held->identity = onDisk->identity();
    // A file that cannot be asked what it is could never be found whole.
    if (!held->identity.exists)
        return nullptr;
    return held;
}

bool PictureSource::recordPutOutFile(const stringw& path)
{
    const RefPtr<io::CReadFile> file = RefPtr<io::CReadFile>::adopt(new io::CReadFile(path.c_str()));
    // The caller sets size first; a file of another length is refused before anything is read.
    if (!file->isOpen() || file->getSize() != size || size < 0)
        return false;
    ContentSignature read;
    const long pieceSize = size < static_cast<long>(kSignPieceSize) ? size : static_cast<long>(kSignPieceSize);
    std::unique_ptr<u8[]> piece(new u8[static_cast<std::size_t>(pieceSize > 0 ? pieceSize : 1)]);
    long done = 0;
    while (done < size) {
        // Each read asks for a full piece, even the last: 2500000 bytes can arrive as 1048576,
        // 1048576 and 402848. A file that grew meanwhile can therefore push done past size.
        const s32 got = file->read(piece.get(), static_cast<u32>(pieceSize));
        if (got <= 0)
            break;
        read.add(piece.get(), static_cast<std::size_t>(got));
        done += got;
    }
    // Too few or too many bytes both end here, with the path and signature recorded earlier left
    // as they were.
    if (done != size)
        return false;
    putOutPath = path;
    sign(read.value());
    return true;
}

bool PictureSource::writeTo(WebSerializer* serializer, u64* written) const
{
    // Empty or oversized bytes do not fail the call; the file places are tried next.
    if (bytes && !bytes->empty() && static_cast<s64>(bytes->size()) <= DOCUMENT_MAX_STREAM_SIZE) {
        serializer->writeInt(static_cast<s32>(bytes->size()));
        serializer->writeBytes(bytes->data(), static_cast<u32>(bytes->size()));
        if (written) {
            ContentSignature signedBytes;
            signedBytes.add(bytes->data(), bytes->size());
            *written = signedBytes.value();
        }
        return true;
    }
    return writeFromDocumentFile(serializer, written) || writeFromPutOutFile(serializer, written);
}

bool PictureSource::writeFromDocumentFile(WebSerializer* serializer, u64* written) const
{
    if (!documentFile || !documentFile->isAsRead() || !documentFile->file->seek(offset, false))
        return false;
    const s64 start = serializer->getPos();
    // The bytes copied are signed on the way: a file rewritten in place with
    // its size and time put back gives another signature. The file is asked
    // again after the copy: one changed while it was copied gave bytes that
    // are not the picture's.
    ContentSignature copied;
    if (WebDocument::copyContentToStream(documentFile->file.get(), size, serializer, &copied)
        && (!isSigned || copied.value() == signature) && documentFile->isAsRead()) {
        if (written)
            *written = copied.value();
        return true;
    }
    // A failed copy may have left part of the record in the stream, and the attempt from the
    // put-out file has to begin at the same position.
    serializer->rewindTo(start);
    return false;
}

bool PictureSource::writeFromPutOutFile(WebSerializer* serializer, u64* written) const
{
    // Without a signature only the size could be compared, and another file of equal length would
    // pass.
    if (putOutPath.empty() || !isSigned)
        return false;
    const RefPtr<io::CReadFile> file = RefPtr<io::CReadFile>::adopt(new io::CReadFile(putOutPath.c_str()));
    if (!file->isOpen() || file->getSize() != size)
        return false;
    const s64 start = serializer->getPos();
    ContentSignature copied;
    if (WebDocument::copyContentToStream(file.get(), size, serializer, &copied) && copied.value() == signature) {
        if (written)
            *written = copied.value();
        return true;
    }
    serializer->rewindTo(start);
    return false;
}

void PictureSources::add(const stringw& name, PictureSource source)
{
    if (name.empty() || !source.hasPlace())
        return;
    sources.emplace(pictureSourceKey(name), std::make_shared<const PictureSource>(std::move(source)));
}

void PictureSources::takePutOutFileAsItIs(const stringw& path)
{
    if (path.empty())
        return;
    for (auto& entry : sources) {
        if (entry.second->putOutPath != path)
            continue;
        const RefPtr<io::CReadFile> file = RefPtr<io::CReadFile>::adopt(new io::CReadFile(path.c_str()));
        PictureSource reread;
        // The new size comes from the file itself, so the length check in recordPutOutFile has the
        // present length to compare with; -1 or 0 keeps the old source. The fresh record has no
        // document file or bytes, which leaves this path as its one place.
        reread.size = file->isOpen() ? file->getSize() : -1;
        if (reread.size > 0 && reread.recordPutOutFile(path))
            entry.second = std::make_shared<const PictureSource>(std::move(reread));
    }
}

void PictureSources::takeWrittenFile(const std::shared_ptr<const HeldDocumentFile>& file,
                                     const std::vector<SPictureWritten>& written)
{
    if (!file)
        return;
    std::unordered_map<const PictureSource*, const SPictureWritten*> writtenFrom;
    // Sources are matched by address, so the entries must still be the ones the save wrote from. A
    // source written twice keeps its first position.
    for (const SPictureWritten& picture : written)
        writtenFrom.emplace(picture.source, &picture);
    for (auto& entry : sources) {
        const PictureSource& before = *entry.second;
        const auto found = writtenFrom.find(&before);
        if (found != writtenFrom.end()) {
            // The copy keeps the put-out path and any bytes, and is made before the swap because
            // before refers into the record being replaced.
            PictureSource moved = before;
            moved.documentFile = file;
            moved.offset = found->second->offset;
            moved.size = found->second->size;
            moved.sign(found->second->signature);
            entry.second = std::make_shared<const PictureSource>(std::move(moved));
        } else if (before.documentFile && (!before.putOutPath.empty() || before.bytes)) {
            PictureSource kept = before;
            kept.documentFile = nullptr;
            entry.second = std::make_shared<const PictureSource>(std::move(kept));
        }
    }
}
std::shared_ptr<const PictureSource> PictureSources::find(const stringw& name) const
{
    if (sources.empty() || name.empty())
        return nullptr;
    const auto found = sources.find(pictureSourceKey(name));
    return found == sources.end() ? nullptr : found->second;
}
