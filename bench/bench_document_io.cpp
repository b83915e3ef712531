// Saving and loading documents: a generated document of pages, folders,
// hyperlinks and nodes of about 20 attributes each, written to and read from
// memory, and a document carrying 20 MB of embedded image files.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "core/IReadFile.h"
#include "core/IWriteFile.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebFolder.h"
#include "document/WebHyperlinkData.h"
#include "document/WebSerializer.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "tests/support/CountingWriteFile.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestElement.h"

using namespace kel;

namespace {

// A node with the mix of values a real node stores.
class BenchNode : public TestElement {
public:
    // One class stands in for several node types: the type passed in varies with the registered
    // tag, while baseTag is ETI_NODE for all of them.
    BenchNode(ElementTypeId type, WebHierarchicalElement* parent, UndoManager* undo) : TestElement(type, parent, undo)
    {
        baseTag = ETI_NODE;
        writeValues = false;
    }
    ~BenchNode() override
    {
        // The node owns one reference to its image, taken over from whoever assigned the field
        // without a further grab, so it is given back here.
        if (image)
            image->drop();
    }
    // Name, Position and ImageName come from the node's fields and the other values added here are
    // constants, so nodes cost the writer nearly the same whatever their place in the document.
    void serializeAttributes(io::IAttributes* out, const AttributeOptions* options) override
    {
        WebHierarchicalElement::serializeAttributes(out, options);
        out->addStringW("Name", name.c_str());
        out->addPosition("Position", core::position2d<s32>(x, y));
        out->addPosition("Size", core::position2d<s32>(120, 50));
        out->addRect("Margins", core::rect<s32>(2, 2, 2, 2));
        out->addColor("BackgroundColor", video::SColor(0xFFEEDDCC));
        out->addColor("BorderColor", video::SColor(0xFF000000));
        out->addColorf("GradientColor", video::SColorf(0.1f, 0.2f, 0.3f, 1.f));
        out->addInt("BorderWidth", 1);
        out->addInt("BackgroundMode", 1);
        out->addBool("Visible", true);
        out->addBool("Locked", false);
        out->addFloat("Rotation", 0.f);
        out->addFloat("Opacity", 1.f);
        out->addStringW("Text", L"Some text of a node, about forty chars");
        out->addStringW("FontName", L"Helvetica");
        out->addInt("FontSize", 12);
        out->addInt("FontFlags", 0);
        out->addVector3d("Offset", core::vector3d<f32>(0.f, 0.f, 0.f));
        // A node without an image still writes the attribute, with empty text, so the set of
        // attributes does not depend on the image.
        out->addStringW("ImageName", image ? image->getName().c_str() : L"");
    }
    // Restores the name and position alone. The other stored attributes still have to be read from
    // the stream, but the node ignores them, and image stays null on a loaded node.
    void deserializeAttributes(io::IAttributes* in, const AttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(in, options);
        name = in->getStringW("Name");
        const core::position2d<s32> p = in->getPosition("Position");
        x = p.x;
        y = p.y;
    }
    // Hands the image to the serializer so that its file can travel inside the saved stream; nodes
    // without one add nothing.
    void registerEmbeddedFiles(WebSerializer* serializer, u32) override
    {
        if (image)
            serializer->addEmbeddedImage(image);
    }

    core::string<wchar_t> name = L"Node";
    s32 x = 0;
    s32 y = 0;
    WebImage* image = nullptr;
};

// The tag comes from the template argument and the one passed in is ignored, so each instance is a
// plain function that fits the factory's table. The caller receives a reference it must drop.
template <ElementTypeId Tag>
WebHierarchicalElement* createBenchNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new BenchNode(Tag, parent, undo);
}

// The static flag turns repeated calls from generate and the fixtures into no-ops, so each may
// call this without knowing who came first.
void registerBenchNodes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerElementType(ETI_TEXT, &createBenchNode<ETI_TEXT>);
    registerElementType(ETI_SHAPE, &createBenchNode<ETI_SHAPE>);
    registerElementType(ETI_IMAGE, &createBenchNode<ETI_IMAGE>);
}


