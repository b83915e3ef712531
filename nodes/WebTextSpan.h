#pragma once
// A run of text with one font: the children of a text node. A run may hold one
// hyperlink child, which changes the look it is measured and drawn with (a link
// style of the document, or the page's link colour and flags). Runs live only
// under text nodes and the classes derived from them.
#include "core/kelString.h"
#include "document/WebHierarchicalElement.h"
#include "render/SFontStyle.h"

class UndoManager;

class WebTextSpan : public WebHierarchicalElement {
public:
    // Empty text and default fonts; with a parent the run becomes its last child
    // (recorded when undo is given).
    WebTextSpan(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebTextSpan() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // The font under the prefix "fnt_", then "text", then the base attributes.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // A parentless run with the same attributes; the hyperlink is not copied.
    WebHierarchicalElement* clone() override;

    virtual const kel::core::stringw& getText() const;
    // Records nothing: callers record the change of the text themselves.
    virtual void setText(const kel::core::stringw& text);
    // With resolveLink and a hyperlink, the look of the link; otherwise the run's
    // own font. The result may be a member that the next call overwrites: never
    // hold two results at once.
    virtual const SFontStyle& getFont(bool resolveLink);
    // Recorded as an attribute snapshot; an equal font changes nothing.
    virtual void setFont(const SFontStyle& font, UndoManager* undo);

    // Same font (no difference at all) and no links, or equal links.
    bool hasSameStyle(const WebHierarchicalElement* other);

    // The text field itself, for undo records that write it back.
    kel::core::stringw* getTextField() { return &text; }

private:
    kel::core::stringw text;
    SFontStyle font;
    // Filled by getFont when a link changes the look; never saved.
    SFontStyle linkFont;
};
