#pragma once
// The root element of every document ('docw'). Below it lie folders, pages,
// mind-map pages, page templates and link styles. It keeps the file path, the
// page that was shown when the document was saved and a few document-wide
// settings, creates new pages and folders with unique default names, and
// saves and loads the whole document in the binary document format.
#include <vector>
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/DocumentWriteFlags.h"
#include "document/PictureSource.h"
#include "document/WebHierarchicalElement.h"

namespace kel {
class ContentSignature;
namespace io {
class IReadFile;
class IWriteFile;
} // namespace io
} // namespace kel

class Diagram;
class IReadProgress;
class UndoManager;
class WebDeserializer;
class WebFolder;
class WebImage;
class WebMindMap;
class WebSerializer;
class WebStylePage;

// Results of WebDocument::load and WebDocument::loadFromFile.
constexpr kel::s32 DOCUMENT_LOAD_NO_FILE = 0;
constexpr kel::s32 DOCUMENT_LOAD_NOT_A_DOCUMENT = 1;
constexpr kel::s32 DOCUMENT_LOAD_NEWER_VERSION = 2;
constexpr kel::s32 DOCUMENT_LOAD_OK = 3;
// The read was stopped by its progress observer; the document is left empty
// and is to be dropped.
constexpr kel::s32 DOCUMENT_LOAD_CANCELLED = 4;

// Embedded images of this size or more are not extracted.
constexpr kel::s32 DOCUMENT_MAX_EMBEDDED_IMAGE_SIZE = 600000000;

class WebDocument : public WebHierarchicalElement {
public:
    using stringw = kel::core::string<wchar_t>;
    using ElementList = WebHierarchicalElement::ChildList;

    WebDocument();
    ~WebDocument() override;

    // The file path stands for the name; renaming does not change it.
    const wchar_t* getName() const override { return filePath.c_str(); }
    ElementTypeId getType() const override { return ETI_DOCUMENT; }
    bool isType(ElementTypeId tag) const override { return tag == ETI_DOCUMENT || tag == ETI_UNKNOWN; }
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // A document is never copied.
    WebHierarchicalElement* clone() override { return nullptr; }

    const stringw& getFilePath() const { return filePath; }
    // A null text is ignored; the empty text makes the document untitled.
    void setFilePath(const wchar_t* path);
    void setFilePath(const stringw& path) { setFilePath(path.c_str()); }
    // The same from a UTF-8 path.
    void setFilePath(const char* pathUtf8);

    kel::s32 getActivePageId() const { return activePageId; }
    void setActivePageId(kel::s32 id) { activePageId = id; }

    // Document settings, stored with the document and otherwise unused.
    const stringw& getInternetUploadAddress() const { return uploadAddress; }
    void setInternetUploadAddress(const wchar_t* value) { uploadAddress = value ? value : L""; }
    const stringw& getInternetUploadUserName() const { return uploadUserName; }
    void setInternetUploadUserName(const wchar_t* value) { uploadUserName = value ? value : L""; }
    // Held for this session only: never written, and never taken from a file.
    const stringw& getInternetUploadPassword() const { return uploadPassword; }
    void setInternetUploadPassword(const wchar_t* value) { uploadPassword = value ? value : L""; }
    bool getInternetUploadSavePassword() const { return saveUploadPassword; }
    void setInternetUploadSavePassword(bool value) { saveUploadPassword = value; }
    bool getUseExternalCSS() const { return useExternalCSS; }
    void setUseExternalCSS(bool value) { useExternalCSS = value; }
    const stringw& getLocalPublishTarget() const { return localPublishTarget; }
    void setLocalPublishTarget(const wchar_t* value) { localPublishTarget = value ? value : L""; }
    const stringw& getImageSubDirectory() const { return imageSubDirectory; }
    void setImageSubDirectory(const wchar_t* value) { imageSubDirectory = value ? value : L""; }
    bool getHTMLEncodeUnicodeCharacters() const { return htmlEncodeUnicode; }
    void setHTMLEncodeUnicodeCharacters(bool value) { htmlEncodeUnicode = value; }

