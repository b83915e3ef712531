#pragma once
// Reads the shape sets of the tool palette: every "*.xml" file of one folder
// (no sub-folders), each a list of "group" and "shape" elements. A group
// starts a heading; the shapes after it in the same file fill it, and a shape
// before any group of its file joins the catalogue's mind-map row (group 3).
// Groups are numbered from 4 in the order they are read over all files, and
// files are read in the order of their names, so the palette looks the same
// on every system.
//
// A shape names its drawing ("file") and its icon ("icon") relative to the
// folder of its XML file; "keepColors" exactly "true" keeps the drawing's own
// colours when it is placed. Shape sets are resources of the program, yet a
// file may be damaged: a file that is not XML, an unknown element or a missing
// attribute gives fewer shapes or shapes without an icon, never a message.
// Attribute values are UTF-8; a value that is not keeps what decodes.
//
// A group's heading and a shape's label are the text of the user-interface
// text key named by "text", in the user's language, so the shipped sets read
// in every language the program speaks; a set without "text" (or naming a key
// the program does not know) shows its "name" as written.
#include <vector>

#include "core/kelString.h"
#include "core/kelTypes.h"

// One heading of the palette.
struct SShapeSetGroup {
    kel::s32 number = 0;
    kel::core::stringw name;
};

// One shape of a shape set.
struct SShapeSetShape {
    kel::core::stringw label;
    // The drawing's path (UTF-8): the XML file's folder followed by "file".
    kel::core::stringc shapeFile;
    // The icon's path (UTF-8), or empty when "icon" names no regular file.
    kel::core::stringc iconFile;
    kel::s32 group = 3;
    bool keepColors = false;
};

class ShapeSetReader {
public:
    // The group before the first group element of a file.
    static constexpr kel::s32 kGroupBeforeAnyGroup = 3;
    // The number of the first group read.
    static constexpr kel::s32 kFirstGroupNumber = 4;

    // Reads every "*.xml" regular file of folder (UTF-8, with or without a
    // trailing '/'), in byte order of their names. A folder that cannot be
    // listed reads nothing.
    void readFolder(const char* folderUtf8);
    // Reads one shape set from text (length bytes, no terminator needed);
    // folder is put in front of the shape's relative paths as given, so it
    // ends with '/'.
    void readText(const char* text, kel::u32 length, const kel::core::stringc& folder);

    const std::vector<SShapeSetGroup>& getGroups() const { return groups; }
    const std::vector<SShapeSetShape>& getShapes() const { return shapes; }

private:
    std::vector<SShapeSetGroup> groups;
    std::vector<SShapeSetShape> shapes;
    kel::s32 nextGroupNumber = kFirstGroupNumber;
};
