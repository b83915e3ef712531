#pragma once
// Stand-ins for the node library in the document format tests, which registers
// the real classes: the shared stand-in element under every node tag, and an
// image stand-in that names an image, looks it up while reading its attributes
// and registers it for embedding.
#include <string>
#include <vector>
#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebHierarchicalElement.h"
#include "render/WebImage.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestElement.h"

// The shared stand-in element as the format tests register it: every tag is a
// visual node and no values are written until a test sets writeValues.
TestElement* makeFormatStandIn(ElementTypeId type, ElementTypeId creationTag, WebHierarchicalElement* parent,
                               UndoManager* undo);

// Names an image; reads it from the current renderer while its attributes are read
// and registers it for embedding under the name it shows, as the image node does.
class TestImageNode : public TestElement {
public:
    TestImageNode(WebHierarchicalElement* parent, UndoManager* undo) : TestElement(ETI_IMAGE, parent, undo)
    {
        baseTag = ETI_NODE;
        writeValues = false;
    }
    ~TestImageNode() override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    void registerEmbeddedFiles(WebSerializer* serializer, kel::u32 optionFlags) override;
    // Takes a reference on image; its name becomes the node's image name.
    void setImage(WebImage* newImage);

    std::wstring imageName;
    WebImage* image = nullptr;
};

// Registers the test classes under the twelve node tags (image nodes under 'imge').
void registerTestNodeTypes();

// Byte helpers for building golden streams.
struct Bytes {
    std::vector<unsigned char> data;
    Bytes& raw(const char* text, size_t n);
    Bytes& u8(unsigned v);
    Bytes& u16(unsigned v);
    Bytes& s32(kel::s32 v);
    Bytes& f32(float v);
    // Count and UTF-16 units of an ASCII or BMP text.
    Bytes& str(const std::wstring& text);
    Bytes& append(const Bytes& other);
    // A chunk: id, length, content.
    Bytes& chunk(unsigned id, const Bytes& content);
    Bytes& header(const char* magic = "qzwT", const char* version = "0120");
};

// The whole content of a memory write file.
std::vector<unsigned char> bytesOf(CMemoryWriteFile* file);
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);

// Loads bytes through a memory read file into a new document.
WebDocument* loadBytes(const std::vector<unsigned char>& bytes, kel::s32* result = nullptr, const char* name = "tmp");
// Writes the document as a document file (flags as given) into memory.
std::vector<unsigned char> saveToBytes(WebDocument* document, kel::u32 flags);
