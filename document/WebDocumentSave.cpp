// Writing a document stream and saving documents.
#include <cerrno>
#include <vector>

#include "core/CReadFile.h"
#include "core/IReadFile.h"
#include "core/IWriteFile.h"
#include "core/RefPtr.h"
#include "core/atomicFileReplace.h"
#include "core/ContentSignature.h"
#include "core/kelStringUtils.h"
#include "document/EmbeddedImageContent.h"
#include "document/PictureSource.h"
#include "document/WebDocument.h"
#include "document/WebSerializer.h"
#include "render/WebImage.h"

using namespace kel;

namespace {

// Pieces in which embedded files are copied, so a large image never has to
// be held in memory whole.
constexpr u32 kCopyPieceSize = 1048576;

} // namespace

namespace {

// Why a stream written to file failed: the file's own reason, else a stream
// that grew past what the format can hold.
int streamFailure(const io::IWriteFile& file)
{
    return file.getErrorNumber() != 0 ? file.getErrorNumber() : (file.hasError() ? 0 : EFBIG);
}

bool failWith(int* error, int reason)
{
    if (error)
        *error = reason;
    return false;
}

template <typename List>
bool writeStream(io::IWriteFile* file, u32 flags, const List& elements, bool skip, WebDocument::stringw* refused,
                 std::vector<SPictureWritten>* written = nullptr);

} // namespace

bool WebDocument::save(io::IWriteFile* file, u32 flags, int* error)
{
    if (error)
        *error = 0;
    if (!file) {
        if (filePath.empty())
            return failWith(error, ENOENT);
        return saveAtomically(filePath.c_str(), flags, error);
    }
    const RefPtr<io::IWriteFile> held = RefPtr<io::IWriteFile>::share(file);
    pictureNotSaved = stringw();
    const bool ok = saveElement(file, flags, this, false, &pictureNotSaved) && !file->hasError();
    if (!ok)
        return failWith(error, pictureNotSaved.empty() ? streamFailure(*file) : EIO);
    if (flags & DOCUMENT_WRITE_REMEMBER_PATH)
        filePath = file->getFileNameW() ? file->getFileNameW() : L"";
    return true;
}

bool WebDocument::saveAtomically(const wchar_t* path, u32 flags, int* error)
{
    // The new content goes to a fresh file beside the target and replaces it
    // only when all of it reached the disk.
    const io::LinkTarget links =
        (flags & DOCUMENT_WRITE_REPLACE_LINK) ? io::LinkTarget::Replace : io::LinkTarget::Follow;
    int opened = 0;
    const RefPtr<io::CAtomicWriteFile> file =
        RefPtr<io::CAtomicWriteFile>::adopt(io::createAtomicWriteFile(path, &opened, links));
    if (!file)
        return failWith(error, opened);
    // A picture refused fails the stream before the rename: the file at path
    // stays as it was.
    pictureNotSaved = stringw();
    ElementList elements;
    elements.push_back(this);
    std::vector<SPictureWritten> written;
    if (!writeStream(file.get(), flags, elements, false, &pictureNotSaved, &written) || file->hasError())
        return failWith(error, pictureNotSaved.empty() ? streamFailure(*file) : EIO);
    // The document's file from now on holds its pictures: it is read from
    // there, as the very file put in place. A copy saved elsewhere is not the
    // document and changes nothing.
    const bool becomesTheFile = (flags & DOCUMENT_WRITE_REMEMBER_PATH) || filePath == path;
    if (becomesTheFile && (flags & DOCUMENT_WRITE_EMBEDDED_FILES))
        file->keepForReading();
    // A failed rename leaves the file, and so every picture's place, as it was.
    if (!file->commit())
        return failWith(error, file->getErrorNumber());
    if (flags & DOCUMENT_WRITE_REMEMBER_PATH)
        filePath = file->getFileNameW() ? file->getFileNameW() : path;
    const int readBack = file->takeReadDescriptor();
    if (readBack >= 0) {
        const RefPtr<io::CReadFile> held = RefPtr<io::CReadFile>::adopt(new io::CReadFile(readBack, path));
        pictureSources.takeWrittenFile(HeldDocumentFile::hold(held.get()), written);
    }
    return true;
}

