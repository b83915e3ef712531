#pragma once
// Shared by the XML reader tests: readers over byte strings and a compact
// text form of the node stream.
#include <cstring>
#include <string>

#include "core/IKelXMLReader.h"

inline kel::io::IKelXMLReader* xmlReaderOver(const std::string& bytes)
{
    char* block = new char[bytes.size() + 1];
    std::memcpy(block, bytes.data(), bytes.size());
    block[bytes.size()] = '\0';
    return kel::io::createXMLReaderFromMemory(block, static_cast<int>(bytes.size()));
}

// One line per node: "type name" plus " attr=value" per attribute of elements,
// and "/" for empty elements.
inline std::string describeNodes(kel::io::IKelXMLReader* reader, int limit = 100000)
{
    std::string out;
    while (limit-- > 0 && reader->read()) {
        out += std::to_string(reader->getNodeType());
        out += ' ';
        out += reader->getNodeName();
        if (reader->getNodeType() == kel::io::EXN_ELEMENT) {
            for (int i = 0; i < reader->getAttributeCount(); ++i) {
                out += ' ';
                out += reader->getAttributeName(i);
                out += '=';
                out += reader->getAttributeValue(i);
            }
            if (reader->isEmptyElement())
                out += " /";
        }
        out += '\n';
    }
    return out;
}

inline std::string describeNodes(const std::string& bytes)
{
    kel::io::IKelXMLReader* reader = xmlReaderOver(bytes);
    std::string out = describeNodes(reader);
    delete reader;
    return out;
}
