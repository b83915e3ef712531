#pragma once
// A document saved into memory and read back from it, as the clipboard does:
// round-trip tests compare the bytes of one save with those of the next.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "core/CMemoryWriteFile.h"
#include "core/IReadFile.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"

// The bytes of the document as saved with its embedded files.
inline std::vector<char> saveToMemory(WebDocument* document)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    EXPECT_TRUE(document->save(file, DOCUMENT_WRITE_EMBEDDED_FILES));
    std::vector<char> bytes(file->getData(), file->getData() + file->getSize());
    file->drop();
    return bytes;
}

// A new document read from the bytes; the read must succeed.
inline WebDocument* loadFromMemory(const std::vector<char>& bytes)
{
    char* block = new char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), block);
    kel::io::IReadFile* file = kel::io::createMemoryReadFile(block, static_cast<long>(bytes.size()), "mem", true);
    WebDocument* document = new WebDocument();
    EXPECT_EQ(document->load(file), DOCUMENT_LOAD_OK);
    file->drop();
    return document;
}
