/*
 * Turns a whole XML text into a forward series of nodes. The constructor or adoptText fills the
 * buffer through takeText, which looks for a byte order mark and sets textBegin and textEnd; after
 * that a single cursor moves through the text. Each successful read() yields one node: setText
 * handles what lies before the next '<', and the characters after it choose the parse method. The
 * results go into members that are reused from node to node, so a caller has to copy what it needs
 * before it reads on.
 */
#include "core/CXMLReader.h"

#include <climits>
#include <cstring>

#include "core/CXMLReaderCallBacks.h"
#include "core/fastAtof.h"
#include "core/kelMath.h"

namespace kel {
namespace io {

namespace {

inline bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// The text must not lie in this same buffer, because prepare may move it while growing.
void CXMLReaderImpl::SText::assign(const char* text, u32 length)
{
    std::memcpy(prepare(length), text, length);
    chars[length] = '\0';
}

char* CXMLReaderImpl::SText::prepare(u32 length)
{
    // The array grows to exactly what is asked; kept buffers make that rare.
    chars.setUsed(length + 1);
    return chars.pointer();
}

bool CXMLReaderImpl::SText::operator==(const char* text) const
{
    return text && std::strcmp(c_str(), text) == 0;
}

CXMLReaderImpl::CXMLReaderImpl(IFileReadCallBack* source, bool deleteSource)
{
    // The source is used up here and no pointer to it is kept, which is why
    // createXMLReaderFromFile can pass one that lives on its stack.
    if (source) {
        readInput(source);
        if (deleteSource)
            delete source;
    }
    // Replacement character first, then the entity name with its ';'.
    specialCharacters.pushBack(core::string<char>("&amp;"));
    specialCharacters.pushBack(core::string<char>("<lt;"));
    specialCharacters.pushBack(core::string<char>(">gt;"));
    specialCharacters.pushBack(core::string<char>("\"quot;"));
    specialCharacters.pushBack(core::string<char>("'apos;"));
    cursor = textBegin;
}

void CXMLReaderImpl::adoptText(char* block, u32 length)
{
    if (textData)
        return;
    takeText(block, length);
    // The constructor set the cursor before there was any text, so it is set again here.
    cursor = textBegin;
}

CXMLReaderImpl::~CXMLReaderImpl()
{
    // textBegin may lie three bytes into the block, past a UTF-8 mark, so the block is freed
    // through textData.
    delete[] textData;
}

void CXMLReaderImpl::readInput(IFileReadCallBack* source)
{
    const int size = source->getSize();
    if (size <= 0 || size > INT_MAX - 16)
        return;
    char* data = new char[static_cast<size_t>(size)];
    int delivered = 0;
    // A source may deliver less than it was asked for, so reading goes on until the size is
    // reached or nothing more comes. If it ends early, just the delivered bytes are parsed.
    while (delivered < size) {
        const int got = source->read(data + delivered, size - delivered);
        if (got <= 0)
            break;
        delivered += got;
    }
    takeText(data, delivered > 0 ? static_cast<u32>(delivered) : 0);
}

// Takes over a new[] block of length bytes. 8-bit text is parsed where it
// lies; wider units are narrowed into a buffer of their own. The text ends
// at its first zero byte or at the end of the block, whichever comes first.
void CXMLReaderImpl::takeText(char* data, u32 length)
{
    if (!data || length == 0) {
        delete[] data;
        return;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // A mark longer than the input is compared against zeros.
    auto byteAt = [&](u32 i) -> unsigned { return i < length ? bytes[i] : 0u; };
    // The UTF-32 marks are tested before the UTF-16 ones: FF FE 00 00 also begins with the UTF-16
    // mark FF FE and would otherwise be taken for it.
    if (byteAt(0) == 0x00 && byteAt(1) == 0x00 && byteAt(2) == 0xFE && byteAt(3) == 0xFF) {
        sourceFormat = ETF_UTF32_BE;
        narrowUnits(bytes + 4, length >= 4 ? (length - 4) / 4 : 0, 4, true);
    } else if (byteAt(0) == 0xFF && byteAt(1) == 0xFE && byteAt(2) == 0x00 && byteAt(3) == 0x00) {
        sourceFormat = ETF_UTF32_LE;
        // The zero padding lets an input of just FF FE get here with a length of 2; without the
        // test, length - 4 would wrap around to a huge unit count.
        narrowUnits(bytes + 4, length >= 4 ? (length - 4) / 4 : 0, 4, false);
    } else if (byteAt(0) == 0xFE && byteAt(1) == 0xFF) {
        sourceFormat = ETF_UTF16_BE;
        // Both mark bytes are nonzero, so the length is at least 2 here. Seven bytes give (7 - 2)
        // / 2 = 2 units.
        narrowUnits(bytes + 2, (length - 2) / 2, 2, true);
    } else if (byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        sourceFormat = ETF_UTF16_LE;
        narrowUnits(bytes + 2, (length - 2) / 2, 2, false);
    } else {
        sourceFormat = (byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) ? ETF_UTF8 : ETF_ASCII;
        textData = data;
        // This block now belongs to textData, so the delete[] at the end must not see it. In the
        // other branches that delete[] frees the wide input after narrowing.
        data = nullptr;
        const u32 mark = sourceFormat == ETF_UTF8 ? 3 : 0;
        textBegin = textData + mark;
        textSize = length - mark;
        const void* zero = std::memchr(textBegin, 0, textSize);
        textEnd = zero ? static_cast<const char*>(zero) : textBegin + textSize;
    }
    delete[] data;
}

// Each unit keeps its low 8 bits; a partial unit at the end is dropped and the
// text always gets its own terminator.
void CXMLReaderImpl::narrowUnits(const unsigned char* units, u32 unitCount, u32 unitSize, bool bigEndian)
{
    textData = new char[unitCount + 4];
    for (u32 i = 0; i < unitCount; ++i) {
        const unsigned char* unit = units + i * unitSize;
        textData[i] = static_cast<char>(bigEndian ? unit[unitSize - 1] : unit[0]);
    }
    // These zeros lie past the last unit, so the strlen below finds an end inside the buffer even
    // when the units hold no zero.
    std::memset(textData + unitCount, 0, 4);
    textBegin = textData;
    textSize = unitCount;
    textEnd = textBegin + std::strlen(textBegin);
}

// Text found before a tag is returned with the cursor left on the '<', so the next call starts
// with an empty span and goes straight to the tag. "<a>hello</a>" gives the element, the text, the
// closing element and then false. Text after the last '<' construct is not reported, because no
// further '<' is found.
bool CXMLReaderImpl::read()
{
    if (!textData || cursor >= textEnd)
        return false;

    const char* start = cursor;
    cursor = static_cast<const char*>(std::memchr(cursor, '<', static_cast<size_t>(textEnd - cursor)));
    if (!cursor) {
        cursor = textEnd;
        return false;
    }
    // When setText rejects the span as indentation, the same call goes on to the tag behind it.
    if (cursor > start && setText(start, cursor))
        return true;

    ++cursor; // past '<'
    const char next = cursor < textEnd ? *cursor : '\0';
    if (next == '!') {
        if (cursor + 1 < textEnd && cursor[1] == '[')
            parseCDATA();
        else
            parseComment();
    } else if (next == '/') {
        parseClosingElement();
    } else if (next == '?') {
        skipDefinition();
    } else {
        parseOpeningElement();
    }
    return true;
}

// Indentation of one or two white-space characters is no node.
bool CXMLReaderImpl::setText(const char* begin, const char* end)
{
    // A line feed and one tab are skipped, while a line feed and two tabs make three characters
    // and are reported as a text node.
    if (end - begin < 3) {
        bool allWhite = true;
        for (const char* p = begin; p < end; ++p)
            if (!isWhiteSpace(*p))
                allWhite = false;
        if (allWhite)
            return false;
    }
    replaceSpecialCharacters(begin, end, nodeName);
    currentNodeType = EXN_TEXT;
    return true;
}

void CXMLReaderImpl::clearAttributes()
{
    // The slots keep their old texts and buffers; the count alone says which are current, so
    // lookups must stay below it.
    attributeCount = 0;
    isEmpty = false;
}

void CXMLReaderImpl::addAttribute(const char* nameBegin, const char* nameEnd, const char* valueBegin,
                                  const char* valueEnd)
{
    // A slot is added just when all existing ones are in use, so the array grows to the largest
    // attribute count met so far.
    if (attributeCount == attributes.size())
        attributes.pushBack(SAttribute());
    SAttribute& attribute = attributes[attributeCount++];
    attribute.Name.assign(nameBegin, static_cast<u32>(nameEnd - nameBegin));
    replaceSpecialCharacters(valueBegin, valueEnd, attribute.Value);
}

void CXMLReaderImpl::parseOpeningElement()
{
    currentNodeType = EXN_ELEMENT;
    clearAttributes();

    const char* nameBegin = cursor;
    while (cursor < textEnd && *cursor != '>' && !isWhiteSpace(*cursor))
        ++cursor;
    const char* nameEnd = cursor;

    while (cursor < textEnd && *cursor != '>') {
        if (isWhiteSpace(*cursor)) {
            ++cursor;
            continue;
        }
        // A '/' outside a quoted value marks an empty element. The cursor moves past it, and the
        // last step of this method then takes the '>'.
        if (*cursor == '/') {
            isEmpty = true;
            ++cursor;
            break;
        }
        const char* attributeNameBegin = cursor;
        while (cursor < textEnd && !isWhiteSpace(*cursor) && *cursor != '=')
            ++cursor;
        const char* attributeNameEnd = cursor;
        // This steps over the '=' or the white space that ended the name, and the next loop looks
        // for the opening quote. So b = "1" gives the name b and the value 1, like b="1".
        if (cursor < textEnd)
            ++cursor;
        while (cursor < textEnd && *cursor != '"' && *cursor != '\'')
            ++cursor;
        if (cursor >= textEnd)
            break;
        const char quote = *cursor++;
        const char* valueBegin = cursor;
        // The value ends at the same kind of quote that opened it, so the other kind and a '>' may
        // stand inside.
        while (cursor < textEnd && *cursor != quote)
            ++cursor;
        if (cursor >= textEnd)
            break; // an unterminated value is no attribute
        addAttribute(attributeNameBegin, attributeNameEnd, valueBegin, cursor);
        ++cursor;
    }

    // "<a/>": the name scan stopped at the '>' and took the '/'.
    if (nameEnd > nameBegin && nameEnd[-1] == '/') {
        isEmpty = true;
        --nameEnd;
    }
    nodeName.assign(nameBegin, static_cast<u32>(nameEnd - nameBegin));
    if (cursor < textEnd)
        ++cursor;
}

void CXMLReaderImpl::parseClosingElement()
{
    currentNodeType = EXN_ELEMENT_END;
    clearAttributes();
    ++cursor; // past '/'
    const char* nameBegin = cursor;
    while (cursor < textEnd && *cursor != '>')
        ++cursor;
    nodeName.assign(nameBegin, static_cast<u32>(cursor - nameBegin));
    if (cursor < textEnd)
        ++cursor;
}

// Any "<!" not followed by '[', a DOCTYPE too; nested '<' '>' pairs inside are
// skipped whole.
void CXMLReaderImpl::parseComment()
{
    currentNodeType = EXN_COMMENT;
    const char* bang = cursor;
    ++cursor;
    // Starts at 1 for the '<' that read() has already passed. In "<!DOCTYPE a [<!ELEMENT a ANY>]>"
    // the inner pair raises it to 2 and back to 1, and the last '>' ends the node.
    int depth = 1;
    while (cursor < textEnd) {
        if (*cursor == '>') {
            if (--depth == 0)
                break;
        } else if (*cursor == '<') {
            ++depth;
        }
        ++cursor;
    }
    // Cut-off input still gives a comment node, but an empty one; the next read() finds the cursor
    // at the end and returns false.
    if (cursor >= textEnd) {
        nodeName.truncate(0);
        return;
    }
    // From the third character after the '!' to two before the '>': the
    // text between "<!--" and "-->".
    const char* dataBegin = bang + 3;
    // For "<!--hi-->" the data begins at the h, and two before the '>' is the first closing dash,
    // which leaves "hi". In "<!-->" the end falls before the beginning, hence the comparison.
    const char* dataEnd = cursor - 2;
    if (dataEnd > dataBegin)
        nodeName.assign(dataBegin, static_cast<u32>(dataEnd - dataBegin));
    else
        nodeName.truncate(0);
    ++cursor;
}

void CXMLReaderImpl::parseCDATA()
{
    currentNodeType = EXN_CDATA;
    // Over "![CDATA["; the letters are not checked.
    cursor = textEnd - cursor > 8 ? cursor + 8 : textEnd;
    const char* dataBegin = cursor;
    // Looking at three characters needs cursor + 2 inside the text. The data is copied as it
    // stands, so '<' is kept and entities are not replaced.
    while (cursor + 2 < textEnd && !(cursor[0] == ']' && cursor[1] == ']' && cursor[2] == '>'))
        ++cursor;
    if (cursor + 2 >= textEnd) {
        cursor = textEnd;
        nodeName.truncate(0);
        return;
    }
    nodeName.assign(dataBegin, static_cast<u32>(cursor - dataBegin));
    cursor += 3;
}

// "<?...>": a node of its own with the name and attributes of the last element.
void CXMLReaderImpl::skipDefinition()
{
    currentNodeType = EXN_UNKNOWN;
    while (cursor < textEnd && *cursor != '>')
        ++cursor;
    if (cursor < textEnd)
        ++cursor;
}

// Copies the stretches between entities and writes one character for each entity. "a&lt;b" copies
// a, writes '<', copies b and is cut to 3 characters. The pass continues behind a replaced entity,
// so "&amp;lt;" becomes "&lt;" and is not replaced again. The input must not lie in out's own
// buffer.
void CXMLReaderImpl::replaceSpecialCharacters(const char* begin, const char* end, SText& out)
{
    const u32 length = static_cast<u32>(end - begin);
    const void* ampersand = std::memchr(begin, '&', length);
    if (!ampersand) {
        out.assign(begin, length);
        return;
    }
    // Every replacement is shorter than its entity, so the input length is enough.
    char* const first = out.prepare(length);
    char* written = first;
    const char* copied = begin;
    const char* p = static_cast<const char*>(ampersand);
    // An '&' among the last two characters cannot start an entity.
    while (p < end && end - p > 2) {
        if (*p != '&') {
            ++p;
            continue;
        }
        const char* after = p + 1;
        bool replaced = false;
        for (u32 i = 0; i < specialCharacters.size(); ++i) {
            const core::string<char>& entry = specialCharacters[i];
            const u32 nameLength = entry.size() - 1;
            // The remaining length is compared first, so memcmp stays inside the input when an
            // entity is cut off.
            if (static_cast<u32>(end - after) >= nameLength && std::memcmp(after, entry.c_str() + 1, nameLength) == 0) {
                std::memcpy(written, copied, static_cast<size_t>(p - copied));
                written += p - copied;
                *written++ = entry.c_str()[0];
                copied = after + nameLength;
                p = copied;
                replaced = true;
                break;
            }
        }
        // An unknown entity stays in the text: its '&' is part of the stretch that the next copy
        // takes over.
        if (!replaced)
            ++p;
    }
    std::memcpy(written, copied, static_cast<size_t>(end - copied));
    written += end - copied;
    out.truncate(static_cast<u32>(written - first));
}

const CXMLReaderImpl::SAttribute* CXMLReaderImpl::findAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    // The comparison is case-sensitive, and of two attributes with the same name the first one is
    // found.
    for (u32 i = 0; i < attributeCount; ++i)
        if (attributes[i].Name == name)
            return &attributes[i];
    return nullptr;
}

const char* CXMLReaderImpl::getAttributeName(int index) const
{
    // The negative test comes before the cast, which would turn -1 into a large unsigned number.
    if (index < 0 || static_cast<u32>(index) >= attributeCount)
        return nullptr;
    return attributes[static_cast<u32>(index)].Name.c_str();
}

const char* CXMLReaderImpl::getAttributeValue(int index) const
{
    if (index < 0 || static_cast<u32>(index) >= attributeCount)
        return nullptr;
    return attributes[static_cast<u32>(index)].Value.c_str();
}

const char* CXMLReaderImpl::getAttributeValue(const char* name) const
{
    const SAttribute* attribute = findAttribute(name);
    // The pointer leads into a slot that a later element reuses, so it is good until the next
    // read(). Null means that the attribute is absent, unlike an empty value.
    return attribute ? attribute->Value.c_str() : nullptr;
}

const char* CXMLReaderImpl::getAttributeValueOrEmpty(const char* name) const
{
    const SAttribute* attribute = findAttribute(name);
    return attribute ? attribute->Value.c_str() : emptyString.c_str();
}

float CXMLReaderImpl::getAttributeValueAsFloat(const char* name) const
{
    const char* value = getAttributeValue(name);
    // A missing attribute reads as 0 and cannot be told from a written 0 here; getAttributeValue
    // tells them apart.
    return value ? core::fastAtof(value) : 0.0f;
}

float CXMLReaderImpl::getAttributeValueAsFloat(int index) const
{
    const char* value = getAttributeValue(index);
    return value ? core::fastAtof(value) : 0.0f;
}

// Through the float value, as the callers' numbers are written; saturated
// instead of undefined beyond the int range.
int CXMLReaderImpl::getAttributeValueAsInt(const char* name) const
{
    // A float cannot hold every whole number above 16777216, so 16777217 does not come back
    // exactly.
    return core::saturatingToS32(getAttributeValueAsFloat(name));
}

int CXMLReaderImpl::getAttributeValueAsInt(int index) const
{
    return core::saturatingToS32(getAttributeValueAsFloat(index));
}

IKelXMLReader* createXMLReader(IFileReadCallBack* source, bool deleteSource)
{
    return new CXMLReaderImpl(source, deleteSource);
}

IKelXMLReader* createXMLReaderFromFile(FILE* file)
{
    // The constructor reads everything before this local source goes away, and the false leaves
    // the file open for the caller.
    CFileReadCallBack source(file, false);
    return new CXMLReaderImpl(&source, false);
}

IKelXMLReader* createXMLReaderFromMemory(void* block, int length)
{
    // The block is the reader's from here: parsed in place, freed with it.
    CXMLReaderImpl* reader = new CXMLReaderImpl(nullptr, false);
    // The block must come from new char[], as it is released with delete[]. A length of zero or
    // less leaves an empty document, and the block is freed at once.
    reader->adoptText(static_cast<char*>(block), length > 0 ? static_cast<u32>(length) : 0);
    return reader;
}

} // namespace io
} // namespace kel
