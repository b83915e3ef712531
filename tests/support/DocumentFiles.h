#pragma once
// Documents on disk for the tests of the document commands: one written with a
// named page, the bytes a file holds, and the first child of an element.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "document/WebDocument.h"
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

inline WebHierarchicalElement* firstChild(WebHierarchicalElement* element)
{
    return element->getChildren().empty() ? nullptr : *element->getChildren().begin();
}

} // namespace documentfiles
