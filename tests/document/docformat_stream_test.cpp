// Whole streams: the layout of a document file, the header checks, what the
// reader passes over, and the clipboard forms.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/CMemoryWriteFile.h"
#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/WebDeserializer.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebSerializer.h"
#include "core/kelStringUtils.h"
#include "docformat_test_nodes.h"
#include "tests/support/TempFolder.h"

using namespace kel;

namespace {

class DocformatStream : public ::testing::Test {
protected:
    void SetUp() override { registerTestNodeTypes(); }
    TempFolder folder;
};

// The attribute block bytes the serializer gives for element.
Bytes attributeBlockOf(WebHierarchicalElement* element)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    WebSerializer* s = new WebSerializer(file);
    io::IAttributes* a = io::createAttributes();
    AttributeOptions options(ATTRIBUTE_OPTION_PERSISTENT);
    element->serializeAttributes(a, &options);
    s->writeAttributes(a);
    a->drop();
    s->drop();
    Bytes b;
    b.data = bytesOf(file);
    file->drop();
    return b;
}

TEST_F(DocformatStream, OnePageDocumentGoldenBytes)
{
    WebDocument* d = new WebDocument();
    d->setActivePageId(-1);
    Diagram* page = d->createPage(nullptr);

    Bytes documentKeys;
    documentKeys.s32(9)
        .s32(0).str(L"Id").s32(d->getId())
        .s32(0).str(L"ActivePageId").s32(-1)
        .s32(2).str(L"LocalPublishTarget").s32(0)
        .s32(2).str(L"InternetUploadAdress").s32(0)
        .s32(2).str(L"InternetUploadUserName").s32(0)
        .s32(3).str(L"InternetUploadSavePassword").u8(0)
        .s32(2).str(L"ImageSubDirectory").str(L"skm_images")
        .s32(3).str(L"UseExternalCSS").u8(0)
        .s32(3).str(L"HTMLEncodeUnicodeCharacters").u8(1);
    Bytes pageChunk;
    pageChunk.raw("page", 4).s32(page->getId()).chunk(4, attributeBlockOf(page));
    Bytes documentChunk;
    documentChunk.raw("docw", 4).s32(d->getId()).chunk(4, documentKeys).chunk(2, pageChunk);
    Bytes expected;
    expected.header().chunk(2, documentChunk).chunk(5, Bytes()).chunk(7, Bytes().s32(0));

    EXPECT_EQ(saveToBytes(d, 0), expected.data);
    // Without images the embedded-file chunk stays empty with either flag.
    EXPECT_EQ(saveToBytes(d, DOCUMENT_WRITE_EMBEDDED_FILES), expected.data);

    // And it reads back into the same tree.
    s32 result = 0;
    WebDocument* back = loadBytes(expected.data, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_FALSE(back->isDamaged());
    EXPECT_EQ(back->getId(), d->getId());
    ASSERT_EQ(back->getChildren().size(), 1u);
    WebHierarchicalElement* backPage = *back->getChildren().begin();
    EXPECT_EQ(backPage->getType(), ETI_PAGE);
    EXPECT_EQ(backPage->getId(), page->getId());
    EXPECT_STREQ(backPage->getName(), L"New Diagram 2");
    EXPECT_EQ(saveToBytes(back, 0), expected.data);
    back->drop();
    d->drop();
}

TEST_F(DocformatStream, ElementWithoutAttributesHasNoBlock)
{
    // An element chunk of a test node that writes nothing but its id is type,
    // id and its children; the reader copes with a chunk without a block.
    Bytes node;
    node.raw("shap", 4).s32(900);
    Bytes stream;
    stream.header().chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, node)).chunk(5, Bytes()).chunk(7, Bytes().s32(0));
    s32 result = 0;
    WebDocument* d = loadBytes(stream.data, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    ASSERT_EQ(d->getChildren().size(), 1u);
    EXPECT_EQ((*d->getChildren().begin())->getType(), ETI_SHAPE);
    EXPECT_FALSE(d->isDamaged());
    d->drop();
}

