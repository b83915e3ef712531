/*
 * Turns a folder of XML files into two flat lists, groups and shapes, tied together by group
 * number. The folder is listed and sorted, each file is loaded whole, and readText walks its
 * elements in order, giving each shape the group seen last. Failures are passed over file by file,
 * and results add up over calls.
 */
#include "editor/ShapeSetReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/IKelXMLReader.h"
#include "core/IReadFile.h"
#include "core/kelStringUtils.h"
#include "texts/uiTexts.h"

namespace {

using kel::core::stringc;
using kel::core::stringw;

// A missing attribute gives an empty string, the same as an empty one.
stringw utf8Attribute(const kel::io::IKelXMLReader& reader, const char* name)
{
    const char* value = reader.getAttributeValue(name);
    return value ? kel::core::UTF8ToWide(stringc(value)) : stringw();
}

// The user's-language text of the key in "text" when the text table knows it,
// else the "name" as written.
stringw labelAttribute(const kel::io::IKelXMLReader& reader)
{
    // Without a "text" key the table is not searched at all.
    const char* key = reader.getAttributeValue("text");
    if (const STextRow* row = key ? findUiText(key) : nullptr)
        return stringw(*row->text);
    return utf8Attribute(reader, "name");
}

stringc narrowAttribute(const kel::io::IKelXMLReader& reader, const char* name)
{
    const char* value = reader.getAttributeValue(name);
    return stringc(value ? value : "");
}

bool isRegularFile(const stringc& path)
{
    // The overload with an error code answers false instead of throwing when the path cannot be
    // examined.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path.c_str()), error);
}

// The whole file, or false when it cannot be read.
bool readWholeFile(const std::string& path, std::unique_ptr<char[]>& text, kel::u32& length)
{
    kel::io::IReadFile* file = kel::io::createReadFile(path.c_str());
    if (!file)
        return false;
    const long size = file->getSize();
    // The bound keeps both length + 1 and the cast to s32 in range.
    bool ok = size >= 0 && size < 0x7FFFFFFF;
    if (ok) {
        length = static_cast<kel::u32>(size);
        text.reset(new char[length + 1]);
        // A short read counts as failure, so a partly read file is never parsed.
        ok = file->read(text.get(), length) == static_cast<kel::s32>(length);
        text[length] = 0;
    }
    // Reached on success and failure alike, so the file is released either way.
    file->drop();
    return ok;
}

} // namespace

void ShapeSetReader::readFolder(const char* folderUtf8)
{
    if (!folderUtf8 || !*folderUtf8)
        return;
    std::string folder(folderUtf8);
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    std::vector<std::string> names;
    std::error_code error;
    // The error code forms keep the listing from throwing. A failed step ends the loop, and the
    // names found so far are still read.
    for (std::filesystem::directory_iterator it(std::filesystem::u8path(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().u8string();
        // The name must be longer than the ending, so a file called just ".xml" is passed over,
        // and the comparison is case-sensitive.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && it->is_regular_file(error))
            names.push_back(name);
    }
    // The system lists a directory in no fixed order. Group numbers follow the reading order, so
    // sorting keeps them stable; bytewise, "B.xml" comes before "a.xml".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::unique_ptr<char[]> text;
        kel::u32 length = 0;
        if (readWholeFile(folder + name, text, length))
            readText(text.get(), length, stringc(folder.c_str()));
    }
}

void ShapeSetReader::readText(const char* text, kel::u32 length, const stringc& folder)
{
    if (!text)
        return;
    // The reader takes a block of its own; the text ends at its first zero.
    const kel::u32 used = static_cast<kel::u32>(strnlen(text, length));
    char* block = new char[used + 1];
    std::memcpy(block, text, used);
    block[used] = 0;
    std::unique_ptr<kel::io::IKelXMLReader> reader(kel::io::createXMLReaderFromMemory(block, static_cast<int>(used)));
    if (!reader)
        return;
    // Starts over for each text, so a shape never falls into the last group of the file before.
    kel::s32 currentGroup = kGroupBeforeAnyGroup;
    while (reader->read()) {
        if (reader->getNodeType() != kel::io::EXN_ELEMENT || !reader->getNodeName())
            continue;
        const char* element = reader->getNodeName();
        if (std::strcmp(element, "group") == 0) {
            // The counter lives in the object and runs on over files: if the first file has two
            // groups they get 4 and 5, and the next file's first group gets 6.
            currentGroup = nextGroupNumber++;
            groups.push_back({currentGroup, labelAttribute(*reader)});
        } else if (std::strcmp(element, "shape") == 0) {
            SShapeSetShape shape;
            shape.label = labelAttribute(*reader);
            shape.shapeFile = stringc(folder, narrowAttribute(*reader, "file"));
            const stringc icon = narrowAttribute(*reader, "icon");
            if (!icon.empty()) {
                const stringc iconPath(folder, icon);
                // The icon is kept only if its file exists; the drawing's path is stored untested.
                if (isRegularFile(iconPath))
                    shape.iconFile = iconPath;
            }
            shape.group = currentGroup;
            const char* keep = reader->getAttributeValue("keepColors");
            shape.keepColors = keep && std::strcmp(keep, "true") == 0;
            shapes.push_back(shape);
        }
    }
}
