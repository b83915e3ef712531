/*
 * Keeps a run's text and own font, and works out the font it shows when a hyperlink applies. The
 * own font is what gets saved, compared and changed; the link look is rebuilt in a separate member
 * on each request that needs it. Font changes are bracketed by an attribute snapshot, while text
 * changes are stored directly.
 */
#include "nodes/WebTextSpan.h"

#include "core/IAttribute.h"
#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/WebHyperlinkData.h"
#include "document/WebLinkStyle.h"

namespace {

// Keys read for every element of this kind, hashed at compile time.
constexpr kel::io::AttributeKey kTextKey("text");
const wchar_t* const kFontPrefix = L"fnt_";
}

WebTextSpan::WebTextSpan(WebHierarchicalElement* parent, UndoManager* undo) : WebHierarchicalElement(parent, undo) {}

WebTextSpan::~WebTextSpan() = default;

ElementTypeId WebTextSpan::getType() const { return ETI_TEXT_SPAN; }

// The base class is not asked, so just these two ids match.
bool WebTextSpan::isType(ElementTypeId type) const { return type == ETI_TEXT_SPAN || type == ETI_UNKNOWN; }

void WebTextSpan::serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    font.writeToAttributes(kFontPrefix, out, options);
    out->addStringW("text", text.c_str());
    WebHierarchicalElement::serializeAttributes(out, options);
}

void WebTextSpan::deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options)
{
    // Unlike a missing "text" key, which empties the run, null attributes leave everything
    // untouched, base attributes included.
    if (!in)
        return;
    // Made once: every span of a document reads its font under this prefix.
    static const SFontStyle::AttributeKeys fontKeys(kFontPrefix);
    font.readFromAttributes(fontKeys, in, options);
    const kel::io::IAttribute* a = in->findValue(kTextKey);
    text = a ? a->getStringW() : kel::core::stringw();
    WebHierarchicalElement::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebTextSpan::clone()
{
    WebTextSpan* copy = new WebTextSpan(nullptr, nullptr);
    copyAttributesTo(copy);
    return copy;
}

const kel::core::stringw& WebTextSpan::getText() const { return text; }

void WebTextSpan::setText(const kel::core::stringw& newText) { text = newText; }

const SFontStyle& WebTextSpan::getFont(bool resolveLink)
{
    if (!resolveLink)
        return font;
    WebHyperlinkData* link = getHyperlink();
    if (!link)
        return font;
    // An id of -1 means the link names no style. An id that finds nothing, or an element of
    // another type, also falls through to the page's link colour and flags below.
    if (link->getLinkStyleId() != -1) {
        WebHierarchicalElement* found = getRoot()->getChildById(link->getLinkStyleId());
        if (found && found->getType() == ETI_LINK_STYLE) {
            WebLinkStyle* style = static_cast<WebLinkStyle*>(found);
            // Start again from the own font each time: flags are added to what is there, so
            // without this copy those of an earlier link look would linger.
            linkFont = font;
            linkFont.color = style->getNormalColor();
            linkFont.addFlags(static_cast<kel::u32>(style->getNormalFlags()));
            return linkFont;
        }
    }
    // Every class that answers the page test is a Diagram; anything else keeps the own font.
    Diagram* diagram = dynamic_cast<Diagram*>(getPage(false));
    // With no such page, for example in a detached run, there is no link colour to take.
    if (!diagram)
        return font;
    linkFont = font;
    linkFont.color = diagram->getLinkColor();
    linkFont.addFlags(static_cast<kel::u32>(diagram->getLinkFontFlags()));
    return linkFont;
}

void WebTextSpan::setFont(const SFontStyle& newFont, UndoManager* undo)
{
    if (!(newFont != font))
        return;
    kel::io::IAttributes* before = nullptr;
    // The snapshot has to be opened while font still holds the old value and closed after the
    // assignment, so that it spans the change.
    beginAttributeChange(before, undo);
    font = newFont;
    endAttributeChange(before, undo);
}

bool WebTextSpan::hasSameStyle(const WebHierarchicalElement* other)
{
    if (!other || !other->isType(ETI_TEXT_SPAN))
        return false;
    WebTextSpan* span = const_cast<WebTextSpan*>(static_cast<const WebTextSpan*>(other));
    if (span->font != font)
        return false;
    WebHyperlinkData* mine = getHyperlink();
    WebHyperlinkData* theirs = span->getHyperlink();
    // Past this point at least one run has a link, so a run with a link never matches one without.
    if (!mine && !theirs)
        return true;
    return mine && theirs && *mine == theirs;
}
