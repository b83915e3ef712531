// The shape sets we ship: every index entry names a drawing that loads into
// polygons filling the drawing's own size, and an icon the palette can show.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <wx/image.h>
#include "core/IKelXMLReader.h"
#include "core/osFolders.h"
#include "svg_loader_test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks the shape folder among the resources against the index files lying in it. Before each
// test SetUp finds the folder and turns each .xml index into entries that name a drawing and an
// icon. The tests then follow those entries to the files: one compares loaded sizes with declared
// ones, one pins the polygons and gradients of chosen drawings, and the last compares the indexes
// with the folder in both directions. The files are only read, so the tests can run in any order.
struct ShapeEntry {
    std::string index;
    std::string name;
    std::string file;
    std::string icon;
};

// A file that cannot be opened gives an empty string, because the stream iterators then meet at
// once. The size test asserts on that before it loads a drawing.
std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The palette finds the shape sets as the folder that holds "computer.png".
fs::path shapeFolder()
{
    // When the lookup fails the result is an empty path, which SetUp turns into a fatal failure.
    char out[kel::os::MAX_PATH_BUFFER];
    if (!getBundleResourcePath(out, "shapes", "computer.png"))
        return {};
    return fs::path(out).parent_path();
}

// Visits every element of an XML text with its name and a reader to ask for attributes.
template <typename Visit>
void forEachElement(const std::string& text, Visit visit)
{
    // The extra byte holds the zero that ends c_str(), while the length given to the reader leaves
    // it out.
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromMemory(block, static_cast<int>(text.size()));
    // Only element nodes reach the visitor. The reader it gets is deleted after the loop, so a
    // visitor must copy what it wants to keep.
    while (reader->read())
        if (reader->getNodeType() == kel::io::EXN_ELEMENT)
            visit(std::string(reader->getNodeName()), *reader);
    delete reader;
}

std::vector<ShapeEntry> readIndexes(const fs::path& folder, int& groups)
{
    std::vector<ShapeEntry> entries;
    groups = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        if (file.path().extension() != ".xml")
            continue;
        forEachElement(readWhole(file.path()), [&](const std::string& name, const kel::io::IKelXMLReader& reader) {
            if (name == "group") {
                // SetUp does this reading, so an unnamed group fails each test of the fixture.
                EXPECT_STRNE(reader.getAttributeValueOrEmpty("name"), "");
                ++groups;
            } else if (name == "shape") {
                // The values must stand in the order of the ShapeEntry fields: index, name, file,
                // icon.
                entries.push_back({file.path().filename().string(), reader.getAttributeValueOrEmpty("name"),
                                   reader.getAttributeValueOrEmpty("file"), reader.getAttributeValueOrEmpty("icon")});
            }
        });
    }
    return entries;
}

// The size the drawing declares on its svg element.
void declaredSize(const std::string& text, float& width, float& height)
{
    // Both stay 0 when the text has no svg element, so the size comparison then fails for any
    // drawing of real size.
    width = height = 0;
    forEachElement(text, [&](const std::string& name, const kel::io::IKelXMLReader& reader) {
        if (name == "svg") {
            width = reader.getAttributeValueAsFloat("width");
            height = reader.getAttributeValueAsFloat("height");
        }
    });
}

class ShippedShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = shapeFolder();
        // A fatal failure here keeps the test body from running, so the tests can rely on the
        // folder.
        ASSERT_FALSE(folder.empty()) << "no shapes/computer.png among the resources";
        entries = readIndexes(folder, groups);
    }

    fs::path folder;
    std::vector<ShapeEntry> entries;
    int groups = 0;
};

