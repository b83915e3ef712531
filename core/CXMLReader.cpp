#include "core/CXMLReader.h"

#include <climits>
#include <cstring>

#include "core/CXMLReaderCallBacks.h"
#include "core/fastAtof.h"

namespace kel {
namespace io {

namespace {

inline bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int saturatingInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

CXMLReaderImpl::CXMLReaderImpl(IFileReadCallBack* source, bool deleteSource)
{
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

CXMLReaderImpl::~CXMLReaderImpl()
{
    delete[] textData;
}

void CXMLReaderImpl::readInput(IFileReadCallBack* source)
{
    int size = source->getSize();
    if (size <= 0 || size > INT_MAX - 16)
        return;
    // Four zeros after the input: marks are compared against them when the
    // input is shorter, and they end 8-bit text.
    char* data = new char[static_cast<size_t>(size) + 4];
    int delivered = 0;
    while (delivered < size) {
        const int got = source->read(data + delivered, size - delivered);
        if (got <= 0)
            break;
        delivered += got;
    }
    if (delivered <= 0) {
        delete[] data;
        return;
    }
    std::memset(data + delivered, 0, static_cast<size_t>(size - delivered) + 4);

    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    const u32 length = static_cast<u32>(delivered);
    if (bytes[0] == 0x00 && bytes[1] == 0x00 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
        sourceFormat = ETF_UTF32_BE;
        narrowUnits(bytes + 4, length >= 4 ? (length - 4) / 4 : 0, 4, true);
    } else if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0x00 && bytes[3] == 0x00) {
        sourceFormat = ETF_UTF32_LE;
        narrowUnits(bytes + 4, length >= 4 ? (length - 4) / 4 : 0, 4, false);
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        sourceFormat = ETF_UTF16_BE;
        narrowUnits(bytes + 2, (length - 2) / 2, 2, true);
    } else if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        sourceFormat = ETF_UTF16_LE;
        narrowUnits(bytes + 2, (length - 2) / 2, 2, false);
    } else {
        sourceFormat = (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? ETF_UTF8 : ETF_ASCII;
        textData = data;
        data = nullptr;
        textBegin = textData + (sourceFormat == ETF_UTF8 ? 3 : 0);
        textSize = length + 4;
        textEnd = textBegin + std::strlen(textBegin);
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
    std::memset(textData + unitCount, 0, 4);
    textBegin = textData;
    textSize = unitCount;
    textEnd = textBegin + std::strlen(textBegin);
}

bool CXMLReaderImpl::read()
{
    if (!textData || cursor >= textEnd)
        return false;

    const char* start = cursor;
    while (cursor < textEnd && *cursor != '<')
        ++cursor;
    if (cursor >= textEnd)
        return false;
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
    attributeCount = 0;
    isEmpty = false;
}

void CXMLReaderImpl::addAttribute(const char* nameBegin, const char* nameEnd, const char* valueBegin,
                                  const char* valueEnd)
{
    if (attributeCount == attributes.size())
        attributes.pushBack(SAttribute());
    SAttribute& attribute = attributes[attributeCount++];
    attribute.Name = core::string<char>(nameBegin, static_cast<u32>(nameEnd - nameBegin));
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
        if (*cursor == '/') {
            isEmpty = true;
            ++cursor;
            break;
        }
        const char* attributeNameBegin = cursor;
        while (cursor < textEnd && !isWhiteSpace(*cursor) && *cursor != '=')
            ++cursor;
        const char* attributeNameEnd = cursor;
        if (cursor < textEnd)
            ++cursor;
        while (cursor < textEnd && *cursor != '"' && *cursor != '\'')
            ++cursor;
        if (cursor >= textEnd)
            break;
        const char quote = *cursor++;
        const char* valueBegin = cursor;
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
    nodeName = core::string<char>(nameBegin, static_cast<u32>(nameEnd - nameBegin));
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
    nodeName = core::string<char>(nameBegin, static_cast<u32>(cursor - nameBegin));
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
    if (cursor >= textEnd) {
        nodeName = emptyString;
        return;
    }
    // From the third character after the '!' to two before the '>': the
    // text between "<!--" and "-->".
    const char* dataBegin = bang + 3;
    const char* dataEnd = cursor - 2;
    if (dataEnd > dataBegin)
        nodeName = core::string<char>(dataBegin, static_cast<u32>(dataEnd - dataBegin));
    else
        nodeName = emptyString;
    ++cursor;
}

void CXMLReaderImpl::parseCDATA()
{
    currentNodeType = EXN_CDATA;
    // Over "![CDATA["; the letters are not checked.
    cursor = textEnd - cursor > 8 ? cursor + 8 : textEnd;
    const char* dataBegin = cursor;
    while (cursor + 2 < textEnd && !(cursor[0] == ']' && cursor[1] == ']' && cursor[2] == '>'))
        ++cursor;
    if (cursor + 2 >= textEnd) {
        cursor = textEnd;
        nodeName = emptyString;
        return;
    }
    nodeName = core::string<char>(dataBegin, static_cast<u32>(cursor - dataBegin));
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

void CXMLReaderImpl::replaceSpecialCharacters(const char* begin, const char* end, core::string<char>& out)
{
    const u32 length = static_cast<u32>(end - begin);
    const void* ampersand = std::memchr(begin, '&', length);
    if (!ampersand) {
        out = core::string<char>(begin, length);
        return;
    }
    // Every replacement is shorter than its entity, so the input length is enough.
    scratch.setUsed(length);
    char* written = scratch.pointer();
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
        if (!replaced)
            ++p;
    }
    std::memcpy(written, copied, static_cast<size_t>(end - copied));
    written += end - copied;
    out = core::string<char>(scratch.pointer(), static_cast<u32>(written - scratch.pointer()));
}

const CXMLReaderImpl::SAttribute* CXMLReaderImpl::findAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    for (u32 i = 0; i < attributeCount; ++i)
        if (std::strcmp(attributes[i].Name.c_str(), name) == 0)
            return &attributes[i];
    return nullptr;
}

const char* CXMLReaderImpl::getAttributeName(int index) const
{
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
    return saturatingInt(getAttributeValueAsFloat(name));
}

int CXMLReaderImpl::getAttributeValueAsInt(int index) const
{
    return saturatingInt(getAttributeValueAsFloat(index));
}

IKelXMLReader* createXMLReader(IFileReadCallBack* source, bool deleteSource)
{
    return new CXMLReaderImpl(source, deleteSource);
}

IKelXMLReader* createXMLReaderFromFile(FILE* file)
{
    CFileReadCallBack source(file, false);
    return new CXMLReaderImpl(&source, false);
}

IKelXMLReader* createXMLReaderFromMemory(void* block, int length)
{
    if (!block)
        return new CXMLReaderImpl(nullptr, false);
    return new CXMLReaderImpl(new CMemoryReadCallBack(block, length), true);
}

} // namespace io
} // namespace kel
