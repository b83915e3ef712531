// Page names, web paths, attributes and clones.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "document/ElementWalk.h"
#include "document/SiblingNames.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebMindMap.h"
#include "document/WebStylePage.h"
#include "node_test_support.h"

namespace {

using kel::core::stringw;

// Checks how pages are named among their siblings, and what follows from the name: web paths,
// attributes, undo and copies. The fixture tests build small trees under a fresh root, mostly
// through page(), and compare the answers with fixed names. The undo manager is one shared
// instance, so teardown clears it to keep steps from leaking into the next test. The last test
// needs no fixture: it changes a document at random and compares each new page's name with a full
// search of the tree.
class PageNamesTest : public ::testing::Test {
protected:
    void SetUp() override { root = new NodeTestRoot(nullptr, nullptr); }
    void TearDown() override
    {
        root->drop();
        UndoManager::getInstance(true)->clear();
    }

    // setName accepts a name a sibling already has, which lets tests set up clashes on purpose.
    // The tree holds the page after the drop, so the returned pointer is borrowed.
    template <typename P = Diagram>
    P* page(const wchar_t* name, WebHierarchicalElement* parent = nullptr)
    {
        P* p = new P(parent ? parent : root, nullptr);
        p->setName(name);
        p->drop();
        return p;
    }