// count elements: every 100th a page (every 500th inside a folder), every
// 10th node with a hyperlink child, the rest nodes.
WebDocument* generate(s32 count)
{
    // Must come before the first createElement, because the casts to BenchNode below hold only
    // while the text and shape tags lead to the bench factory.
    registerBenchNodes();
    WebDocument* document = new WebDocument();
    WebHierarchicalElement* page = nullptr;
    WebHierarchicalElement* folder = nullptr;
    s32 made = 0;
    while (made < count) {
        if (made % 500 == 0) {
            // Folders and pages from the create calls belong to the document and are not dropped
            // here, unlike the nodes and hyperlinks made through createElement.
            folder = document->createFolder(nullptr);
            ++made;
        } else if (!page || made % 100 == 0) {
            page = document->createPage(nullptr, folder);
            ++made;
        } else {
            // Odd values of made give text nodes and even ones shapes; made also supplies the
            // position, so node 301 is a text node at (301, 100).
            BenchNode* node = static_cast<BenchNode*>(createElement(made % 2 ? ETI_TEXT : ETI_SHAPE, page, nullptr));
            node->x = made;
            node->y = made / 3;
            ++made;
            // The hyperlink counts as an element too: the node made at 9 raises made to 10, and
            // its link raises it to 11. The second test stops a link from going past count when
            // the node was the last element wanted.
            if (made % 10 == 0 && made < count) {
                createElement(ETI_HYPERLINK, node, nullptr)->drop();
                ++made;
            }
            node->drop();
        }
    }
    return document;
}

// The bytes are copied out before the drop because the buffer belongs to the file. That copy is
// part of what the save benchmarks time. A failed save aborts the run, so no figure is reported
// for a broken stream.
std::vector<char> saveToMemory(WebDocument* document, u32 flags)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    if (!document->save(file, flags))
        std::abort();
    std::vector<char> bytes(file->getData(), file->getData() + file->getSize());
    file->drop();
    return bytes;
}

// Reads the bytes in place: the benchmark measures the reader, not a copy.
WebDocument* loadFromMemory(const std::vector<char>& bytes)
{
    // The file reads from the vector's own memory, so the vector must outlive it and must remain
    // the one to free it. The cast is needed because the function takes a non-const pointer.
    io::IReadFile* file =
        io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<long>(bytes.size()), "tmp", false);
    WebDocument* document = new WebDocument();
    if (document->load(file) != DOCUMENT_LOAD_OK)
        std::abort();
    file->drop();
    return document;
}