TEST_F(DocformatStream, MagicAndVersion)
{
    struct Case {
        const char* magic;
        const char* version;
        s32 result;
    } cases[] = {
        {"qzwT", "0120", DOCUMENT_LOAD_OK},       {"qzwt", "0120", DOCUMENT_LOAD_OK},
        {"qzwT", "0119", DOCUMENT_LOAD_OK},       {"qzwT", "0121", DOCUMENT_LOAD_NEWER_VERSION},
        {"qzwT", "0200", DOCUMENT_LOAD_NEWER_VERSION}, {"qzwT", "012A", DOCUMENT_LOAD_NEWER_VERSION},
        // Version bytes compare as signed: a high byte counts as older.
        {"qzwT", "\xB0" "999", DOCUMENT_LOAD_OK}, {"QZWT", "0120", DOCUMENT_LOAD_NOT_A_DOCUMENT},
        {"qzwX", "0120", DOCUMENT_LOAD_NOT_A_DOCUMENT},
    };
    for (const Case& c : cases) {
        Bytes keys;
        keys.s32(1).s32(0).str(L"ActivePageId").s32(5);
        Bytes stream;
        stream.header(c.magic, c.version).chunk(2, Bytes().raw("docw", 4).s32(1).chunk(4, keys));
        const std::string path = folder.file("plan.skmd");
        writeWholeFile(path, std::string(stream.data.begin(), stream.data.end()));
        WebDocument* d = new WebDocument();
        d->setFilePath(L"before");
        const s32 result = d->loadFromFile(path.c_str());
        EXPECT_EQ(result, c.result) << c.magic << " " << c.version;
        if (result == DOCUMENT_LOAD_OK) {
            EXPECT_EQ(d->getActivePageId(), 5);
            EXPECT_TRUE(d->getFilePath() == core::UTF8ToWide(core::string<char>(path.c_str())));
        } else {
            // Nothing is read for a refused stream.
            EXPECT_EQ(d->getActivePageId(), -1);
            EXPECT_TRUE(d->getFilePath() == L"before");
        }
        d->drop();
    }
    s32 result = -1;
    loadBytes({'q', 'z', 'w'}, &result)->drop();
    EXPECT_EQ(result, DOCUMENT_LOAD_NOT_A_DOCUMENT);
    loadBytes({}, &result)->drop();
    EXPECT_EQ(result, DOCUMENT_LOAD_NOT_A_DOCUMENT);
    WebDocument* d = new WebDocument();
    EXPECT_EQ(d->load(nullptr), DOCUMENT_LOAD_NO_FILE);
    d->drop();
}

TEST_F(DocformatStream, UnknownTagsAndChunksArePassedOver)
{
    Bytes inner;
    inner.raw("page", 4).s32(301);
    Bytes unknown;
    unknown.raw("zzzz", 4).s32(300).chunk(2, inner);
    Bytes plainNode;
    plainNode.raw("docn", 4).s32(302);
    Bytes page;
    page.raw("page", 4).s32(303).chunk(9, Bytes().s32(1).s32(2)).chunk(2, Bytes().raw("text", 4).s32(304));
    Bytes stream;
    stream.header()
        .chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, unknown).chunk(2, plainNode).chunk(2, page))
        .chunk(5, Bytes())
        .chunk(7, Bytes().s32(0));
    s32 result = 0;
    WebDocument* d = loadBytes(stream.data, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    ASSERT_EQ(d->getChildren().size(), 1u);
    WebHierarchicalElement* loaded = *d->getChildren().begin();
    EXPECT_EQ(loaded->getType(), ETI_PAGE);
    ASSERT_EQ(loaded->getChildren().size(), 1u);
    EXPECT_EQ((*loaded->getChildren().begin())->getType(), ETI_TEXT);
    // Parts of the file were not understood: saving over it would lose them.
    EXPECT_TRUE(d->isDamaged());
    d->drop();
}

TEST_F(DocformatStream, NestedDocumentChunkIsDiscarded)
{
    Bytes nested;
    nested.raw("docw", 4).s32(5).chunk(2, Bytes().raw("page", 4).s32(6));
    Bytes page;
    page.raw("page", 4).s32(7).chunk(2, nested).chunk(2, Bytes().raw("text", 4).s32(8));
    Bytes stream;
    stream.header().chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, page)).chunk(5, Bytes()).chunk(7, Bytes().s32(0));
    WebDocument* d = loadBytes(stream.data);
    ASSERT_EQ(d->getChildren().size(), 1u);
    WebHierarchicalElement* loaded = *d->getChildren().begin();
    ASSERT_EQ(loaded->getChildren().size(), 1u);
    EXPECT_EQ((*loaded->getChildren().begin())->getType(), ETI_TEXT);
    d->drop();
}

