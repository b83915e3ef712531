// The shape sets of the palette read from fixture files in a temporary folder:
// groups numbered over all files in name order, shapes before any group, paths
// joined to the file's folder, icons that exist, keepColors, UTF-8 labels and
// damaged files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "editor/ShapeSetReader.h"
#include "tests/support/TempFolder.h"
#include "texts/uiTexts.h"

namespace {

// The stream is a temporary, so it is flushed and closed before the function returns, and a reader
// started on the next line sees the whole file. Binary mode keeps line ends and odd bytes exactly
// as the test wrote them.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Copies into a standard string so that the expectations compare characters. Two raw pointers
// passed to EXPECT_EQ would be compared by address.
std::wstring wide(const kel::core::stringw& text)
{
    return text.c_str();
}

std::string narrow(const kel::core::stringc& text)
{
    return text.c_str();
}

TEST(ShapeSetReader, GroupsAreNumberedOverAllFilesInNameOrder)
{
    TempFolder folder;
    // Written in the opposite order to their names.
    writeFile(folder.file("b-second.xml"), "<sets><group name=\"Third\"/><shape name=\"C\" file=\"c.svg\"/></sets>");
    writeFile(folder.file("a-first.xml"),
              "<sets><shape name=\"Loose\" file=\"loose.svg\"/>"
              "<group name=\"First\"><shape name=\"A\" file=\"a.svg\"/></group>"
              "<group name=\"Second\"><shape name=\"B\" file=\"sub/b.svg\"/></group></sets>");
    // Holds group markup under another extension. If the reader took it in, the group count below
    // would be 4 instead of 3.
    writeFile(folder.file("notes.txt"), "<group name=\"Not a shape set\"/>");

    ShapeSetReader reader;
    reader.readFolder(folder.path().c_str());

    // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
    // it is shorter.
    ASSERT_EQ(reader.getGroups().size(), 3u);
    // Numbers for groups read from files start at 4 and run on across files: First is 4, Second 5,
    // and Third, from the second file, 6.
    EXPECT_EQ(reader.getGroups()[0].number, 4);
    EXPECT_EQ(wide(reader.getGroups()[0].name), L"First");
    EXPECT_EQ(reader.getGroups()[1].number, 5);
    EXPECT_EQ(wide(reader.getGroups()[2].name), L"Third");
    EXPECT_EQ(reader.getGroups()[2].number, 6);

    ASSERT_EQ(reader.getShapes().size(), 4u);
    // readFolder got the path without this slash, so the expected paths also check that the reader
    // puts one between folder and file name.
    const std::string base = folder.path() + "/";
    struct Expected {
        const wchar_t* label;
        int group;
        std::string file;
    };
    const Expected expected[] = {
        {L"Loose", 3, base + "loose.svg"}, // before any group of its file
        {L"A", 4, base + "a.svg"},
        {L"B", 5, base + "sub/b.svg"},
        {L"C", 6, base + "c.svg"}, // the second file starts at group 3 again, then its own group
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wide(reader.getShapes()[i].label), expected[i].label) << i;
        EXPECT_EQ(reader.getShapes()[i].group, expected[i].group) << i;
        EXPECT_EQ(narrow(reader.getShapes()[i].shapeFile), expected[i].file) << i;
    }
}

TEST(ShapeSetReader, AShapeBeforeAnyGroupOfItsFileJoinsGroupThree)
{
    // One reader takes both texts, so its shapes and groups add up over the calls. G becomes 4 and
    // "In" joins it. The second text starts without a current group, so "Before" falls back to 3
    // although 4 exists, while the numbering goes on and H becomes 5.
    ShapeSetReader reader;
    reader.readText("<a><group name=\"G\"/><shape name=\"In\"/></a>", 43, kel::core::stringc("/f/"));
    reader.readText("<a><shape name=\"Before\"/><group name=\"H\"/></a>", 47, kel::core::stringc("/f/"));
    ASSERT_EQ(reader.getShapes().size(), 2u);
    EXPECT_EQ(reader.getShapes()[0].group, 4);
    EXPECT_EQ(reader.getShapes()[1].group, 3);
    EXPECT_EQ(reader.getGroups().back().number, 5);
}

