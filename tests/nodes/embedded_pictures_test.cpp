// Pictures a document carries, through the real renderer and the real nodes that
// show them (image nodes, node backgrounds and mind-map topics): a document saved on
// one machine and opened where its pictures' files are gone saves back exactly what
// it read, whether its pictures could be shown or not, keeps the names it stored,
// and never stores a path of the machine that opened it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>
#include <wx/image.h>

#include "core/CAttributes.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "document/WebMindMap.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentShapeNode.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/MemoryDocument.h"
#include "tests/support/TempFolder.h"

using namespace kel;

namespace {

using stringw = core::string<wchar_t>;

stringw wide(const std::string& path) { return core::UTF8ToWide(core::string<char>(path.c_str())); }

void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string readBytes(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

void writePng(const std::string& path, int side)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), 30, 120, 200);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

void putBig32(std::string& out, unsigned long v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// A PNG whose header announces width x height, with a token body: the reader refuses
// it by its header alone.
std::string pngAnnouncing(unsigned long width, unsigned long height)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    putBig32(out, header.size());
    out += "IHDR" + header;
    putBig32(out, 0); // the CRC is not checked before the size
    return out + "IDAT-that-never-comes";
}

// The UTF-16 form in which a document stores a text.
std::string utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class EmbeddedPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerNodeTypes();
        setCurrentRenderer(&renderer);
    }
    void TearDown() override { setCurrentRenderer(nullptr); }

    // The picture at name in the pictures folder, shown the way the editor shows a
    // picture chosen from disk: by an image node, a shape's background and a topic.
    void showByImageNode(Diagram* page, const std::string& name)
    {
        WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
        node->setImageName(wide(pictures.file(name)), nullptr);
        ASSERT_NE(node->getImage(), nullptr) << name;
        node->drop();
    }
    void showAsBackground(Diagram* page, const std::string& name)
    {
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr);
        io::CAttributes* in = new io::CAttributes();
        in->addInt("BackgroundMode", 3);
        in->addStringW("BackgroundImage", wide(pictures.file(name)).c_str());
        AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
        shape->deserializeAttributes(in, &persistent);
        in->drop();
        ASSERT_NE(shape->getBackgroundImage(), nullptr) << name;
        shape->drop();
    }
    void showInTopic(WebDocument* document, const std::string& name)
    {
        WebMindMap* map = document->createMindMap(nullptr);
        WebDocumentMindMapRoot* root = new WebDocumentMindMapRoot(map, nullptr);
        WebDocumentMindMapNode* topic = new WebDocumentMindMapNode(root, nullptr);
        topic->setImage(renderer.getImage(wide(pictures.file(name)), true, false));
        ASSERT_NE(topic->getImage(), nullptr) << name;
        topic->drop();
        root->drop();
    }

    // Saves the document as a file, drops it, removes every picture file (the
    // document now travels alone) and empties the renderer, as a new session would.
    std::string saveAndSendOn(WebDocument* document, const std::vector<std::string>& names)
    {
        const std::string path = folder.file("sent.skmd");
        EXPECT_TRUE(document->saveToFile(wide(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
        renderer.clearImageCache();
        for (const std::string& name : names)
            std::remove(pictures.file(name).c_str());
        return path;
    }

    TempFolder folder;
    TempFolder pictures;
    TempFolder dataHome;
    ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().c_str()};
    WebRendererWxWidgets renderer;
};

TEST_F(EmbeddedPictures, ARoundTripElsewhereIsByteIdenticalAndHoldsNoPathOfThatMachine)
{
    const std::vector<std::string> names = {"boat.png", "tile.png", "idea.png"};
    for (const std::string& name : names)
        writePng(pictures.file(name), 12);
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    showByImageNode(page, "boat.png");
    showAsBackground(page, "tile.png");
    showInTopic(document, "idea.png");
    const std::string sent = saveAndSendOn(document, names);

    WebDocument* opened = new WebDocument();
    ASSERT_EQ(opened->loadFromFile(wide(sent)), DOCUMENT_LOAD_OK);
    EXPECT_TRUE(opened->getUnshownImages().empty());
    // Every picture shows from its unpacked copy, under the name the document stores.
    WebDocumentImageNode* image = static_cast<WebDocumentImageNode*>(opened->findFirstOfType(ETI_IMAGE, false));
    ASSERT_NE(image->getImage(), nullptr);
    EXPECT_EQ(image->getImageName(), wide(pictures.file("boat.png")));
    WebDocumentShapeNode* shape = static_cast<WebDocumentShapeNode*>(opened->findFirstOfType(ETI_SHAPE, false));
    ASSERT_NE(shape->getBackgroundImage(), nullptr);
    EXPECT_EQ(shape->getBackgroundImageName(), wide(pictures.file("tile.png")));
    WebDocumentMindMapNode* topic =
        static_cast<WebDocumentMindMapNode*>(opened->findFirstOfType(ETI_MIND_MAP_NODE, false));
    ASSERT_NE(topic->getImage(), nullptr);
    EXPECT_EQ(topic->getImageName(), wide(pictures.file("idea.png")));

    // A copy of a node made after the load finds its picture under the same name.
    WebHierarchicalElement* copy = image->clone();
    EXPECT_EQ(static_cast<WebDocumentImageNode*>(copy)->getImage(), image->getImage());
    copy->drop();

    const std::vector<char> again = saveToMemory(opened);
    const std::string original = readBytes(sent);
    EXPECT_TRUE(std::string(again.begin(), again.end()) == original) << "the round trip changed the document";
    EXPECT_EQ(std::string(again.begin(), again.end()).find(utf16(dataHome.path())), std::string::npos)
        << "the document names this machine's data folder";
    opened->drop();
}

TEST_F(EmbeddedPictures, PicturesThatCannotBeShownAreCarriedThroughEverySaveAndReportedOnce)
{
    // Four pictures fill the pixel budget of the opening session, the fifth goes past
    // it; one is over the size any picture may have; three are damaged, one of them an
    // SVG, one a background and one a topic's picture.
    const std::vector<std::string> names = {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png",
                                            "huge.png", "broken.png", "broken.svg", "back.png", "idea.png"};
    for (const std::string& name : names) {
        if (name == "broken.svg")
            writeBytes(pictures.file(name), "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
        else
            writePng(pictures.file(name), 64);
    }
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    for (const char* name : {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "huge.png", "broken.png", "broken.svg"})
        showByImageNode(page, name);
    showAsBackground(page, "back.png");
    showInTopic(document, "idea.png");
    // What the files hold when the document is saved is what it carries.
    writeBytes(pictures.file("huge.png"), pngAnnouncing(8193, 8192));
    writeBytes(pictures.file("broken.png"), "\x89PNG\r\n\x1a\n but nothing after");
    writeBytes(pictures.file("broken.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width=");
    writeBytes(pictures.file("back.png"), "not a picture at all");
    writeBytes(pictures.file("idea.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\0IHDR", 16));
    const std::string sent = saveAndSendOn(document, names);
    const std::string original = readBytes(sent);

    renderer.setDecodedPixelBudget(WebImageWxWidgets::getHeldPixels() + 4 * 64 * 64);
    WebDocument* opened = new WebDocument();
    ASSERT_EQ(opened->loadFromFile(wide(sent)), DOCUMENT_LOAD_OK);
    EXPECT_FALSE(opened->isDamaged());
    std::vector<std::wstring> unshown;
    for (const stringw& name : opened->getUnshownImages())
        unshown.push_back(name.c_str());
    // In the order the file holds them: by name, the last one registered (the topic's) last.
    const std::vector<std::wstring> expected = {wide(pictures.file("back.png")).c_str(),
                                                wide(pictures.file("broken.png")).c_str(),
                                                wide(pictures.file("broken.svg")).c_str(),
                                                wide(pictures.file("huge.png")).c_str(),
                                                wide(pictures.file("p5.png")).c_str(),
                                                wide(pictures.file("idea.png")).c_str()};
    EXPECT_EQ(unshown, expected);

    // Saved twice more: every record comes back byte for byte, the whole document too.
    const std::vector<char> first = saveToMemory(opened);
    EXPECT_TRUE(std::string(first.begin(), first.end()) == original) << "a picture was dropped or changed";
    opened->drop();
    renderer.clearImageCache();
    WebDocument* reopened = loadFromMemory(first);
    const std::vector<char> second = saveToMemory(reopened);
    EXPECT_TRUE(second == first);
    reopened->drop();
}

TEST_F(EmbeddedPictures, PicturesDecodedInTheBackgroundAreSavedUnchangedBeforeAndAfterTheyCome)
{
    const std::vector<std::string> names = {"good.png", "damaged.png"};
    for (const std::string& name : names)
        writePng(pictures.file(name), 64);
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    for (const std::string& name : names)
        showByImageNode(page, name);
    // Its header is whole, so it is taken in at the open; its pixel data is noise.
    std::string damaged = readBytes(pictures.file("damaged.png"));
    const size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    damaged.replace(data + 6, 8, std::string(8, '\x5a'));
    writeBytes(pictures.file("damaged.png"), damaged);
    const std::string sent = saveAndSendOn(document, names);
    const std::string original = readBytes(sent);

    renderer.decodeInBackground(nullptr);
    renderer.setBackgroundDecoding(true);
    WebDocument* opened = new WebDocument();
    ASSERT_EQ(opened->loadFromFile(wide(sent)), DOCUMENT_LOAD_OK);
    renderer.setBackgroundDecoding(false);
    EXPECT_TRUE(opened->getUnshownImages().empty()) << "both headers were read whole";
    const std::vector<char> whilePending = saveToMemory(opened);
    EXPECT_TRUE(std::string(whilePending.begin(), whilePending.end()) == original);

    renderer.finishPendingDecodes();
    WebDocumentImageNode* first = static_cast<WebDocumentImageNode*>(opened->findFirstOfType(ETI_IMAGE, false));
    ASSERT_NE(first->getImage(), nullptr);
    EXPECT_EQ(first->getImageName(), wide(pictures.file("good.png")));
    EXPECT_FALSE(first->getImage()->isPending());
    EXPECT_FALSE(first->getImage()->isUnreadable());
    EXPECT_EQ(renderer.takeUnreadableImageNames().size(), 1u) << "the damaged picture is reported once";
    EXPECT_TRUE(renderer.takeUnreadableImageNames().empty());
    const std::vector<char> afterwards = saveToMemory(opened);
    EXPECT_TRUE(std::string(afterwards.begin(), afterwards.end()) == original) << "a picture was dropped or changed";
    opened->drop();
}

// A picture stored under a name that is no absolute path ("red.png") is the
// document's own: a file of that name in the folder the program was started in,
// or beside the document, is another picture, neither shown nor saved in its place.
TEST_F(EmbeddedPictures, APictureStoredUnderARelativeNameIsTheDocumentsOwnWhereverTheProgramStarts)
{
    const struct {
        const char* storedName;
        bool startedBesideTheDocument;
    } rows[] = {{"red.png", false}, {"red.png", true}, {"pics/red.png", false}, {"./red.png", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.storedName) + (row.startedBesideTheDocument ? ", beside" : ", elsewhere"));
        TempFolder sentFolder;
        TempFolder started;
        // The document's own picture is 12 pixels wide; the other file of that name, 20.
        writePng(pictures.file("own.png"), 12);
        WebDocument* document = new WebDocument();
        Diagram* page = document->createPage(nullptr);
        WebImage* own = renderer.getImage(wide(pictures.file("own.png")), true, false);
        ASSERT_NE(own, nullptr);
        renderer.addAlternativeImageName(own, wide(row.storedName));
        WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
        node->setImageName(wide(row.storedName), nullptr);
        ASSERT_EQ(node->getImage(), own);
        node->drop();
        const std::string sent = sentFolder.file("sent.skmd");
        ASSERT_TRUE(document->saveToFile(wide(sent), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
        renderer.clearImageCache();
        std::remove(pictures.file("own.png").c_str());
        const std::string original = readBytes(sent);

        const std::string workingFolder = row.startedBesideTheDocument ? sentFolder.path() : started.path();
        ASSERT_EQ(::mkdir((workingFolder + "/pics").c_str(), 0700), 0);
        writePng(workingFolder + "/" + row.storedName, 20);
        ScopedWorkingFolder from(workingFolder);
        WebDocument* opened = new WebDocument();
        ASSERT_EQ(opened->loadFromFile(wide(sent)), DOCUMENT_LOAD_OK);
        EXPECT_TRUE(opened->getUnshownImages().empty());
        WebDocumentImageNode* shown = static_cast<WebDocumentImageNode*>(opened->findFirstOfType(ETI_IMAGE, false));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getImageName(), wide(row.storedName));
        ASSERT_NE(shown->getImage(), nullptr);
        EXPECT_EQ(shown->getImage()->getWidth(), 12) << "the canvas shows the working folder's file";
        const std::vector<char> again = saveToMemory(opened);
        EXPECT_TRUE(std::string(again.begin(), again.end()) == original)
            << "the save wrote the working folder's file in place of the document's picture";
        opened->drop();
        renderer.clearImageCache();
    }
}

TEST_F(EmbeddedPictures, AMissingBackgroundPictureKeepsItsName)
{
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr);
    io::CAttributes* in = new io::CAttributes();
    in->addInt("BackgroundMode", 3);
    in->addStringW("BackgroundImage", L"/pictures/elsewhere/tile.png");
    AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    shape->deserializeAttributes(in, &persistent);
    in->drop();
    shape->drop();
    EXPECT_EQ(shape->getBackgroundImage(), nullptr);
    const std::vector<char> saved = saveToMemory(document);
    document->drop();

    WebDocument* opened = loadFromMemory(saved);
    WebDocumentShapeNode* back = static_cast<WebDocumentShapeNode*>(opened->findFirstOfType(ETI_SHAPE, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getBackgroundImageName(), stringw(L"/pictures/elsewhere/tile.png"));
    EXPECT_TRUE(saveToMemory(opened) == saved);
    opened->drop();
}

} // namespace
