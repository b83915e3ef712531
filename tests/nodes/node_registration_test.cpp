// The node library's one registration makes every node class the factory needs,
// preset tags included, so a loaded document never meets an unknown node tag.
#include <gtest/gtest.h>
#include "document/WebElementFactory.h"
#include "document/WebHierarchicalElement.h"

namespace {

TEST(NodeRegistration, EveryRequiredTagHasACreator)
{
    registerNodeTypes();
    kel::core::dynarray<ElementTypeId> missing;
    EXPECT_TRUE(findUnregisteredElementTypes(missing));
    EXPECT_EQ(missing.size(), 0u);
}

TEST(NodeRegistration, EachTagMakesItsOwnClass)
{
    registerNodeTypes();
    const char* const tags[] = {"text", "span", "shap", "sha1", "sha9", "imge", "line", "lin2", "lin6",
                                "lpnt", "mply", "tabl", "tcll", "nanc", "mmnd", "mmrt"};
    for (const char* text : tags) {
        const ElementTypeId tag = makeElementTypeId(text[0], text[1], text[2], text[3]);
        WebHierarchicalElement* element = createElement(tag, nullptr, nullptr);
        ASSERT_NE(element, nullptr) << text;
        EXPECT_EQ(element->getType(), getPresetBaseType(tag)) << text;
        EXPECT_TRUE(element->isType(getPresetBaseType(tag))) << text;
        element->drop();
    }
}

} // namespace
