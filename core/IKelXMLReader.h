#pragma once
// Forward-only XML reader over 8-bit text: translation files, shape sets and
// SVG shapes. Lenient: it never reports an error, malformed input gives odd
// nodes. The reader is not reference counted; the caller deletes it.
#include <cstdio>
#include "core/kelTypes.h"

namespace kel {
namespace io {

enum EXML_NODE {
    EXN_NONE = 0,
    EXN_ELEMENT = 1,
    EXN_ELEMENT_END = 2,
    EXN_TEXT = 3,
    EXN_COMMENT = 4,
    EXN_CDATA = 5,
    EXN_UNKNOWN = 6
};

// Format found from the byte-order mark of the input.
enum ETEXT_FORMAT {
    ETF_ASCII = 0,
    ETF_UTF8 = 1,
    ETF_UTF16_BE = 2,
    ETF_UTF16_LE = 3,
    ETF_UTF32_BE = 4,
    ETF_UTF32_LE = 5
};

class IXMLBase {
};

// Byte source the reader takes its whole input from, once, at creation.
class IFileReadCallBack {
public:
    virtual ~IFileReadCallBack() = default;
    virtual int read(void* buffer, int sizeToRead) = 0;
    virtual int getSize() = 0;
};

class IKelXMLReader : public IXMLBase {
public:
    virtual ~IKelXMLReader() = default;

    // Moves to the next node; false when none is left.
    virtual bool read() = 0;
    virtual s32 getNodeType() const = 0;

    // Attributes of the most recent element (kept across text, comment,
    // CDATA and '<?' nodes; cleared by the next element or element end).
    virtual int getAttributeCount() const = 0;
    virtual const char* getAttributeName(int index) const = 0;
    virtual const char* getAttributeValue(int index) const = 0;
    virtual const char* getAttributeValue(const char* name) const = 0;
    virtual const char* getAttributeValueOrEmpty(const char* name) const = 0;
    virtual int getAttributeValueAsInt(const char* name) const = 0;
    virtual int getAttributeValueAsInt(int index) const = 0;
    virtual float getAttributeValueAsFloat(const char* name) const = 0;
    virtual float getAttributeValueAsFloat(int index) const = 0;

    // Element name, or the text of a text, comment or CDATA node. Valid until
    // the next read or the reader's deletion.
    virtual const char* getNodeName() const = 0;
    virtual const char* getNodeData() const = 0;
    virtual bool isEmptyElement() const = 0;
    virtual s32 getSourceFormat() const = 0;
    virtual s32 getParserFormat() const = 0;
};

// Reads everything from an open file now; the caller still closes the file
// (at any time after this call). A null file gives a reader without nodes.
IKelXMLReader* createXMLReaderFromFile(FILE* file);

// Takes over a block allocated with new[] and frees it; length excludes any
// terminating zero.
IKelXMLReader* createXMLReaderFromMemory(void* block, int length);

// Reads everything from the source now; deletes it when asked to.
IKelXMLReader* createXMLReader(IFileReadCallBack* source, bool deleteSource);

} // namespace io
} // namespace kel
