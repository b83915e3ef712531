// Type tags, display names and the containment rules.
#include <gtest/gtest.h>
#include <string>
#include "tree_test_elements.h"

using namespace treetest;

namespace {

TEST(ElementTypes, TagsPackLettersLowestByteFirst)
{
    // In ASCII 'p' is 0x70, 'a' 0x61, 'g' 0x67 and 'e' 0x65, so the first letter lands in the
    // lowest byte and the last in the highest.
    EXPECT_EQ(ETI_PAGE, 0x65676170u);
    EXPECT_EQ(makeElementTypeId('p', 'a', 'g', 'e'), ETI_PAGE);
}

TEST(ElementTypes, DisplayNames)
{
    // The last rows are tags with no display name. They must give an empty string, an unregistered
    // tag like "zzzz" just as much as ETI_UNKNOWN.
    const struct {
        ElementTypeId tag;
        const wchar_t* name;
    } rows[] = {
        {ETI_DOCUMENT, L"Document"},   {ETI_PAGE, L"Diagram"},         {ETI_STYLE_PAGE, L"PageTemplate"},
        {ETI_MIND_MAP, L"MindMap"},    {ETI_FOLDER, L"Folder"},        {ETI_NODE, L"DocumentNode"},
        {ETI_TEXT, L"Text"},           {ETI_IMAGE, L"Image"},          {ETI_SHAPE, L"Shape"},
        {ETI_NAMED_ANCHOR, L"NamedAnchor"}, {ETI_TABLE, L"Table"},     {ETI_TABLE_CELL, L"TableCell"},
        {ETI_LINE, L"Line"},           {ETI_MULTI_POLY, L"MultiPoly"}, {ETI_MIND_MAP_ROOT, L"MindMapRoot"},
        {ETI_MIND_MAP_NODE, L"MindMapNode"}, {ETI_LINK_STYLE, L""},    {ETI_TEXT_SPAN, L""},
        {ETI_HYPERLINK, L""},          {ETI_LINE_POINT, L""},          {ETI_UNKNOWN, L""},
        {makeElementTypeId("zzzz"), L""},
    };
    // Wrapping the result in std::wstring compares the text; two bare pointers would be compared
    // by address. It also means the function may not return null for an unnamed tag. A failing row
    // prints its tag in hex.
    for (const auto& row : rows)
        EXPECT_EQ(std::wstring(getElementTypeName(row.tag)), row.name) << std::hex << row.tag;
}

TEST(ElementTypes, BaseElementAnswersOnlyUnknown)
{
    // Plain overrides nothing, so the calls below reach the defaults of the base class: no type
    // but ETI_UNKNOWN, no copy, no name and a refused rename.
    struct Plain : WebHierarchicalElement {
        Plain() : WebHierarchicalElement(nullptr, nullptr) {}
    };
    auto* plain = new Plain;
    EXPECT_EQ(plain->getType(), ETI_UNKNOWN);
    EXPECT_TRUE(plain->isType(ETI_UNKNOWN));
    EXPECT_FALSE(plain->isType(ETI_PAGE));
    EXPECT_EQ(plain->clone(), nullptr);
    EXPECT_EQ(std::wstring(plain->getName()), L"");
    EXPECT_FALSE(plain->rename(L"x", nullptr, true));
    plain->drop();
}

struct AcceptCase {
    ElementTypeId parent;
    ElementTypeId child;
    bool accepted;
};

// The four letters of a type tag, lowest byte first: "page", "text".
std::string tagLetters(ElementTypeId tag)
{
    std::string letters;
    // The shift runs 0, 8, 16, 24, the reverse of the packing: 0x65676170 gives 0x70 'p', then
    // 'a', 'g' and 'e'.
    for (int shift = 0; shift < 32; shift += 8)
        letters += static_cast<char>((tag >> shift) & 0xff);
    return letters;
}

// Gives names such as "page_takes_text". The suite uses them as test names, which googletest wants
// unique and made of letters, digits and underscores, so a parent and child pair with the same
// outcome can be listed just once.
std::string describe(const AcceptCase& c)
{
    return tagLetters(c.parent) + (c.accepted ? "_takes_" : "_refuses_") + tagLetters(c.child);
}

// Failure messages and test lists name the case, not the bytes of the struct.
void PrintTo(const AcceptCase& c, std::ostream* out)
{
    *out << describe(c);
}

class CanAcceptChildTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(CanAcceptChildTest, FollowsContainmentTable)
{
    // Neither element gets a parent and the child is not added, so the answer rests on the two
    // types, and one drop each releases them.
    auto* parent = new TestElement(GetParam().parent, nullptr);
    auto* child = new TestElement(GetParam().child, nullptr);
    EXPECT_EQ(parent->canAcceptChild(child), GetParam().accepted);
    child->drop();
    parent->drop();
}

// Several child types appear with both a taking and a refusing parent: a hyperlink fits a text
// span or a shape but not a folder, a line point fits a line but not a shape. A new rule is best
// covered by such a pair.
INSTANTIATE_TEST_SUITE_P(
    Rules, CanAcceptChildTest,
    ::testing::Values(AcceptCase{ETI_PAGE, ETI_TEXT, true}, AcceptCase{ETI_FOLDER, ETI_TEXT, false},
                      AcceptCase{ETI_MIND_MAP, ETI_MIND_MAP_ROOT, true}, AcceptCase{ETI_STYLE_PAGE, ETI_LINE, true},
                      AcceptCase{ETI_TEXT, ETI_MIND_MAP_NODE, false}, AcceptCase{ETI_MIND_MAP_ROOT, ETI_MIND_MAP_NODE, true},
                      AcceptCase{ETI_MIND_MAP_NODE, ETI_MIND_MAP_NODE, true}, AcceptCase{ETI_DOCUMENT, ETI_PAGE, true},
                      AcceptCase{ETI_FOLDER, ETI_MIND_MAP, true}, AcceptCase{ETI_PAGE, ETI_PAGE, false},
                      AcceptCase{ETI_FOLDER, ETI_DOCUMENT, false}, AcceptCase{ETI_TABLE, ETI_TABLE_CELL, false},
                      AcceptCase{ETI_TEXT_SPAN, ETI_HYPERLINK, true}, AcceptCase{ETI_SHAPE, ETI_HYPERLINK, true},
                      AcceptCase{ETI_FOLDER, ETI_HYPERLINK, false}, AcceptCase{ETI_TABLE_CELL, ETI_TEXT_SPAN, true},
                      AcceptCase{ETI_IMAGE, ETI_TEXT_SPAN, false}, AcceptCase{ETI_LINE, ETI_LINE_POINT, true},
                      AcceptCase{ETI_SHAPE, ETI_LINE_POINT, false}, AcceptCase{ETI_PAGE, ETI_LINK_STYLE, false},
                      AcceptCase{ETI_SHAPE, ETI_TEXT, false}),
    [](const ::testing::TestParamInfo<AcceptCase>& info) { return describe(info.param); });

TEST(ElementTypes, LayoutContainerTakesVisualChildren)
{
    // The same shape and text are asked twice, so the flag alone accounts for the changed answer.
    auto* shape = new TestElement(ETI_SHAPE, nullptr);
    auto* text = new TestElement(ETI_TEXT, nullptr);
    EXPECT_FALSE(shape->canAcceptChild(text));
    shape->acceptsLayoutChildren = true;
    EXPECT_TRUE(shape->canAcceptChild(text));
    // Null is refused even with the flag set, so the check on the child must come before its type
    // is read.
    EXPECT_FALSE(shape->canAcceptChild(nullptr));
    // A folder is no visual node, whatever it says.
    auto* folder = new TestElement(ETI_FOLDER, nullptr);
    folder->acceptsLayoutChildren = true;
    EXPECT_FALSE(folder->canAcceptChild(text));
    folder->drop();
    text->drop();
    shape->drop();
}

} // namespace
