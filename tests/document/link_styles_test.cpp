// Link styles and hyperlinks: their attribute forms, equality and clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IAttributes.h"
#include "document/WebHyperlinkData.h"
#include "document/WebLinkStyle.h"
#include "node_test_support.h"

namespace {

using kel::video::SColor;

TEST(LinkStyle, WritesTenKeysNameFirstAndIdLast)
{
    WebLinkStyle style(nullptr, nullptr);
    style.setName(L"Fancy");
    kel::io::IAttributes* out = kel::io::createAttributes();
    style.serializeAttributes(out, nullptr);
    // The comparison covers order as well as presence: the name, a colour and an underline key for
    // each of four states, then the id, which makes 1 + 8 + 1 = 10 keys.
    const std::vector<std::string> expected = {"Name",         "Color",       "Underline",    "HoverColor",
                                               "HoverUnderline", "ActiveColor", "ActiveUnderline",
                                               "VisitedColor", "VisitedUnderline", "Id"};
    EXPECT_EQ(attributeNames(out), expected);
    EXPECT_EQ(out->getColor("Color"), SColor(255, 160, 31, 203));
    EXPECT_TRUE(out->getBool("Underline"));
    // The default hover colour has alpha 0, and it is written with that alpha rather than being
    // made opaque.
    EXPECT_EQ(out->getColor("HoverColor"), SColor(0, 227, 180, 243));
    EXPECT_EQ(out->getColor("ActiveColor"), SColor(255, 128, 24, 203));
    EXPECT_EQ(out->getColor("VisitedColor"), SColor(255, 128, 0, 128));
    out->drop();
}

TEST(LinkStyle, ReadingWithoutPresenceTestsClearsMissingStates)
{
    WebLinkStyle style(nullptr, nullptr);
    style.setName(L"Old");
    // Only the hover state is supplied. Everything else is still read and comes back empty or
    // zero, so a partial attribute set resets a style instead of patching it.
    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addColor("HoverColor", SColor(255, 1, 2, 3));
    in->addBool("HoverUnderline", false);
    style.deserializeAttributes(in, nullptr);
    EXPECT_STREQ(style.getName(), L"");
    // All four channels are zero, alpha included. The constructor's default of (255, 160, 31, 203)
    // does not survive the read.
    EXPECT_EQ(style.getNormalColor(), SColor(0u));
    EXPECT_EQ(style.getNormalFlags(), 0);
    EXPECT_EQ(style.getHoverColor(), SColor(255, 1, 2, 3));
    EXPECT_EQ(style.getHoverFlags(), 0);
    in->drop();
}

TEST(LinkStyle, StateHelpersIgnoreNullArguments)
{
    WebLinkStyle style(nullptr, nullptr);
    kel::io::IAttributes* set = kel::io::createAttributes();
    // One call lacks the key and the next lacks the target; neither may add an attribute or crash.
    style.writeState(nullptr, SColor(255, 1, 1, 1), 4, set, nullptr);
    style.writeState("X", SColor(255, 1, 1, 1), 4, nullptr, nullptr);
    EXPECT_EQ(set->getAttributeCount(), 0u);
    // Recognisable starting values, so that a read which wrongly stored a zero would show up in
    // the checks below.
    SColor c(255, 9, 9, 9);
    kel::s32 flags = 4;
    style.readState(nullptr, c, flags, set, nullptr);
    EXPECT_EQ(c, SColor(255, 9, 9, 9));
    EXPECT_EQ(flags, 4);
    set->drop();
}

TEST(LinkStyle, CloneKeepsNameStatesAndId)
{
    WebLinkStyle style(nullptr, nullptr);
    style.setName(L"Blue");
    // Both values differ from a new style's defaults, so a clone that merely constructed a fresh
    // style would fail.
    style.setNormal(SColor(255, 0, 0, 255), 0);
    style.setId(777);
    WebHierarchicalElement* copy = style.clone();
    ASSERT_NE(copy, nullptr);
    // The static cast below is valid only if this holds, so a mismatch ends the test here.
    ASSERT_TRUE(copy->isType(style.getType()));
    WebLinkStyle* c = static_cast<WebLinkStyle*>(copy);
    EXPECT_STREQ(c->getName(), L"Blue");
    EXPECT_EQ(c->getNormalColor(), SColor(255, 0, 0, 255));
    EXPECT_EQ(c->getNormalFlags(), 0);
    // A cloned style keeps its id, while a cloned hyperlink does not.
    EXPECT_EQ(c->getId(), 777);
    copy->drop();
}

TEST(Hyperlink, NewLinkWritesItsDefaultsThenTheId)
{
    WebHyperlinkData link(nullptr, nullptr);
    kel::io::IAttributes* out = kel::io::createAttributes();
    link.serializeAttributes(out, nullptr);
    const std::vector<std::string> expected = {"HyperlinkType", "LinkedPage",     "URL",        "Target",
                                               "LinkStyleId",   "ActionTargetId", "ActionType", "Id"};
    EXPECT_EQ(attributeNames(out), expected);
    EXPECT_EQ(out->getInt("HyperlinkType"), 1);
    EXPECT_EQ(out->getInt("LinkedPage"), -1);
    // A new link's address is not empty: it starts with the scheme. Code testing for "no address"
    // cannot rely on an empty string.
    EXPECT_EQ(out->getStringW("URL"), kel::core::string<wchar_t>(L"http://"));
    EXPECT_EQ(out->getStringW("Target"), kel::core::string<wchar_t>(L""));
    EXPECT_EQ(out->getInt("LinkStyleId"), -1);
    EXPECT_EQ(out->getInt("ActionTargetId"), -1);
    EXPECT_EQ(out->getInt("ActionType"), -1);
    out->drop();
}

TEST(Hyperlink, MissingKeysReadAsZeroAndEmpty)
{
    WebHyperlinkData link(nullptr, nullptr);
    kel::io::IAttributes* in = kel::io::createAttributes();
    in->addInt("LinkedPage", 55);
    link.deserializeAttributes(in, nullptr);
    EXPECT_EQ(link.getHyperlinkType(), 0);
    EXPECT_EQ(link.getLinkedPage(), 55);
    EXPECT_EQ(link.getURL(), kel::core::string<wchar_t>(L""));
    EXPECT_EQ(link.getLinkStyleId(), 0);
    in->drop();
}

TEST(Hyperlink, EqualityComparesTheFieldsOfItsType)
{
    // Only what varies is listed. Link A always has page 10 and action type 0, and both links
    // share the type and action target 20, so a row describes how B departs from A.
    struct Case {
        const char* what;
        kel::s32 type;
        const wchar_t* urlA;
        const wchar_t* urlB;
        const wchar_t* targetA;
        const wchar_t* targetB;
        kel::s32 pageB;
        kel::s32 actionB;
        bool equal;
    };
    // Type 1 is decided by the address and type 4 also looks at the target. Type 2 compares page
    // and target but not the address. Type 3 compares the action: its "URL ignored" row differs in
    // address, target and page (10 against 11) and is still equal. Type 5 is not a known type and
    // compares unequal even with identical fields.
    const Case cases[] = {
        {"same address", 1, L"http://a", L"http://a", L"", L"", 10, 0, true},
        {"other address", 1, L"http://a", L"http://b", L"", L"", 10, 0, false},
        {"file, other target", 4, L"f", L"f", L"_self", L"_top", 10, 0, false},
        {"page, other target", 2, L"x", L"x", L"_self", L"_top", 10, 0, false},
        {"page, other page", 2, L"x", L"x", L"", L"", 11, 0, false},
        {"page, URL ignored", 2, L"x", L"y", L"", L"", 10, 0, true},
        {"action, URL ignored", 3, L"x", L"y", L"a", L"b", 11, 0, true},
        {"action, other action", 3, L"x", L"x", L"", L"", 10, 1, false},
        {"unknown type", 5, L"x", L"x", L"", L"", 10, 0, false},
    };
    for (const Case& c : cases) {
        WebHyperlinkData a(nullptr, nullptr), b(nullptr, nullptr);
        a.setHyperlinkType(c.type);
        b.setHyperlinkType(c.type);
        a.setURL(c.urlA);
        b.setURL(c.urlB);
        a.setTarget(c.targetA);
        b.setTarget(c.targetB);
        a.setLinkedPage(10);
        b.setLinkedPage(c.pageB);
        a.setActionTargetId(20);
        b.setActionTargetId(20);
        a.setActionType(0);
        b.setActionType(c.actionB);
        // The right-hand side is a pointer, but the contents are compared, not the addresses.
        EXPECT_EQ(a == &b, c.equal) << c.what;
    }
    WebHyperlinkData a(nullptr, nullptr), b(nullptr, nullptr);
    EXPECT_TRUE(a == &b);
    EXPECT_FALSE(a == nullptr);
    // The link style counts too: 300 against the default -1 makes two otherwise equal links
    // differ.
    b.setLinkStyleId(300);
    EXPECT_FALSE(a == &b);
    a.setHyperlinkType(5);
    // A link of an unknown type is not even equal to itself, so this comparison must not be used
    // to find an object by identity.
    EXPECT_FALSE(a == &a);
}

TEST(Hyperlink, CloneCopiesTheLinkButNotTheId)
{
    WebHyperlinkData link(nullptr, nullptr);
    // Equality for type 3 ignores address, target and page. That is why those fields are checked
    // one by one further down, after the comparison has passed.
    link.setHyperlinkType(3);
    link.setActionTargetId(4711);
    link.setActionType(1);
    link.setURL(L"http://example.org");
    link.setTarget(L"_blank");
    link.setLinkStyleId(150);
    link.setLinkedPage(160);
    link.setId(999);
    WebHierarchicalElement* copy = link.clone();
    ASSERT_NE(copy, nullptr);
    WebHyperlinkData* c = static_cast<WebHyperlinkData*>(copy);
    EXPECT_TRUE(*c == link);
    EXPECT_EQ(c->getURL(), link.getURL());
    EXPECT_EQ(c->getTarget(), link.getTarget());
    EXPECT_EQ(c->getLinkedPage(), 160);
    EXPECT_EQ(c->getLinkStyleId(), 150);
    // The id stays with the original, so a copy can live beside it without two elements sharing an
    // id.
    EXPECT_NE(c->getId(), 999);
    copy->drop();
}

} // namespace

namespace {

TEST(Hyperlink, NodeCarriesACloneOfTheLinkItIsGiven)
{
    WebHierarchicalElement* page = new WebHierarchicalElement(nullptr, nullptr);
    WebHierarchicalElement* node = new WebHierarchicalElement(page, nullptr);
    WebHyperlinkData link(nullptr, nullptr);
    link.setURL(L"https://example.org/");
    // The node keeps a clone, so the caller's link may be a local variable and later changes to it
    // do not reach the node.
    node->setHyperlink(&link, nullptr);
    WebHyperlinkData* attached = node->getHyperlink();
    ASSERT_NE(attached, nullptr);
    EXPECT_NE(attached, &link);
    EXPECT_TRUE(*attached == link);
    // The clone hangs below the node as its parent.
    EXPECT_EQ(attached->getParent(), node);
    // Null removes the link. The pointer in attached is borrowed from the node and must not be
    // used after this.
    node->setHyperlink(nullptr, nullptr);
    EXPECT_EQ(node->getHyperlink(), nullptr);
    // The node was created with a reference for this test besides the one its parent holds, so
    // both the node and the page have to be dropped.
    node->drop();
    page->drop();
}

} // namespace
