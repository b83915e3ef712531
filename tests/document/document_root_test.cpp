// The document root: its keys in each form, the image folder rule and the
// factories of pages, mind maps, folders and page templates.
#include <gtest/gtest.h>

#include "core/IAttributes.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebMindMap.h"
#include "document/WebStylePage.h"
#include "docformat_test_nodes.h"

using namespace kel;

namespace {

// Names come back in the order the set holds them, so comparing two lists checks the order as well
// as the presence of keys.
std::vector<std::string> keysOf(io::IAttributes* a)
{
    std::vector<std::string> keys;
    for (u32 i = 0; i < a->getAttributeCount(); ++i)
        keys.push_back(a->getAttributeName(static_cast<s32>(i)));
    return keys;
}

TEST(DocumentRoot, NewDocumentDefaults)
{
    WebDocument* d = new WebDocument();
    EXPECT_TRUE(d->getFilePath().empty());
    EXPECT_EQ(d->getActivePageId(), -1);
    EXPECT_TRUE(d->getImageSubDirectory() == L"skm_images");
    EXPECT_TRUE(d->getHTMLEncodeUnicodeCharacters());
    EXPECT_FALSE(d->getUseExternalCSS());
    EXPECT_EQ(d->getChildren().size(), 0u);
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(d->getType(), ETI_DOCUMENT);
    // ETI_UNKNOWN has to match although getType gives ETI_DOCUMENT, while another concrete type
    // such as ETI_PAGE must not.
    EXPECT_TRUE(d->isType(ETI_UNKNOWN));
    EXPECT_FALSE(d->isType(ETI_PAGE));
    // A document is not copied: clone gives null, so there is nothing to drop here.
    EXPECT_EQ(d->clone(), nullptr);
    EXPECT_FALSE(d->isDamaged());
    d->drop();
}

TEST(DocumentRoot, KeysInEachForm)
{
    WebDocument* d = new WebDocument();
    // With a password set, its absence from the three lists below shows that the key is left out,
    // not merely that the value was empty.
    d->setInternetUploadPassword(L"secret");
    struct Case {
        u32 flags;
        std::vector<std::string> keys;
    } cases[] = {
        {ATTRIBUTE_OPTION_PERSISTENT,
         {"Id", "ActivePageId", "LocalPublishTarget", "InternetUploadAdress", "InternetUploadUserName",
          "InternetUploadSavePassword", "ImageSubDirectory", "UseExternalCSS", "HTMLEncodeUnicodeCharacters"}},
        {ATTRIBUTE_OPTION_PROPERTY_WINDOW,
         {"LocalPublishTarget", "ImageSubDirectory", "UseExternalCSS", "HTMLEncodeUnicodeCharacters"}},
        {0, {"Id", "LocalPublishTarget", "ImageSubDirectory", "UseExternalCSS", "HTMLEncodeUnicodeCharacters"}},
    };
    for (const Case& c : cases) {
        // A new set for each case, as keys left from the case before would show up in the
        // comparison.
        io::IAttributes* a = io::createAttributes();
        AttributeOptions options(c.flags);
        d->serializeAttributes(a, &options);
        // The persistent form has all nine keys. The property window loses Id, the active page and
        // the upload keys, and flags of 0 give the window's four keys with Id in front.
        EXPECT_EQ(keysOf(a), c.keys) << "flags " << c.flags;
        a->drop();
    }
    d->drop();
}

TEST(DocumentRoot, ReadingKeys)
{
    WebDocument* d = new WebDocument();
    io::IAttributes* a = io::createAttributes();
    // The set leaves out ActivePageId, ImageSubDirectory and HTMLEncodeUnicodeCharacters; the
    // checks on those three below show what a missing key does, which is not the same for each.
    a->addInt("Id", 4321);
    // The key is spelled with one d, as the writer spells it in KeysInEachForm; the two have to
    // stay alike.
    a->addStringW("InternetUploadAdress", L"ftp://example");
    a->addStringW("InternetUploadPassword", L"from an old file");
    a->addBool("UseExternalCSS", true);
    AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    d->deserializeAttributes(a, &persistent);
    EXPECT_EQ(d->getId(), 4321);
    EXPECT_TRUE(d->getInternetUploadAddress() == L"ftp://example");
    // A password in clear text from a file is not kept.
    EXPECT_TRUE(d->getInternetUploadPassword().empty());
    EXPECT_TRUE(d->getUseExternalCSS());
    // Without a presence test: a block without the key gives 0.
    EXPECT_EQ(d->getActivePageId(), 0);
    // A persistent block without the folder key does not keep the skm_images of a new document but
    // switches to this other name.
    EXPECT_TRUE(d->getImageSubDirectory() == L"qzw_images");
    // Missing keys keep their values.
    EXPECT_TRUE(d->getHTMLEncodeUnicodeCharacters());
    a->drop();

    // Other forms do not touch the active page.
    d->setActivePageId(55);
    a = io::createAttributes();
    AttributeOptions window(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    // The set is empty, which in the persistent form would have turned the active page into 0.
    d->deserializeAttributes(a, &window);
    EXPECT_EQ(d->getActivePageId(), 55);
    a->drop();
    d->drop();
}

// White space at both ends goes first, then letters become lower case and each character other
// than a-z, digits and underscore becomes one underscore. " My Images! " is cut to "My Images!"
// and ends as "my_images_". A name of white space alone ends up empty and does not fall back to a
// default.
TEST(DocumentRoot, ImageFolderIsSanitisedWhenRead)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* expected;
    } cases[] = {
        {L" My Images! ", L"my_images_"},
        {L"Bilder-2024", L"bilder_2024"},
        {L" \t\r\n ", L""},
        {L"\u00c4pfel", L"_pfel"},
        {L"ok_name", L"ok_name"},
    };
    for (const Case& c : cases) {
        // Each case reads into a new document, so no folder name is carried over from the case
        // before.
        WebDocument* d = new WebDocument();
        io::IAttributes* a = io::createAttributes();
        a->addStringW("ImageSubDirectory", c.stored);
        AttributeOptions options(ATTRIBUTE_OPTION_PERSISTENT);
        d->deserializeAttributes(a, &options);
        EXPECT_TRUE(d->getImageSubDirectory() == c.expected) << core::wideToUTF8(c.stored).c_str();
        a->drop();
        d->drop();
    }
}

