#pragma once
// Documents on disk for the tests of the document commands: one written with a
// named page, a long one, the bytes a file holds, and the first child of an element.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "tests/support/PrivateUserFolders.h"

namespace documentfiles {

inline std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A document of one page named name, written to path.
inline void writeDocument(const std::string& path, const wchar_t* name = L"Page")
{
    WebDocument* document = new WebDocument;
    document->createPage(nullptr)->setName(name);
    ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
    document->drop();
}

// A document of one page named name and count folders, long enough for its
// read to take many progress steps.
inline void writeLongDocument(const std::string& path, kel::u32 count, const wchar_t* name = L"Page")
{
    WebDocument* document = new WebDocument;
    document->createPage(nullptr)->setName(name);
    for (kel::u32 i = 0; i < count; ++i)
        (new WebFolder(document, nullptr))->drop();
    ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
    document->drop();
}

inline WebHierarchicalElement* firstChild(WebHierarchicalElement* element)
{
    return element->getChildren().empty() ? nullptr : *element->getChildren().begin();
}

} // namespace documentfiles