TEST_F(DocformatStream, ClipboardFormsLoadAsDirectChildren)
{
    WebDocument* source = new WebDocument();
    Diagram* page = source->createPage(nullptr);
    WebHierarchicalElement* text = createElement(ETI_TEXT, page, nullptr);
    WebHierarchicalElement* span1 = createElement(ETI_TEXT_SPAN, text, nullptr);
    WebHierarchicalElement* span2 = createElement(ETI_TEXT_SPAN, text, nullptr);
    WebHierarchicalElement* shape = createElement(makeElementTypeId("sha3"), page, nullptr);
    static_cast<TestElement*>(shape)->writeValues = true;
    static_cast<TestElement*>(shape)->value = 42;
    static_cast<TestElement*>(shape)->text = L"Gr\u00fc\u00df";

    // Element form: each listed element with its subtree, at the top level.
    CMemoryWriteFile* file = new CMemoryWriteFile();
    file->setFileName("tmp");
    WebDocument::ElementList list;
    list.push_back(shape);
    list.push_back(text);
    ASSERT_TRUE(source->writeElements(file, 0, list, false));
    WebDocument* pasted = loadBytes(bytesOf(file));
    file->drop();
    ASSERT_EQ(pasted->getChildren().size(), 2u);
    auto it = pasted->getChildren().begin();
    EXPECT_EQ((*it)->getType(), ETI_SHAPE);
    EXPECT_EQ((*it)->getId(), shape->getId());
    EXPECT_EQ(static_cast<TestElement*>(*it)->value, 42);
    EXPECT_EQ(static_cast<TestElement*>(*it)->text, L"Gr\u00fc\u00df");
    ++it;
    EXPECT_EQ((*it)->getType(), ETI_TEXT);
    EXPECT_EQ((*it)->getChildren().size(), 2u);
    // A path-less memory file leaves the path empty.
    EXPECT_TRUE(pasted->getFilePath() == L"tmp" || pasted->getFilePath().empty());
    pasted->drop();

    // Text form: only the children of the element.
    file = new CMemoryWriteFile();
    ASSERT_TRUE(source->saveElement(file, 0, text, true));
    pasted = loadBytes(bytesOf(file));
    file->drop();
    ASSERT_EQ(pasted->getChildren().size(), 2u);
    EXPECT_EQ((*pasted->getChildren().begin())->getId(), span1->getId());
    EXPECT_EQ((*pasted->getChildren().getLast())->getId(), span2->getId());
    pasted->drop();

    // The same from an array of elements.
    file = new CMemoryWriteFile();
    core::dynarray<WebHierarchicalElement*> array;
    array.pushBack(span2);
    ASSERT_TRUE(WebDocument::writeElements(file, 0, array, false));
    pasted = loadBytes(bytesOf(file));
    file->drop();
    ASSERT_EQ(pasted->getChildren().size(), 1u);
    EXPECT_EQ((*pasted->getChildren().begin())->getType(), ETI_TEXT_SPAN);
    pasted->drop();

    text->drop();
    span1->drop();
    span2->drop();
    shape->drop();
    source->drop();
}

// Elements on the first-child chain below e, e itself not counted.
s32 chainLength(WebHierarchicalElement* e)
{
    s32 length = 0;
    for (; !e->getChildren().empty(); e = *e->getChildren().begin())
        ++length;
    return length;
}