TEST(DocumentRoot, FactoriesNameUniquelyUnderTheRightParent)
{
    WebDocument* d = new WebDocument();
    Diagram* p1 = d->createPage(nullptr);
    Diagram* p2 = d->createPage(nullptr);
    WebFolder* folder = d->createFolder(nullptr);
    Diagram* p3 = d->createPage(nullptr, folder);
    // The first page already has the number 2, unlike the first folder, which gets the bare name.
    // The numbers run on across parents: p3 lies in the folder and still follows p2.
    EXPECT_STREQ(p1->getName(), L"New Diagram 2");
    EXPECT_STREQ(p2->getName(), L"New Diagram 3");
    EXPECT_STREQ(p3->getName(), L"New Diagram 4");
    EXPECT_EQ(p3->getParent(), folder);
    EXPECT_STREQ(folder->getName(), L"Folder") << "the first folder has no number";
    WebFolder* nested = d->createFolder(nullptr, folder);
    EXPECT_EQ(nested->getParent(), folder);
    EXPECT_STREQ(nested->getName(), L"Folder 2") << "folders anywhere in the document count";
    EXPECT_STREQ(d->createFolder(nullptr)->getName(), L"Folder 3");
    folder->setName(L"Drafts");
    // The names in use are now Drafts, Folder 2 and Folder 3. The plain name is tried again first,
    // so the result is not Folder 4.
    EXPECT_STREQ(d->createFolder(nullptr)->getName(), L"Folder") << "the plain name is free again";

    WebMindMap* map = d->createMindMap(nullptr);
    // Each kind counts on its own base name: three pages exist by now, yet the first mind map gets
    // 2.
    EXPECT_STREQ(map->getName(), L"New Topic 2");
    // Always directly below the document.
    WebStylePage* style = d->createStylePage(nullptr);
    EXPECT_EQ(style->getParent(), d);
    EXPECT_STREQ(style->getName(), L"DiagramTemplate 2");
    // The tree holds the only reference.
    EXPECT_EQ(p1->getReferenceCount(), 1);
    // Only a lower bound is checked, so the test does not depend on how many ids were handed out
    // before it.
    EXPECT_GE(p1->getId(), 101);
    // Only the document is dropped. The factories' pointers are borrowed, as the count of 1 on p1
    // shows, and a drop on p1 would take away the tree's own reference.
    d->drop();
}

} // namespace
