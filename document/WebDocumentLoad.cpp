// Reading a document stream: the embedded files first, then the element tree.
#include <cerrno>
#include <vector>

#include "core/CReadFile.h"
#include "core/ContentSignature.h"
#include "core/IReadFile.h"
#include "core/RefPtr.h"
#include "core/fileCopy.h"
#include "core/kelStringUtils.h"
#include "document/EmbeddedFileExtraction.h"
#include "document/WebDeserializer.h"
#include "document/WebDocument.h"
#include "document/WebSerializer.h"
#include "render/WebRenderer.h"

using namespace kel;

s32 WebDocument::loadFromFile(const wchar_t* path, IReadProgress* progress)
{
    if (!path)
        return DOCUMENT_LOAD_NO_FILE;
    const RefPtr<io::IReadFile> file = RefPtr<io::IReadFile>::adopt(io::createReadFile(path));
    if (!file)
        return DOCUMENT_LOAD_NO_FILE;
    return read(file.get(), true, progress);
}

s32 WebDocument::loadFromFile(const stringw& path, IReadProgress* progress, const stringw& namedAs)
{
    readNamedAs = namedAs;
    const s32 result = loadFromFile(path.c_str(), progress);
    readNamedAs = stringw();
    return result;
}

s32 WebDocument::loadFromFile(const char* pathUtf8)
{
    if (!pathUtf8)
        return DOCUMENT_LOAD_NO_FILE;
    const stringw path = core::UTF8ToWide(core::string<char>(pathUtf8));
    return loadFromFile(path.c_str());
}

s32 WebDocument::checkFormatVersion(s32 version)
{
    static const char current[4] = {'0', '1', '2', '0'};
    for (u32 i = 0; i < 4; ++i) {
        // Signed bytes, as files have always been compared.
        const signed char stored = static_cast<signed char>((static_cast<u32>(version) >> (8 * i)) & 0xFF);
        const signed char known = static_cast<signed char>(current[i]);
        if (stored > known)
            return DOCUMENT_LOAD_NEWER_VERSION;
        if (stored < known)
            break;
    }
    return DOCUMENT_LOAD_OK;
}

s32 WebDocument::load(io::IReadFile* file)
{
    return read(file, false);
}

s32 WebDocument::read(io::IReadFile* file, bool replacesOpenDocument, IReadProgress* progress)
{
    if (!file)
        return DOCUMENT_LOAD_NO_FILE;
    const RefPtr<WebDeserializer> reader = RefPtr<WebDeserializer>::adopt(new WebDeserializer(file));
    s32 version = 0;
    if (!reader->readHeader(version))
        return DOCUMENT_LOAD_NOT_A_DOCUMENT;
    if (checkFormatVersion(version) == DOCUMENT_LOAD_NEWER_VERSION)
        return DOCUMENT_LOAD_NEWER_VERSION;
    // Only a file that will be read empties the cache: a document that fails to
    // open leaves the open one as it was, its pictures still found by their names.
    // The cache is only set aside until the read is whole, because a cancelled
    // read must give the open document back every picture it found there by
    // name (copies, undo and saving look its pictures up again).
    WebRenderer* const renderer = replacesOpenDocument ? getCurrentRenderer() : nullptr;
    if (renderer)
        renderer->setImageCacheAside();
    reader->setProgress(progress);

    // Embedded images first, so that nodes find them while they read their attributes.
    unshownImages.clear();
    extractionFailure = SExtractionFailure();
    // The pictures' sources of the open document stay until the read is whole,
    // as the cache does; a read into a document that stays adds to them.
    PictureSources sourcesAside;
    if (replacesOpenDocument)
        pictureSources.swap(sourcesAside);
    fileBeingRead = HeldDocumentFile::hold(file);
    loadEmbeddedFiles(reader.get());
    fileBeingRead = nullptr;
    if (!reader->isCancelled()) {
        reader->rewind();
        reader->readHeader(version);
        // The tree is read to the end of the file, whatever the first pass met.
        reader->readChildren(this);
    }
    if (reader->isCancelled()) {
        // What was read goes first, so the pictures it brought in hold nothing
        // and the renderer stops decoding them.
        removeAllChildren();
        if (renderer)
            renderer->restoreImageCacheSetAside();
        if (replacesOpenDocument)
            pictureSources.swap(sourcesAside);
        return DOCUMENT_LOAD_CANCELLED;
    }
    if (renderer)
        renderer->dropImageCacheSetAside();

    // The alternative names stay with the renderer's cache: the nodes keep the names
    // the document stores, and copies and undo of those nodes look them up again.
    filePath = file->getFileNameW() ? file->getFileNameW() : L"";
    if (reader->isDamaged() || !reader->hasSeenEndChunk())
        damaged = true;
    return DOCUMENT_LOAD_OK;
}

