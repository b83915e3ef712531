// Node and page attributes as a stored document hands them over, then the
// whole page laid out, drawn and hit-tested: nothing may overflow or hang.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/IAttributes.h"
#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestImage.h"
#include "tests/support/FuzzInput.h"

namespace {

using Reader = FuzzInput;

// Spends one stream of input bytes in a fixed order: first on the tile image and the renderer's
// view, scroll, zoom and flags, then on up to eight nodes, then on the page's own attributes. Each
// node is attached first and takes its attribute set afterwards, so the values arrive at an
// element that already has its place in the tree. The queries then draw their points from what is
// left of the input. The last loop writes and reads the same page three times, so each form starts
// from what the one before it left.
const char* const kIntKeys[] = {"BackgroundMode", "BackgroundRepeat", "BackgroundVAlignment",
                                "BackgroundHAlignment", "GradientDirection", "BorderWidth", "Id"};
const char* const kColorKeys[] = {"BackgroundColor", "GradientBegin", "GradientEnd", "BorderColor"};
const char* const kPositionKeys[] = {"Position", "Size"};

// Builds a set of at most 23 entries and stops early when the input runs out. The same key can be
// added more than once, also with different types. The caller owns the set and drops it after use.
kel::io::IAttributes* readSet(Reader& in)
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    const int count = in.byte() % 24;
    for (int i = 0; i < count && in.more(); ++i) {
        switch (in.byte() % 6) {
        case 0: set->addInt(kIntKeys[in.byte() % 7], in.int32()); break;
        case 1: set->addColor(kColorKeys[in.byte() % 4], kel::video::SColor(static_cast<kel::u32>(in.int32()))); break;
        case 2: {
            const char* key = kPositionKeys[in.byte() % 2];
            // x is read into a local because C++ leaves the order of argument evaluation open;
            // this way the first number is x under every compiler.
            const int32_t x = in.int32();
            set->addPosition(key, kel::core::position2di(x, in.int32()));
            break;
        }
        case 3: set->addBool("AcceptsDraggedLayoutChildren", in.byte() & 1); break;
        case 4: set->addStringW((in.byte() & 1) ? "Name" : "BackgroundImage", (in.byte() & 1) ? L"tile.png" : L"Plan"); break;
        default: {
            const wchar_t* labels[] = {L"Invisible", L"Color", L"Gradient", L"Image", nullptr};
            // The index runs from -1 to 4 while the labels end at 3, so it can fall before the
            // first label or on the closing null. Only the first five integer keys are used, which
            // leaves out BorderWidth and Id.
            set->addEnum(kIntKeys[in.byte() % 5], static_cast<kel::s32>(in.byte() % 6) - 1, labels);
            break;
        }
        }
    }
    return set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    RecordingRenderer renderer;
    TestImage* tile = new TestImage(L"tile.png", 1 + in.byte() % 40, 1 + in.byte() % 40);
    renderer.addImage(tile);
    // The renderer lives on this function's stack, so the previous one is kept and put back before
    // returning.
    WebRenderer* previous = getCurrentRenderer();
    setCurrentRenderer(&renderer);
    renderer.setView(in.byte() % 200, in.byte() % 200);
    renderer.setScroll(in.int32() % 100000, in.int32() % 100000);
    // A byte of 64 gives a zoom of 1, 0 gives a zoom of 0 and 255 gives just under 4.
    renderer.setZoom(static_cast<float>(in.byte()) / 64.f);
    renderer.setFlags(in.byte() & 5);

    Diagram* page = new Diagram(nullptr, nullptr);
    WebHierarchicalElement* parent = page;
    const int nodes = 1 + in.byte() % 8;
    for (int i = 0; i < nodes && in.more(); ++i) {
        // parent is the node made in the round before, so the nodes can form a chain up to eight
        // deep, lie flat on the page, or mix both.
        WebDocumentNode* node = new WebDocumentNode((in.byte() & 1) ? parent : page, nullptr);
        node->setPositionType(in.byte() % 11);
        const AttributeOptions options(in.byte() % 3);
        kel::io::IAttributes* set = readSet(in);
        node->deserializeAttributes(set, &options);
        set->drop();
        parent = node;
        // Gives up only the creator's reference. The next round may still use this node as parent,
        // so the tree has to be keeping it alive.
        node->drop();
    }
    {
        const AttributeOptions options(in.byte() % 3);
        kel::io::IAttributes* set = readSet(in);
        page->deserializeAttributes(set, &options);
        set->drop();
    }

    page->layoutPage(&renderer);
    page->draw(&renderer);
    page->findNodeAt(in.int32(), in.int32(), nullptr, true, true, true);
    kel::core::linkedlist<WebDocumentNode*> found;
    page->collectVisibleNodesInRect(page->getPageExtent(), found, nullptr);
    for (auto it = found.begin(); it != found.end(); ++it) {
        kel::core::position2di hit;
        (*it)->intersectOutline(kel::core::position2di(0, 0), kel::core::position2di(in.int32(), in.int32()), hit);
        (*it)->attachPointOnOutline(static_cast<float>(in.byte()) / 100.f);
        (*it)->getClosestOutlinePoint(kel::core::position2di(in.int32(), in.int32()), nullptr, nullptr);
    }
    page->getNodesBounds(in.int32() % 100000, in.int32() % 100000, in.int32() % 100000);

    // Every form writes what it can read back.
    for (kel::u32 form = 0; form < 3; ++form) {
        const AttributeOptions options(form);
        kel::io::IAttributes* set = kel::io::createAttributes();
        page->serializeAttributes(set, &options);
        page->deserializeAttributes(set, &options);
        set->drop();
    }

    // The page goes while the local renderer is still the current one.
    page->drop();
    setCurrentRenderer(previous);
    tile->drop();
    return 0;
}
