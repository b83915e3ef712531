// Embedded image files: what the writer puts into the records, and how the
// reader hands them to the renderer or extracts them into the data folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <wx/image.h>
#include <wx/mstream.h>

#include "core/CMemoryWriteFile.h"
#include "core/CReadFile.h"
#include "core/ContentSignature.h"
#include "core/IReadFile.h"
#include "core/RefPtr.h"
#include "core/kelStringUtils.h"
#include "core/utfConvert.h"
#include "document/Diagram.h"
#include "document/EmbeddedFileExtraction.h"
#include "document/IReadProgress.h"
#include "document/WebDocument.h"
#include "document/WebSerializer.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebImageWxWidgetsSVG.h"
#include "docformat_test_nodes.h"
#include "tests/support/TempFolder.h"

using namespace kel;

namespace {

using stringw = core::string<wchar_t>;

// Records every step and stops the read at the chosen one (counted from 1; 0 never).
struct StoppingProgress : IReadProgress {
    explicit StoppingProgress(size_t stopAt) : stopAt(stopAt) {}
    bool step(u64 done, u64 total) override
    {
        steps.emplace_back(done, total);
        return steps.size() != stopAt;
    }
    size_t stopAt;
    std::vector<std::pair<u64, u64>> steps;
};

struct Record {
    s32 flags = 0;
    std::wstring name;
    bool hasSize = false;
    s32 size = 0;
    std::string content;
};

s32 loadS32(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<s32>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<u32>(b[at + 3]) << 24));
}

// The records of the stream's embedded-file chunk.
std::vector<Record> recordsOf(const std::vector<unsigned char>& b)
{
    std::vector<Record> records;
    size_t at = 12;
    while (at + 6 <= b.size()) {
        const unsigned id = b[at] | (b[at + 1] << 8);
        const size_t end = at + 6 + static_cast<size_t>(loadS32(b, at + 2));
        if (id == 5) {
            size_t r = at + 6;
            while (r + 6 <= end) {
                const size_t recordEnd = r + 6 + static_cast<size_t>(loadS32(b, r + 2));
                Record record;
                size_t p = r + 6;
                record.flags = loadS32(b, p);
                const s32 units = loadS32(b, p + 4);
                p += 8;
                for (s32 i = 0; i < units; ++i, p += 2)
                    record.name += static_cast<wchar_t>(b[p] | (b[p + 1] << 8));
                if (p + 4 <= recordEnd) {
                    record.hasSize = true;
                    record.size = loadS32(b, p);
                    record.content.assign(b.begin() + p + 4, b.begin() + recordEnd);
                }
                records.push_back(record);
                r = recordEnd;
            }
        }
        at = end;
    }
    return records;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

class DocformatEmbedded : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestNodeTypes();
        renderer.loadsFromDisk = true;
        setCurrentRenderer(&renderer);
    }
    void TearDown() override { setCurrentRenderer(nullptr); }

    stringw wide(const std::string& path) { return core::UTF8ToWide(core::string<char>(path.c_str())); }

    // A page with one image node per image.
    WebDocument* documentShowing(const std::vector<WebImage*>& images)
    {
        WebDocument* d = new WebDocument();
        Diagram* page = d->createPage(nullptr);
        for (WebImage* image : images) {
            TestImageNode* node = new TestImageNode(page, nullptr);
            node->setImage(image);
            node->drop();
        }
        return d;
    }

    // A document stream whose nodes show the stored names, with the records given.
    std::vector<unsigned char> streamWith(const std::vector<std::wstring>& shown, const Bytes& records)
    {
        Bytes page;
        page.raw("page", 4).s32(200);
        s32 id = 300;
        for (const std::wstring& name : shown) {
            Bytes keys;
            keys.s32(1).s32(2).str(L"ImageName").str(name);
            page.chunk(2, Bytes().raw("imge", 4).s32(id++).chunk(4, keys));
        }
        Bytes stream;
        stream.header()
            .chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, page))
            .chunk(5, records)
            .chunk(7, Bytes().s32(0));
        return stream.data;
    }

    static Bytes record(const std::wstring& name, const std::string& content, s32 flags = 1)
    {
        Bytes r;
        r.s32(flags).str(name).s32(static_cast<s32>(content.size())).raw(content.data(), content.size());
        return Bytes().chunk(6, r);
    }

    // The images of the loaded document's nodes, in order.
    std::vector<TestImageNode*> imageNodes(WebDocument* d)
    {
        std::vector<TestImageNode*> nodes;
        WebHierarchicalElement* page = *d->getChildren().begin();
        for (auto it = page->getChildren().begin(); it != page->getChildren().end(); ++it)
            nodes.push_back(static_cast<TestImageNode*>(*it));
        return nodes;
    }

    std::string extractionRoot() { return dataHome.path() + "/Skemio/templatedata"; }

    TempFolder folder;
    TempFolder dataHome;
    ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().c_str()};
    RecordingRenderer renderer;
};

