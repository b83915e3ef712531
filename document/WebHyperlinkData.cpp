/*
 * Stores a link as an element whose type value decides which of its other fields count. Saving and
 * loading handle the link's own fields first and then pass on to the base class for the id, while
 * cloning copies the fields directly and leaves the id out. Comparison ignores the id too and
 * looks at the style and the fields that the link's type uses.
 */
#include "document/WebHyperlinkData.h"

#include "core/IAttributes.h"

using namespace kel;

WebHyperlinkData::WebHyperlinkData(WebHierarchicalElement* parent, UndoManager* undo)
    : WebHierarchicalElement(parent, undo)
{
}

ElementTypeId WebHyperlinkData::getType() const { return ETI_HYPERLINK; }

bool WebHyperlinkData::isType(ElementTypeId type) const
{
    return type == ETI_HYPERLINK || WebHierarchicalElement::isType(type);
}

const core::string<wchar_t>& WebHyperlinkData::getURL() const { return URL; }
void WebHyperlinkData::setURL(const core::string<wchar_t>& url) { URL = url; }
const core::string<wchar_t>& WebHyperlinkData::getTarget() const { return Target; }
void WebHyperlinkData::setTarget(const core::string<wchar_t>& target) { Target = target; }

// Writes every field whatever the link type is, so values the current type does not use survive a
// save and load.
void WebHyperlinkData::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out) {
        out->addInt("HyperlinkType", HyperlinkType);
        out->addInt("LinkedPage", LinkedPage);
        out->addStringW("URL", URL.c_str());
        out->addStringW("Target", Target.c_str());
        out->addInt("LinkStyleId", LinkStyleId);
        out->addInt("ActionTargetId", ActionTargetId);
        out->addInt("ActionType", ActionType);
    }
    WebHierarchicalElement::serializeAttributes(out, options);
}

void WebHyperlinkData::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (in) {
        // No presence tests: a missing key reads as 0 or the empty text.
        HyperlinkType = in->getInt("HyperlinkType");
        LinkedPage = in->getInt("LinkedPage");
        URL = in->getStringW("URL");
        Target = in->getStringW("Target");
        LinkStyleId = in->getInt("LinkStyleId");
        ActionTargetId = in->getInt("ActionTargetId");
        ActionType = in->getInt("ActionType");
    }
    // The base changes the id only when its key is present, so a set without one leaves the id as
    // it was.
    WebHierarchicalElement::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebHyperlinkData::clone()
{
    // The caller takes over the new reference. A field added to this class must be copied below as
    // well, since the copy does not go through the attributes.
    WebHyperlinkData* copy = new WebHyperlinkData(nullptr, nullptr);
    copy->URL = URL;
    copy->Target = Target;
    copy->HyperlinkType = HyperlinkType;
    copy->LinkedPage = LinkedPage;
    copy->LinkStyleId = LinkStyleId;
    copy->ActionTargetId = ActionTargetId;
    copy->ActionType = ActionType;
    return copy;
}

bool WebHyperlinkData::operator==(const WebHyperlinkData* other) const
{
    if (!other || other->HyperlinkType != HyperlinkType || other->LinkStyleId != LinkStyleId)
        return false;
    switch (HyperlinkType) {
    case LINK_URL:
    case LINK_FILE:
        return URL == other->URL && Target == other->Target;
    case LINK_PAGE:
        // Two page links to 120 with the same Target are equal even when their URL texts differ.
        return LinkedPage == other->LinkedPage && Target == other->Target;
    case LINK_ACTION:
        return ActionTargetId == other->ActionTargetId && ActionType == other->ActionType;
    default:
        return false;
    }
}