s32 WebDocument::loadPastedStream(io::IReadFile* file)
{
    if (!file)
        return DOCUMENT_LOAD_NO_FILE;
    const RefPtr<WebDeserializer> reader = RefPtr<WebDeserializer>::adopt(new WebDeserializer(file));
    s32 version = 0;
    if (!reader->readHeader(version))
        return DOCUMENT_LOAD_NOT_A_DOCUMENT;
    if (checkFormatVersion(version) == DOCUMENT_LOAD_NEWER_VERSION)
        return DOCUMENT_LOAD_NEWER_VERSION;
    // The tree pass steps over the embedded-file chunk whole.
    reader->readChildren(this);
    if (reader->isDamaged() || !reader->hasSeenEndChunk())
        damaged = true;
    return DOCUMENT_LOAD_OK;
}

void WebDocument::loadEmbeddedFiles(WebDeserializer* reader)
{
    // The embedded files lie after the tree but are read first: the progress
    // counts their bytes first, then the tree's, so that it only goes forward.
    s64 embeddedBytes = 0;
    while (!reader->isAtEnd() && !reader->isCancelled()) {
        const s32 id = reader->readChunkHeader();
        if (id == DOCUMENT_CHUNK_EMBEDDED_FILES) {
            const s64 start = reader->getPos();
            const s64 end = reader->getChunkEnd();
            reader->setProgressOffset(embeddedBytes - start);
            reader->pushLimit(end);
            readEmbeddedFileChunk(reader);
            reader->seekForward(end);
            reader->popLimit();
            embeddedBytes += end - start;
        } else {
            reader->skipChunk();
        }
    }
    reader->setProgressOffset(embeddedBytes);
}

void WebDocument::readEmbeddedFileChunk(WebDeserializer* reader)
{
    // Without a renderer there is nowhere to put images.
    if (!getCurrentRenderer())
        return;
    const s64 end = reader->getChunkEnd();
    while (!reader->isAtEnd() && reader->getPos() < end && !reader->isCancelled()) {
        const s32 id = reader->readChunkHeader();
        if (id != DOCUMENT_CHUNK_EMBEDDED_FILE) {
            reader->markDamaged();
            reader->skipChunk();
            continue;
        }
        const s64 recordEnd = reader->getChunkEnd();
        reader->pushLimit(recordEnd);
        readEmbeddedFileRecord(reader);
        // The next record starts after this one, whatever was read.
        reader->seekForward(recordEnd);
        reader->popLimit();
        // A large picture takes a while to copy out: the window answers after each.
        reader->stepProgress();
    }
}