TEST_F(DocformatEmbedded, WriterTakesTheSourceFileElseTheImageInMemory)
{
    const std::string onDisk = folder.file("on disk.png");
    writeWholeFile(onDisk, std::string("\x89PNG-bytes-as-stored\0\1\2", 23));
    WebImage* fromFile = renderer.getImage(wide(onDisk), true, false);
    ASSERT_NE(fromFile, nullptr);

    wxImage red(4, 3);
    red.SetRGB(wxRect(0, 0, 4, 3), 255, 0, 0);
    WebImage* raster = new WebImageWxWidgets(red, stringw(L"/gone/red.png"), true, false);
    const std::string svgText =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>";
    WebImage* svg = new WebImageWxWidgetsSVG(wxImage(), stringw(L"/gone/shape.svg"), true, false,
                                             video::SvgDrawing::parseData(svgText.data(), svgText.size()));
    WebImage* empty = new TestImage(L"/gone/nothing.png");

    // fromFile is shown twice but stored once.
    WebDocument* d = documentShowing({fromFile, raster, svg, empty, fromFile});
    const std::vector<Record> records = recordsOf(saveToBytes(d, DOCUMENT_WRITE_EMBEDDED_FILES));
    ASSERT_EQ(records.size(), 4u);
    std::map<std::wstring, Record> byName;
    for (const Record& r : records) {
        EXPECT_EQ(r.flags, 1);
        EXPECT_TRUE(r.hasSize);
        EXPECT_EQ(static_cast<size_t>(r.size), r.content.size());
        byName[r.name] = r;
    }
    EXPECT_EQ(byName[wide(onDisk).c_str()].content, readWholeFile(onDisk));
    EXPECT_EQ(byName[L"/gone/shape.svg"].content, svgText);
    // Nothing to give: an explicit empty content, never a missing size.
    EXPECT_EQ(byName[L"/gone/nothing.png"].size, 0);
    // The raster image is encoded from memory as PNG.
    const std::string png = byName[L"/gone/red.png"].content;
    wxMemoryInputStream in(png.data(), png.size());
    wxImage decoded;
    ASSERT_TRUE(decoded.LoadFile(in, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(decoded.GetWidth(), 4);
    EXPECT_EQ(decoded.GetRed(2, 1), 255);
    EXPECT_EQ(decoded.GetGreen(2, 1), 0);

    // Without the writer flag the list is written empty.
    EXPECT_TRUE(recordsOf(saveToBytes(d, 0)).empty());

    d->drop();
    raster->drop();
    svg->drop();
    empty->drop();
}

TEST_F(DocformatEmbedded, NonResolvingImagesAreExtractedAndFoundByTheirStoredName)
{
    // Two different images with the same file name, and one whose path resolves here.
    const std::string local = folder.file("here.png");
    writeWholeFile(local, "local bytes");
    Bytes records;
    records.append(record(L"/elsewhere/a/logo.png", "first logo"))
        .append(record(L"C:\\other\\b\\logo.png", "second logo"))
        .append(record(wide(local).c_str(), "embedded copy of here"));
    const std::vector<unsigned char> stream =
        streamWith({L"/elsewhere/a/logo.png", L"C:\\other\\b\\logo.png", wide(local).c_str()}, records);

    // Two documents of the same name in different folders.
    ASSERT_EQ(mkdir(folder.file("docs").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.file("elsewhere").c_str(), 0700), 0);
    writeWholeFile(folder.file("docs/plan.skmd"), std::string(stream.begin(), stream.end()));
    writeWholeFile(folder.file("elsewhere/plan.skmd"), std::string(stream.begin(), stream.end()));
    WebDocument* d = new WebDocument();
    ASSERT_EQ(d->loadFromFile(folder.file("docs/plan.skmd").c_str()), DOCUMENT_LOAD_OK);
    EXPECT_FALSE(d->isDamaged());
    const std::vector<TestImageNode*> nodes = imageNodes(d);
    ASSERT_EQ(nodes.size(), 3u);
    for (TestImageNode* node : nodes)
        ASSERT_NE(node->image, nullptr);
    EXPECT_EQ(renderer.diskBytes[nodes[0]->image->getName().c_str()], "first logo");
    EXPECT_EQ(renderer.diskBytes[nodes[1]->image->getName().c_str()], "second logo");
    EXPECT_NE(nodes[0]->image->getName(), nodes[1]->image->getName());
    // A stored path that resolves is used as it is.
    EXPECT_TRUE(nodes[2]->image->getName() == wide(local));
    EXPECT_EQ(renderer.diskBytes[wide(local).c_str()], "local bytes");
    // The nodes keep the stored names, which find the extracted images until the
    // cache is cleared: copies and undo of the nodes look them up again.
    EXPECT_EQ(nodes[0]->imageName, L"/elsewhere/a/logo.png");
    EXPECT_EQ(renderer.getImage(stringw(L"C:\\other\\b\\logo.png"), false, false), nodes[1]->image);
    renderer.clearImageCache();
    EXPECT_EQ(renderer.getAlternativeImageNameCount(), 0u);

    // One folder per document, named after it and its path.
    const std::vector<std::string> folders = filesIn(extractionRoot());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].rfind("plan_", 0), 0u);
    EXPECT_EQ(filesIn(extractionRoot() + "/" + folders[0]).size(), 2u);
    d->drop();

    // A document of the same name elsewhere gets its own folder.
    WebDocument* other = new WebDocument();
    EXPECT_EQ(other->loadFromFile(folder.file("elsewhere/plan.skmd").c_str()), DOCUMENT_LOAD_OK);
    EXPECT_EQ(filesIn(extractionRoot()).size(), 2u);
    other->drop();
}

