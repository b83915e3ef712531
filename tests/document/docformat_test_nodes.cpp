#include "docformat_test_nodes.h"

#include <sys/stat.h>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/CMemoryReadFile.h"
#include "core/kelStringUtils.h"
#include "document/WebSerializer.h"

using namespace kel;

TestElement* makeFormatStandIn(ElementTypeId type, ElementTypeId creationTag, WebHierarchicalElement* parent,
                               UndoManager* undo)
{
    TestElement* element = new TestElement(type, parent, undo);
    element->baseTag = ETI_NODE;
    element->creationTag = creationTag;
    element->writeValues = false;
    return element;
}

TestImageNode::~TestImageNode()
{
    if (image)
        image->drop();
}

void TestImageNode::setImage(WebImage* newImage)
{
    // The new image is grabbed before the old one is dropped: setting the same image again could
    // otherwise free it in between.
    if (newImage)
        newImage->grab();
    if (image)
        image->drop();
    image = newImage;
    // A null image clears the name as well.
    imageName = image ? image->getName().c_str() : L"";
}

void TestImageNode::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    TestElement::serializeAttributes(out, options);
    out->addStringW("ImageName", imageName.c_str());
}

void TestImageNode::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    TestElement::deserializeAttributes(in, options);
    // A block without the key leaves both the name and the image as they were.
    if (in->existsAttribute("ImageName")) {
        imageName = in->getStringW("ImageName").c_str();
        WebImage* found = nullptr;
        // With no current renderer found stays null, so the node takes the new name and ends up
        // without an image.
        if (WebRenderer* renderer = getCurrentRenderer())
            found = renderer->getImage(core::string<wchar_t>(imageName.c_str()), true, false);
        if (image)
            image->drop();
        image = found;
        // This reference is given back by the destructor, by setImage or by the next read that has
        // the key.
        if (image)
            image->grab();
    }
}

void TestImageNode::registerEmbeddedFiles(WebSerializer* serializer, u32)
{
    // The image may be null here while the name is set, as after a read without a renderer.
    if (serializer)
        serializer->addEmbeddedImageNamed(core::string<wchar_t>(imageName.c_str()), image);
}

namespace {

// The element's type is fixed by the template argument; the tag it was asked for is only passed on
// as creationTag, so the two may differ.
template <ElementTypeId Tag>
WebHierarchicalElement* createTestNode(ElementTypeId creationTag, WebHierarchicalElement* parent, UndoManager* undo)
{
    return makeFormatStandIn(Tag, creationTag, parent, undo);
}

WebHierarchicalElement* createTestImageNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new TestImageNode(parent, undo);
}

} // namespace

// Calling this again puts these factories back after a test has registered its own for a tag.
void registerTestNodeTypes()
{
    registerElementType(ETI_TEXT, &createTestNode<ETI_TEXT>);
    registerElementType(ETI_TEXT_SPAN, &createTestNode<ETI_TEXT_SPAN>);
    registerElementType(ETI_IMAGE, &createTestImageNode);
    registerElementType(ETI_NAMED_ANCHOR, &createTestNode<ETI_NAMED_ANCHOR>);
    registerElementType(ETI_TABLE, &createTestNode<ETI_TABLE>);
    registerElementType(ETI_TABLE_CELL, &createTestNode<ETI_TABLE_CELL>);
    registerElementType(ETI_LINE_POINT, &createTestNode<ETI_LINE_POINT>);
    registerElementType(ETI_MULTI_POLY, &createTestNode<ETI_MULTI_POLY>);
    registerElementType(ETI_MIND_MAP_ROOT, &createTestNode<ETI_MIND_MAP_ROOT>);
    registerElementType(ETI_MIND_MAP_NODE, &createTestNode<ETI_MIND_MAP_NODE>);
    registerElementType(ETI_SHAPE, &createTestNode<ETI_SHAPE>);
    registerElementType(ETI_LINE, &createTestNode<ETI_LINE>);
}

Bytes& Bytes::raw(const char* text, size_t n)
{
    // Exactly n bytes are copied and no terminator is added, so text must hold at least n.
    data.insert(data.end(), text, text + n);
    return *this;
}

Bytes& Bytes::u8(unsigned v)
{
    data.push_back(static_cast<unsigned char>(v));
    return *this;
}

Bytes& Bytes::u16(unsigned v)
{
    // Low byte first: 300 (0x012C) becomes 2C 01.
    return u8(v & 0xFF).u8((v >> 8) & 0xFF);
}

Bytes& Bytes::s32(kel::s32 v)
{
    // Shifting the unsigned value keeps negative numbers well defined: -1 becomes four FF bytes.
    const u32 u = static_cast<u32>(v);
    return u8(u & 0xFF).u8((u >> 8) & 0xFF).u8((u >> 16) & 0xFF).u8(u >> 24);
}

Bytes& Bytes::f32(float v)
{
    kel::s32 bits;
    // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and is stored as
    // 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    return s32(bits);
}

Bytes& Bytes::str(const std::wstring& text)
{
    // The count is in units, not bytes, and no terminator follows: "Id" gives 02 00 00 00 49 00 64
    // 00.
    s32(static_cast<kel::s32>(text.size()));
    for (wchar_t c : text)
        u16(static_cast<unsigned>(c));
    return *this;
}

Bytes& Bytes::append(const Bytes& other)
{
    // other must be a different object, since a vector cannot insert a range of itself.
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
}

Bytes& Bytes::chunk(unsigned id, const Bytes& content)
{
    u16(id);
    // The length leaves out the six bytes of id and length, so an empty chunk 5 is 05 00 00 00 00
    // 00.
    s32(static_cast<kel::s32>(content.data.size()));
    return append(content);
}

Bytes& Bytes::header(const char* magic, const char* version)
{
    return raw(magic, 4).raw(version, 4).s32(0);
}

std::vector<unsigned char> bytesOf(CMemoryWriteFile* file)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(file->getData());
    return std::vector<unsigned char>(p, p + file->getSize());
}

std::string readWholeFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

WebDocument* loadBytes(const std::vector<unsigned char>& bytes, kel::s32* result, const char* name)
{
    // The extra byte keeps the allocation above zero for empty input; it is not part of the size
    // given to the file.
    unsigned char* copy = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<long>(bytes.size()), name, true);
    WebDocument* document = new WebDocument();
    // The document is returned even when the stream is refused, so the caller looks at result and
    // drops the document in either case.
    const kel::s32 r = document->load(file);
    if (result)
        *result = r;
    file->drop();
    return document;
}

std::vector<unsigned char> saveToBytes(WebDocument* document, kel::u32 flags)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    document->save(file, flags);
    // Copied before the drop, because the data belongs to the file.
    std::vector<unsigned char> bytes = bytesOf(file);
    file->drop();
    return bytes;
}
