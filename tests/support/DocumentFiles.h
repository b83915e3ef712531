#pragma once
// Documents on disk for the tests of the document commands: one written with a
// named page, a long one, one showing a picture, one whose picture turns out
// undecodable, the bytes a file holds, and the first child of an element.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <fstream>
#include <iterator>
#include <string>

#include "document/WebDocument.h"
#include "document/Diagram.h"
#include "document/WebFolder.h"
#include "nodes/WebDocumentImageNode.h"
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

// A new document whose active page shows picture (a file on disk); the caller
// drops it.
inline WebDocument* newDocumentShowing(const std::string& picture)
{
    WebDocument* document = new WebDocument;
    Diagram* page = document->createPage(nullptr);
    document->setActivePageId(page->getId());
    WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
    node->setImageName(widePath(picture), nullptr);
    node->drop();
    return document;
}

// A document whose page shows one picture (picture, a PNG written here) whose
// header reads but whose pixels are damaged: it opens, and its picture fails
// once it is decoded in the background. The page is the document's active one.
inline void writeDocumentWithDamagedPicture(const std::string& picture, const std::string& path)
{
    wxImage image(64, 64);
    image.SetRGB(wxRect(0, 0, 64, 64), 10, 200, 30);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));
    WebDocument* document = newDocumentShowing(picture);
    std::string bytes = bytesOf(picture);
    const size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    bytes.replace(data + 6, 8, std::string(8, '\x5a'));
    std::ofstream(picture, std::ios::binary) << bytes;
    ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
    document->drop();
}

inline WebHierarchicalElement* firstChild(WebHierarchicalElement* element)
{
    return element->getChildren().empty() ? nullptr : *element->getChildren().begin();
}

} // namespace documentfiles