TEST_F(ShippedShapes, EveryDrawingLoadsAndFillsItsDeclaredSize)
{
    // Without these two checks an empty set of indexes would pass, as the loop would have nothing
    // to look at.
    ASSERT_GT(groups, 0);
    ASSERT_FALSE(entries.empty());
    for (const ShapeEntry& entry : entries) {
        SCOPED_TRACE(entry.index + ": " + entry.file);
        EXPECT_FALSE(entry.name.empty());
        const std::string text = readWhole(folder / entry.file);
        ASSERT_FALSE(text.empty());
        SvgLoader loader;
        ASSERT_TRUE(svgtest::load(loader, text));
        float width = 0, height = 0;
        declaredSize(text, width, height);
        // Each drawing fills its canvas, so the loaded box is the canvas, groups moved into place.
        EXPECT_NEAR(loader.getWidth(), width, 0.5f);
        EXPECT_NEAR(loader.getHeight(), height, 0.5f);
        for (kel::u32 i = 0; i < loader.getPolygons().size(); ++i) {
            const SPolyData& polygon = loader.getPolygons()[i];
            // The point added by closing a path counts here too.
            EXPECT_GE(polygon.points.size(), 3u) << "polygon " << i;
            for (kel::u32 k = 0; k < polygon.points.size(); ++k)
                EXPECT_TRUE(polygon.points[k].x >= 0 && polygon.points[k].x <= 1 && polygon.points[k].y >= 0 && polygon.points[k].y <= 1);
        }
    }
}

TEST_F(ShippedShapes, DrawingsKeepTheirPartsAndColours)
{
    // The flags stand in the order of the loaded polygons, one for each. The size assertion below
    // keeps the index within both lists.
    struct Case {
        const char* file;
        kel::u32 polygons;
        std::vector<bool> gradients;
    };
    const Case cases[] = {
        {"process.svg", 1, {false}},
        {"database.svg", 2, {false, false}},
        {"subprocess.svg", 3, {false, false, false}},
        {"cloud.svg", 1, {true}},
        {"person.svg", 2, {true, false}},
        {"computer.svg", 4, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SvgLoader loader;
        ASSERT_TRUE(svgtest::load(loader, readWhole(folder / c.file)));
        ASSERT_EQ(loader.getPolygons().size(), c.polygons);
        for (kel::u32 i = 0; i < c.polygons; ++i) {
            EXPECT_EQ(loader.getPolygons()[i].useGradient, c.gradients[i]) << "polygon " << i;
            EXPECT_EQ(loader.getPolygons()[i].fillColor.getAlpha(), 255u);
        }
    }
    // The person's head is moved by its group to the middle above the shoulders.
    SvgLoader person;
    ASSERT_TRUE(svgtest::load(person, readWhole(folder / "person.svg")));
    // Index 1 exists because the table above has already asserted two polygons for this drawing.
    const SPolyData& head = person.getPolygons()[1];
    for (kel::u32 k = 0; k < head.points.size(); ++k) {
        // Points are fractions of the drawing's box, so this is its middle half with a hundredth
        // to spare on either side.
        EXPECT_TRUE(head.points[k].x >= 0.24f && head.points[k].x <= 0.76f) << head.points[k].x;
        EXPECT_LE(head.points[k].y, 0.36f);
    }
}

TEST_F(ShippedShapes, EveryDrawingIsListedOnceWithAnIconThePaletteShowsUnscaled)
{
    std::set<std::string> listed;
    for (const ShapeEntry& entry : entries) {
        SCOPED_TRACE(entry.file);
        // One set serves all indexes, so a drawing named in two of them is reported as well.
        EXPECT_TRUE(listed.insert(entry.file).second) << "listed twice";
        wxImage icon;
        ASSERT_TRUE(icon.LoadFile(wxString::FromUTF8((folder / entry.icon).string())));
        EXPECT_LT(icon.GetWidth(), 64);
        EXPECT_LE(icon.GetHeight(), 24);
    }
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        // The other direction: a drawing lying in the folder without an entry counts 0 here.
        if (file.path().extension() == ".svg") {
            EXPECT_EQ(listed.count(file.path().filename().string()), 1u) << file.path().filename() << " is in no index";
        }
    }
}

} // namespace
