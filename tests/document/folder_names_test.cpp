// Folder names, renames and web paths.
#include <gtest/gtest.h>

#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "document/WebFolder.h"
#include "node_test_support.h"

namespace {

// The fixture owns the root and the root owns what the tests put below it, so dropping the root in
// TearDown releases the folders as well.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { root = new NodeTestRoot(nullptr, nullptr); }
    void TearDown() override { root->drop(); }

    // Returns a borrowed pointer: after the drop only the parent holds the folder, so callers must
    // not drop it again. A null parent means the root. The name is set without a uniqueness check,
    // which lets tests build siblings with equal names.
    WebFolder* folder(const wchar_t* name, WebHierarchicalElement* parent = nullptr)
    {
        WebFolder* f = new WebFolder(parent ? parent : root, nullptr);
        f->setName(name);
        f->drop();
        return f;
    }

    NodeTestRoot* root = nullptr;
};

TEST_F(FolderTest, UniquenessIsCaseSensitiveAndCountsEverySibling)
{
    WebFolder* docs = folder(L"Docs");
    WebFolder* other = folder(L"docs");
    // With true, the folder may ask for its own name, and the sibling "Docs" does not clash
    // because its case differs. With false, the same question is answered with no.
    EXPECT_TRUE(other->isNameUnique(L"docs", true));
    EXPECT_FALSE(other->isNameUnique(L"docs", false));
    EXPECT_FALSE(other->isNameUnique(L"Docs", true));
    Diagram* page = new Diagram(root, nullptr);
    page->setName(L"Plan");
    page->drop();
    // Pages and folders share one set of names, so the page "Plan" blocks the folder.
    EXPECT_FALSE(docs->isNameUnique(L"Plan", true));
    EXPECT_TRUE(docs->isNameUnique(L"plan", true));
    // Without a parent there are no siblings to clash with.
    WebFolder loose(nullptr, nullptr);
    EXPECT_TRUE(loose.isNameUnique(L"Docs", true));
}

TEST_F(FolderTest, PageAndFolderDifferingInCaseDependOnWhoIsRenamedLast)
{
    Diagram* page = new Diagram(root, nullptr);
    page->setName(L"Plan");
    page->drop();
    WebFolder* f = folder(L"x");
    // The folder compares with case, so "PLAN" is free beside the page "Plan". The page's own
    // rename ignores case, so "plan" then clashes with the folder "PLAN" and the page keeps its
    // name.
    EXPECT_TRUE(f->rename(L"PLAN", nullptr, true));
    EXPECT_FALSE(page->rename(L"plan", nullptr, true));
    EXPECT_STREQ(page->getName(), L"Plan");
}

TEST_F(FolderTest, RenameMakesTheNameSafeOnlyWhenUniquenessIsRequired)
{
    WebFolder* f = folder(L"old");
    EXPECT_TRUE(f->rename(L"a:b", nullptr, true));
    EXPECT_STREQ(f->getName(), L"a_b");
    EXPECT_TRUE(f->rename(L"a:b", nullptr, false));
    EXPECT_STREQ(f->getName(), L"a:b");
    folder(L"taken");
    // This sibling is what "c:d" turns into once the colon is replaced, so the clash shows only if
    // the name is made safe before comparing.
    folder(L"c_d");
    // Asked before renaming, the same answer, the name made safe first.
    EXPECT_TRUE(f->isNameTakenBeside(L"taken"));
    EXPECT_TRUE(f->isNameTakenBeside(L"c:d"));
    EXPECT_FALSE(f->isNameTakenBeside(L"Taken"));
    EXPECT_FALSE(f->rename(L"c:d", nullptr, true));
    EXPECT_FALSE(f->rename(L"taken", nullptr, true));
    EXPECT_STREQ(f->getName(), L"a:b");
    // Without the uniqueness requirement the rename succeeds and leaves two siblings called
    // "taken".
    EXPECT_TRUE(f->rename(L"taken", nullptr, false));
}

TEST_F(FolderTest, RenameWithUndoRestoresTheOldName)
{
    WebFolder* f = folder(L"Before");
    {
        // The scope has to end before undo is called, hence the inner block.
        UndoScope scope;
        EXPECT_TRUE(f->rename(L"After", scope.getUndoManager(), false));
    }
    EXPECT_STREQ(f->getName(), L"After");
    UndoManager::getInstance(true)->undo();
    EXPECT_STREQ(f->getName(), L"Before");
    UndoManager::getInstance(true)->redo();
    EXPECT_STREQ(f->getName(), L"After");
    UndoManager::getInstance(true)->clear();
}

TEST_F(FolderTest, MakeNameUniqueAppendsTheFirstFreeNumber)
{
    folder(L"Folder");
    folder(L"Folder1");
    WebFolder* f = folder(L"Folder");
    // "Folder" and "Folder1" are both in use, so 2 is the first number that fits.
    f->makeNameUnique();
    EXPECT_STREQ(f->getName(), L"Folder2");
    WebFolder* g = folder(L"Plan.old");
    folder(L"Plan.old");
    // The number goes at the very end, not in front of the dot.
    g->makeNameUnique();
    EXPECT_STREQ(g->getName(), L"Plan.old1");
}

TEST_F(FolderTest, PathJoinsLowerCasedSafeComponentsOfFolderAncestors)
{
    WebFolder* docs = folder(L"Docs");
    WebFolder* old = folder(L"Old Plans", docs);
    // The root adds no component of its own. Each folder name is lower-cased and its space becomes
    // an underscore.
    EXPECT_EQ(old->getPath(), kel::core::string<wchar_t>(L"docs/old_plans"));
    WebFolder* unnamed = folder(L"", docs);
    // A folder with an empty name uses its id as the component, so its path does not get an empty
    // part.
    unnamed->setId(300);
    EXPECT_EQ(unnamed->getPathComponent(), kel::core::string<wchar_t>(L"300"));
    EXPECT_EQ(unnamed->getPath(), kel::core::string<wchar_t>(L"docs/300"));
}

TEST_F(FolderTest, AttributesWriteIdThenNameAndTheWindowFormRefusesClashes)
{
    WebFolder* f = folder(L"Docs");
    folder(L"Taken");
    kel::io::IAttributes* out = kel::io::createAttributes();
    f->serializeAttributes(out, nullptr);
    ASSERT_EQ(out->getAttributeCount(), 2u);
    EXPECT_STREQ(out->getAttributeName(0), "Id");
    EXPECT_STREQ(out->getAttributeName(1), "Name");
    out->drop();

    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addStringW("Name", L"Taken");
    AttributeOptions window;
    // With these options a name already used by a sibling is refused and the old one stays.
    // Without options the same attributes are taken as they are, clash or not.
    window.flags = 2;
    f->deserializeAttributes(in, &window);
    EXPECT_STREQ(f->getName(), L"Docs");
    f->deserializeAttributes(in, nullptr);
    EXPECT_STREQ(f->getName(), L"Taken");
    in->drop();
}

TEST_F(FolderTest, FoldersAreNotCloned)
{
    WebFolder* f = folder(L"Docs");
    EXPECT_EQ(f->clone(), nullptr);
}

} // namespace