TEST_F(DocformatEmbedded, OpeningAgainKeepsTheExtractedFile)
{
    const std::vector<unsigned char> stream = streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels"));
    const std::string path = folder.file("again.skmd");
    writeWholeFile(path, std::string(stream.begin(), stream.end()));
    auto extractedInode = [&]() -> ino_t {
        for (const std::string& sub : filesIn(extractionRoot()))
            for (const std::string& f : filesIn(extractionRoot() + "/" + sub)) {
                struct stat info;
                if (stat((extractionRoot() + "/" + sub + "/" + f).c_str(), &info) == 0)
                    return info.st_ino;
            }
        return 0;
    };
    WebDocument* first = new WebDocument();
    ASSERT_EQ(first->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    const ino_t before = extractedInode();
    ASSERT_NE(before, 0u);
    first->drop();
    WebDocument* second = new WebDocument();
    ASSERT_EQ(second->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    // The same bytes are not written again (a replaced file would be a new one).
    EXPECT_EQ(extractedInode(), before);
    EXPECT_NE(imageNodes(second)[0]->image, nullptr);
    second->drop();
}

TEST_F(DocformatEmbedded, RecordsThatGiveNothingToExtract)
{
    struct Case {
        const char* what;
        Bytes records;
        bool damaged;
    };
    Bytes noSize;
    noSize.chunk(6, Bytes().s32(1).str(L"/x/noSize.png"));
    Bytes tooLong;
    tooLong.chunk(6, Bytes().s32(1).str(L"/x/long.png").s32(1000).raw("abc", 3));
    Bytes negative;
    negative.chunk(6, Bytes().s32(1).str(L"/x/neg.png").s32(-5).raw("abc", 3));
    Bytes huge;
    huge.chunk(6, Bytes().s32(1).str(L"/x/huge.png").s32(DOCUMENT_MAX_EMBEDDED_IMAGE_SIZE).raw("abc", 3));
    std::vector<Case> cases = {
        {"empty name", record(L"", "data"), false},
        {"name '.'", record(L".", "data"), false},
        {"name 'x/..'", record(L"x/..", "data"), false},
        {"name '..'", record(L"..", "data"), false},
        {"file name of 300 characters", record(L"/x/" + std::wstring(296, L'n') + L".png", "data"), false},
        {"not an image", record(L"/x/file.bin", "data", 0), false},
        {"size 0", record(L"/x/zero.png", ""), false},
        {"record ends after its name", noSize, false},
        {"negative size", negative, false},
        {"size of 600,000,000", huge, false},
        {"size beyond the record", tooLong, true},
        {"path longer than 2047 characters", record(L"/x/" + std::wstring(2100, L'n') + L".png", "data"), false},
    };
    for (const Case& c : cases) {
        s32 result = 0;
        WebDocument* d = loadBytes(streamWith({}, c.records), &result, "/docs/refused.skmd");
        EXPECT_EQ(result, DOCUMENT_LOAD_OK) << c.what;
        EXPECT_EQ(d->isDamaged(), c.damaged) << c.what;
        std::vector<std::string> extracted;
        for (const std::string& sub : filesIn(extractionRoot()))
            for (const std::string& f : filesIn(extractionRoot() + "/" + sub))
                extracted.push_back(f);
        EXPECT_TRUE(extracted.empty()) << c.what;
        // No folder is made for a file that never comes.
        EXPECT_TRUE(filesIn(extractionRoot()).empty()) << c.what;
        d->drop();
        renderer.clearImageCache();
    }
}

TEST_F(DocformatEmbedded, NoDataFolderNoExtraction)
{
    ScopedEnv relativeData("XDG_DATA_HOME", "relative/data");
    ScopedEnv relativeHome("HOME", "relative/home");
    s32 result = 0;
    WebDocument* d = loadBytes(streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels")), &result, "/d/a.skmd");
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_EQ(imageNodes(d)[0]->image, nullptr);
    d->drop();
    EXPECT_TRUE(filesIn(dataHome.path()).empty());
}

TEST_F(DocformatEmbedded, RendererThatLoadsFromMemoryGetsTheBytes)
{
    renderer.fromMemory = true;
    s32 result = 0;
    WebDocument* d = loadBytes(streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels")), &result, "/d/a.skmd");
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    ASSERT_EQ(renderer.memoryLoads.size(), 1u);
    EXPECT_EQ(renderer.memoryLoads[0], "pixels");
    EXPECT_NE(imageNodes(d)[0]->image, nullptr);
    EXPECT_TRUE(filesIn(dataHome.path()).empty() || filesIn(extractionRoot()).empty());
    d->drop();
}

// A read of a file is told how far it has come; cancelled, in the embedded
// files or in the tree, it gives the open document's cache back as it was.
TEST_F(DocformatEmbedded, ACancelledReadLeavesTheCacheAsItWas)
{
    // The open document's pictures: one cached, one under an alternative name,
    // one undecodable but kept on disk.
    const std::string openPicture = folder.file("open.png");
    writeWholeFile(openPicture, "open bytes");
    WebImage* open = renderer.getImage(wide(openPicture), true, false);
    ASSERT_NE(open, nullptr);
    open->grab(); // as the open document's node holds it
    renderer.addAlternativeImageName(open, L"/stored/open.png");
    renderer.addUndecodedImageFile(L"/stored/huge.png", wide(folder.file("huge.png")));

    // Another document: two pictures, and enough nodes for steps in the tree.
    Bytes records;
    records.append(record(L"/elsewhere/a.png", "a bytes")).append(record(L"/elsewhere/b.png", "b bytes"));
    const std::vector<std::wstring> shown(400, L"/elsewhere/a.png");
    const std::vector<unsigned char> stream = streamWith(shown, records);
    const std::string path = folder.file("other.skmd");
    writeWholeFile(path, std::string(stream.begin(), stream.end()));

    // Steps 1 and 2 follow the two pictures, 3 on come in the tree.
    for (size_t stopAt : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(stopAt);
        StoppingProgress progress(stopAt);
        WebDocument* d = new WebDocument();
        EXPECT_EQ(d->loadFromFile(wide(path), &progress), DOCUMENT_LOAD_CANCELLED);
        EXPECT_EQ(progress.steps.size(), stopAt) << "no step after the cancel";
        EXPECT_TRUE(d->getChildren().empty()) << "what was read holds no picture";
        d->drop();
        ASSERT_EQ(renderer.getCachedImageCount(), 1u);
        EXPECT_EQ(renderer.getCachedImage(0), open);
        EXPECT_EQ(renderer.getImage(stringw(L"/stored/open.png"), false, false), open);
        EXPECT_NE(renderer.findUndecodedImageFile(L"/stored/huge.png"), nullptr);
        EXPECT_EQ(renderer.getImage(stringw(L"/elsewhere/a.png"), false, false), nullptr);
        EXPECT_EQ(open->getReferenceCount(), 3) << "the cache's, its alternative name's and the node's";
    }

    // Read whole: the steps go forward through the file, the cache is the new document's.
    StoppingProgress progress(0);
    WebDocument* d = new WebDocument();
    EXPECT_EQ(d->loadFromFile(wide(path), &progress), DOCUMENT_LOAD_OK);
    ASSERT_GE(progress.steps.size(), 5u);
    for (size_t i = 0; i < progress.steps.size(); ++i) {
        EXPECT_EQ(progress.steps[i].second, stream.size());
        EXPECT_LE(progress.steps[i].first, stream.size());
        if (i > 0) {
            EXPECT_GE(progress.steps[i].first, progress.steps[i - 1].first) << "step " << i;
        }
    }
    EXPECT_EQ(open->getReferenceCount(), 1);
    EXPECT_EQ(renderer.getImage(stringw(L"/stored/open.png"), false, false), nullptr);
    EXPECT_EQ(renderer.findUndecodedImageFile(L"/stored/huge.png"), nullptr);
    EXPECT_NE(renderer.getImage(stringw(L"/elsewhere/a.png"), false, false), nullptr);
    EXPECT_EQ(imageNodes(d).size(), shown.size());
    d->drop();
    open->drop();
}

TEST_F(DocformatEmbedded, WithoutRendererRecordsAreSkipped)
{
    setCurrentRenderer(nullptr);
    s32 result = 0;
    WebDocument* d = loadBytes(streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels")), &result, "/d/a.skmd");
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_FALSE(d->isDamaged());
    EXPECT_EQ(imageNodes(d).size(), 1u);
    d->drop();
}

// Pasted bytes come from any program: their records are never extracted nor
// handed to the renderer, whichever way the renderer loads images.
TEST_F(DocformatEmbedded, PastedStreamsPassTheirRecordsOver)
{
    const std::vector<unsigned char> stream = streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels"));
    for (const bool fromMemory : {false, true}) {
        renderer.fromMemory = fromMemory;
        char* block = new char[stream.size()];
        std::copy(stream.begin(), stream.end(), block);
        io::IReadFile* file = io::createMemoryReadFile(block, static_cast<long>(stream.size()), "/d/a.skmd", true);
        WebDocument* d = new WebDocument();
        EXPECT_EQ(d->loadPastedStream(file), DOCUMENT_LOAD_OK);
        file->drop();
        EXPECT_FALSE(d->isDamaged());
        EXPECT_TRUE(d->getFilePath().empty());
        ASSERT_EQ(imageNodes(d).size(), 1u) << fromMemory;
        EXPECT_EQ(imageNodes(d)[0]->image, nullptr) << fromMemory;
        EXPECT_TRUE(renderer.memoryLoads.empty());
        EXPECT_TRUE(filesIn(dataHome.path()).empty());
        d->drop();
    }
}

TEST_F(DocformatEmbedded, PastedStreamsThatDoNotLoad)
{
    const std::vector<unsigned char> whole = streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels"));
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        s32 result;
        bool damaged;
    };
    std::vector<unsigned char> newer = whole;
    newer[4] = '9';
    std::vector<unsigned char> notOurs = whole;
    notOurs[0] = 'x';
    const Case cases[] = {
        {"whole", whole, DOCUMENT_LOAD_OK, false},
        {"cut short", std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2), DOCUMENT_LOAD_OK,
         true},
        {"newer", newer, DOCUMENT_LOAD_NEWER_VERSION, false},
        {"not a document", notOurs, DOCUMENT_LOAD_NOT_A_DOCUMENT, false},
        {"empty", {}, DOCUMENT_LOAD_NOT_A_DOCUMENT, false},
    };
    for (const Case& c : cases) {
        char* block = new char[c.bytes.size() + 1];
        std::copy(c.bytes.begin(), c.bytes.end(), block);
        io::IReadFile* file = io::createMemoryReadFile(block, static_cast<long>(c.bytes.size()), "tmp", true);
        WebDocument* d = new WebDocument();
        EXPECT_EQ(d->loadPastedStream(file), c.result) << c.name;
        EXPECT_EQ(d->isDamaged(), c.damaged) << c.name;
        file->drop();
        d->drop();
    }
    EXPECT_TRUE(filesIn(dataHome.path()).empty());
}

// Three pictures whose stored paths do not resolve here, as a document file holds them.
struct ThreePictures {
    std::vector<std::wstring> names{L"/gone/red.png", L"/gone/green.png", L"/gone/blue.png"};
    std::vector<std::string> contents;
    explicit ThreePictures(const std::string& tag) : contents{tag + " red", tag + " green", tag + " blue"} {}
    Bytes records() const
    {
        Bytes all;
        for (size_t i = 0; i < names.size(); ++i) {
            Bytes r;
            r.s32(1)
                .str(names[i])
                .s32(static_cast<s32>(contents[i].size()))
                .raw(contents[i].data(), contents[i].size());
            all.chunk(6, r);
        }
        return all;
    }
};

// True when name is well-formed UTF-8 all through.
bool isUtf8(const std::string& name)
{
    const u8* text = reinterpret_cast<const u8*>(name.data());
    for (size_t i = 0; i < name.size();) {
        const size_t length = core::utf8TrailingBytes(text[i]) + 1;
        if (length > name.size() - i || !core::isLegalUTF8(text + i, static_cast<s32>(length)))
            return false;
        i += length;
    }
    return true;
}

// What a save of the document writes for each picture, by stored name.
std::map<std::wstring, std::string> savedPictures(WebDocument* d)
{
    std::map<std::wstring, std::string> saved;
    for (const Record& r : recordsOf(saveToBytes(d, DOCUMENT_WRITE_EMBEDDED_FILES)))
        saved[r.name] = r.content;
    return saved;
}

std::map<std::wstring, std::string> expectedPictures(const ThreePictures& pictures)
{
    std::map<std::wstring, std::string> expected;
    for (size_t i = 0; i < pictures.names.size(); ++i)
        expected[pictures.names[i]] = pictures.contents[i];
    return expected;
}

// A document named up to the limit on one name, in UTF-8 or not, shows its
// pictures from one folder whose name fits the limit, and a save keeps them,
// at the first open and the next.
TEST_F(DocformatEmbedded, TheLongestNamesKeepTheirPictures)
{
    std::string euros;
    for (int i = 0; i < 83; ++i)
        euros += "\xE2\x82\xAC";
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"255 bytes of UTF-8", std::string(250, 'N') + ".skmd"},
        {"83 three-byte characters", euros + ".skmd"},
        {"250 bytes, not UTF-8", std::string(200, 'N') + std::string(45, '\xE9') + ".skmd"},
    };
    const ThreePictures pictures("long");
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.path() + "/" + c.name;
        writeWholeFile(path, std::string(stream.begin(), stream.end()));
        for (int open = 0; open < 2; ++open) {
            // A name that is not UTF-8 is read through the link to its descriptor, as
            // the program reads it; the other names by their path.
            const int descriptor = ::open(path.c_str(), O_RDONLY);
            ASSERT_GE(descriptor, 0);
            const std::string read = isUtf8(c.name) ? path : "/proc/self/fd/" + std::to_string(descriptor);
            WebDocument* d = new WebDocument();
            EXPECT_EQ(d->loadFromFile(wide(read)), DOCUMENT_LOAD_OK);
            ::close(descriptor);
            EXPECT_TRUE(d->getUnshownImages().empty());
            for (TestImageNode* node : imageNodes(d))
                EXPECT_NE(node->image, nullptr);
            EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
            d->drop();
            renderer.clearImageCache();

            const std::vector<std::string> folders = filesIn(extractionRoot());
            ASSERT_EQ(folders.size(), 1u) << "open " << open;
            EXPECT_LE(folders[0].size(), 255u);
            EXPECT_TRUE(isUtf8(folders[0])) << "cut inside a character";
            EXPECT_EQ(filesIn(extractionRoot() + "/" + folders[0]).size(), 3u);
        }
        std::filesystem::remove_all(extractionRoot());
        std::filesystem::remove(path);
    }
}

