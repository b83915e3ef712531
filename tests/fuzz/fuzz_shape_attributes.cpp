// Shape and multi-polygon nodes read from attribute sets as a stored document
// hands them over: any shape type, counts, radii and sizes, and polygon counts
// and point bytes that need not agree. Every node is laid out, drawn, asked
// where lines meet it, and written and read back: nothing may overflow, hang or
// allocate without bound, and a node read back writes the same set again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/FuzzInput.h"

namespace {

// Builds up to four plain or multi-polygon shapes on a page, gives each an attribute set from
// readSet, and then takes every shape through outline queries, a stored-form comparison and a
// clone. All values come from one reader whose number() takes a full int32 when the low two bits
// of a byte are zero, and otherwise a value from -16 to 239. Polygon counts and polygon bytes are
// separate entries drawn independently, which is how they come to disagree. The checks trap on an
// outline of fewer than two points or on two stored forms that differ.
struct Reader : FuzzInput {
    using FuzzInput::FuzzInput;
    // Mostly small values, sometimes any.
    int32_t number() { return (byte() & 3) == 0 ? int32() : static_cast<int32_t>(byte()) - 16; }
};

const char* const kShapeKeys[] = {"ShapeType", "BorderRadius", "EdgeCount", "Spikes", "EdgeDepth", "BackgroundMode",
                                  "BorderWidth", "GradientDirection"};

// Turns up to count input bytes into two lowercase hex digits each, so 0x3c becomes 3 and then c.
// The optional last character makes the length odd and ranges from the digit 0 up to code 127, so
// it need not be a hex digit.
std::string hexBytes(Reader& in, int count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < count && in.more(); ++i) {
        const uint8_t b = in.byte();
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    // Sometimes an odd digit or a stray character at the end.
    if (in.byte() & 1)
        text += static_cast<char>('0' + in.byte() % 80);
    return text;
}

// Adds at most 15 entries and ends early when the input does. The caller drops the returned set
// once the node has read it.
kel::io::IAttributes* readSet(Reader& in)
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    const int count = in.byte() % 16;
    for (int i = 0; i < count && in.more(); ++i) {
        switch (in.byte() % 6) {
        case 0:
            set->addInt(kShapeKeys[in.byte() % 8], in.number());
            break;
        case 1: {
            const int32_t w = in.number();
            set->addPosition("Size", kel::core::position2di(w, in.number()));
            break;
        }
        case 2:
            set->addBool("UseShadow", in.byte() & 1);
            break;
        case 3:
            set->addInt((in.byte() & 1) ? "PolygonCount" : "UseUserColors", in.number());
            break;
        case 4: {
            char key[32];
            // The index is 0 to 3, the same range as for the byte strings below, so a count and
            // its data can meet under one polygon, or either can come without the other.
            std::snprintf(key, sizeof key, "p%d_polycount", in.byte() % 4);
            set->addInt(key, in.number());
            break;
        }
        default: {
            char key[32];
            std::snprintf(key, sizeof key, (in.byte() & 1) ? "p%d_polys" : "p%d_usegrd", in.byte() % 4);
            // At most 63 bytes, so 126 digits and perhaps one more character. The temporary string
            // lives until the end of this statement, long enough for the call.
            set->addString(key, hexBytes(in, in.byte() % 64).c_str());
            break;
        }
        }
    }
    return set;
}