    NodeTestRoot* root = nullptr;
};

TEST_F(PageNamesTest, UniquenessIgnoresAsciiCaseAndCountsEverySibling)
{
    Diagram* plan = page(L"Plan");
    Diagram* other = page(L"Other");
    EXPECT_FALSE(other->isNameUnique(L"plan", true));
    // With true the asking page leaves itself out of the comparison; with false its own name
    // counts as a clash.
    EXPECT_TRUE(plan->isNameUnique(L"plan", true));
    EXPECT_FALSE(plan->isNameUnique(L"plan", false));
    EXPECT_TRUE(other->isNameUnique(L"pl\u00c4n", true));
    WebFolder* folder = new WebFolder(root, nullptr);
    folder->setName(L"ARCHIVE");
    folder->drop();
    EXPECT_FALSE(other->isNameUnique(L"Archive", true));
    // Without a parent there are no siblings to clash with.
    Diagram loose(nullptr, nullptr);
    EXPECT_TRUE(loose.isNameUnique(L"Plan", true));
}

TEST_F(PageNamesTest, RenameRefusesClashesOnlyWhenAsked)
{
    page(L"Plan");
    Diagram* p = page(L"Draft");
    // Asked before renaming, the same answer.
    EXPECT_TRUE(p->isNameTakenBeside(L"PLAN"));
    EXPECT_FALSE(p->isNameTakenBeside(L"Draft"));
    // Colons and slashes are accepted in a page name; only a clash counts as taken.
    EXPECT_FALSE(p->isNameTakenBeside(L"a:b/c"));
    EXPECT_FALSE(p->rename(L"PLAN", nullptr, true));
    EXPECT_STREQ(p->getName(), L"Draft");
    EXPECT_TRUE(p->rename(L"a:b/c", nullptr, true));
    EXPECT_STREQ(p->getName(), L"a:b/c");
    // With false the clash is let through, so two siblings may end up with names equal but for
    // case.
    EXPECT_TRUE(p->rename(L"PLAN", nullptr, false));
    EXPECT_STREQ(p->getName(), L"PLAN");
}

TEST_F(PageNamesTest, RenameIsUndoable)
{
    Diagram* p = page(L"Draft");
    {
        // The block closes the scope before undo() runs, so the rename is a finished step by then.
        UndoScope scope;
        EXPECT_TRUE(p->rename(L"Final", scope.getUndoManager(), true));
    }
    UndoManager::getInstance(true)->undo();
    EXPECT_STREQ(p->getName(), L"Draft");
}

TEST_F(PageNamesTest, MakeNameUniqueNumbersBeforeTheExtension)
{
    struct Case {
        std::vector<const wchar_t*> siblings;
        const wchar_t* name;
        const wchar_t* expected;
    };
    // The number goes before the last dot, or at the end if there is none, and counts up from 1 to
    // the first free one: with Overview and Overview1 present the result is Overview2. The page
    // keeps its own spelling even when the clash differs in case.
    const Case cases[] = {
        {{L"Plan.old"}, L"Plan.old", L"Plan1.old"},
        {{L"Overview", L"Overview1"}, L"Overview", L"Overview2"},
        {{L"overview"}, L"Overview", L"Overview1"},
        {{L"Unique"}, L"Other", L"Other"},
        // The part before a slash is kept.
        {{L"Q1/Q2 plan"}, L"Q1/Q2 plan", L"Q1/Q2 plan1"},
        {{L"a\\b.txt"}, L"a\\b.txt", L"a\\b1.txt"},
    };
    for (const Case& c : cases) {
        // A fresh parent per case keeps the siblings of one case from clashing with the next.
        NodeTestRoot* folder = new NodeTestRoot(nullptr, nullptr);
        for (const wchar_t* s : c.siblings)
            page(s, folder);
        Diagram* p = page(c.name, folder);
        p->makeNameUnique();
        EXPECT_STREQ(p->getName(), c.expected);
        folder->drop();
    }
}

// Pasting names each newcomer against names gathered once; the names must be
// those that naming each newcomer on its own gives, pages ignoring the case of
// A-Z and folders not.
TEST_F(PageNamesTest, NewcomersNamedAgainstOneGatheringGetTheNamesEachWouldGetAlone)
{
    struct Newcomer {
        bool folder;
        const wchar_t* name;
    };
    const std::vector<const wchar_t*> existing = {L"Plan", L"plan1", L"Plan3", L"Plan.old", L"Q/r"};
    const std::vector<Newcomer> newcomers = {
        {false, L"Plan"},     {false, L"PLAN"}, {true, L"Plan"},  {true, L"plan1"}, {false, L"Plan.old"},
        {false, L"Plan"},     {true, L"Plan"},  {false, L"Q/r"},  {false, L"Q/r"},  {false, L"Fresh"},
        {false, L"Plan.old"}, {true, L"Q/r"},   {false, L"Plan"}, {true, L""},      {false, L""},
    };
    // Runs the same newcomers through either way of naming. Each joins the parent before it is
    // named, and names given earlier must count for later ones: the sixth newcomer, again "Plan",
    // may not get "Plan2" a second time although siblings was made before any of them existed.
    auto build = [&](bool together) {
        NodeTestRoot* parent = new NodeTestRoot(nullptr, nullptr);
        for (const wchar_t* name : existing)
            page(name, parent);
        page(L"", parent); // a node-like sibling without a name
        SiblingNames siblings(parent);
        std::vector<std::wstring> names;
        for (const Newcomer& n : newcomers) {
            WebHierarchicalElement* e = n.folder ? static_cast<WebHierarchicalElement*>(new WebFolder(parent, nullptr))
                                                 : new Diagram(parent, nullptr);
            e->setName(n.name);
            if (together)
                e->makeNameUniqueAmong(siblings);
            else
                e->makeNameUnique();
            names.push_back(e->getName());
            e->drop();
        }
        parent->drop();
        return names;
    };
    const std::vector<std::wstring> alone = build(false);
    EXPECT_EQ(build(true), alone);
    // Fixed names catch a mistake shared by both ways. "Plan" skips 1 because of "plan1" and
    // becomes "Plan2"; then "PLAN" finds 1, 2 and 3 taken and becomes "PLAN4".
    EXPECT_EQ(alone[0], L"Plan2");
    EXPECT_EQ(alone[1], L"PLAN4");
    EXPECT_EQ(alone[2], L"Plan1"); // "plan1" differs for a folder
    EXPECT_EQ(alone[3], L"plan11");
}

TEST_F(PageNamesTest, HtmlFileNamesAndPaths)
{
    WebFolder* docs = new WebFolder(root, nullptr);
    docs->setName(L"Docs");
    docs->drop();
    Diagram* p = page(L"Main Plan", docs);
    EXPECT_EQ(p->getHtmlFilePath(false), stringw(L"docs/main plan"));
    EXPECT_EQ(p->getHtmlFilePath(true), stringw(L"docs/main plan.html"));
    EXPECT_EQ(p->getHtmlFileName(false, false), stringw(L"Main Plan"));
    p->setName(L"Index.HTML");
    // Lower-casing comes before the check for an existing extension, and that check is
    // case-sensitive. So "Index.HTML" becomes "index.html" here, but gets a second extension when
    // its case is kept.
    EXPECT_EQ(p->getHtmlFileName(true, true), stringw(L"index.html"));
    EXPECT_EQ(p->getHtmlFileName(false, true), stringw(L"Index.HTML.html"));
    p->setName(L"a.html.b");
    EXPECT_EQ(p->getHtmlFileName(false, true), stringw(L"a.html.b.html"));

    Diagram* unnamed = page(L"");
    unnamed->setId(4711);
    // Without a name the id stands in, and the extension is added even though false was passed.
    EXPECT_EQ(unnamed->getHtmlFilePath(false), stringw(L"4711.html"));
}

TEST_F(PageNamesTest, AttributesPutTheNameFirstAndNoGeometry)
{
    Diagram* p = page(L"Plan");
    kel::io::IAttributes* out = kel::io::createAttributes();
    p->serializeAttributes(out, nullptr);
    const std::vector<std::string> names = attributeNames(out);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Name");
    EXPECT_EQ(names[1], "Id");
    // A page fills its view, so position and size are not written, though other node attributes
    // such as BorderWidth are.
    EXPECT_EQ(out->findAttribute("Position"), -1);
    EXPECT_EQ(out->findAttribute("Size"), -1);
    EXPECT_EQ(out->findAttribute("BorderWidth") >= 0, true);
    out->drop();
}

TEST_F(PageNamesTest, PropertyWindowIgnoresAClashingName)
{
    page(L"Taken");
    Diagram* p = page(L"Mine");
    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addStringW("Name", L"taken");
    // In the property window "taken" clashes with the sibling "Taken" and the old name stays.
    // Reading persistent data takes the name as stored, clash or not.
    const AttributeOptions window(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    p->deserializeAttributes(in, &window);
    EXPECT_STREQ(p->getName(), L"Mine");
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    p->deserializeAttributes(in, &persistent);
    EXPECT_STREQ(p->getName(), L"taken");
    in->drop();
}

TEST_F(PageNamesTest, PageDefaultsAndTypes)
{
    Diagram* p = page(L"P");
    EXPECT_TRUE(p->acceptsDraggedLayoutChildren());
    EXPECT_EQ(p->getBackgroundMode(), 1);
    EXPECT_EQ(p->getBackgroundColor(), kel::video::SColor(255, 255, 255, 255));
    EXPECT_EQ(p->getPositionType(), WebDocumentNode::POSITION_FILL);
    EXPECT_EQ(p->getBorderWidth(), 0);
    EXPECT_FALSE(p->isHitTestable());
    EXPECT_EQ(p->getLinkColor(), kel::video::SColor(255, 0, 0, 0));
    EXPECT_EQ(p->getLinkFontFlags(), 4);

    WebMindMap* m = page<WebMindMap>(L"M");
    EXPECT_TRUE(m->isType(ETI_MIND_MAP));
    EXPECT_TRUE(m->isType(ETI_PAGE));
    EXPECT_TRUE(m->isType(ETI_NODE));
    // isType answers for each base type as well, up to ETI_UNKNOWN, while getType gives only the
    // element's own type.
    EXPECT_TRUE(m->isType(ETI_UNKNOWN));
    EXPECT_FALSE(m->isType(ETI_STYLE_PAGE));
    WebStylePage* s = page<WebStylePage>(L"S");
    EXPECT_EQ(s->getType(), ETI_STYLE_PAGE);
    EXPECT_TRUE(s->isType(ETI_PAGE));
    EXPECT_FALSE(s->isType(ETI_MIND_MAP));
}

TEST_F(PageNamesTest, ClonesKeepNameBackgroundAndIdButNoChildren)
{
    WebStylePage* tpl = page<WebStylePage>(L"Template");
    tpl->setBackgroundColor(kel::video::SColor(255, 1, 2, 3));
    tpl->setId(5000);
    WebDocumentNode* child = new WebDocumentNode(tpl, nullptr);
    child->drop();

    WebHierarchicalElement* copy = tpl->clone();
    ASSERT_NE(copy, nullptr);
    // Copying a style page yields an ordinary page, whereas a mind map below stays a mind map.
    EXPECT_EQ(copy->getType(), ETI_PAGE);
    EXPECT_STREQ(copy->getName(), L"Template");
    // The copy carries the same id as its source, so the two cannot be told apart by id.
    EXPECT_EQ(copy->getId(), 5000);
    EXPECT_TRUE(copy->getChildren().empty());
    EXPECT_EQ(static_cast<Diagram*>(copy)->getBackgroundColor(), kel::video::SColor(255, 1, 2, 3));
    copy->drop();

    WebMindMap* map = page<WebMindMap>(L"Map");
    WebHierarchicalElement* mapCopy = map->clone();
    ASSERT_NE(mapCopy, nullptr);
    EXPECT_EQ(mapCopy->getType(), ETI_MIND_MAP);
    EXPECT_STREQ(mapCopy->getName(), L"Map");
    mapCopy->drop();
}

} // namespace

namespace {

// The default page name the tree should give now: the smallest n >= 2 that no page of the
// document carries as "New Diagram n", found by looking at every element.
std::wstring expectedDefaultName(WebHierarchicalElement* document)
{
    std::set<std::wstring> taken;
    walkPreOrder(document, false, [&taken](WebHierarchicalElement* e) {
        if (e->isType(ETI_PAGE))
            taken.insert(e->getName());
        // Returning false lets the walk go on, so every page is seen.
        return false;
    });
    // Ends because the set is finite. With 2 and 4 taken the answer is 3, so gaps are filled
    // before higher numbers.
    for (int n = 2;; ++n)
        if (!taken.count(L"New Diagram " + std::to_wstring(n)))
            return L"New Diagram " + std::to_wstring(n);
}

// Gives the pages in tree order, which keeps a seeded random pick repeatable. The pointers are
// borrowed and go stale when a page leaves the tree.
std::vector<Diagram*> pagesOf(WebHierarchicalElement* document)
{
    std::vector<Diagram*> pages;
    walkPreOrder(document, false, [&pages](WebHierarchicalElement* e) {
        if (e->isType(ETI_PAGE))
            pages.push_back(static_cast<Diagram*>(e));
        return false;
    });
    return pages;
}

} // namespace

TEST(PageDefaultNames, StayTheSmallestFreeNumberThroughEveryKindOfChange)
{
    // Every way a page name or the set of pages changes, in a random order; after each
    // step a new page must get exactly the name a look at every page gives.
    std::mt19937 random(5);
    // The fixed seed repeats the same run each time, so the step number in a failure message can
    // be reached again.
    WebDocument* document = new WebDocument();
    WebFolder* folder = document->createFolder(nullptr);
    for (int step = 0; step < 3000; ++step) {
        // Gathered anew each step, since the step before may have removed or added pages.
        std::vector<Diagram*> pages = pagesOf(document);
        Diagram* some = pages.empty() ? nullptr : pages[random() % pages.size()];
        // Numbers near the next free one, where a stale answer would show.
        const std::wstring numbered = L"New Diagram " + std::to_wstring(2 + random() % (pages.size() / 2 + 3));
        // Values 0 to 7 change names or the tree; the other six of the 14 create a page and check
        // its name, so the document tends to grow.
        switch (random() % 14) {
        case 0:
            if (some)
                some->setName(numbered.c_str());
            break;
        case 1:
            if (some)
                some->rename(L"Plan", nullptr, false);
            break;
        case 2:
            if (some) {
                UndoScope scope;
                some->rename(random() % 2 ? numbered.c_str() : L"Plan", scope.getUndoManager(), false);
            }
            break;
        // Only case 2 hands over a manager, so the steps replayed here are renames, perhaps of a
        // page that has since moved or left the tree.
        case 7:
            // Later, so that the name undo brings back may be the one a new page would take.
            if (random() % 2)
                UndoManager::getInstance(true)->undo();
            else
                UndoManager::getInstance(true)->redo();
            break;
        case 3:
            if (some) {
                kel::io::IAttributes* attributes = kel::io::createAttributes();
                attributes->addStringW("Name", numbered.c_str());
                some->deserializeAttributes(attributes, nullptr);
                attributes->drop();
            }
            break;
        case 4:
            if (some)
                some->removeFromParent(nullptr);
            break;
        case 5:
            if (some)
                some->setParent(random() % 2 ? static_cast<WebHierarchicalElement*>(folder) : document, nullptr);
            break;
        // Copies make duplicates: if two pages are called "New Diagram 3" and one is renamed, 3
        // must still count as taken.
        case 6:
            if (some) {
                // A copy of a named page joins the tree with its name.
                WebHierarchicalElement* copy = some->clone();
                document->addChild(copy, nullptr);
                copy->drop();
            }
            break;
        default: {
            // Must be worked out before createPage, because the new page itself takes the name.
            const std::wstring expected = expectedDefaultName(document);
            // About one page in three goes into the folder; numbers are still counted across the
            // whole document.
            Diagram* created = document->createPage(nullptr, random() % 3 ? nullptr : folder);
            ASSERT_EQ(std::wstring(created->getName()), expected) << "step " << step;
            break;
        }
        }
    }
    document->drop();
    UndoManager::getInstance(true)->clear();
}