// Two files of one name in two folders, each opened by that name from its own
// folder: each has its own folder, and a save of the one open first still
// writes its own pictures after the other was opened.
TEST_F(DocformatEmbedded, TwoFilesOfOneRelativeNameKeepTheirOwnPictures)
{
    const ThreePictures a("A"), b("B");
    ASSERT_EQ(mkdir(folder.file("A").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.file("B").c_str(), 0700), 0);
    const std::vector<unsigned char> streamA = streamWith(a.names, a.records());
    const std::vector<unsigned char> streamB = streamWith(b.names, b.records());
    writeWholeFile(folder.file("A/doc.skmd"), std::string(streamA.begin(), streamA.end()));
    writeWholeFile(folder.file("B/doc.skmd"), std::string(streamB.begin(), streamB.end()));

    WebDocument* first = new WebDocument();
    {
        ScopedWorkingFolder inA(folder.file("A"));
        ASSERT_EQ(first->loadFromFile("doc.skmd"), DOCUMENT_LOAD_OK);
    }
    WebDocument* second = new WebDocument();
    {
        ScopedWorkingFolder inB(folder.file("B"));
        ASSERT_EQ(second->loadFromFile("doc.skmd"), DOCUMENT_LOAD_OK);
    }
    EXPECT_EQ(filesIn(extractionRoot()).size(), 2u);
    EXPECT_EQ(savedPictures(first), expectedPictures(a));
    EXPECT_EQ(savedPictures(second), expectedPictures(b));
    first->drop();
    second->drop();
}