TEST(ShapeSetReader, IconsThatExistKeepColorsOnlyForExactTrue)
{
    TempFolder folder;
    // Only the existence of a regular file counts for an icon here; the content is never a
    // decodable picture.
    writeFile(folder.file("present.png"), "not really a picture, but a regular file");
    // The icon "." of the last shape resolves to the folder itself, a path that exists but is not
    // a regular file.
    std::string xml = "<s><group name=\"G\"/>"
                      "<shape name=\"A\" file=\"a.svg\" icon=\"present.png\" keepColors=\"true\"/>"
                      "<shape name=\"B\" file=\"b.svg\" icon=\"missing.png\" keepColors=\"TRUE\"/>"
                      "<shape name=\"C\" file=\"c.svg\" keepColors=\"yes\"/>"
                      "<shape name=\"D\" icon=\".\"/></s>";
    ShapeSetReader reader;
    reader.readText(xml.c_str(), static_cast<kel::u32>(xml.size()), kel::core::stringc((folder.path() + "/").c_str()));
    ASSERT_EQ(reader.getShapes().size(), 4u);
    EXPECT_EQ(narrow(reader.getShapes()[0].iconFile), folder.file("present.png"));
    EXPECT_TRUE(reader.getShapes()[0].keepColors);
    EXPECT_EQ(narrow(reader.getShapes()[1].iconFile), "") << "a missing icon gives a cell without one";
    EXPECT_FALSE(reader.getShapes()[1].keepColors) << "exactly \"true\"";
    EXPECT_FALSE(reader.getShapes()[2].keepColors);
    EXPECT_EQ(narrow(reader.getShapes()[3].iconFile), "") << "a folder is no icon";
    // With nothing to join, the path is just the folder prefix passed to readText.
    EXPECT_EQ(narrow(reader.getShapes()[3].shapeFile), folder.path() + "/") << "a missing file attribute";
    EXPECT_EQ(wide(reader.getShapes()[3].label), L"D");
}

TEST(ShapeSetReader, LabelsAreUtf8AndABrokenSequenceKeepsWhatDecodes)
{
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // and "e" is one. In the last label the byte C3 announces a two-byte character, but "(" is no
    // continuation byte, so decoding ends there and "cd" is lost too.
    const std::string xml = "<s><group name=\"Ger\xC3\xA4te\"/><shape name=\"Stra\xC3\x9F" "e\"/>"
                            "<shape name=\"ab\xC3(cd\"/></s>";
    ShapeSetReader reader;
    reader.readText(xml.c_str(), static_cast<kel::u32>(xml.size()), kel::core::stringc("/"));
    ASSERT_EQ(reader.getGroups().size(), 1u);
    EXPECT_EQ(wide(reader.getGroups()[0].name), L"Ger\u00E4te");
    ASSERT_EQ(reader.getShapes().size(), 2u);
    EXPECT_EQ(wide(reader.getShapes()[0].label), L"Stra\u00DFe");
    EXPECT_EQ(wide(reader.getShapes()[1].label), L"ab");
}

// The shipped sets name a text key; the label is that text in the language
// loaded, and "name" only where the key is unknown or missing.
TEST(ShapeSetReader, ATextKeyGivesTheLabelInTheUsersLanguage)
{
    // These texts are globals shared with other tests, so they have to be put back after the
    // reading.
    sShapeSetArrows = L"Pfeile";
    sShapeArrow = L"Pfeil";
    const std::string xml = "<s><group name=\"Arrows\" text=\"sShapeSetArrows\"/>"
                            "<shape name=\"Arrow\" text=\"sShapeArrow\"/>"
                            "<shape name=\"Own\" text=\"sNoSuchKey\"/><shape name=\"Plain\"/></s>";
    ShapeSetReader reader;
    reader.readText(xml.c_str(), static_cast<kel::u32>(xml.size()), kel::core::stringc("/"));
    // Restored before the first ASSERT, which would leave the test on failure and keep the German
    // texts for later tests. The labels checked below are still German, so the reader settles them
    // while reading.
    restoreEnglishTexts();
    ASSERT_EQ(reader.getGroups().size(), 1u);
    EXPECT_EQ(wide(reader.getGroups()[0].name), L"Pfeile");
    ASSERT_EQ(reader.getShapes().size(), 3u);
    EXPECT_EQ(wide(reader.getShapes()[0].label), L"Pfeil");
    EXPECT_EQ(wide(reader.getShapes()[1].label), L"Own");
    EXPECT_EQ(wide(reader.getShapes()[2].label), L"Plain");
}

TEST(ShapeSetReader, DamagedFilesGiveFewerShapesBesideAGoodOne)
{
    TempFolder folder;
    writeFile(folder.file("a.xml"), "\x01\x02 this is not XML < at all \"");
    writeFile(folder.file("b.xml"), "<s><group name=\"Good\"/><shape name=\"Kept\" file=\"k.svg\"/><unknown/></s>");
    writeFile(folder.file("c.xml"), "<s><shape name=\"Cut");
    writeFile(folder.file("d.xml"), "");
    ShapeSetReader reader;
    reader.readFolder(folder.path().c_str());
    // A lower bound only: whether the shape cut off in c.xml still counts is left open, which is
    // why "Kept" is searched for instead of expected at an index.
    ASSERT_GE(reader.getShapes().size(), 1u);
    bool kept = false;
    for (const SShapeSetShape& shape : reader.getShapes())
        kept = kept || wide(shape.label) == L"Kept";
    EXPECT_TRUE(kept);
    ASSERT_GE(reader.getGroups().size(), 1u);
    // Being first also shows that a.xml, read earlier, added no group of its own.
    EXPECT_EQ(wide(reader.getGroups()[0].name), L"Good");

    // A fresh reader, since the one above already holds shapes and could not show that these two
    // calls add none.
    ShapeSetReader none;
    none.readFolder((folder.path() + "/absent").c_str());
    none.readFolder("");
    EXPECT_TRUE(none.getShapes().empty());
}

} // namespace
