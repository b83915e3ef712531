#pragma once
// A named look for linked text: a colour and an underline flag for each of
// the four link states. Only the normal state is used for drawing.
#include "core/SColor.h"
#include "core/kelString.h"
#include "document/WebHierarchicalElement.h"

class UndoManager;

class WebLinkStyle : public WebHierarchicalElement {
public:
    WebLinkStyle(WebHierarchicalElement* parent, UndoManager* undo);

    const wchar_t* getName() const override;
    void setName(const wchar_t* name) override;
    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // The clone keeps the source's id, so a link naming one names both.
    WebHierarchicalElement* clone() override;

    virtual void writeState(const char* prefix, kel::video::SColor color, kel::s32 flags,
                            kel::io::IAttributes* out, const AttributeOptions* options);
    virtual void readState(const char* prefix, kel::video::SColor& color, kel::s32& flags,
                           kel::io::IAttributes* in, const AttributeOptions* options);

    kel::video::SColor getNormalColor() const { return NormalColor; }
    kel::s32 getNormalFlags() const { return NormalFlags; }
    kel::video::SColor getActiveColor() const { return ActiveColor; }
    kel::s32 getActiveFlags() const { return ActiveFlags; }
    kel::video::SColor getHoverColor() const { return HoverColor; }
    kel::s32 getHoverFlags() const { return HoverFlags; }
    kel::video::SColor getVisitedColor() const { return VisitedColor; }
    kel::s32 getVisitedFlags() const { return VisitedFlags; }
    void setNormal(kel::video::SColor color, kel::s32 flags) { NormalColor = color; NormalFlags = flags; }
    void setActive(kel::video::SColor color, kel::s32 flags) { ActiveColor = color; ActiveFlags = flags; }
    void setHover(kel::video::SColor color, kel::s32 flags) { HoverColor = color; HoverFlags = flags; }
    void setVisited(kel::video::SColor color, kel::s32 flags) { VisitedColor = color; VisitedFlags = flags; }

protected:
    kel::core::string<wchar_t> Name;
    kel::video::SColor NormalColor{255, 160, 31, 203};
    kel::s32 NormalFlags = 4;
    kel::video::SColor ActiveColor{255, 128, 24, 203};
    kel::s32 ActiveFlags = 4;
    // The hover colour is stored with alpha 0, as documents have always had it.
    kel::video::SColor HoverColor{0, 227, 180, 243};
    kel::s32 HoverFlags = 4;
    kel::video::SColor VisitedColor{255, 128, 0, 128};
    kel::s32 VisitedFlags = 4;
};
