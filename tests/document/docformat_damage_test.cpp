// Damaged input: a sample document cut at every byte and with random bits
// flipped must load without a crash, in bounded time and memory, and be
// flagged damaged whenever it was cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "core/IAttributes.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebSerializer.h"
#include "docformat_test_nodes.h"
#include "tests/support/TempFolder.h"

using namespace kel;

namespace {

// Counts the root as well, so a document without children gives 1.
u32 countElements(WebHierarchicalElement* root)
{
    u32 count = 1;
    for (auto it = root->getChildren().begin(); it != root->getChildren().end(); ++it)
        count += countElements(*it);
    return count;
}

class DocformatDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestNodeTypes();
        renderer.loadsFromDisk = true;
        setCurrentRenderer(&renderer);
        imagePath = folder.file("picture.png");
        // The file must exist before sample() asks the renderer for the picture by this path.
        writeWholeFile(imagePath, std::string(40, '\x5A'));
    }
    // The renderer is a member of the fixture, so the global pointer to it has to be cleared
    // before it is destroyed.
    void TearDown() override { setCurrentRenderer(nullptr); }

    // Pages, a folder, text with values, spans and an embedded image whose
    // source is gone by the time the sample is loaded.
    std::vector<unsigned char> sample()
    {
        WebDocument* d = new WebDocument();
        Diagram* page = d->createPage(nullptr);
        WebFolder* f = d->createFolder(nullptr);
        d->createPage(nullptr, f);
        for (int i = 0; i < 3; ++i) {
            // createElement hands its caller a reference. The span's is dropped at once and the
            // text's after it is filled in; the parent keeps both alive.
            TestElement* text = static_cast<TestElement*>(createElement(ETI_TEXT, page, nullptr));
            text->writeValues = true;
            text->value = i;
            text->text = L"T\u00e9xt \U0001F600";
            createElement(ETI_TEXT_SPAN, text, nullptr)->drop();
            text->drop();
        }
        TestImageNode* image = new TestImageNode(page, nullptr);
        image->setImage(renderer.getImage(core::UTF8ToWide(core::string<char>(imagePath.c_str())), true, false));
        image->drop();
        std::vector<unsigned char> bytes = saveToBytes(d, DOCUMENT_WRITE_EMBEDDED_FILES);
        d->drop();
        // The order matters: the bytes are saved while the picture's file exists, then the cache
        // and the file go, so a later load can find the picture in neither place.
        renderer.clearImageCache();
        std::remove(imagePath.c_str());
        return bytes;
    }

    // Damaged input may be refused or loaded in part, but the tree may not outgrow its input: 140
    // bytes allow at most 140 / 14 + 1 = 11 elements, the root included. More would mean that a
    // false count was believed.
    void loadAndCheck(const std::vector<unsigned char>& bytes, bool mustBeDamaged, const std::string& what)
    {
        s32 result = -1;
        WebDocument* d = loadBytes(bytes, &result, "/nowhere/sample.skmd");
        EXPECT_GE(result, DOCUMENT_LOAD_NOT_A_DOCUMENT) << what;
        // Every element costs at least 14 bytes of input.
        EXPECT_LE(countElements(d), bytes.size() / 14 + 1) << what;
        // A cut early in the stream may be refused outright; the flag is demanded only of a
        // document that did load.
        if (mustBeDamaged && result == DOCUMENT_LOAD_OK) {
            EXPECT_TRUE(d->isDamaged()) << what;
        }
        d->drop();
        renderer.clearImageCache();
    }

    TempFolder folder;
    // The environment setting below reads this folder's path as it is built, so the folder must be
    // declared first. Members are destroyed in reverse order, so the setting also goes before the
    // folder.
    TempFolder dataHome;
    ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().c_str()};
    RecordingRenderer renderer;
    std::string imagePath;
};

TEST_F(DocformatDamage, SampleLoadsWholeAndUndamaged)
{
    const std::vector<unsigned char> bytes = sample();
    s32 result = 0;
    WebDocument* d = loadBytes(bytes, &result, "/nowhere/sample.skmd");
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_FALSE(d->isDamaged());
    // The document, then two pages and a folder, then three texts with one span each, then the
    // image: 1 + 3 + 6 + 1 = 11.
    EXPECT_EQ(countElements(d), 1u + 3u + 3u * 2u + 1u);
    d->drop();
}

TEST_F(DocformatDamage, CutAtEveryByte)
{
    const std::vector<unsigned char> bytes = sample();
    // Starts with no bytes at all and stops one byte short of the whole, so each round really
    // lacks something.
    for (size_t length = 0; length < bytes.size(); ++length)
        loadAndCheck(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length), true,
                     "cut at " + std::to_string(length));
}

TEST_F(DocformatDamage, RandomBitFlips)
{
    const std::vector<unsigned char> bytes = sample();
    // A fixed seed gives the same flips on each run, so the round number in a failure message is
    // enough to repeat it.
    std::mt19937 random(20261214);
    for (int round = 0; round < 2000; ++round) {
        std::vector<unsigned char> damaged = bytes;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            const size_t at = random() % damaged.size();
            damaged[at] ^= static_cast<unsigned char>(1u << (random() % 8));
        }
        // Damage is not demanded here: a flip may only alter a letter, and two flips of the same
        // bit cancel out.
        loadAndCheck(damaged, false, "round " + std::to_string(round));
    }
}

TEST_F(DocformatDamage, HostileCountsAndLengths)
{
    struct Case {
        const char* what;
        Bytes content;
    };
    Bytes hugeString;
    // One attribute named S whose string claims 0x6400001 characters, while none follow.
    hugeString.s32(1).s32(2).str(L"S").s32(0x6400001);
    Bytes manyAttributes;
    manyAttributes.s32(0x7FFFFFFF);
    Bytes negativeChild;
    // Added after the 6-byte chunk head, a length of -14 leads 8 bytes before the chunk, to the
    // start of the page's own content, so a reader that followed it would go round in circles.
    negativeChild.u16(2).s32(-14).raw("page", 4).s32(1);
    std::vector<Case> cases = {
        {"string count beyond the limit", Bytes().raw("page", 4).s32(1).chunk(4, hugeString)},
        {"attribute count without entries", Bytes().raw("page", 4).s32(1).chunk(4, manyAttributes)},
        {"negative child length", Bytes().raw("page", 4).s32(1).append(negativeChild)},
    };
    for (const Case& c : cases) {
        Bytes stream;
        // Only the inside of the page is bad; the chunks around it are well formed, so the load
        // must succeed and keep the page while flagging the damage.
        stream.header().chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, c.content)).chunk(7, Bytes().s32(0));
        s32 result = 0;
        WebDocument* d = loadBytes(stream.data, &result);
        EXPECT_EQ(result, DOCUMENT_LOAD_OK) << c.what;
        EXPECT_TRUE(d->isDamaged()) << c.what;
        EXPECT_EQ(d->getChildren().size(), 1u) << c.what;
        d->drop();
    }

    // A garbage trailing chunk does not hide the tree from the second pass.
    Bytes stream;
    stream.header().chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, Bytes().raw("page", 4).s32(2)));
    // The false length belongs to the chunk after the tree and would lead to a place before the
    // start of the stream.
    stream.u16(5).s32(-100000).s32(0);
    s32 result = 0;
    WebDocument* d = loadBytes(stream.data, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_EQ(d->getChildren().size(), 1u);
    EXPECT_TRUE(d->isDamaged());
    d->drop();
}

} // namespace