// A file at a picture's name that holds other bytes (put there by another
// program, or by an older version of the document) is never replaced: the
// picture goes beside it, and what shows it saves its own bytes.
TEST_F(DocformatEmbedded, APictureIsPutOutOnlyWhereNoFileIs)
{
    const ThreePictures pictures("mine");
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string path = folder.file("doc.skmd");
    writeWholeFile(path, std::string(stream.begin(), stream.end()));
    WebDocument* d = new WebDocument();
    ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    const std::string red = core::wideToUTF8(imageNodes(d)[0]->image->getName()).c_str();
    d->drop();
    renderer.clearImageCache();
    writeWholeFile(red, "another program's red");

    d = new WebDocument();
    ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    EXPECT_EQ(readWholeFile(red), "another program's red");
    ASSERT_NE(imageNodes(d)[0]->image, nullptr);
    EXPECT_EQ(renderer.diskBytes[imageNodes(d)[0]->image->getName().c_str()], "mine red");
    EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
    d->drop();
}

// Where the pictures' folder cannot be made, they are not shown, the load
// says where and why, and every save still holds their bytes.
TEST_F(DocformatEmbedded, PicturesThatCannotBePutOutStayInTheDocument)
{
    ASSERT_EQ(mkdir((dataHome.path() + "/Skemio").c_str(), 0700), 0);
    writeWholeFile(extractionRoot(), "a file in the folder's place");
    const ThreePictures pictures("kept");
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string path = folder.file("doc.skmd");
    writeWholeFile(path, std::string(stream.begin(), stream.end()));
    WebDocument* d = new WebDocument();
    ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    for (TestImageNode* node : imageNodes(d))
        EXPECT_EQ(node->image, nullptr);
    EXPECT_EQ(d->getUnshownImages().size(), 3u);
    EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
    // Saved to a file and opened again, the pictures are still there.
    const std::string copy = folder.file("copy.skmd");
    ASSERT_TRUE(d->saveToFile(copy.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES));
    d->drop();
    renderer.clearImageCache();
    d = new WebDocument();
    ASSERT_EQ(d->loadFromFile(copy.c_str()), DOCUMENT_LOAD_OK);
    EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
    d->drop();
}

// A picture too large to read into memory whose folder cannot be made is
// copied by every save from where it lies in the document file read, also
// after a save replaced that file, and the file saved holds it whole.
TEST_F(DocformatEmbedded, PicturesTooLargeForMemoryThatCannotBePutOutStayInTheDocument)
{
    ASSERT_EQ(mkdir((dataHome.path() + "/Skemio").c_str(), 0700), 0);
    writeWholeFile(extractionRoot(), "a file in the folder's place");
    // "huge red" is read into memory; "huge green" and "huge blue" are too large.
    const ThreePictures pictures("huge");
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string path = folder.file("doc.skmd");
    writeWholeFile(path, std::string(stream.begin(), stream.end()));
    WebDocument* d = new WebDocument();
    d->setLargestPictureReadIntoMemory(9);
    ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    EXPECT_EQ(d->getExtractionFailure().reason, ENOTDIR);
    EXPECT_EQ(d->getUnshownImages().size(), 3u);
    EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
    // Each save replaces the file read; the next one still finds the pictures.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(d->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES));
        EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
    }
    d->drop();
    renderer.clearImageCache();
    d = new WebDocument();
    ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
    EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
    d->drop();
}