// Written, read into a fresh node and written again: the two sets must agree.
void checkStoredFormIsStable(WebDocumentShapeNode* node, bool multi)
{
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    kel::io::IAttributes* first = kel::io::createAttributes();
    node->serializeAttributes(first, &persistent);
    // The second node must be of the same class as the first, or the two would not write the same
    // attributes. It has no parent, so the page being walked by the caller does not change.
    WebDocumentShapeNode* again = multi ? new WebDocumentMultiPolyNode(nullptr, nullptr)
                                        : new WebDocumentShapeNode(nullptr, nullptr);
    again->deserializeAttributes(first, &persistent);
    kel::io::IAttributes* second = kel::io::createAttributes();
    again->serializeAttributes(second, &persistent);
    // The counts are compared first, so the loop below can use one index for both sets.
    if (first->getAttributeCount() != second->getAttributeCount())
        __builtin_trap();
    // Entries are compared by position, name and value as text, so the same attributes written in
    // another order count as a difference.
    for (kel::u32 i = 0; i < first->getAttributeCount(); ++i) {
        const kel::s32 k = static_cast<kel::s32>(i);
        if (std::strcmp(first->getAttributeName(k), second->getAttributeName(k)) != 0 ||
            !(first->getStringAt(k) == second->getStringAt(k)))
            __builtin_trap();
    }
    first->drop();
    second->drop();
    again->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    Reader in{data, size};
    RecordingRenderer renderer;
    WebRenderer* previous = getCurrentRenderer();
    setCurrentRenderer(&renderer);
    // Both view values lie between 200 and 1220, in steps of 4.
    renderer.setView(200 + in.byte() * 4, 200 + in.byte() * 4);
    // The first metric can be 0, the second is at least 1.
    renderer.setTextMetrics(in.byte() % 9, 1 + in.byte() % 20);

    Diagram* page = new Diagram(nullptr, nullptr);
    const int nodes = 1 + in.byte() % 4;
    for (int i = 0; i < nodes && in.more(); ++i) {
        const uint8_t kind = in.byte();
        // The lowest bit picks the class and the bits above it pick the digit of the plain shape's
        // type.
        const bool multi = kind & 1;
        WebDocumentShapeNode* node;
        if (multi) {
            node = new WebDocumentMultiPolyNode(page, nullptr);
        } else {
            // For example, kind 6 is even and 6 >> 1 is 3, which gives the type sha3; kind 20
            // gives 10 % 10, so sha0.
            const char tag[5] = {'s', 'h', 'a', static_cast<char>('0' + (kind >> 1) % 10), 0};
            node = new WebDocumentShapeNode(page, nullptr,
                                            makeElementTypeId(tag[0], tag[1], tag[2], tag[3]));
        }
        node->setPosition(in.number(), in.number());
        // Every node gets text before its attributes are read, so layout has text to fit into
        // whatever size and shape follow.
        node->insertText(kel::core::stringw(L"Fuzz"), 0, nullptr);
        const AttributeOptions options(in.byte() % 3);
        kel::io::IAttributes* set = readSet(in);
        node->deserializeAttributes(set, &options);
        set->drop();
        node->drop();
    }

    page->layoutPage(&renderer);
    page->draw(&renderer);
    for (WebHierarchicalElement* child : page->getChildren()) {
        WebDocumentShapeNode* node = dynamic_cast<WebDocumentShapeNode*>(child);
        if (!node)
            continue;
        kel::core::position2di hit;
        node->intersectOutline(kel::core::position2di(in.number(), in.number()),
                               kel::core::position2di(in.number(), in.number()), hit);
        // The byte gives 0 to 2.55, so positions beyond 1 are asked for as well.
        node->attachPointOnOutline(static_cast<float>(in.byte()) / 100.f);
        float distance = 0;
        node->getClosestOutlinePoint(kel::core::position2di(in.number(), in.number()), &distance, nullptr);
        kel::core::dynarray<kel::core::position2df> outline;
        node->getOutline(outline);
        if (outline.size() < 2)
            __builtin_trap(); // every node answers an outline lines can attach to
        // The class is found again by a cast, since the children are only known by their base type
        // here.
        checkStoredFormIsStable(node, dynamic_cast<WebDocumentMultiPolyNode*>(node) != nullptr);
        WebHierarchicalElement* copy = node->clone();
        copy->drop();
    }

    // The nodes were dropped by their creator above, so the page is what still holds them; it goes
    // before the stack renderer stops being the current one.
    page->drop();
    setCurrentRenderer(previous);
    return 0;
}
