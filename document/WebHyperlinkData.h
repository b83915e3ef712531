#pragma once
// The link of one node or text span, attached as its child: a web address,
// a page or anchor of this document, an action on an element, or a file.
#include "core/kelString.h"
#include "document/WebHierarchicalElement.h"

class UndoManager;

class WebHyperlinkData : public WebHierarchicalElement {
public:
    enum EHyperlinkType : kel::s32 { LINK_URL = 1, LINK_PAGE = 2, LINK_ACTION = 3, LINK_FILE = 4 };

    WebHyperlinkData(WebHierarchicalElement* parent, UndoManager* undo);

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // A copy with a fresh id of its own.
    WebHierarchicalElement* clone() override;

    virtual const kel::core::string<wchar_t>& getURL() const;
    virtual void setURL(const kel::core::string<wchar_t>& url);
    virtual const kel::core::string<wchar_t>& getTarget() const;
    virtual void setTarget(const kel::core::string<wchar_t>& target);

    kel::s32 getHyperlinkType() const { return HyperlinkType; }
    void setHyperlinkType(kel::s32 type) { HyperlinkType = type; }
    kel::s32 getLinkedPage() const { return LinkedPage; }
    void setLinkedPage(kel::s32 id) { LinkedPage = id; }
    kel::s32 getLinkStyleId() const { return LinkStyleId; }
    void setLinkStyleId(kel::s32 id) { LinkStyleId = id; }
    kel::s32 getActionTargetId() const { return ActionTargetId; }
    void setActionTargetId(kel::s32 id) { ActionTargetId = id; }
    kel::s32 getActionType() const { return ActionType; }
    void setActionType(kel::s32 type) { ActionType = type; }

    // Whether two links lead to the same place (neighbouring spans merge then).
    // False for a null link and for types outside 1-4, even against itself.
    bool operator==(const WebHyperlinkData* other) const;
    bool operator==(const WebHyperlinkData& other) const { return *this == &other; }

protected:
    kel::core::string<wchar_t> URL{L"http://"};
    kel::core::string<wchar_t> Target;
    kel::s32 HyperlinkType = LINK_URL;
    kel::s32 LinkedPage = -1;
    kel::s32 LinkStyleId = -1;
    kel::s32 ActionTargetId = -1;
    kel::s32 ActionType = -1;
};