void WebDocument::readEmbeddedFileRecord(WebDeserializer* reader)
{
    WebRenderer* renderer = getCurrentRenderer();
    const s32 flags = reader->readInt();
    stringw storedName;
    reader->readString(storedName);
    // A record that ends after its name carries no content.
    if (reader->bytesLeft() < 4)
        return;
    const s32 size = reader->readInt();
    if (!(flags & EMBEDDED_FILE_IMAGE) || !renderer)
        return;
    // A stored path that resolves here (or an image already known) wins.
    if (renderer->getImage(storedName, true, false))
        return;
    if (size <= 0)
        return;
    const bool tooLargeToShow = size >= largestPictureInMemory;
    if (tooLargeToShow && static_cast<s64>(size) > reader->bytesLeft()) {
        noteUnshownImage(storedName);
        return;
    }
    if (static_cast<s64>(size) > reader->bytesLeft()) {
        reader->markDamaged();
        return;
    }

    io::IReadFile* file = reader->getFile();
    const long offset = file->getPos();
    const RefPtr<io::IReadFile> window =
        RefPtr<io::IReadFile>::adopt(io::createLimitReadFile(storedName.c_str(), file, size));
    if (!window)
        return;
    // One source for every save: the document file while it is held (a file on
    // the disk), the picture put out, and the bytes only for what has no file.
    PictureSource source;
    source.documentFile = fileBeingRead;
    source.offset = offset;
    source.size = size;

    if (!tooLargeToShow && renderer->supportsLoadingImagesFromMemory()) {
        showFromMemory(storedName, window.get(), std::move(source));
        return;
    }

    // Signed as it is put out (copied, or compared with the copy an earlier
    // open left): the file is never read back for it.
    ContentSignature signature;
    const stringw path = putOutPicture(storedName, file, window.get(), &signature);
    if (!path.empty()) {
        source.putOutPath = path;
        source.sign(signature.value());
    }
    if (!tooLargeToShow && !path.empty()) {
        if (WebImage* image = renderer->getImage(path, true, false)) {
            renderer->addAlternativeImageName(image, storedName);
            pictureSources.add(storedName, std::move(source));
            return;
        }
    }
    // Too large, past the pixel budget or damaged: not shown, but saved under
    // the stored name from its source, whatever becomes of its file.
    if (!path.empty())
        renderer->addUndecodedImageFile(storedName, path);
    if (!source.documentFile && source.putOutPath.empty() && !tooLargeToShow)
        source.bytes = std::make_shared<const std::vector<u8>>(readWhole(window.get()));
    pictureSources.add(storedName, std::move(source));
    noteUnshownImage(storedName);
}

void WebDocument::showFromMemory(const stringw& storedName, io::IReadFile* window, PictureSource source)
{
    std::vector<u8> bytes = readWhole(window);
    // Signed as it is read: a save checks the document file's bytes against it.
    if (static_cast<long>(bytes.size()) == source.size) {
        ContentSignature signature;
        signature.add(bytes.data(), bytes.size());
        source.sign(signature.value());
    }
    const bool shown = getCurrentRenderer()->loadImageFromMemory(static_cast<s32>(bytes.size()), bytes.data(),
                                                                 storedName, true);
    if (!source.documentFile && !shown && !bytes.empty())
        source.bytes = std::make_shared<const std::vector<u8>>(std::move(bytes));
    pictureSources.add(storedName, std::move(source));
    if (!shown)
        noteUnshownImage(storedName);
}

WebDocument::stringw WebDocument::putOutPicture(const stringw& storedName, io::IReadFile* file,
                                                io::IReadFile* window, ContentSignature* signature)
{
    stringw folder;
    stringw path;
    int reason = ENOENT;
    if (embedded_files::makeExtractionFolderPath(extractionName(file), folder))
        reason = embedded_files::placeExtractedFile(folder, storedName, window, path, signature);
    if (reason == 0)
        return path;
    noteExtractionFailure(folder, reason);
    return stringw();
}

std::vector<u8> WebDocument::readWhole(io::IReadFile* window)
{
    std::vector<u8> bytes(static_cast<std::size_t>(window->getSize()));
    window->seek(0, false);
    const s32 got = bytes.empty() ? 0 : window->read(bytes.data(), static_cast<u32>(bytes.size()));
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

void WebDocument::noteExtractionFailure(const stringw& folder, int reason)
{
    // The first is told: the others most often share its cause.
    if (extractionFailure.reason == 0) {
        extractionFailure.folder = folder;
        extractionFailure.reason = reason;
    }
}

WebDocument::stringw WebDocument::extractionName(io::IReadFile* file) const
{
    if (!readNamedAs.empty())
        return readNamedAs;
    return embedded_files::documentKey(stringw(file->getFileNameW() ? file->getFileNameW() : L""));
}

void WebDocument::noteUnshownImage(const stringw& storedName)
{
    // A record without a name is no picture any node can show.
    if (storedName.empty())
        return;
    for (const stringw& known : unshownImages)
        if (known == storedName)
            return;
    unshownImages.push_back(storedName);
}
