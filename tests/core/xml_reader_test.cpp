/*
 * Checks how the reader turns bytes into nodes, from well-formed elements to truncated and
 * randomly damaged input. Many tests hand a byte string to xmlReaderOver and compare the whole
 * node stream, which describeNodes flattens to one line per node, with an expected string; the
 * others step with read() and query the current node. Each test deletes the readers it creates,
 * after its last query. In the expected strings 1 is an element, 2 an end tag, 3 text, 4 a comment
 * or other '<!' node, 5 CDATA and 6 a '<?' node.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include "core/CXMLReader.h"
#include "core/CXMLReaderCallBacks.h"
#include "tests/support/TempFolder.h"
#include "xml_test_support.h"

using namespace kel;
using namespace kel::io;

TEST(XmlReader, EmptyElementWithMixedQuotes)
{
    IKelXMLReader* reader = xmlReaderOver("<a x=\"1\" y='2'/>");
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT);
    EXPECT_STREQ(reader->getNodeName(), "a");
    EXPECT_TRUE(reader->isEmptyElement());
    EXPECT_EQ(reader->getAttributeCount(), 2);
    EXPECT_EQ(reader->getAttributeValueAsInt("x"), 1);
    EXPECT_STREQ(reader->getAttributeValue("y"), "2");
    // The numeric getters give 0 for a missing attribute, the same as for a value of "0". Only a
    // null from getAttributeValue tells the two apart.
    EXPECT_EQ(reader->getAttributeValueAsInt("missing"), 0);
    EXPECT_EQ(reader->getAttributeValueAsFloat("missing"), 0.0f);
    EXPECT_STREQ(reader->getAttributeValueOrEmpty("missing"), "");
    EXPECT_EQ(reader->getAttributeValue("missing"), nullptr);
    EXPECT_EQ(reader->getAttributeValue(static_cast<const char*>(nullptr)), nullptr);
    // With two attributes the valid indices are 0 and 1, so -1 and 2 are the nearest ones outside
    // on each side.
    EXPECT_EQ(reader->getAttributeName(-1), nullptr);
    EXPECT_EQ(reader->getAttributeName(2), nullptr);
    EXPECT_EQ(reader->getAttributeValue(2), nullptr);
    EXPECT_EQ(reader->getAttributeValueAsFloat(5), 0.0f);
    EXPECT_FALSE(reader->read());
    // The parser format is UTF-8 even though this input has no byte order mark, a case where
    // getSourceFormat reports ETF_ASCII.
    EXPECT_EQ(reader->getParserFormat(), ETF_UTF8);
    delete reader;
}

TEST(XmlReader, NodeStreams)
{
    struct Case {
        const char* input;
        const char* nodes;
    };
    // A '<!' node loses two characters at each end, as if they were the dashes of a comment:
    // "DOCTYPE html" becomes "CTYPE ht". Nested brackets are matched, so the '>' of an inner
    // ENTITY does not end the DOCTYPE. Attribute parsing runs on to the next quote, which is why
    // "<a b>text<c x=" yields an attribute named "b>text<c", and why the unquoted x=1 swallows the
    // <b/> after it.
    const Case cases[] = {
        // Indentation of one or two white-space characters is no node; three are.
        {"<a>\n</a>", "1 a\n2 a\n"},
        {"<a>\n  </a>", "1 a\n3 \n  \n2 a\n"},
        {"<a> x</a>", "1 a\n3  x\n2 a\n"},
        // Entities, single pass; numeric references and a lone '&' stay.
        {"<a>a&lt;b</a>", "1 a\n3 a<b\n2 a\n"},
        {"<a>&#65; & &amp;lt; &quot;&apos;&gt;</a>", "1 a\n3 &#65; & &lt; \"'>\n2 a\n"},
        {"<a>&lt;b</a>", "1 a\n3 <b\n2 a\n"},
        {"<a>x&lt;</a>", "1 a\n3 x<\n2 a\n"},
        {"<a>x&l</a>", "1 a\n3 x&l\n2 a\n"},
        {"<a v='&lt;&amp;&gt;'/>", "1 a v=<&> /\n"},
        // Declarations, processing instructions, comments, DOCTYPE and CDATA.
        {"<?xml version=\"1.0\"?><r/>", "6 \n1 r /\n"},
        {"<!-- note --><r/>", "4  note \n1 r /\n"},
        {"<!DOCTYPE html><r/>", "4 CTYPE ht\n1 r /\n"},
        {"<!DOCTYPE r [<!ENTITY e 'x'>]><r/>", "4 CTYPE r [<!ENTITY e 'x'\n1 r /\n"},
        {"<r><![CDATA[a<b>&amp;]]></r>", "1 r\n5 a<b>&amp;\n2 r\n"},
        {"<!>", "4 \n"},
        // Element forms.
        {"<a/>", "1 a /\n"},
        {"<a />", "1 a /\n"},
        {"<a\tb = \"1\"\nc='x y'>", "1 a b=1 c=x y\n"},
        {"</a b>", "2 a b\n"},
        {"<a x=\"it's\" y='say \"hi\"'>", "1 a x=it's y=say \"hi\"\n"},
        // Malformed tags give odd nodes, never an error.
        {"<a b>text<c x=\"1\"/>", "1 a b>text<c=1 /\n"},
        {"<a/ b='1'>", "1 a b=1 /\n"},
        {"<a x=1><b/>", "1 a\n"},
        {"<a>1 < 2</a>", "1 a\n3 1 \n1 \n"},
        // Text after the last element is not reported.
        {"<a></a>  trailing", "1 a\n2 a\n"},
        {"<a></a>\n\n\n", "1 a\n2 a\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeNodes(c.input), c.nodes) << c.input;
    // A zero byte ends the document.
    EXPECT_EQ(describeNodes(std::string("<a>x</a>\0<b/>", 13)), "1 a\n3 x\n2 a\n");
}

TEST(XmlReader, AttributesStayUntilTheNextElementOrEnd)
{
    IKelXMLReader* reader = xmlReaderOver("<a k='v'>text<!--c--><?pi?></a>");
    ASSERT_TRUE(reader->read());
    // The three reads land on the text, the comment and the '<?' node; none of them clears the
    // attributes of <a>.
    for (int node = 0; node < 3; ++node) {
        ASSERT_TRUE(reader->read());
        EXPECT_STREQ(reader->getAttributeValue("k"), "v") << node;
    }
    // The '<?' node keeps the previous node's name.
    EXPECT_EQ(reader->getNodeType(), EXN_UNKNOWN);
    EXPECT_STREQ(reader->getNodeName(), "c");
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT_END);
    EXPECT_EQ(reader->getAttributeCount(), 0);
    EXPECT_FALSE(reader->isEmptyElement());
    delete reader;
}

TEST(XmlReader, NumbersGoThroughFloat)
{
    IKelXMLReader* reader =
        xmlReaderOver("<n a='2.5' b='2.9' c='-2.9' d='1e20' e='-1e20' f='abc' g='0e40' h='16777217'/>");
    ASSERT_TRUE(reader->read());
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat("a"), 2.5f);
    EXPECT_EQ(reader->getAttributeValueAsInt("b"), 2);
    // Conversion cuts toward zero: 2.9 gives 2 and -2.9 gives -2, not -3.
    EXPECT_EQ(reader->getAttributeValueAsInt("c"), -2);
    EXPECT_EQ(reader->getAttributeValueAsInt(2), -2);
    // Values beyond the int range are clamped. A bare cast of such a float to int would be
    // undefined behaviour.
    EXPECT_EQ(reader->getAttributeValueAsInt("d"), INT_MAX);
    EXPECT_EQ(reader->getAttributeValueAsInt("e"), INT_MIN);
    EXPECT_EQ(reader->getAttributeValueAsInt("f"), 0);
    // Ten to the 40th overflows a float to infinity, and zero times infinity is NaN, so a zero
    // mantissa with a large exponent needs its own check.
    EXPECT_EQ(reader->getAttributeValueAsInt("g"), 0);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it rounds to 2^24.
    EXPECT_EQ(reader->getAttributeValueAsInt("h"), 16777216); // float precision, as the values are read
    delete reader;
}

TEST(XmlReader, EveryByteOrderMarkGivesTheSameNodes)
{
    const std::string document = "<?xml version=\"1.0\"?>\n<r a='1'>\n   <s>t &amp; u</s>\n<e/></r>\n";
    const std::string expected = describeNodes(document);
    // Without this check, a reader that found no nodes at all would match itself in every
    // encoding.
    ASSERT_NE(expected, "");

    auto encode = [&](int unitSize, bool bigEndian) {
        std::string out;
        const unsigned mark = 0xFEFF;
        auto put = [&](unsigned value) {
            for (int i = 0; i < unitSize; ++i) {
                // Big-endian puts the highest byte first. For the mark 0xFEFF in two bytes the
                // shifts are 8 then 0, giving FE FF; little-endian uses 0 then 8, giving FF FE.
                const int shift = bigEndian ? 8 * (unitSize - 1 - i) : 8 * i;
                out += static_cast<char>((value >> shift) & 0xFF);
            }
        };
        put(mark);
        // One unit per byte is a correct encoding only because the document is plain ASCII.
        for (unsigned char c : document)
            put(c);
        return out;
    };
    struct Case {
        std::string bytes;
        s32 format;
    };
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so the longer
    // mark has to be recognised first.
    const Case cases[] = {
        {document, ETF_ASCII},
        {"\xEF\xBB\xBF" + document, ETF_UTF8},
        {encode(2, true), ETF_UTF16_BE},
        {encode(2, false), ETF_UTF16_LE},
        {encode(4, true), ETF_UTF32_BE},
        {encode(4, false), ETF_UTF32_LE},
    };
    for (const Case& c : cases) {
        IKelXMLReader* reader = xmlReaderOver(c.bytes);
        EXPECT_EQ(reader->getSourceFormat(), c.format);
        EXPECT_EQ(describeNodes(reader), expected) << "format " << c.format;
        delete reader;
    }
}

TEST(XmlReader, WideUnitsKeepTheirLowByte)
{
    // U+00E9 narrows to the byte E9; U+0141 to 0x41 ('A').
    const char bytes[] = "\xFF\xFE<\0a\0>\0\xE9\0\x41\x01<\0/\0a\0>\0";
    // The explicit length keeps the embedded zero bytes and drops the literal's terminator. "\xE9"
    // and "A" are separate literals because A is a hex digit and would otherwise join the escape.
    EXPECT_EQ(describeNodes(std::string(bytes, sizeof(bytes) - 1)), "1 a\n3 \xE9" "A\n2 a\n");
}

TEST(XmlReader, CutOffInputEndsTheDocument)
{
    struct Case {
        // A std::string rather than a char pointer, since the wide inputs contain zero bytes.
        std::string input;
        const char* nodes;
    };
    // An attribute counts only once its closing quote is seen, and text only once a '<' follows
    // it. An incomplete last unit is dropped: the first 14-byte input holds the mark, '<' and 'a'
    // in 12 bytes, and the two left over from '>' are ignored, leaving "<a".
    const Case cases[] = {
        {"<![", "5 \n"},
        {"<![CDATA[x", "5 \n"},
        {"<![CDATA[x]]", "5 \n"},
        {"<a x='1", "1 a\n"},
        {"<a x='1' y=", "1 a x=1\n"},
        {"<a x", "1 a\n"},
        {"<!-", "4 \n"},
        {"<!-- never closed", "4 \n"},
        {"<a", "1 a\n"},
        {"<a/", "1 a /\n"},
        {"<", "1 \n"},
        {"</a", "2 a\n"},
        {"<?x", "6 \n"},
        {"<a>text", "1 a\n"},
        {"<a>&am", "1 a\n"},
        // UTF-32 and UTF-16 input whose length is not a whole number of units.
        {std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0>\0\0", 14), "1 a\n"},
        {std::string("\x00\x00\xFE\xFF\0\0\0<\0\0\0a\0", 14), "1 a\n"},
        {std::string("\xFE\xFF\0<\0a\0/\0>\0", 11), "1 a /\n"},
        {std::string("\xFF\xFE", 2), ""},
        {std::string("\xFF\xFE\0\0", 4), ""},
        {"\xEF\xBB\xBF", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeNodes(c.input), c.nodes) << c.input;
}

TEST(XmlReader, ReadsFromAnOpenFileWithoutClosingIt)
{
    TempFolder folder;
    const std::string path = folder.file("lang.xml");
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("\xEF\xBB\xBF<str name='sOK'>OK</str>", out);
    std::fclose(out);

    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fgetc(file); // the reader starts from the beginning wherever the file stands
    IKelXMLReader* reader = createXMLReaderFromFile(file);
    EXPECT_EQ(reader->getSourceFormat(), ETF_UTF8);
    EXPECT_EQ(describeNodes(reader), "1 str name=sOK\n3 OK\n2 str\n");
    delete reader;
    EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0); // still open
    std::fclose(file);

    // A null file still yields a reader object that must be deleted; it simply has no nodes.
    IKelXMLReader* none = createXMLReaderFromFile(nullptr);
    EXPECT_FALSE(none->read());
    EXPECT_EQ(none->getNodeType(), EXN_NONE);
    delete none;
    // The null pointer wins over the claimed size of 10.
    IKelXMLReader* empty = createXMLReaderFromMemory(nullptr, 10);
    EXPECT_FALSE(empty->read());
    delete empty;
    IKelXMLReader* negative = createXMLReaderFromMemory(new char[4], -1);
    EXPECT_FALSE(negative->read());
    delete negative;
}

// Mutations of a document under the sanitizers: every reader ends, nothing
// is read outside the input.
TEST(XmlReader, MutatedInputAlwaysEnds)
{
    const std::string seed =
        "\xEF\xBB\xBF<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e 'x'>]><r a=\"1\" b='&lt;'>\n"
        "   <s>t&amp;u<![CDATA[<x>]]></s><!-- c --><e/></r>";
    // The zero byte inside is one of the choices; the later sizeof minus 1 leaves out only the
    // terminator.
    const char alphabet[] = "<>/!?[]-='\"& \n\0\xFF\xFE\xEF";
    // A fixed seed makes every run produce the same inputs, so the round number in a failure
    // message identifies the input.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string input = seed;
        const int edits = 1 + static_cast<int>(random() % 6);
        // An edit can empty the string, and the modulo by its size would then divide by zero.
        for (int e = 0; e < edits && !input.empty(); ++e) {
            const size_t at = random() % input.size();
            switch (random() % 3) {
            case 0: input[at] = alphabet[random() % (sizeof(alphabet) - 1)]; break;
            case 1: input.erase(at, 1 + random() % 4); break;
            default: input.resize(at); break;
            }
        }
        IKelXMLReader* reader = xmlReaderOver(input);
        int nodes = 0;
        while (reader->read()) {
            // The result is ignored; the call only exercises the lookup on damaged attributes.
            reader->getAttributeValue("a");
            // Edits replace or remove bytes but add none, so the input stays far below 1000 bytes.
            // Reaching 1000 nodes means the reader has stopped advancing.
            ASSERT_LT(++nodes, 1000) << "no end on round " << round;
        }
        delete reader;
    }
}

TEST(XmlReader, ReadsFromAnyByteSource)
{
    const char text[] = "<a b='c'/>";
    char* block = new char[sizeof(text) - 1];
    std::memcpy(block, text, sizeof(text) - 1); // no terminator: the source's size bounds the text
    IKelXMLReader* reader = createXMLReader(new CMemoryReadCallBack(block, static_cast<int>(sizeof(text) - 1)), true);
    EXPECT_EQ(describeNodes(reader), "1 a b=c /\n");
    delete reader;

    // The block ends exactly at '>', so looking one character ahead would already leave the
    // allocation.
    char* unterminated = new char[3]{'<', 'a', '>'};
    reader = createXMLReaderFromMemory(unterminated, 3);
    EXPECT_EQ(describeNodes(reader), "1 a\n");
    delete reader;
}
