#include "document/PictureSource.h"

#include <vector>

#include "core/CReadFile.h"
#include "core/ContentSignature.h"
#include "document/WebDocument.h"
#include "document/WebSerializer.h"

using namespace kel;

namespace {

// Pieces in which a put-out file is signed.
constexpr u32 kSignPieceSize = 1048576;

PictureSources::stringw pictureSourceKey(const PictureSources::stringw& name)
{
    PictureSources::stringw key = name;
    key.replace(L'\\', L'/');
    return key;
}

} // namespace

bool HeldDocumentFile::isAsRead() const
{
    return file && io::isSameFile(identity, file->identity());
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
    if (!file->isOpen() || file->getSize() != size)
        return false;
    ContentSignature signature;
    std::vector<u8> piece(kSignPieceSize);
    long read = 0;
    while (read < size) {
        const s32 got = file->read(piece.data(), static_cast<u32>(piece.size()));
        if (got <= 0)
            break;
        signature.add(piece.data(), static_cast<std::size_t>(got));
        read += got;
    }
    if (read != size)
        return false;
    putOutPath = path;
    putOutSignature = signature.value();
    return true;
}

bool PictureSource::writeTo(WebSerializer* serializer) const
{
    if (bytes && !bytes->empty() && static_cast<s64>(bytes->size()) <= DOCUMENT_MAX_STREAM_SIZE) {
        serializer->writeInt(static_cast<s32>(bytes->size()));
        serializer->writeBytes(bytes->data(), static_cast<u32>(bytes->size()));
        return true;
    }
    return writeFromDocumentFile(serializer) || writeFromPutOutFile(serializer);
}

bool PictureSource::writeFromDocumentFile(WebSerializer* serializer) const
{
    if (!documentFile || !documentFile->isAsRead() || !documentFile->file->seek(offset, false))
        return false;
    const s64 start = serializer->getPos();
    // Asked again after the copy: a file changed while it was copied gave
    // bytes that are not the picture's.
    if (WebDocument::copyContentToStream(documentFile->file.get(), size, serializer) && documentFile->isAsRead())
        return true;
    serializer->rewindTo(start);
    return false;
}

bool PictureSource::writeFromPutOutFile(WebSerializer* serializer) const
{
    if (putOutPath.empty())
        return false;
    const RefPtr<io::CReadFile> file = RefPtr<io::CReadFile>::adopt(new io::CReadFile(putOutPath.c_str()));
    if (!file->isOpen() || file->getSize() != size)
        return false;
    const s64 start = serializer->getPos();
    ContentSignature signature;
    if (WebDocument::copyContentToStream(file.get(), size, serializer, &signature)
        && signature.value() == putOutSignature)
        return true;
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
        reread.size = file->isOpen() ? file->getSize() : -1;
        if (reread.size > 0 && reread.recordPutOutFile(path))
            entry.second = std::make_shared<const PictureSource>(std::move(reread));
    }
}

std::shared_ptr<const PictureSource> PictureSources::find(const stringw& name) const
{
    if (sources.empty() || name.empty())
        return nullptr;
    const auto found = sources.find(pictureSourceKey(name));
    return found == sources.end() ? nullptr : found->second;
}