TEST_F(DocformatStream, TheDeepestTreeRoundTripsAndOneLevelMoreIsFlagged)
{
    // Document (depth 1), page (2) and shapes down to the deepest depth.
    WebDocument* d = new WebDocument();
    WebHierarchicalElement* parent = d->createPage(nullptr);
    std::vector<s32> ids;
    while (parent->getDepth() < WebHierarchicalElement::MAX_DEPTH) {
        WebHierarchicalElement* child = createElement(ETI_SHAPE, parent, nullptr);
        ASSERT_EQ(child->getParent(), parent);
        ids.push_back(child->getId());
        child->drop();
        parent = child;
    }
    const std::vector<unsigned char> bytes = saveToBytes(d, 0);
    d->drop();
    s32 result = 0;
    WebDocument* back = loadBytes(bytes, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_FALSE(back->isDamaged());
    ASSERT_EQ(chainLength(back), WebHierarchicalElement::MAX_DEPTH - 1);
    WebHierarchicalElement* e = *back->getChildren().begin();
    for (s32 id : ids) {
        e = *e->getChildren().begin();
        ASSERT_EQ(e->getId(), id);
    }
    back->drop();

    // A clipboard stream of a chain as deep as a tree may be: read into a
    // document its elements start one level lower, so the last one is dropped.
    WebDocument* source = new WebDocument();
    WebHierarchicalElement* top = createElement(ETI_SHAPE, nullptr, nullptr);
    for (parent = top; parent->getDepth() < WebHierarchicalElement::MAX_DEPTH;) {
        WebHierarchicalElement* child = createElement(ETI_SHAPE, parent, nullptr);
        child->drop();
        parent = child;
    }
    CMemoryWriteFile* file = new CMemoryWriteFile();
    ASSERT_TRUE(source->saveElement(file, 0, top, false));
    top->drop();
    source->drop();
    back = loadBytes(bytesOf(file), &result);
    file->drop();
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_TRUE(back->isDamaged());
    EXPECT_EQ(chainLength(back), WebHierarchicalElement::MAX_DEPTH - 1);
    back->drop();
}

TEST_F(DocformatStream, LargeDocumentRoundTripsExactly)
{
    // Several megabytes: chunk lengths are patched after their start has
    // long been handed to the file.
    WebDocument* d = new WebDocument();
    Diagram* page = d->createPage(nullptr);
    for (int i = 0; i < 3000; ++i) {
        TestElement* node = static_cast<TestElement*>(createElement(ETI_TEXT, page, nullptr));
        node->writeValues = true;
        node->value = i;
        node->text = std::wstring(600 + i % 50, static_cast<wchar_t>(L'a' + i % 26));
        node->drop();
    }
    const std::vector<unsigned char> bytes = saveToBytes(d, DOCUMENT_WRITE_EMBEDDED_FILES);
    EXPECT_GT(bytes.size(), 3000000u);
    s32 result = 0;
    WebDocument* back = loadBytes(bytes, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_FALSE(back->isDamaged());
    WebHierarchicalElement* backPage = *back->getChildren().begin();
    ASSERT_EQ(backPage->getChildren().size(), 3000u);
    TestElement* last = static_cast<TestElement*>(*backPage->getChildren().getLast());
    EXPECT_EQ(last->value, 2999);
    EXPECT_EQ(last->text, std::wstring(600 + 2999 % 50, static_cast<wchar_t>(L'a' + 2999 % 26)));
    EXPECT_EQ(saveToBytes(back, DOCUMENT_WRITE_EMBEDDED_FILES), bytes);
    back->drop();
    d->drop();
}

// The reader fills one attribute set per element type again for the next
// element; an element that keeps a reference to its set keeps its own values.
WebHierarchicalElement* createKeepingText(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    TestElement* element = new TestElement(ETI_TEXT, parent, undo);
    element->baseTag = ETI_NODE;
    element->keepsAttributes = true;
    return element;
}

TEST_F(DocformatStream, ElementsKeepingTheirAttributeSetKeepTheirOwnValues)
{
    WebDocument* d = new WebDocument();
    Diagram* page = d->createPage(nullptr);
    for (int i = 0; i < 3; ++i) {
        TestElement* node = static_cast<TestElement*>(createElement(ETI_TEXT, page, nullptr));
        node->writeValues = true;
        node->value = 10 + i;
        node->text = std::wstring(1 + i, L'k');
        node->drop();
    }
    const std::vector<unsigned char> bytes = saveToBytes(d, DOCUMENT_WRITE_EMBEDDED_FILES);
    registerElementType(ETI_TEXT, &createKeepingText);
    WebDocument* back = loadBytes(bytes);
    // Each element writes back the set it kept: a set filled again for the
    // next element would give every element the last one's values.
    EXPECT_EQ((*back->getChildren().begin())->getChildren().size(), 3u);
    EXPECT_EQ(saveToBytes(back, DOCUMENT_WRITE_EMBEDDED_FILES), bytes);
    registerTestNodeTypes();
    back->drop();
    d->drop();
}

// A text stand-in that notes every attribute it is given, as "name=value".
class RecordingText : public TestElement {
public:
    RecordingText(WebHierarchicalElement* parent, UndoManager* undo) : TestElement(ETI_TEXT, parent, undo)
    {
        baseTag = ETI_NODE;
    }
    void deserializeAttributes(io::IAttributes* in, const AttributeOptions* options) override
    {
        TestElement::deserializeAttributes(in, options);
        seen.clear();
        for (s32 i = 0; in && i < static_cast<s32>(in->getAttributeCount()); ++i) {
            std::string entry = std::string(in->getAttributeName(i)) + "=";
            if (in->getAttributeTypeAt(i) == io::EAT_INT)
                entry += std::to_string(in->getIntAt(i));
            else
                entry += core::stringc(in->getStringWAt(i)).c_str();
            seen.push_back(entry);
        }
    }
    std::vector<std::string> seen;
};

WebHierarchicalElement* createRecordingText(ElementTypeId, WebHierarchicalElement* parent, UndoManager* undo)
{
    return new RecordingText(parent, undo);
}

// Loads a document of one page whose text elements are read by RecordingText;
// the test node types are registered again afterwards.
WebDocument* loadRecordedPage(const Bytes& page, s32* result)
{
    Bytes stream;
    stream.header().chunk(2, Bytes().raw("docw", 4).s32(1).chunk(2, page)).chunk(7, Bytes().s32(0));
    registerElementType(ETI_TEXT, &createRecordingText);
    WebDocument* d = loadBytes(stream.data, result);
    registerTestNodeTypes();
    return d;
}

// Elements of one type share the reader's attribute set, whose names the next
// element's names are compared with instead of being narrowed again: each
// element must still get exactly the names its own bytes spell.
TEST_F(DocformatStream, EveryElementGetsTheNamesItsBytesSpell)
{
    // An int, or a text where text is set.
    struct Entry {
        std::wstring name;
        s32 value;
        const wchar_t* text = nullptr;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<std::string> expected;
    } cases[] = {
        {"first of its type", {{L"Alpha", 1}, {L"Beta", 2}, {L"Gamma", 3}}, {"Alpha=1", "Beta=2", "Gamma=3"}},
        {"a name of the same length differs", {{L"Alphb", 4}, {L"Beta", 5}, {L"Gamma", 6}},
         {"Alphb=4", "Beta=5", "Gamma=6"}},
        {"back to the first names", {{L"Alpha", 7}, {L"Beta", 8}, {L"Gamma", 9}}, {"Alpha=7", "Beta=8", "Gamma=9"}},
        {"a name held twice", {{L"Alpha", 1}, {L"Beta", 2}, {L"Beta", 3}}, {"Alpha=1", "Beta=2", "Beta=3"}},
        {"shorter, longer and zero-ended names",
         {{std::wstring(L"Alpha\0zz", 8), 1}, {L"Bet", 2}, {L"Gammas", 3}},
         {"Alpha=1", "Bet=2", "Gammas=3"}},
        {"a unit above a byte", {{L"\x0141lpha", 1}, {L"Beta", 2}, {L"Gamma", 3}}, {"Alpha=1", "Beta=2", "Gamma=3"}},
        {"an empty name", {{L"", 1}, {L"Beta", 2}}, {"=1", "Beta=2"}},
        {"all names again", {{L"Alpha", 1}, {L"Beta", 2}, {L"Gamma", 3}}, {"Alpha=1", "Beta=2", "Gamma=3"}},
        // Names of eight units and more are compared eight at a time, the
        // last eight overlapping the group before.
        {"long names", {{L"AlphaBetaGamma", 1}, {L"Delta", 2}, {L"EpsilonZetaEtaTheta", 3}},
         {"AlphaBetaGamma=1", "Delta=2", "EpsilonZetaEtaTheta=3"}},
        {"long names differing in the first eight", {{L"AlphbBetaGamma", 4}, {L"Delta", 5}, {L"EpsilonZetbEtaTheta", 6}},
         {"AlphbBetaGamma=4", "Delta=5", "EpsilonZetbEtaTheta=6"}},
        {"long names again", {{L"AlphaBetaGamma", 7}, {L"Delta", 8}, {L"EpsilonZetaEtaTheta", 9}},
         {"AlphaBetaGamma=7", "Delta=8", "EpsilonZetaEtaTheta=9"}},
        {"long names differing in the last units", {{L"AlphaBetaGammb", 1}, {L"Delta", 2}, {L"EpsilonZetaEtaThetb", 3}},
         {"AlphaBetaGammb=1", "Delta=2", "EpsilonZetaEtaThetb=3"}},
        {"long names once more", {{L"AlphaBetaGamma", 4}, {L"Delta", 5}, {L"EpsilonZetaEtaTheta", 6}},
         {"AlphaBetaGamma=4", "Delta=5", "EpsilonZetaEtaTheta=6"}},
        {"a unit above a byte in the second eight", {{L"AlphaBeta\x0147" L"amma", 7}, {L"Delta", 8}},
         {"AlphaBetaGamma=7", "Delta=8"}},
        {"names of eight and of sixteen units", {{L"Abcdefgh", 1}, {L"Delta", 2}, {L"Abcdefghijklmnop", 3}},
         {"Abcdefgh=1", "Delta=2", "Abcdefghijklmnop=3"}},
        {"the same names", {{L"Abcdefgh", 4}, {L"Delta", 5}, {L"Abcdefghijklmnop", 6}},
         {"Abcdefgh=4", "Delta=5", "Abcdefghijklmnop=6"}},
        {"a name now holding a text", {{L"Abcdefgh", 0, L"x"}, {L"Delta", 7}, {L"Abcdefghijklmnop", 8}},
         {"Abcdefgh=x", "Delta=7", "Abcdefghijklmnop=8"}},
        {"the name holding an int again", {{L"Abcdefgh", 9}, {L"Delta", 1}, {L"Abcdefghijklmnop", 0, L"y"}},
         {"Abcdefgh=9", "Delta=1", "Abcdefghijklmnop=y"}},
    };
    Bytes page;
    page.raw("page", 4).s32(1);
    for (const Case& c : cases) {
        Bytes block;
        block.s32(static_cast<s32>(c.entries.size()));
        for (const Entry& e : c.entries) {
            if (e.text)
                block.s32(io::EAT_STRING).str(e.name).str(e.text);
            else
                block.s32(io::EAT_INT).str(e.name).s32(e.value);
        }
        page.chunk(2, Bytes().raw("text", 4).s32(0).chunk(4, block));
    }
    s32 result = 0;
    WebDocument* d = loadRecordedPage(page, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_FALSE(d->isDamaged());
    ASSERT_EQ(d->getChildren().size(), 1u);
    WebHierarchicalElement* loadedPage = *d->getChildren().begin();
    ASSERT_EQ(loadedPage->getChildren().size(), std::size(cases));
    size_t i = 0;
    for (WebHierarchicalElement* child : loadedPage->getChildren()) {
        EXPECT_EQ(static_cast<RecordingText*>(child)->seen, cases[i].expected) << cases[i].what;
        ++i;
    }
    d->drop();
}

// A name cut short by the end of its block, where the element before held the
// whole name: the element gets the part that is there and the file is damaged.
TEST_F(DocformatStream, ANameCutShortAfterTheWholeNameIsDamage)
{
    Bytes whole;
    whole.s32(1).s32(io::EAT_INT).str(L"Alpha").s32(1);
    Bytes cut;
    cut.s32(1).s32(io::EAT_INT).s32(5).u16('A').u16('l').u16('p');
    Bytes page;
    page.raw("page", 4).s32(1);
    page.chunk(2, Bytes().raw("text", 4).s32(0).chunk(4, whole));
    page.chunk(2, Bytes().raw("text", 4).s32(0).chunk(4, cut));
    page.chunk(2, Bytes().raw("text", 4).s32(0).chunk(4, whole));
    s32 result = 0;
    WebDocument* d = loadRecordedPage(page, &result);
    EXPECT_EQ(result, DOCUMENT_LOAD_OK);
    EXPECT_TRUE(d->isDamaged());
    const std::vector<std::vector<std::string>> expected = {{"Alpha=1"}, {"Alp=0"}, {"Alpha=1"}};
    std::vector<std::vector<std::string>> seen;
    for (WebHierarchicalElement* child : (*d->getChildren().begin())->getChildren())
        seen.push_back(static_cast<RecordingText*>(child)->seen);
    EXPECT_EQ(seen, expected);
    d->drop();
}

} // namespace

TEST_F(DocformatStream, WritesThatWouldPassTheStreamLimitAreRefused)
{
    // The real limit is 2 GiB (chunk ends are 32-bit); a small one shows the refusal.
    CMemoryWriteFile* file = new CMemoryWriteFile();
    WebSerializer* s = new WebSerializer(file);
    s->setStreamLimit(10);
    const u8 eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    s->writeBytes(eight, 8);
    EXPECT_FALSE(s->hasFailed());
    s->writeInt(9);
    EXPECT_TRUE(s->hasFailed()) << "8 + 4 bytes pass a limit of 10";
    s->drop();
    EXPECT_LE(bytesOf(file).size(), 8u) << "nothing of the refused write reaches the file";
    file->drop();
}
