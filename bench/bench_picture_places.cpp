// What keeping a document's pictures checkable costs: opening a document file
// of 1,000 small pictures, each put out to the pictures' folder and signed
// (afresh, or found there from an earlier open), and saving a document whose
// 20 pictures of 1 MB are copied from the document file it was opened from,
// each checked against what was read.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/IAttributes.h"
#include "core/IWriteFile.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebSerializer.h"
#include "tests/support/CountingWriteFile.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestElement.h"

using namespace kel;

namespace {

// A node that shows one picture by its stored name, as a picture node does.
class PictureNode : public TestElement {
public:
    PictureNode(WebHierarchicalElement* parent, UndoManager* undo) : TestElement(ETI_IMAGE, parent, undo)
    {
        baseTag = ETI_NODE;
        writeValues = false;
    }
    ~PictureNode() override
    {
        if (image)
            image->drop();
    }
    void serializeAttributes(io::IAttributes* out, const AttributeOptions* options) override
    {
        TestElement::serializeAttributes(out, options);
        out->addStringW("ImageName", imageName.c_str());
    }
    void deserializeAttributes(io::IAttributes* in, const AttributeOptions* options) override
    {
        TestElement::deserializeAttributes(in, options);
        imageName = in->getStringW("ImageName");
        if (WebRenderer* renderer = getCurrentRenderer())
            image = renderer->getImage(imageName, true, false);
        if (image)
            image->grab();
    }
    void registerEmbeddedFiles(WebSerializer* serializer, u32) override
    {
        serializer->addEmbeddedImageNamed(imageName, image);
    }
    core::string<wchar_t> imageName;
    WebImage* image = nullptr;
};

WebHierarchicalElement* createPictureNode(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new PictureNode(parent, undo);
}


// A document file of count pictures of size bytes each, whose stored names no
// longer resolve, in a folder of its own with its own data folder.
struct PictureDocument {
    PictureDocument(int count, size_t size)
    {
        registerElementType(ETI_IMAGE, &createPictureNode);
        char pattern[] = "/tmp/skemio_bench_places_XXXXXX";
        folder = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        renderer.loadsFromDisk = true;
        setCurrentRenderer(&renderer);
        WebDocument* document = new WebDocument();
        WebHierarchicalElement* page = document->createPage(nullptr);
        std::vector<std::string> sources;
        for (int i = 0; i < count; ++i) {
            std::string content(size, '\0');
            for (size_t at = 0; at < content.size(); ++at)
                content[at] = static_cast<char>((at + static_cast<size_t>(i)) * 2654435761u >> 13);
            const std::string source = folder + "/picture" + std::to_string(i) + ".png";
            FILE* f = std::fopen(source.c_str(), "wb");
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
            sources.push_back(source);
            PictureNode* node = static_cast<PictureNode*>(createElement(ETI_IMAGE, page, nullptr));
            node->image = new TestImage(core::UTF8ToWide(core::string<char>(source.c_str())).c_str());
            node->imageName = node->image->getName();
            node->drop();
        }
        path = folder + "/pictures.skmd";
        if (!document->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        document->drop();
        for (const std::string& source : sources)
            std::remove(source.c_str());
        bytes = static_cast<double>(count) * static_cast<double>(size);
    }
    ~PictureDocument()
    {
        setCurrentRenderer(nullptr);
        std::filesystem::remove_all(folder);
        unsetenv("XDG_DATA_HOME");
    }
    WebDocument* open(s32 largestInMemory = DOCUMENT_MAX_EMBEDDED_IMAGE_SIZE)
    {
        WebDocument* document = new WebDocument();
        document->setLargestPictureReadIntoMemory(largestInMemory);
        if (document->loadFromFile(path.c_str()) != DOCUMENT_LOAD_OK)
            std::abort();
        return document;
    }
    void forgetPutOutPictures() { std::filesystem::remove_all(folder + "/data"); }

    std::string folder;
    std::string path;
    RecordingRenderer renderer;
    double bytes = 0;
};

// Argument 0: the pictures were put out by an earlier open and are found
// there; 1: each open puts them out afresh.
void BM_OpenSmallPictures(benchmark::State& state)
{
    const bool afresh = state.range(0) != 0;
    PictureDocument pictures(1000, 4096);
    WebDocument* first = pictures.open();
    first->drop();
    for (auto _ : state) {
        if (afresh) {
            state.PauseTiming();
            pictures.forgetPutOutPictures();
            pictures.renderer.clearImageCache();
            state.ResumeTiming();
        }
        WebDocument* document = pictures.open();
        benchmark::DoNotOptimize(document);
        state.PauseTiming();
        document->drop();
        pictures.renderer.clearImageCache();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pictures.bytes));
}
BENCHMARK(BM_OpenSmallPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 20 pictures of 1 MB too large to read into memory (not shown), each copied
// from the document file opened and checked while it is copied.
void BM_SaveOpenedPictures(benchmark::State& state)
{
    PictureDocument pictures(20, 1 << 20);
    WebDocument* document = pictures.open(1000);
    for (auto _ : state) {
        CountingWriteFile* file = new CountingWriteFile();
        if (!document->save(file, DOCUMENT_WRITE_EMBEDDED_FILES))
            std::abort();
        benchmark::DoNotOptimize(file->size);
        file->drop();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pictures.bytes));
    document->drop();
}
BENCHMARK(BM_SaveOpenedPictures)->Unit(benchmark::kMillisecond);

} // namespace
