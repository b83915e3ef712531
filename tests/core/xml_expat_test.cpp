// The XML reader against Expat: on well-formed XML in the subset the reader
// handles, both must give the same elements, attributes and texts.
//
// Deliberate differences, evened out before comparing:
// - white-space-only texts: the reader drops runs of one or two characters,
//   Expat reports all; both sides drop every white-space-only text;
// - numeric character references (&#65;) stay as they are in the reader;
//   the comparison decodes them on the reader's side;
// - Expat normalises line ends (CR LF to LF) in texts and white space in
//   attribute values (to blanks); the comparison does the same for the reader;
// - Expat merges CDATA content into the surrounding text; both sides report
//   it as a text of its own here;
// - a comment or DOCTYPE holding '<' or '>' ends where the reader's bracket
//   count ends it; generated comments hold neither;
// - entities and attribute defaults declared in a DTD are not the reader's:
//   Expat's defaulted attributes are left out, generated documents declare none;
// - input Expat rejects as not well-formed (one installed file has a bare '&')
//   is not compared;
// - the reader narrows UTF-16 and UTF-32 input to 8 bits, so only UTF-8 and
//   ASCII input is compared.
#include <gtest/gtest.h>
#include <expat.h>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xml_test_support.h"

using namespace kel::io;

namespace {

// Also true for an empty string, so flushing with nothing collected adds no event.
bool isWhiteSpaceOnly(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Spreads the bits over lead and continuation bytes, six to each of the latter: 0x20AC gives E0 |
// 2, 80 | 2 and 80 | 2C, that is E2 82 AC. The code is taken as it is, without a range check.
void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string decodeCharacterReferences(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "&#") == 0) {
            // A reference without a semicolon is copied unchanged, character by character.
            const size_t semicolon = text.find(';', i);
            if (semicolon != std::string::npos) {
                const bool hex = i + 2 < text.size() && text[i + 2] == 'x';
                // For "&#x20AC;" the digits start 3 characters in and the semicolon stands at 7,
                // which leaves 7 - 3 = 4 digits; for "&#65;" it is 4 - 2 = 2.
                const std::string digits = text.substr(i + (hex ? 3 : 2), semicolon - i - (hex ? 3 : 2));
                appendUtf8(out, std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
                // The loop's own increment then steps past the semicolon.
                i = semicolon;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string normaliseText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // CR LF becomes a single LF, and so does a CR standing alone.
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string normaliseAttribute(const std::string& value)
{
    // Line ends are joined first, so a CR LF ends up as one blank and not two.
    std::string out = normaliseText(decodeCharacterReferences(value));
    for (char& c : out)
        if (c == '\t' || c == '\n')
            c = ' ';
    return out;
}

// The state shared by the Expat callbacks, handed to them as user data. Events are plain strings:
// "S name key=value" for a start tag, "E name" for an end tag and "T text" for a text.
struct ExpatEvents {
    XML_Parser parser = nullptr;
    std::vector<std::string> events;
    std::string pending;

    // Has to run before any other event is added, so that a text stands ahead of the tag that ends
    // it.
    void flush()
    {
        if (!isWhiteSpaceOnly(pending))
            events.push_back("T " + pending);
        pending.clear();
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    ExpatEvents& out = *static_cast<ExpatEvents*>(data);
    out.flush();
    std::string event = std::string("S ") + name;
    // Only the attributes written in the tag: defaults from a DTD are not the reader's.
    const int specified = XML_GetSpecifiedAttributeCount(out.parser);
    // The count covers names and values together, so two attributes give 4 and the index moves in
    // pairs.
    for (int i = 0; i < specified && attributes[i]; i += 2)
        event += std::string(" ") + attributes[i] + "=" + attributes[i + 1];
    out.events.push_back(event);
}

void XMLCALL onEnd(void* data, const XML_Char* name)
{
    ExpatEvents& out = *static_cast<ExpatEvents*>(data);
    out.flush();
    out.events.push_back(std::string("E ") + name);
}

// Only collects, because Expat may deliver one text in several calls, for example around an entity
// or a line end. The characters are not null-terminated, so the length is needed.
void XMLCALL onText(void* data, const XML_Char* text, int length)
{
    static_cast<ExpatEvents*>(data)->pending.append(text, static_cast<size_t>(length));
}

// Registered for both the start and the end of a CDATA section, which cuts its content off from
// the text on either side.
void XMLCALL onBoundary(void* data)
{
    static_cast<ExpatEvents*>(data)->flush();
}

// A comment splits the text around it, as the default case in readerEvents does for the reader.
void XMLCALL onComment(void* data, const XML_Char*)
{
    static_cast<ExpatEvents*>(data)->flush();
}

void XMLCALL onInstruction(void* data, const XML_Char*, const XML_Char*)
{
    static_cast<ExpatEvents*>(data)->flush();
}

// Parses the document in one call and returns false with a message if it is not well-formed;
// events then holds what came before the error.
bool expatEvents(const std::string& document, std::vector<std::string>& events, std::string& error)
{
    ExpatEvents out;
    // This parser does not process namespaces, so a name such as svg:path is reported as written
    // and its prefix needs no declaration.
    XML_Parser parser = XML_ParserCreate(nullptr);
    // onStart asks the parser for the attribute count, so this must be set before parsing begins.
    out.parser = parser;
    XML_SetUserData(parser, &out);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetCdataSectionHandler(parser, onBoundary, onBoundary);
    XML_SetCommentHandler(parser, onComment);
    XML_SetProcessingInstructionHandler(parser, onInstruction);
    const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    // The code and line number belong to the parser and must be read before it is freed.
    if (!ok)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    out.flush();
    events = out.events;
    return ok;
}

// Produces the same kind of event list as the Expat callbacks, but by pulling nodes from the
// reader in a loop.
std::vector<std::string> readerEvents(const std::string& document)
{
    std::vector<std::string> events;
    std::string pending;
    auto flush = [&] {
        if (!isWhiteSpaceOnly(pending))
            events.push_back("T " + pending);
        pending.clear();
    };
    // The reader belongs to this function and is deleted after the loop.
    IKelXMLReader* reader = xmlReaderOver(document);
    while (reader->read()) {
        switch (reader->getNodeType()) {
        case EXN_ELEMENT: {
            flush();
            std::string event = std::string("S ") + reader->getNodeName();
            for (int i = 0; i < reader->getAttributeCount(); ++i)
                event += std::string(" ") + reader->getAttributeName(i) + "=" +
                         normaliseAttribute(reader->getAttributeValue(i));
            events.push_back(event);
            // Expat calls its end handler for <a/> as well, so the end event is added here and
            // both sides show "S a", "E a".
            if (reader->isEmptyElement())
                events.push_back(std::string("E ") + reader->getNodeName());
            break;
        }
        case EXN_ELEMENT_END:
            flush();
            events.push_back(std::string("E ") + reader->getNodeName());
            break;
        case EXN_TEXT:
            // Appended rather than assigned, so neighbouring text nodes join into one event.
            pending += normaliseText(decodeCharacterReferences(reader->getNodeData()));
            break;
        case EXN_CDATA:
            flush();
            // Content of a CDATA section is literal, so references in it are not decoded; the
            // flushes on both sides keep it a text of its own.
            pending = normaliseText(reader->getNodeData());
            flush();
            break;
        default:
            flush();
            break;
        }
    }
    flush();
    delete reader;
    return events;
}

// False when Expat finds the document not well-formed: nothing to compare.
bool compareWithExpat(const std::string& document, const std::string& label)
{
    std::vector<std::string> expected;
    std::string error;
    if (!expatEvents(document, expected, error))
        return false;
    const std::vector<std::string> actual = readerEvents(document);
    // A well-formed document has a root element, so an empty list would mean that the callbacks
    // recorded nothing.
    EXPECT_FALSE(expected.empty()) << label;
    const size_t common = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < common; ++i) {
        EXPECT_EQ(actual[i], expected[i]) << label << ", event " << i;
        // Later events would mostly differ as a consequence, so only the first difference is
        // shown. The result is still true because a comparison took place.
        if (actual[i] != expected[i])
            return true;
    }
    EXPECT_EQ(actual.size(), expected.size()) << label;
    return true;
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps CR LF as it is in the file, so both parsers see the same bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installed XML files of other packages, real-world input for both parsers.
std::vector<std::string> installedXmlFiles()
{
    std::vector<std::string> files;
    const char* single[] = {"/usr/share/mime/packages/freedesktop.org.xml", "/usr/share/X11/xkb/rules/base.xml",
                            "/usr/share/xml/iso-codes/iso_639-3.xml", "/usr/share/xml/iso-codes/iso_3166-2.xml"};
    // Files that are not installed are left out, so the list may be empty.
    for (const char* path : single)
        if (std::ifstream(path).good())
            files.push_back(path);
    if (DIR* folder = opendir("/usr/share/glib-2.0/schemas")) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // The length test keeps the subtraction from wrapping round for short names.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
                files.push_back("/usr/share/glib-2.0/schemas/" + name);
        }
        closedir(folder);
    }
    return files;
}

// Random well-formed documents in the reader's subset.
class DocumentGenerator {
public:
    // All choices are drawn from this one generator, so in a given build a seed repeats the same
    // documents.
    explicit DocumentGenerator(unsigned seed) : random(seed) {}

    std::string document()
    {
        std::string out;
        // Half of the documents have an XML declaration, and some of those a byte order mark in
        // front of it. Nothing may precede the declaration, so it is written first.
        if (chance(2))
            out += chance(2) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "\xEF\xBB\xBF<?xml version='1.0'?>";
        if (chance(4))
            out += "<!-- " + plainText(20) + " -->\n";
        element(out, 0);
        out += whiteSpace();
        return out;
    }

private:
    // True once in oneIn draws on average; oneIn must not be 0.
    bool chance(unsigned oneIn) { return random() % oneIn == 0; }

    std::string name()
    {
        // Covers the characters XML allows in names besides letters: colon, hyphen, underscore,
        // full stop and digits.
        static const char* names[] = {"a", "node", "str", "svg:path", "x-y", "_r", "item.list", "g1"};
        return names[random() % 8];
    }

    std::string whiteSpace()
    {
        static const char* spaces[] = {"", " ", "\n", "\n  ", "\n    ", "\t", "\r\n  ", "   "};
        return spaces[random() % 8];
    }

    std::string plainText(unsigned length)
    {
        // Holds no '<', '&', '>', '-' or ']', so the text can go into comments, CDATA sections and
        // instructions without ending them early.
        static const char letters[] = "abc xyz ABC 012 .,;:!?()\xC3\xA9\xE2\x82\xAC\t";
        std::string out;
        // From 0 to length - 1 characters, so length must not be 0.
        const unsigned n = random() % length;
        for (unsigned i = 0; i < n; ++i)
            out += letters[random() % (sizeof(letters) - 1)];
        // No "--" inside comments, no torn multi-byte characters.
        std::string clean;
        for (size_t i = 0; i < out.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(out[i]);
            if (c >= 0x80)
                continue;
            clean += out[i];
        }
        // Multi-byte characters come in only here, as whole sequences, because the single-byte
        // draws above would tear them.
        if (chance(5))
            clean += "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
        return clean;
    }

    std::string markedUpText(unsigned length)
    {
        // Includes a bare '>' and bare quotes, which are legal in text, next to named, decimal and
        // hexadecimal references.
        static const char* entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;", "&#x20AC;", ">", "'", "\""};
        std::string out;
        const unsigned pieces = random() % 4;
        for (unsigned i = 0; i < pieces; ++i) {
            out += plainText(length);
            out += entities[random() % 10];
        }
        return out + plainText(length);
    }

    std::string attributeValue(char quote)
    {
        std::string value = markedUpText(8);
        std::string out;
        // Leaving out the quote that surrounds the value keeps it from ending early; the other
        // kind may stay, as may the references for both.
        for (char c : value)
            if (c != quote)
                out += c;
        return out;
    }

    // Appends one element and, by recursion, its children.
    void element(std::string& out, int depth)
    {
        const std::string tag = name();
        out += "<" + tag;
        const unsigned attributes = random() % 4;
        std::vector<std::string> used;
        for (unsigned i = 0; i < attributes; ++i) {
            // The index makes each name unique within the tag, as well-formed XML requires.
            const std::string attribute = "at" + std::to_string(i) + (chance(3) ? ":n" : "");
            const char quote = chance(2) ? '"' : '\'';
            out += (chance(3) ? "\n   " : " ") + attribute + (chance(4) ? " = " : "=") + quote + attributeValue(quote) +
                   quote;
        }
        // From depth 5 on the element is always empty, which bounds the recursion to six levels;
        // at other depths one in five is.
        if (depth > 4 || chance(5)) {
            out += chance(2) ? "/>" : " />";
            return;
        }
        out += ">";
        const unsigned children = random() % 5;
        for (unsigned i = 0; i < children; ++i) {
            out += whiteSpace();
            switch (random() % 6) {
            case 0: out += markedUpText(30); break;
            // The markup inside must come out of both parsers as literal text, with "&amp;" left
            // undecoded.
            case 1: out += "<![CDATA[" + plainText(20) + (chance(2) ? "<b>&amp;</b>" : "") + "]]>"; break;
            case 2: out += "<!--" + plainText(15) + "-->"; break;
            case 3: out += "<?pi " + plainText(10) + "?>"; break;
            default: element(out, depth + 1); break;
            }
        }
        out += whiteSpace() + "</" + tag + ">";
    }

    std::mt19937 random;
};

} // namespace

TEST(XmlExpatPeer, InstalledXmlFilesGiveTheSameStream)
{
    const std::vector<std::string> files = installedXmlFiles();
    if (files.empty())
        GTEST_SKIP() << "no installed XML files found";
    int compared = 0;
    for (const std::string& path : files)
        if (compareWithExpat(readFile(path), path))
            ++compared;
    // Documents that Expat rejects are not counted, so this fails if nothing was really compared.
    EXPECT_GT(compared, 0);
}

TEST(XmlExpatPeer, GeneratedDocumentsGiveTheSameStream)
{
    DocumentGenerator generator(20261214);
    for (int i = 0; i < 500; ++i) {
        const std::string document = generator.document();
        // Generated documents are meant to be well-formed, so a rejection by Expat is a failure
        // here and not a reason to skip.
        EXPECT_TRUE(compareWithExpat(document, "document " + std::to_string(i) + ":\n" + document)) << document;
    }
}
