#pragma once
// The one stand-in element of the tests, fuzz targets and benchmarks, used
// wherever a real node class is not wanted or not yet there. It takes any type
// tag and answers the type test along a chain of base tags (by default the real
// class chain; the document format tests make every tag a visual node). It
// carries a name, an int and a text value that it saves as "Value" and "Text"
// (the text when not empty) while writeValues is set, and, with keepsAttributes, keeps whatever attribute
// block it last read and writes it back unchanged. Living instances are counted,
// so tests see what was freed.
#include <cstring>
#include <string>

#include "core/IAttributes.h"
#include "document/ElementTypeId.h"
#include "document/WebHierarchicalElement.h"

// Tag of the base class of each element class ('unkn' for the direct ones).
inline ElementTypeId baseTagOf(ElementTypeId tag)
{
    switch (tag) {
    case ETI_PAGE:
    case ETI_IMAGE:
    case ETI_LINE:
    case ETI_NAMED_ANCHOR:
    case ETI_TABLE:
    case ETI_TEXT:
        return ETI_NODE;
    case ETI_MIND_MAP:
    case ETI_STYLE_PAGE:
        return ETI_PAGE;
    case ETI_SHAPE:
    case ETI_TABLE_CELL:
        return ETI_TEXT;
    case ETI_MIND_MAP_NODE:
    case ETI_MIND_MAP_ROOT:
    case ETI_MULTI_POLY:
        return ETI_SHAPE;
    default:
        return ETI_UNKNOWN;
    }
}

inline int& liveElements()
{
    static int count = 0;
    return count;
}

class TestElement : public WebHierarchicalElement {
public:
    TestElement(ElementTypeId typeTag, WebHierarchicalElement* parent, UndoManager* undo = nullptr)
        : WebHierarchicalElement(parent, undo), tag(typeTag), baseTag(baseTagOf(typeTag)), creationTag(typeTag)
    {
        ++liveElements();
    }
    ~TestElement() override
    {
        if (kept)
            kept->drop();
        --liveElements();
    }

    ElementTypeId getType() const override { return tag; }
    bool isType(ElementTypeId wanted) const override
    {
        if (wanted == tag)
            return true;
        for (ElementTypeId t = baseTag;; t = baseTagOf(t)) {
            if (t == wanted)
                return true;
            if (t == ETI_UNKNOWN)
                return false;
        }
    }

    const wchar_t* getName() const override { return name.c_str(); }
    void setName(const wchar_t* newName) override
    {
        name = newName ? newName : L"";
        noteNameChange();
    }

    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override
    {
        WebHierarchicalElement::serializeAttributes(out, options);
        if (!out)
            return;
        if (keepsAttributes) {
            if (kept)
                writeKept(out);
        } else if (writeValues) {
            out->addInt("Value", value);
            if (!text.empty())
                out->addStringW("Text", text.c_str());
        }
    }
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override
    {
        WebHierarchicalElement::deserializeAttributes(in, options);
        if (!in)
            return;
        if (keepsAttributes) {
            in->grab();
            if (kept)
                kept->drop();
            kept = in;
        } else if (in->existsAttribute("Value")) {
            writeValues = true;
            value = in->getInt("Value");
            if (in->existsAttribute("Text"))
                text = in->getStringW("Text").c_str();
        }
    }

    WebHierarchicalElement* clone() override
    {
        auto* copy = new TestElement(tag, nullptr);
        copy->baseTag = baseTag;
        copy->writeValues = writeValues;
        copy->keepsAttributes = keepsAttributes;
        copyAttributesTo(copy);
        copyInternalStateTo(copy);
        return copy;
    }
    void copyInternalStateTo(WebHierarchicalElement* target) override
    {
        static_cast<TestElement*>(target)->name = name;
    }
    bool acceptsDraggedLayoutChildren() const override { return acceptsLayoutChildren; }

    ElementTypeId tag;
    // Where the type test continues after the element's own tag.
    ElementTypeId baseTag;
    // The tag the factory was asked for (a preset such as "sha2" for a shape).
    ElementTypeId creationTag;
    std::wstring name;
    kel::s32 value = 0;
    std::wstring text;
    bool writeValues = true;
    bool keepsAttributes = false;
    bool acceptsLayoutChildren = false;

private:
    void writeKept(kel::io::IAttributes* out)
    {
        for (kel::s32 i = 0; i < static_cast<kel::s32>(kept->getAttributeCount()); ++i) {
            const char* key = kept->getAttributeName(i);
            if (std::strcmp(key, "Id") == 0)
                continue;
            switch (kept->getAttributeTypeAt(i)) {
            case kel::io::EAT_INT: out->addInt(key, kept->getIntAt(i)); break;
            case kel::io::EAT_FLOAT: out->addFloat(key, kept->getFloatAt(i)); break;
            case kel::io::EAT_STRING: out->addStringW(key, kept->getStringWAt(i).c_str()); break;
            case kel::io::EAT_BOOL: out->addBool(key, kept->getBoolAt(i)); break;
            case kel::io::EAT_ENUM:
                out->addEnum(key, kept->getStringWAt(i).c_str(), static_cast<const wchar_t* const*>(nullptr));
                break;
            case kel::io::EAT_COLOR: out->addColor(key, kept->getColorAt(i)); break;
            case kel::io::EAT_COLORF: out->addColorf(key, kept->getColorfAt(i)); break;
            case kel::io::EAT_VECTOR3D: out->addVector3d(key, kept->getVector3dAt(i)); break;
            case kel::io::EAT_POSITION2D: out->addPosition(key, kept->getPositionAt(i)); break;
            case kel::io::EAT_RECT: out->addRect(key, kept->getRectAt(i)); break;
            default: break;
            }
        }
    }

    kel::io::IAttributes* kept = nullptr;
};
