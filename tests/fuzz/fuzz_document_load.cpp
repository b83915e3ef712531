// WebDocument::load on arbitrary bytes through a memory file, as pasted
// clipboard data or an opened document would arrive. Every load must end
// without reading outside the input; whatever it loads must save, and the
// saved stream must load again undamaged and save to the same bytes. Every
// class the node library registers is the real one (a stand-in answers for any
// other tag), and pages made only of real nodes lay out and draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestElement.h"

using namespace kel;

namespace {

// The shared stand-in element answers for every node class: it keeps the
// attributes it read and writes them back.
template <ElementTypeId Tag>
WebHierarchicalElement* createStandIn(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    TestElement* element = new TestElement(Tag, parent, undo);
    element->baseTag = ETI_NODE;
    element->writeValues = false;
    element->keepsAttributes = true;
    return element;
}

// Images come from memory only, so the fuzzer never writes files.
RecordingRenderer* renderer = nullptr;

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

// Whether every element of the page that answers the node test is a real node:
// the stand-ins answer it without being one, and cannot lay out or draw.
bool holdsOnlyRealNodes(Diagram* page)
{
    WebHierarchicalElement::ChildList nodes;
    page->collectAllOfType(ETI_NODE, nodes, false);
    for (WebHierarchicalElement* node : nodes)
        if (!dynamic_cast<WebDocumentNode*>(node))
            return false;
    return true;
}

// Whatever text a document holds, its pages lay out and draw.
void layoutAndDraw(WebDocument* document)
{
    WebHierarchicalElement::ChildList pages;
    document->collectAllOfType(ETI_PAGE, pages, false);
    for (WebHierarchicalElement* element : pages) {
        Diagram* page = dynamic_cast<Diagram*>(element);
        if (!page || !holdsOnlyRealNodes(page))
            continue;
        page->layoutPage(renderer);
        page->draw(renderer);
        renderer->calls.clear();
        renderer->lines.clear();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerElementType(ETI_TEXT, &createStandIn<ETI_TEXT>);
    registerElementType(ETI_TEXT_SPAN, &createStandIn<ETI_TEXT_SPAN>);
    registerElementType(ETI_IMAGE, &createStandIn<ETI_IMAGE>);
    registerElementType(ETI_NAMED_ANCHOR, &createStandIn<ETI_NAMED_ANCHOR>);
    registerElementType(ETI_TABLE, &createStandIn<ETI_TABLE>);
    registerElementType(ETI_TABLE_CELL, &createStandIn<ETI_TABLE_CELL>);
    registerElementType(ETI_LINE_POINT, &createStandIn<ETI_LINE_POINT>);
    registerElementType(ETI_MULTI_POLY, &createStandIn<ETI_MULTI_POLY>);
    registerElementType(ETI_MIND_MAP_ROOT, &createStandIn<ETI_MIND_MAP_ROOT>);
    registerElementType(ETI_MIND_MAP_NODE, &createStandIn<ETI_MIND_MAP_NODE>);
    registerElementType(ETI_SHAPE, &createStandIn<ETI_SHAPE>);
    registerElementType(ETI_LINE, &createStandIn<ETI_LINE>);
    // The node library's own classes replace their stand-ins.
    registerNodeTypes();
    renderer = new RecordingRenderer();
    renderer->fromMemory = true;
    renderer->keepMemoryLoads = false;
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
        layoutAndDraw(document);
    }
    document->drop();
    renderer->clearImageCache();
    return 0;
}