    // True when the last load had to skip or cut short anything: the document
    // is not the whole file, and saving it over the file would lose the rest.
    bool isDamaged() const { return damaged; }
    void setDamaged(bool value) { damaged = value; }
    // The stored names of the pictures the last load found in the file but could not
    // show: too large, past the pixel budget, damaged, or impossible to unpack. Each
    // name once, in file order. Each is still saved with the document from its
    // source (getPictureSources); whoever opened it tells the user once
    // (sDocumentImagesNotShown).
    const std::vector<stringw>& getUnshownImages() const { return unshownImages; }
    // Why the last load could not put pictures out to the disk: the folder meant
    // for them (empty when there is none: no data folder) and the system's
    // reason; reason 0 when every picture that had to go there went. Those
    // pictures are among the unshown ones, saved from the document file.
    struct SExtractionFailure {
        stringw folder;
        int reason = 0;
    };
    const SExtractionFailure& getExtractionFailure() const { return extractionFailure; }
    // Pictures of this size and more are never read into memory (by default
    // DOCUMENT_MAX_EMBEDDED_IMAGE_SIZE); tests set a small one.
    void setLargestPictureReadIntoMemory(kel::s32 bytes) { largestPictureInMemory = bytes; }
    // Where every picture this document read from a file is saved from, by
    // stored name: the document file read (held open), the picture put out,
    // or for a stream read from memory the bytes. Kept while the document
    // lives, whatever the renderer's cache lets go; a later read replaces it,
    // and a save to the document's file makes that file the pictures' place.
    const PictureSources& getPictureSources() const { return pictureSources; }
    // The picture put out at path was reloaded from the disk: it is saved as the
    // file holds it now (PictureSources::takePutOutFileAsItIs).
    void takePictureFileAsItIs(const stringw& path) { pictureSources.takePutOutFileAsItIs(path); }
    // The stored name of the picture the last save refused because no place
    // of it was whole any more (the save then failed with EIO and left the
    // file as it was); empty when none was.
    const stringw& getPictureNotSaved() const { return pictureNotSaved; }
    // A change the undo history holds no step for (a picture reloaded from the
    // disk): the next save writes something else than the last one did, which
    // the modified mark shows until a save clears it.
    void markChangedBeyondHistory() { changedBeyondHistory = true; }
    bool isChangedBeyondHistory() const { return changedBeyondHistory; }
    void clearChangedBeyondHistory() { changedBeyondHistory = false; }

    // New elements under parent (the document when null), named uniquely from
    // the user-interface texts ("New Diagram 2"; a folder is plainly "Folder"
    // while no folder of the document has that name); the insertion is
    // recorded when undo is given.
    // The tree owns the result. Null when parent lies at the deepest depth
    // the tree allows.
    Diagram* createPage(UndoManager* undo, WebHierarchicalElement* parent = nullptr);
    WebMindMap* createMindMap(UndoManager* undo, WebHierarchicalElement* parent = nullptr);
    WebFolder* createFolder(UndoManager* undo, WebHierarchicalElement* parent = nullptr);
    // Always directly under the document.
    WebStylePage* createStylePage(UndoManager* undo);

    // Saving. Writing to a path goes to a fresh file beside it that replaces
    // the old one only once everything was written and synced: any failure
    // gives false and leaves the previous file as it was. An existing file
    // this user may not write is refused (errno EACCES), although the folder
    // would let the rename replace it. Flags are the writer flags
    // (DOCUMENT_WRITE_REMEMBER_PATH, DOCUMENT_WRITE_EMBEDDED_FILES,
    // DOCUMENT_WRITE_REPLACE_LINK). On false, *error (when given) holds the
    // system's reason (errno; 0 when none is known), so a message can say it.
    bool save(kel::io::IWriteFile* file, kel::u32 flags, int* error = nullptr);
    bool saveToFile(const wchar_t* path, kel::u32 flags, int* error = nullptr);
    bool saveToFile(const char* pathUtf8, kel::u32 flags, int* error = nullptr);
    bool saveToFile(const stringw& path, kel::u32 flags, int* error = nullptr)
    {
        return saveToFile(path.c_str(), flags, error);
    }
    bool saveToFile(const kel::core::string<char>& pathUtf8, kel::u32 flags, int* error = nullptr)
    {
        return saveToFile(pathUtf8.c_str(), flags, error);
    }
    // refusedPicture, when given, receives the stored name of a picture refused.
    bool saveElement(kel::io::IWriteFile* file, kel::u32 flags, WebHierarchicalElement* element,
                     bool skipElementItself, stringw* refusedPicture = nullptr);

    // Loading. loadFromFile empties the current renderer's image cache once the
    // file proves to be a document it can read (a file that cannot be opened or
    // read leaves the cache, and the open document's pictures, as they were);
    // load (also used for pasting) does not. A read its progress cancels
    // leaves the cache as it was before (DOCUMENT_LOAD_CANCELLED).
    kel::s32 loadFromFile(const wchar_t* path, IReadProgress* progress = nullptr);
    kel::s32 loadFromFile(const char* pathUtf8);
    kel::s32 loadFromFile(const stringw& path, IReadProgress* progress = nullptr)
    {
        return loadFromFile(path.c_str(), progress);
    }
    kel::s32 loadFromFile(const kel::core::string<char>& pathUtf8) { return loadFromFile(pathUtf8.c_str()); }
    // A file read through another path than its name (a name that is not
    // UTF-8, read through the link to its descriptor): the folder its pictures
    // are put out into is named after namedAs instead of the path read, so
    // every open of that file finds the pictures of the last one.
    kel::s32 loadFromFile(const stringw& path, IReadProgress* progress, const stringw& namedAs);
    kel::s32 load(kel::io::IReadFile* file);
    // Pasted bytes: the element tree only, with the results of load and
    // isDamaged() set the same way. Embedded-file chunks are passed over:
    // no file is extracted and no embedded image reaches the renderer (a
    // paste never writes files); the renderer's alternative image names and
    // the file path stay as they were.
    kel::s32 loadPastedStream(kel::io::IReadFile* file);

