// WebDocument::load on arbitrary bytes through a memory file, as pasted
// clipboard data or an opened document would arrive. Every load must end
// without reading outside the input; whatever it loads must save, and the
// saved stream must load again undamaged and save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "tests/render/recording_renderer.h"

using namespace kel;

namespace {

// Stands in for every node class: keeps the attributes it read and writes them back.
class FuzzNode : public WebHierarchicalElement {
public:
    FuzzNode(ElementTypeId type, WebHierarchicalElement* parent, UndoManager* undo)
        : WebHierarchicalElement(parent, undo), type(type)
    {
    }
    ~FuzzNode() override
    {
        if (stored)
            stored->drop();
    }
    ElementTypeId getType() const override { return type; }
    bool isType(ElementTypeId tag) const override { return tag == type || tag == ETI_NODE || tag == ETI_UNKNOWN; }
    void serializeAttributes(io::IAttributes* out, const AttributeOptions* options) override
    {
        WebHierarchicalElement::serializeAttributes(out, options);
        if (!stored)
            return;
        for (s32 i = 0; i < static_cast<s32>(stored->getAttributeCount()); ++i) {
            const char* name = stored->getAttributeName(i);
            if (std::strcmp(name, "Id") == 0)
                continue;
            switch (stored->getAttributeTypeAt(i)) {
            case io::EAT_INT: out->addInt(name, stored->getIntAt(i)); break;
            case io::EAT_FLOAT: out->addFloat(name, stored->getFloatAt(i)); break;
            case io::EAT_STRING: out->addStringW(name, stored->getStringWAt(i).c_str()); break;
            case io::EAT_BOOL: out->addBool(name, stored->getBoolAt(i)); break;
            case io::EAT_ENUM:
                out->addEnum(name, stored->getStringWAt(i).c_str(), static_cast<const wchar_t* const*>(nullptr));
                break;
            case io::EAT_COLOR: out->addColor(name, stored->getColorAt(i)); break;
            case io::EAT_COLORF: out->addColorf(name, stored->getColorfAt(i)); break;
            case io::EAT_VECTOR3D: out->addVector3d(name, stored->getVector3dAt(i)); break;
            case io::EAT_POSITION2D: out->addPosition(name, stored->getPositionAt(i)); break;
            case io::EAT_RECT: out->addRect(name, stored->getRectAt(i)); break;
            default: break;
            }
        }
    }
    void deserializeAttributes(io::IAttributes* in, const AttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(in, options);
        if (stored)
            stored->drop();
        stored = in;
        stored->grab();
    }

private:
    ElementTypeId type;
    io::IAttributes* stored = nullptr;
};

template <ElementTypeId Tag>
WebHierarchicalElement* createFuzzNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new FuzzNode(Tag, parent, undo);
}

// Images come from memory only, so the fuzzer never writes files.
class MemoryRenderer : public RecordingRenderer {
public:
    bool supportsLoadingImagesFromMemory() const override { return true; }
    WebImage* loadImageFromMemory(s32, const void*, const stringw& name, bool) override
    {
        WebImage* image = new CountedImage(name.c_str(), false);
        addImageToCache(image);
        return image;
    }
};

MemoryRenderer* renderer = nullptr;

WebDocument* loadFrom(const void* data, size_t size, s32& result)
{
    char* block = new char[size + 1];
    if (size)
        std::memcpy(block, data, size);
    io::IReadFile* file = io::createMemoryReadFile(block, static_cast<long>(size), "tmp", true);
    WebDocument* document = new WebDocument();
    result = document->load(file);
    file->drop();
    return document;
}

std::vector<char> saved(WebDocument* document)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    if (!document->save(file, DOCUMENT_WRITE_EMBEDDED_FILES))
        __builtin_trap(); // a memory file takes any loaded document
    std::vector<char> bytes(file->getData(), file->getData() + file->getSize());
    file->drop();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerElementType(ETI_TEXT, &createFuzzNode<ETI_TEXT>);
    registerElementType(ETI_TEXT_SPAN, &createFuzzNode<ETI_TEXT_SPAN>);
    registerElementType(ETI_IMAGE, &createFuzzNode<ETI_IMAGE>);
    registerElementType(ETI_NAMED_ANCHOR, &createFuzzNode<ETI_NAMED_ANCHOR>);
    registerElementType(ETI_TABLE, &createFuzzNode<ETI_TABLE>);
    registerElementType(ETI_TABLE_CELL, &createFuzzNode<ETI_TABLE_CELL>);
    registerElementType(ETI_LINE_POINT, &createFuzzNode<ETI_LINE_POINT>);
    registerElementType(ETI_MULTI_POLY, &createFuzzNode<ETI_MULTI_POLY>);
    registerElementType(ETI_MIND_MAP_ROOT, &createFuzzNode<ETI_MIND_MAP_ROOT>);
    registerElementType(ETI_MIND_MAP_NODE, &createFuzzNode<ETI_MIND_MAP_NODE>);
    registerElementType(ETI_SHAPE, &createFuzzNode<ETI_SHAPE>);
    registerElementType(ETI_LINE, &createFuzzNode<ETI_LINE>);
    renderer = new MemoryRenderer();
    setCurrentRenderer(renderer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    s32 result = 0;
    WebDocument* document = loadFrom(data, size, result);
    if (result == DOCUMENT_LOAD_OK) {
        const std::vector<char> first = saved(document);
        s32 again = 0;
        WebDocument* reloaded = loadFrom(first.data(), first.size(), again);
        if (again != DOCUMENT_LOAD_OK || reloaded->isDamaged())
            __builtin_trap(); // what we write must read back whole
        const std::vector<char> second = saved(reloaded);
        if (second != first)
            __builtin_trap(); // and save to the same bytes
        reloaded->drop();
    }
    document->drop();
    renderer->clearImageCache();
    return 0;
}