// The load tells why the pictures could not be put out, and where.
TEST_F(DocformatEmbedded, ALoadSaysWhyPicturesWereNotPutOut)
{
    ASSERT_EQ(mkdir((dataHome.path() + "/Skemio").c_str(), 0700), 0);
    writeWholeFile(extractionRoot(), "a file in the folder's place");
    s32 result = 0;
    WebDocument* d = loadBytes(streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels")), &result, "/d/a.skmd");
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_EQ(d->getExtractionFailure().reason, ENOTDIR);
    EXPECT_EQ(std::wstring(d->getExtractionFailure().folder.c_str()).rfind(wide(extractionRoot() + "/").c_str(), 0),
              0u);
    d->drop();
    renderer.clearImageCache();
    // With the way clear, the next load puts its picture out and has nothing to say.
    std::filesystem::remove(extractionRoot());
    d = loadBytes(streamWith({L"/x/pic.png"}, record(L"/x/pic.png", "pixels")), &result, "/d/b.skmd");
    EXPECT_EQ(d->getExtractionFailure().reason, 0);
    EXPECT_NE(imageNodes(d)[0]->image, nullptr);
    d->drop();
}

// Three pictures of 1 MB: past the test's limit on what is read into memory
// they are never shown, and under it they show from their put-out copies.
struct LargePictures : ThreePictures {
    LargePictures() : ThreePictures("large")
    {
        for (size_t i = 0; i < contents.size(); ++i) {
            contents[i].resize(1 << 20);
            for (size_t at = 0; at < contents[i].size(); ++at)
                contents[i][at] = static_cast<char>((at * (i + 3)) ^ (at >> 11));
        }
    }
};

// What another program does to the document file between the open and a save.
enum class DocumentFileChange { None, RewrittenInPlace, RewrittenTimePutBack, CutShort, ReplacedByRename };
// What it does to the green picture's put-out copy.
enum class PutOutChange { None, CutShort, OtherBytes };

void rewriteInPlace(const std::string& path, off_t at, size_t count)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    const std::string zeros(count, '\0');
    ASSERT_EQ(::pwrite(descriptor, zeros.data(), zeros.size(), at), static_cast<ssize_t>(zeros.size()));
    // A copying tool gives the file the time of what it copied.
    const timespec times[2] = {{978307200, 0}, {978307200, 0}};
    ASSERT_EQ(::futimens(descriptor, times), 0);
    ::close(descriptor);
}

// 20 bytes written in place, then the file's size and modification time as
// they were (touch -r): only its content and change time tell it.
void rewriteKeepingTime(const std::string& path, off_t at)
{
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    const std::string written(20, 'W');
    ASSERT_EQ(::pwrite(descriptor, written.data(), written.size(), at), static_cast<ssize_t>(written.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(descriptor, times), 0);
    ::close(descriptor);
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// The file the picture of that content was put out to (one is expected).
std::string putOutCopyOf(const std::string& root, const std::string& content)
{
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && readWholeFile(entry.path().string()) == content) {
            EXPECT_TRUE(found.empty()) << "the picture was put out twice";
            found = entry.path().string();
        }
    EXPECT_FALSE(found.empty()) << "the picture was not put out";
    return found;
}

// Whatever happens to a picture's places after the open, a save writes each
// picture whole from a place still holding what was read, or it is refused,
// names the picture and leaves the file on the disk as it was.
TEST_F(DocformatEmbedded, ASaveWritesAPictureOnlyFromAPlaceStillWhole)
{
    const struct {
        const char* what;
        bool shown;
        DocumentFileChange document;
        PutOutChange green;
        bool refused;
    } cases[] = {
        {"document file rewritten in place", false, DocumentFileChange::RewrittenInPlace, PutOutChange::None, false},
        {"20 bytes rewritten, time put back", false, DocumentFileChange::RewrittenTimePutBack, PutOutChange::None,
         false},
        {"shown, 20 bytes rewritten, time put back", true, DocumentFileChange::RewrittenTimePutBack,
         PutOutChange::None, false},
        {"20 bytes rewritten, time put back, copy rewritten", false, DocumentFileChange::RewrittenTimePutBack,
         PutOutChange::OtherBytes, true},
        {"document file cut short", false, DocumentFileChange::CutShort, PutOutChange::None, false},
        {"document file replaced by rename", false, DocumentFileChange::ReplacedByRename, PutOutChange::None, false},
        {"put-out copy cut short", false, DocumentFileChange::None, PutOutChange::CutShort, false},
        {"shown picture's put-out copy cut short", true, DocumentFileChange::None, PutOutChange::CutShort, false},
        {"shown, document file cut short", true, DocumentFileChange::CutShort, PutOutChange::None, false},
        {"both rewritten", false, DocumentFileChange::RewrittenInPlace, PutOutChange::OtherBytes, true},
        {"both cut short", false, DocumentFileChange::CutShort, PutOutChange::CutShort, true},
        {"shown, both cut short", true, DocumentFileChange::CutShort, PutOutChange::CutShort, true},
    };
    const LargePictures pictures;
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string streamText(stream.begin(), stream.end());
    const std::string path = folder.file("doc.skmd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(extractionRoot());
        writeWholeFile(path, streamText);
        WebDocument* d = new WebDocument();
        d->setLargestPictureReadIntoMemory(c.shown ? (2 << 20) : 1000);
        ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
        ASSERT_EQ(d->getUnshownImages().size(), c.shown ? 0u : 3u);

        const size_t greenAt = streamText.find(pictures.contents[1]);
        ASSERT_NE(greenAt, std::string::npos);
        switch (c.document) {
        case DocumentFileChange::None:
            break;
        case DocumentFileChange::RewrittenInPlace:
            rewriteInPlace(path, static_cast<off_t>(greenAt), pictures.contents[1].size());
            break;
        case DocumentFileChange::RewrittenTimePutBack:
            rewriteKeepingTime(path, static_cast<off_t>(greenAt + 1000));
            break;
        case DocumentFileChange::CutShort:
            ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
            break;
        case DocumentFileChange::ReplacedByRename:
            writeWholeFile(path + ".new", std::string(streamText.size(), 'x'));
            ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
            break;
        }
        const std::vector<std::string> folders = filesIn(extractionRoot());
        ASSERT_EQ(folders.size(), 1u);
        const std::string pictureFolder = extractionRoot() + "/" + folders[0];
        std::string greenCopy;
        for (const std::string& name : filesIn(pictureFolder))
            if (readWholeFile(pictureFolder + "/" + name) == pictures.contents[1])
                greenCopy = pictureFolder + "/" + name;
        ASSERT_FALSE(greenCopy.empty());
        if (c.green == PutOutChange::CutShort) {
            ASSERT_EQ(::truncate(greenCopy.c_str(), 1000), 0);
        }
        if (c.green == PutOutChange::OtherBytes)
            writeWholeFile(greenCopy, std::string(pictures.contents[1].size(), 'o'));

        const std::string before = readWholeFile(path);
        int error = 0;
        const bool saved = d->saveToFile(path.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES, &error);
        const std::string after = readWholeFile(path);
        if (c.refused) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, EIO);
            EXPECT_EQ(std::wstring(d->getPictureNotSaved().c_str()), pictures.names[1]);
            EXPECT_TRUE(after == before) << "the file on the disk was changed by a refused save";
            EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"doc.skmd"}) << "a temporary was left";
        } else {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(d->getPictureNotSaved().empty());
            std::map<std::wstring, std::string> written;
            for (const Record& r : recordsOf(std::vector<unsigned char>(after.begin(), after.end()))) {
                EXPECT_EQ(static_cast<size_t>(r.size), r.content.size()) << "a record cut to what was read";
                written[r.name] = r.content;
            }
            EXPECT_TRUE(written == expectedPictures(pictures)) << "a picture saved with other bytes";
        }
        d->drop();
        renderer.clearImageCache();
    }
}

