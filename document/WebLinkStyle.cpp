/*
 * Keeps a named text style with a colour and an underline flag for each link state, and moves it
 * in and out of attribute sets. One pair of helpers serves all four states, told apart by a key
 * prefix. Cloning runs through the same save and load path, so the copy holds just what that path
 * carries, the id included.
 */
#include "document/WebLinkStyle.h"

#include "core/IAttributes.h"

using namespace kel;

namespace {

core::string<char> keyOf(const char* prefix, const char* suffix)
{
    // Hover and Color give HoverColor, for example. Writing and reading both build their keys
    // here, which keeps them matched.
    core::string<char> key(prefix);
    key.append(suffix);
    return key;
}

} // namespace

WebLinkStyle::WebLinkStyle(WebHierarchicalElement* parent, UndoManager* undo)
    : WebHierarchicalElement(parent, undo)
{
}

const wchar_t* WebLinkStyle::getName() const { return Name.c_str(); }
void WebLinkStyle::setName(const wchar_t* name)
{
    // A null name is stored as empty, and the change is reported only once the new name is in
    // place.
    Name = name ? name : L"";
    noteNameChange();
}
ElementTypeId WebLinkStyle::getType() const { return ETI_LINK_STYLE; }

bool WebLinkStyle::isType(ElementTypeId type) const
{
    return type == ETI_LINK_STYLE || WebHierarchicalElement::isType(type);
}

void WebLinkStyle::writeState(const char* prefix, video::SColor color, s32 flags, io::IAttributes* out,
                              const AttributeOptions*)
{
    if (!out || !prefix)
        return;
    out->addColor(keyOf(prefix, "Color").c_str(), color);
    // Only bit 4 is saved: flags of 6 are written as true and read back as 4, flags of 3 as false
    // and read back as 0.
    out->addBool(keyOf(prefix, "Underline").c_str(), (flags & 4) != 0);
}

void WebLinkStyle::readState(const char* prefix, video::SColor& color, s32& flags, io::IAttributes* in,
                             const AttributeOptions*)
{
    if (!in || !prefix)
        return;
    color = in->getColor(keyOf(prefix, "Color").c_str());
    flags = in->getBool(keyOf(prefix, "Underline").c_str()) ? 4 : 0;
}

void WebLinkStyle::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out) {
        out->addStringW("Name", Name.c_str());
        writeState("", NormalColor, NormalFlags, out, options);
        writeState("Hover", HoverColor, HoverFlags, out, options);
        writeState("Active", ActiveColor, ActiveFlags, out, options);
        writeState("Visited", VisitedColor, VisitedFlags, out, options);
    }
    // The id comes last in a link style.
    WebHierarchicalElement::serializeAttributes(out, options);
}

void WebLinkStyle::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (in) {
        Name = in->getStringW("Name");
        // Name was assigned directly, without setName, so the change has to be reported here.
        noteNameChange();
        readState("", NormalColor, NormalFlags, in, options);
        readState("Hover", HoverColor, HoverFlags, in, options);
        readState("Active", ActiveColor, ActiveFlags, in, options);
        readState("Visited", VisitedColor, VisitedFlags, in, options);
    }
    WebHierarchicalElement::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebLinkStyle::clone()
{
    WebLinkStyle* copy = new WebLinkStyle(nullptr, nullptr);
    // A new field reaches clones only when both serializeAttributes and deserializeAttributes
    // handle it.
    copyAttributesTo(copy);
    return copy;
}