    // Trims blanks, replaces every unit that is not an ASCII letter or digit by
    // '_' and lower-cases the rest.
    static void sanitizeImageSubDirectory(stringw& value);

    // The stream driver. writeElements is false when the stream could not be
    // written completely (or would reach 2 GiB, or a picture was refused: its
    // stored name goes to refusedPicture when given). The pictures' sources
    // are those of the document the elements belong to.
    static bool writeElements(kel::io::IWriteFile* file, kel::u32 flags, const ElementList& elements,
                              bool skipElementsThemselves, stringw* refusedPicture = nullptr);
    static bool writeElements(kel::io::IWriteFile* file, kel::u32 flags,
                              const kel::core::dynarray<WebHierarchicalElement*>& elements,
                              bool skipElementsThemselves, stringw* refusedPicture = nullptr);
    // One record: from the picture's source when the document keeps one (the
    // stream is refused when no place of it is whole), else the source file's
    // content (refused when it reads short), else the image as held in memory,
    // else an explicit empty content.
    static void writeEmbeddedFile(WebSerializer* serializer, const wchar_t* sourcePath, const wchar_t* storedName,
                                  WebImage* image, kel::s32 entryFlags, kel::u32 writerFlags,
                                  const PictureSource* source = nullptr);
    // Size and content of a regular file: NoFile (nothing written) when it
    // cannot be opened, CutShort when it gave fewer bytes than its size.
    enum class FileCopy { Whole, NoFile, CutShort };
    static FileCopy copyFileContentToStream(const wchar_t* path, WebSerializer* serializer);
    // size and that many bytes of file from its position, copied in pieces
    // (and added to signature when given); false when the file gave fewer or
    // the stream failed. The size written is never cut to what was read.
    static bool copyContentToStream(kel::io::IReadFile* file, long size, WebSerializer* serializer,
                                    kel::ContentSignature* signature = nullptr);
    // Size and content of the image as held in memory (the original bytes of
    // an SVG, a raster image encoded by its name's extension); false (nothing
    // written) when the image has nothing to give.
    static bool writeImageContent(WebSerializer* serializer, kel::u32 flags, WebImage* image);
    // 2 when the stream is newer than "0120", else 3.
    static kel::s32 checkFormatVersion(kel::s32 version);
    void loadEmbeddedFiles(WebDeserializer* deserializer);
    void readEmbeddedFileChunk(WebDeserializer* deserializer);

private:
    bool saveAtomically(const wchar_t* path, kel::u32 flags, int* error);
    // load; with replacesOpenDocument the image cache is set aside before the
    // content is read, dropped after a whole read and put back after a cancelled one.
    kel::s32 read(kel::io::IReadFile* file, bool replacesOpenDocument, IReadProgress* progress = nullptr);
    void readEmbeddedFileRecord(WebDeserializer* deserializer);
    void noteUnshownImage(const stringw& storedName);
    void noteExtractionFailure(const stringw& folder, int reason);
    // A renderer that takes pictures from memory gets the record's bytes; they
    // are kept only when the picture has no file and could not be shown.
    void showFromMemory(const stringw& storedName, kel::io::IReadFile* window, PictureSource source);
    // Puts the record's content (window) out to the pictures' folder: its path,
    // or empty (the failure noted) when it could not go there. signature is
    // set to the content's, taken as it was put out.
    stringw putOutPicture(const stringw& storedName, kel::io::IReadFile* file, kel::io::IReadFile* window,
                          kel::ContentSignature* signature);
    // The whole content of a record's window, read from its start.
    static std::vector<kel::u8> readWhole(kel::io::IReadFile* window);
    // What the folder of the pictures being read is named after: the path read
    // when empty.
    stringw extractionName(kel::io::IReadFile* file) const;

    stringw uploadAddress;
    stringw uploadUserName;
    stringw uploadPassword;
    bool saveUploadPassword = false;
    stringw filePath;
    kel::s32 activePageId = -1;
    bool useExternalCSS = false;
    stringw localPublishTarget;
    stringw imageSubDirectory;
    bool htmlEncodeUnicode = true;
    bool damaged = false;
    std::vector<stringw> unshownImages;
    SExtractionFailure extractionFailure;
    PictureSources pictureSources;
    // The document file being read, held for the pictures' sources; null while
    // no read runs or for a stream in memory.
    std::shared_ptr<const HeldDocumentFile> fileBeingRead;
    stringw pictureNotSaved;
    bool changedBeyondHistory = false;
    kel::s32 largestPictureInMemory = DOCUMENT_MAX_EMBEDDED_IMAGE_SIZE;
    // loadFromFile's namedAs while it reads.
    stringw readNamedAs;
};