void BM_SaveDocument(benchmark::State& state)
{
    const s32 count = static_cast<s32>(state.range(0));
    WebDocument* document = generate(count);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<char> saved = saveToMemory(document, DOCUMENT_WRITE_EMBEDDED_FILES);
        bytes = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    // The library multiplies count by the passes and divides by the time: 10,000 elements at 20 ms
    // a pass show as 500,000 elements/s.
    state.counters["elements/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    document->drop();
}
BENCHMARK(BM_SaveDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);


// Saves the same document as BM_SaveDocument but into a counting file, so the gap between the two
// is roughly what holding the stream in memory and copying it out costs.
void BM_SaveDocumentWriterOnly(benchmark::State& state)
{
    const s32 count = static_cast<s32>(state.range(0));
    WebDocument* document = generate(count);
    for (auto _ : state) {
        CountingWriteFile* file = new CountingWriteFile();
        document->save(file, DOCUMENT_WRITE_EMBEDDED_FILES);
        benchmark::DoNotOptimize(file->size);
        file->drop();
    }
    state.counters["elements/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    document->drop();
}
BENCHMARK(BM_SaveDocumentWriterOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The saved stream of a generated document, made once per size.
const std::vector<char>& savedDocument(s32 count)
{
    // The library may call a benchmark several times while it settles the pass count, and this map
    // spares generating and saving the document each time. References into a std::map stay valid
    // when other sizes are added, so callers can hold on to the result.
    static std::map<s32, std::vector<char>> saved;
    auto found = saved.find(count);
    if (found == saved.end()) {
        WebDocument* source = generate(count);
        found = saved.emplace(count, saveToMemory(source, DOCUMENT_WRITE_EMBEDDED_FILES)).first;
        source->drop();
    }
    return found->second;
}

void BM_LoadDocument(benchmark::State& state)
{
    const s32 count = static_cast<s32>(state.range(0));
    const std::vector<char>& saved = savedDocument(count);
    for (auto _ : state) {
        WebDocument* document = loadFromMemory(saved);
        benchmark::DoNotOptimize(document);
        // Freeing the document is inside the timed loop, so the figure covers loading and teardown
        // together.
        document->drop();
    }
    state.counters["elements/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved.size()));
}
BENCHMARK(BM_LoadDocument)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

WebHierarchicalElement* createBenchAnchor(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new WebDocumentNodeNamedAnchor(parent, undo);
}

// One page of 5,000 nodes, every fifth a named anchor when the argument is 1:
// a loaded anchor takes its stored name, so loading many stays linear.
// Compare the element rates of the two arguments.
void BM_LoadPageWithAnchors(benchmark::State& state)
{
    const bool anchors = state.range(0) != 0;
    const s32 nodes = 5000;
    registerBenchNodes();
    // Only the anchor: the image tag stays the bench node's.
    registerElementType(ETI_NAMED_ANCHOR, &createBenchAnchor);
    WebDocument* source = new WebDocument();
    WebHierarchicalElement* page = source->createPage(nullptr);
    for (s32 i = 0; i < nodes; ++i) {
        // With the argument 1, i = 0, 5, 10 and so on give 1,000 anchors among 4,000 shapes; with
        // 0 all 5,000 are shapes. The total is the same, so the two rates compare directly.
        const ElementTypeId tag = anchors && i % 5 == 0 ? ETI_NAMED_ANCHOR : ETI_SHAPE;
        createElement(tag, page, nullptr)->drop();
    }
    // Flags of 0 leave out the embedded files option that the other save calls pass; the nodes
    // here carry no images.
    const std::vector<char> saved = saveToMemory(source, 0);
    source->drop();
    for (auto _ : state) {
        WebDocument* document = loadFromMemory(saved);
        benchmark::DoNotOptimize(document);
        document->drop();
    }
    state.counters["elements/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadPageWithAnchors)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 20 images of 1 MB each, embedded from their files (in the page cache after the first run).
struct EmbeddedFixture {
    EmbeddedFixture()
    {
        registerBenchNodes();
        // A writable array, since mkdtemp replaces the trailing X characters in place with the
        // name of the folder it made.
        char pattern[] = "/tmp/skemio_bench_XXXXXX";
        folder = mkdtemp(pattern);
        // Images load from the embedded bytes, so loading writes no files.
        renderer.fromMemory = true;
        renderer.keepMemoryLoads = false;
        setCurrentRenderer(&renderer);
        // The images join a document of 1,000 ordinary elements, on a page of their own, so the 20
        // x 1,048,576 = 20,971,520 image bytes make up the bulk of the stream.
        document = generate(1000);
        WebHierarchicalElement* page = document->createPage(nullptr);
        std::string content(1 << 20, '\0');
        // Fills the buffer with varied bytes instead of one repeated value. They do not form a
        // real picture despite the .png names, and all 20 files get the same content under
        // different paths.
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 2654435761u >> 13);
        for (int i = 0; i < 20; ++i) {
            const std::string path = folder + "/image" + std::to_string(i) + ".png";
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
            paths.push_back(path);
            BenchNode* node = static_cast<BenchNode*>(createElement(ETI_IMAGE, page, nullptr));
            // The image's name is the path of the file just written, which ties the node to the
            // bytes to embed. The node takes over the reference from new.
            node->image = new TestImage(core::UTF8ToWide(core::string<char>(path.c_str())).c_str());
            node->drop();
        }
        embeddedBytes = 20.0 * content.size();
    }
    ~EmbeddedFixture()
    {
        // The document goes while the renderer is still current, and the global pointer is reset
        // before the member dies. Files are removed before the folder because rmdir needs it
        // empty; removing a file that is already gone just fails and is ignored.
        document->drop();
        setCurrentRenderer(nullptr);
        for (const std::string& p : paths)
            std::remove(p.c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::vector<std::string> paths;
    RecordingRenderer renderer;
    WebDocument* document = nullptr;
    double embeddedBytes = 0;
};

void BM_SaveEmbeddedImages(benchmark::State& state)
{
    EmbeddedFixture fixture;
    for (auto _ : state) {
        const std::vector<char> saved = saveToMemory(fixture.document, DOCUMENT_WRITE_EMBEDDED_FILES);
        benchmark::DoNotOptimize(saved.data());
    }
    // Counts the image bytes alone, so the rate leaves out the attributes and elements saved along
    // with them.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.embeddedBytes));
}
BENCHMARK(BM_SaveEmbeddedImages)->Unit(benchmark::kMillisecond);

// The same without storing the stream: the cost of copying the image files.
void BM_SaveEmbeddedImagesWriterOnly(benchmark::State& state)
{
    EmbeddedFixture fixture;
    for (auto _ : state) {
        CountingWriteFile* file = new CountingWriteFile();
        if (!fixture.document->save(file, DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        benchmark::DoNotOptimize(file->size);
        file->drop();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.embeddedBytes));
}
BENCHMARK(BM_SaveEmbeddedImagesWriterOnly)->Unit(benchmark::kMillisecond);

void BM_LoadEmbeddedImages(benchmark::State& state)
{
    EmbeddedFixture fixture;
    // Has to run before the files are removed below, since saving embeds their contents from disk.
    const std::vector<char> saved = saveToMemory(fixture.document, DOCUMENT_WRITE_EMBEDDED_FILES);
    // Loaded from memory, as if the stored paths did not resolve here.
    for (const std::string& p : fixture.paths)
        std::remove(p.c_str());
    for (auto _ : state) {
        WebDocument* document = loadFromMemory(saved);
        benchmark::DoNotOptimize(document);
        document->drop();
        // Empties the renderer's image cache after each document, so the next pass has to load the
        // images from the stream again rather than find those of the pass before.
        fixture.renderer.clearImageCache();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.embeddedBytes));
}
BENCHMARK(BM_LoadEmbeddedImages)->Unit(benchmark::kMillisecond);

} // namespace