// True when a descriptor of this program reads the file of that device and inode.
bool fileIsHeldOpen(const struct stat& file)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat held;
        if (::stat(entry.path().c_str(), &held) == 0 && held.st_dev == file.st_dev && held.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// Once a save wrote the file, the pictures are saved from that file and their
// put-out copies: the file as it was opened is let go (its space freed), and
// whatever becomes of it, and of the copies, the next save and a Save As
// elsewhere write every picture whole from the file the document now is.
TEST_F(DocformatEmbedded, TheFileASaveWroteIsWhereItsPicturesAreSavedFrom)
{
    const struct {
        const char* what;
        bool saveAs;
        bool shown;
    } cases[] = {
        {"Save As, then the old file and the copies damaged", true, false},
        {"shown, Save As, then the old file and the copies damaged", true, true},
        {"save, then the file as opened and the copies damaged", false, false},
    };
    const LargePictures pictures;
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string path = folder.file("doc.skmd");
    // The file as it was opened, still reachable after a save put a new one at its name.
    const std::string opened = folder.file("opened.skmd");
    const std::string other = folder.file("other.skmd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(extractionRoot());
        std::filesystem::remove(opened);
        std::filesystem::remove(other);
        writeWholeFile(path, std::string(stream.begin(), stream.end()));
        ASSERT_EQ(::link(path.c_str(), opened.c_str()), 0);
        struct stat openedFile;
        ASSERT_EQ(::stat(opened.c_str(), &openedFile), 0);
        WebDocument* d = new WebDocument();
        d->setLargestPictureReadIntoMemory(c.shown ? (2 << 20) : 1000);
        ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
        std::vector<std::string> copies;
        for (const std::string& content : pictures.contents)
            copies.push_back(putOutCopyOf(extractionRoot(), content));
        ASSERT_TRUE(fileIsHeldOpen(openedFile)) << "the pictures' file is not held while the document reads from it";

        const std::string saved = c.saveAs ? other : path;
        ASSERT_TRUE(d->saveToFile(saved.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES | DOCUMENT_WRITE_REMEMBER_PATH));
        EXPECT_FALSE(fileIsHeldOpen(openedFile)) << "the file as opened is still held";

        // Another program cuts the file as opened and every put-out copy short.
        ASSERT_EQ(::truncate(opened.c_str(), 1000), 0);
        for (const std::string& copy : copies)
            ASSERT_EQ(::truncate(copy.c_str(), 1000), 0);
        renderer.clearImageCache();
        for (const std::string& target : {saved, folder.file("third.skmd")}) {
            SCOPED_TRACE(target);
            const bool saved = d->saveToFile(target.c_str(), DOCUMENT_WRITE_EMBEDDED_FILES | DOCUMENT_WRITE_REMEMBER_PATH);
            EXPECT_TRUE(saved) << "refused: " << core::wideToUTF8(d->getPictureNotSaved()).c_str();
            if (!saved)
                continue;
            std::map<std::wstring, std::string> written;
            const std::string after = readWholeFile(target);
            for (const Record& r : recordsOf(std::vector<unsigned char>(after.begin(), after.end())))
                written[r.name] = r.content;
            EXPECT_TRUE(written == expectedPictures(pictures)) << "a picture saved with other bytes";
        }
        d->drop();
        renderer.clearImageCache();
    }
}

// A document file the clock cannot tell changed (rewritten within the tick
// of its change time) still gives other bytes than were signed: the copy
// from it is dropped for the put-out copy, else the picture is refused.
TEST_F(DocformatEmbedded, ACopyFromTheDocumentFileGivesWhatWasSigned)
{
    const std::string picture = "the picture as it was read";
    const std::string rewritten = "the picture rewritten!!!!!";
    ASSERT_EQ(picture.size(), rewritten.size());
    const std::string path = folder.file("doc.skmd");
    writeWholeFile(path, "head" + rewritten + "tail");
    const std::string copy = folder.file("copy.png");
    writeWholeFile(copy, picture);
    ContentSignature read;
    read.add(picture.data(), picture.size());
    const RefPtr<io::CReadFile> file = RefPtr<io::CReadFile>::adopt(new io::CReadFile(wide(path).c_str()));
    for (const bool withCopy : {true, false}) {
        SCOPED_TRACE(withCopy ? "put-out copy whole" : "no put-out copy");
        PictureSource source;
        source.documentFile = HeldDocumentFile::hold(file.get());
        ASSERT_NE(source.documentFile, nullptr);
        source.offset = 4;
        source.size = static_cast<long>(picture.size());
        source.sign(read.value());
        if (withCopy)
            source.putOutPath = wide(copy);
        const RefPtr<CMemoryWriteFile> out = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
        bool written = false;
        {
            const RefPtr<WebSerializer> serializer = RefPtr<WebSerializer>::adopt(new WebSerializer(out.get()));
            written = source.writeTo(serializer.get());
        }
        EXPECT_EQ(written, withCopy);
        const std::vector<unsigned char> bytes = bytesOf(out.get());
        if (withCopy) {
            ASSERT_EQ(bytes.size(), 4 + picture.size());
            EXPECT_EQ(std::string(bytes.begin() + 4, bytes.end()), picture);
        } else {
            EXPECT_TRUE(bytes.empty()) << "a refused copy left bytes behind";
        }
    }
}

// A source that gives fewer bytes than its size fails the copy: the size
// written stays the size announced, never cut to what was read (a reader
// would take the shorter record for the whole picture).
TEST_F(DocformatEmbedded, ACopyThatReadsShortFailsInsteadOfCuttingTheRecord)
{
    const std::string content = "only twenty bytes...";
    for (const long announced : {static_cast<long>(content.size()), static_cast<long>(content.size()) + 100}) {
        SCOPED_TRACE(announced);
        const RefPtr<io::IReadFile> source = RefPtr<io::IReadFile>::adopt(
            io::createMemoryReadFile(content.data(), static_cast<long>(content.size()), "source"));
        const RefPtr<CMemoryWriteFile> out = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
        {
            const RefPtr<WebSerializer> serializer = RefPtr<WebSerializer>::adopt(new WebSerializer(out.get()));
            const bool whole = WebDocument::copyContentToStream(source.get(), announced, serializer.get());
            EXPECT_EQ(whole, announced == static_cast<long>(content.size()));
        }
        const std::vector<unsigned char> written = bytesOf(out.get());
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(loadS32(written, 0), announced);
    }
}

// A put-out picture changed on the disk is saved as it was read, unless the
// user reloaded it from there: then as it is now, of whatever size.
TEST_F(DocformatEmbedded, APutOutPictureReloadedIsSavedAsReloaded)
{
    const ThreePictures pictures("shown");
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string path = folder.file("doc.skmd");
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "reloaded" : "not reloaded");
        std::filesystem::remove_all(extractionRoot());
        writeWholeFile(path, std::string(stream.begin(), stream.end()));
        WebDocument* d = new WebDocument();
        ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
        ASSERT_NE(imageNodes(d)[1]->image, nullptr);
        const stringw green = imageNodes(d)[1]->image->getName();
        writeWholeFile(core::wideToUTF8(green).c_str(), "green, painted over");
        if (reloaded)
            d->takePictureFileAsItIs(green);
        std::map<std::wstring, std::string> expected = expectedPictures(pictures);
        if (reloaded)
            expected[pictures.names[1]] = "green, painted over";
        EXPECT_EQ(savedPictures(d), expected);
        d->drop();
        renderer.clearImageCache();
    }
}