bool WebDocument::saveToFile(const wchar_t* path, u32 flags, int* error)
{
    if (error)
        *error = 0;
    if (!path || !*path)
        return failWith(error, ENOENT);
    return saveAtomically(path, flags, error);
}

bool WebDocument::saveToFile(const char* pathUtf8, u32 flags, int* error)
{
    if (!pathUtf8 || !*pathUtf8)
        return failWith(error, ENOENT);
    const stringw path = core::UTF8ToWide(core::string<char>(pathUtf8));
    return saveToFile(path.c_str(), flags, error);
}

bool WebDocument::saveElement(io::IWriteFile* file, u32 flags, WebHierarchicalElement* element,
                              bool skipElementItself, stringw* refusedPicture)
{
    ElementList elements;
    elements.push_back(element);
    return writeElements(file, flags, elements, skipElementItself, refusedPicture);
}

namespace {

// The document the elements belong to, whose picture sources the stream uses.
template <typename List>
const WebDocument* documentOfElements(const List& elements)
{
    for (auto it = elements.begin(); it != elements.end(); ++it)
        if (*it)
            return dynamic_cast<const WebDocument*>((*it)->getRoot());
    return nullptr;
}

template <typename List>
bool writeStream(io::IWriteFile* file, u32 flags, const List& elements, bool skip, WebDocument::stringw* refused,
                 std::vector<SPictureWritten>* written)
{
    if (!file)
        return false;
    const RefPtr<WebSerializer> serializer = RefPtr<WebSerializer>::adopt(new WebSerializer(file));
    if (const WebDocument* document = documentOfElements(elements))
        serializer->setPictureSources(&document->getPictureSources());
    serializer->writeHeader();
    for (auto it = elements.begin(); it != elements.end(); ++it)
        serializer->writeElement(*it, skip);

    serializer->beginChunk(DOCUMENT_CHUNK_EMBEDDED_FILES);
    if (flags & DOCUMENT_WRITE_EMBEDDED_FILES) {
        const core::dynarray<WebSerializer::SEmbeddedFileName>& files = serializer->getEmbeddedFiles();
        for (u32 i = 0; i < files.size(); ++i)
            WebDocument::writeEmbeddedFile(serializer.get(), files[i].sourcePath.c_str(), files[i].storedName.c_str(),
                                           files[i].image, files[i].flags, flags, files[i].source.get());
    }
    serializer->endChunk(DOCUMENT_CHUNK_EMBEDDED_FILES);

    serializer->beginChunk(DOCUMENT_CHUNK_END);
    serializer->writeInt(0);
    serializer->endChunk(DOCUMENT_CHUNK_END);

    const bool whole = serializer->finish() && !file->hasError();
    if (refused)
        *refused = serializer->getRefusedPicture();
    if (written)
        *written = serializer->getPicturesWritten();
    return whole;
}

} // namespace

bool WebDocument::writeElements(io::IWriteFile* file, u32 flags, const ElementList& elements,
                                bool skipElementsThemselves, stringw* refusedPicture)
{
    return writeStream(file, flags, elements, skipElementsThemselves, refusedPicture);
}

bool WebDocument::writeElements(io::IWriteFile* file, u32 flags,
                                const core::dynarray<WebHierarchicalElement*>& elements,
                                bool skipElementsThemselves, stringw* refusedPicture)
{
    std::vector<WebHierarchicalElement*> list(elements.pointer(), elements.pointer() + elements.size());
    return writeStream(file, flags, list, skipElementsThemselves, refusedPicture);
}

