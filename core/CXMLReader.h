#pragma once
// The XML reader. The whole input is read at creation, narrowed to 8 bits
// when it carries a UTF-16 or UTF-32 mark, and parsed in place. Every scan
// stops at the end of the text, so cut-off or malformed input ends the
// document instead of reading past it.
#include "core/IKelXMLReader.h"
#include "core/dynarray.h"
#include "core/kelString.h"

namespace kel {
namespace io {

class CXMLReaderImpl : public IKelXMLReader {
public:
    // A zero-terminated text whose buffer is kept from node to node, so that
    // reading a document does not allocate per node.
    class SText {
    public:
        SText() { chars.pushBack('\0'); }
        void assign(const char* text, u32 length);
        // Room for length characters and the terminator; the caller fills
        // them and then calls truncate with the length actually written.
        char* prepare(u32 length);
        void truncate(u32 length)
        {
            chars.setUsed(length + 1);
            chars[length] = '\0';
        }
        const char* c_str() const { return chars.pointer(); }
        bool operator==(const char* text) const;

    private:
        core::dynarray<char> chars;
    };

    struct SAttribute {
        SText Name;
        SText Value;
    };

    // Reads the source completely; it is deleted afterwards when asked to.
    CXMLReaderImpl(IFileReadCallBack* source, bool deleteSource = true);
    ~CXMLReaderImpl() override;
    // For a reader made without a source: takes over a new[] block of
    // length bytes as its input.
    void adoptText(char* block, u32 length);
    CXMLReaderImpl(const CXMLReaderImpl&) = delete;
    CXMLReaderImpl& operator=(const CXMLReaderImpl&) = delete;

    bool read() override;
    s32 getNodeType() const override { return currentNodeType; }

    int getAttributeCount() const override { return static_cast<int>(attributeCount); }
    const char* getAttributeName(int index) const override;
    const char* getAttributeValue(int index) const override;
    const char* getAttributeValue(const char* name) const override;
    const char* getAttributeValueOrEmpty(const char* name) const override;
    int getAttributeValueAsInt(const char* name) const override;
    int getAttributeValueAsInt(int index) const override;
    float getAttributeValueAsFloat(const char* name) const override;
    float getAttributeValueAsFloat(int index) const override;

    const char* getNodeName() const override { return nodeName.c_str(); }
    const char* getNodeData() const override { return nodeName.c_str(); }
    bool isEmptyElement() const override { return isEmpty; }
    s32 getSourceFormat() const override { return sourceFormat; }
    s32 getParserFormat() const override { return parserFormat; }

private:
    void readInput(IFileReadCallBack* source);
    void takeText(char* data, u32 length);
    void narrowUnits(const unsigned char* units, u32 unitCount, u32 unitSize, bool bigEndian);
    bool setText(const char* begin, const char* end);
    void parseOpeningElement();
    void parseClosingElement();
    void parseComment();
    void parseCDATA();
    void skipDefinition();
    void clearAttributes();
    void addAttribute(const char* nameBegin, const char* nameEnd, const char* valueBegin, const char* valueEnd);
    const SAttribute* findAttribute(const char* name) const;
    // Text with the five predefined entities replaced, in one pass.
    void replaceSpecialCharacters(const char* begin, const char* end, SText& out);

    char* textData = nullptr;
    const char* cursor = nullptr;
    const char* textBegin = nullptr;
    u32 textSize = 0;
    s32 currentNodeType = EXN_NONE;
    s32 sourceFormat = ETF_ASCII;
    s32 parserFormat = ETF_UTF8;
    SText nodeName;
    core::string<char> emptyString;
    bool isEmpty = false;
    core::dynarray<core::string<char>> specialCharacters;
    // Slots are reused from element to element; attributeCount of them are current.
    core::dynarray<SAttribute> attributes;
    u32 attributeCount = 0;
    // One past the last character: the first zero of the text.
    const char* textEnd = nullptr;
};

} // namespace io
} // namespace kel