// A picture read from a document file lives with the document, not in the
// renderer's cache: one that cannot be shown (here past the limit, damaged or
// not put out) holds no bytes in memory, and a save after the cache let go of
// everything still writes every picture whole.
TEST_F(DocformatEmbedded, PicturesReadFromAFileAreSavedWhateverTheCacheLetsGo)
{
    const struct {
        const char* what;
        s32 largestInMemory;
        bool putOutBlocked;
    } cases[] = {
        {"past the limit, put out", 9, false},
        {"past the limit, not put out", 9, true},
        {"under the limit, not put out", DOCUMENT_MAX_EMBEDDED_IMAGE_SIZE, true},
    };
    const ThreePictures pictures("kept");
    const std::vector<unsigned char> stream = streamWith(pictures.names, pictures.records());
    const std::string path = folder.file("doc.skmd");
    writeWholeFile(path, std::string(stream.begin(), stream.end()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataHome.path() + "/Skemio");
        if (c.putOutBlocked) {
            ASSERT_EQ(mkdir((dataHome.path() + "/Skemio").c_str(), 0700), 0);
            writeWholeFile(extractionRoot(), "a file in the folder's place");
        }
        WebDocument* d = new WebDocument();
        d->setLargestPictureReadIntoMemory(c.largestInMemory);
        ASSERT_EQ(d->loadFromFile(path.c_str()), DOCUMENT_LOAD_OK);
        for (const std::wstring& name : pictures.names) {
            const auto source = d->getPictureSources().find(stringw(name.c_str()));
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->bytes, nullptr) << "a picture with a file was read into memory";
        }
        renderer.clearImageCache();
        EXPECT_EQ(savedPictures(d), expectedPictures(pictures));
        d->drop();
    }
}

TEST(DocformatExtractionNames, FileAndFolderNames)
{
    stringw a, b, c;
    ASSERT_TRUE(embedded_files::makeExtractedFileName(stringw(L"/a/logo.png"), a));
    ASSERT_TRUE(embedded_files::makeExtractedFileName(stringw(L"/b/logo.png"), b));
    ASSERT_TRUE(embedded_files::makeExtractedFileName(stringw(L"/a/logo.png"), c));
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(std::wstring(a.c_str()).rfind(L"logo_", 0), 0u);
    EXPECT_EQ(std::wstring(a.c_str()).substr(a.size() - 4), L".png");
    const std::wstring longest = std::wstring(234, L'n') + L".png"; // 238 bytes, 255 with the hash
    ASSERT_TRUE(embedded_files::makeExtractedFileName(stringw(longest.c_str()), a));
    EXPECT_EQ(a.size(), 255u);
    const std::wstring tooLong = L"n" + longest;
    const std::wstring tooLongInBytes = std::wstring(118, L'\u00e9') + L".png"; // two bytes each
    for (const wchar_t* refused : {L"", L".", L"..", L"x/..", L"dir/", tooLong.c_str(), tooLongInBytes.c_str()}) {
        stringw out;
        EXPECT_FALSE(embedded_files::makeExtractedFileName(stringw(refused), out)) << refused;
    }
    EXPECT_EQ(embedded_files::hashText(stringw(L"x"), 8).size(), 8u);
}

} // namespace