void WebDocument::writeEmbeddedFile(WebSerializer* serializer, const wchar_t* sourcePath, const wchar_t* storedName,
                                    WebImage* image, s32 entryFlags, u32 writerFlags, const PictureSource* source)
{
    serializer->beginChunk(DOCUMENT_CHUNK_EMBEDDED_FILE);
    serializer->writeInt(entryFlags);
    serializer->writeString(storedName);
    if (!(entryFlags & EMBEDDED_FILE_IMAGE))
        image = nullptr;
    if (source) {
        // Read from a file: written from a place that still holds what was
        // read, or not at all. A stream that failed of its own (a full disk)
        // keeps its own reason. Where the content went is noted: once the
        // stream is the document's file, the picture is read from there.
        SPictureWritten picture;
        picture.offset = static_cast<long>(serializer->getPos()) + 4;
        if (source->writeTo(serializer, &picture.signature)) {
            picture.storedName = storedName;
            picture.source = source;
            picture.size = static_cast<long>(serializer->getPos()) - picture.offset;
            serializer->notePictureWritten(picture);
        } else if (!serializer->hasFailed()) {
            serializer->refusePicture(storedName);
        }
    } else {
        switch (copyFileContentToStream(sourcePath, serializer)) {
        case FileCopy::Whole:
            break;
        case FileCopy::CutShort:
            if (!serializer->hasFailed())
                serializer->refusePicture(storedName);
            break;
        case FileCopy::NoFile:
            // The source file is gone: the image as held in memory, else an
            // explicit empty content, so readers never take what follows for a size.
            if (!image || !writeImageContent(serializer, writerFlags, image))
                serializer->writeInt(0);
            break;
        }
    }
    serializer->endChunk(DOCUMENT_CHUNK_EMBEDDED_FILE);
}

WebDocument::FileCopy WebDocument::copyFileContentToStream(const wchar_t* path, WebSerializer* serializer)
{
    if (!path || !*path)
        return FileCopy::NoFile;
    const RefPtr<io::IReadFile> file = RefPtr<io::IReadFile>::adopt(io::createReadFile(path));
    if (!file)
        return FileCopy::NoFile;
    return copyContentToStream(file.get(), file->getSize(), serializer) ? FileCopy::Whole : FileCopy::CutShort;
}

bool WebDocument::copyContentToStream(io::IReadFile* file, long size, WebSerializer* serializer,
                                      ContentSignature* signature)
{
    if (size < 0 || static_cast<s64>(size) > DOCUMENT_MAX_STREAM_SIZE)
        return false;
    serializer->writeInt(static_cast<s32>(size));
    std::vector<u8> buffer(static_cast<std::size_t>(size < static_cast<long>(kCopyPieceSize) ? size : kCopyPieceSize));
    s64 copied = 0;
    while (copied < size && !serializer->hasFailed()) {
        const s64 wanted = size - copied < static_cast<s64>(buffer.size()) ? size - copied : buffer.size();
        const s32 got = file->read(buffer.data(), static_cast<u32>(wanted));
        if (got <= 0)
            break;
        serializer->writeBytes(buffer.data(), static_cast<u32>(got));
        if (signature)
            signature->add(buffer.data(), static_cast<std::size_t>(got));
        copied += got;
    }
    // A file that shrank while it was copied holds no longer the picture: the
    // record is never cut to what was read.
    return copied == size && !serializer->hasFailed();
}

bool WebDocument::writeImageContent(WebSerializer* serializer, u32, WebImage* image)
{
    std::vector<u8> bytes;
    if (!embedded_images::encodeImage(image, bytes) || bytes.empty()
        || static_cast<s64>(bytes.size()) > DOCUMENT_MAX_STREAM_SIZE)
        return false;
    serializer->writeInt(static_cast<s32>(bytes.size()));
    serializer->writeBytes(bytes.data(), static_cast<u32>(bytes.size()));
    return true;
}
