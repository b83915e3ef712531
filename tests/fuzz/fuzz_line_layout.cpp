// Connector lines whose attributes and waypoints come from outside (a file or
// the clipboard), attached to nodes of any geometry, then laid out, drawn,
// dragged by their parts and written back in every form: no overflow, no
// hang, whatever the values.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/IAttributes.h"
#include "core/vector3d.h"
#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebLinePoint.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/FuzzInput.h"

namespace {

// Three of four first bytes have a low bit set and give the next byte minus 20, so -20 to 235; the
// rest take a whole int32.
struct Reader : FuzzInput {
    using FuzzInput::FuzzInput;
    // Small values most of the time, anything now and then.
    int32_t value() { return (byte() & 3) ? static_cast<int32_t>(byte()) - 20 : int32(); }
};

// The order matters: readSet draws from all 11 for plain integers but only from the first nine for
// enums, which keeps FromID and ToID out of the enum case.
const char* const kIntKeys[] = {"AttachementModeFrom", "AttachementModeTo", "LineStyle", "Width", "ArrowHead",
                                "ArrowHeadSize", "StartArrowHead", "StartArrowHeadSize", "DrawMode", "FromID",
                                "ToID"};
const char* const kFloatKeys[] = {"PercentagePositionOnBorderFrom", "PercentagePositionOnBorderTo"};
const char* const kPositionKeys[] = {"FromCoords", "ToCoords"};
const char* const kPairKeys[] = {"RelativePositionFrom", "RelativePositionTo"};

// Builds up to 23 attributes, where the same key may come up more than once and with different
// types. idCount must be at least 1, as it is a divisor below. The caller drops the set.
kel::io::IAttributes* readSet(Reader& in, const int32_t* ids, int idCount)
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    const int count = in.byte() % 24;
    for (int i = 0; i < count && in.more(); ++i) {
        switch (in.byte() % 6) {
        case 0: set->addInt(kIntKeys[in.byte() % 11], in.value()); break;
        // The caller enters a line's id before calling, so a line can be attached to itself as
        // well as to nodes, earlier lines or -1.
        case 1: set->addInt((in.byte() & 1) ? "FromID" : "ToID", ids[in.byte() % idCount]); break;
        case 2: set->addFloat(kFloatKeys[in.byte() % 2], in.float32()); break;
        case 3: {
            const char* key = kPositionKeys[in.byte() % 2];
            // x is read on its own because C++ leaves the order of call arguments open; with both
            // reads in the call, the same input could give different points under another
            // compiler.
            const int32_t x = in.int32();
            set->addPosition(key, kel::core::position2di(x, in.int32()));
            break;
        }
        case 4: {
            const char* key = kPairKeys[in.byte() % 2];
            const float x = in.float32();
            set->addVector3d(key, kel::core::vector3d<float>(x, in.float32(), 0.f));
            break;
        }
        default: {
            const wchar_t* labels[] = {L"Direct", L"Polygonal", L"Rectangular", L"Dashed", L"White", nullptr};
            // The index runs from -1 to 5 while the labels fill 0 to 4, so both ends name no
            // label: -1 lies before the list and 5 is its null terminator.
            set->addEnum(kIntKeys[in.byte() % 9], static_cast<kel::s32>(in.byte() % 7) - 1, labels);
            break;
        }
        }
    }
    return set;
}

} // namespace

// Builds a page of nodes first and lines after them, so that the lines have ids to attach to, then
// lays out, draws, drags and writes back. Nothing is compared: a run fails only by crashing,
// hanging or tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    RecordingRenderer renderer;
    renderer.setScroll(in.int32() % 100000, in.int32() % 100000);
    Diagram* page = new Diagram(nullptr, nullptr);

    // Slot 0 holds -1, so there is an id to pick even without nodes. With at most three nodes and
    // three lines, seven of the eight slots are used.
    int32_t ids[8] = {-1, 0, 0, 0, 0, 0, 0, 0};
    int idCount = 1;
    const int nodes = in.byte() % 4;
    for (int i = 0; i < nodes; ++i) {
        WebDocumentNode* node = new WebDocumentNode(page, nullptr);
        const int32_t x = in.value();
        node->setPosition(x, in.value());
        const int32_t w = in.value();
        node->setSize(w, in.value());
        ids[idCount++] = node->getId();
        // The page keeps the node as its child, so the local reference can go at once.
        node->drop();
    }
    const int lines = 1 + in.byte() % 3;
    for (int i = 0; i < lines && in.more(); ++i) {
        const kel::u32 tag = static_cast<kel::u32>(in.int32());
        WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, tag);
        ids[idCount++] = line->getId();
        const int waypoints = in.byte() % 5;
        for (int k = 0; k < waypoints; ++k) {
            WebLinePoint* point = new WebLinePoint(nullptr, nullptr);
            const int32_t x = in.value();
            point->setPos(kel::core::position2di(x, in.value()), nullptr);
            // The index is 0 to 5 whatever has been inserted, so the first waypoint may already be
            // asked for at 5.
            line->insertWaypoint(point, in.byte() % 6, nullptr);
            point->drop();
        }
        // Picks one of the same three forms, 0 to 2, that the writing loop below goes through.
        const AttributeOptions options(in.byte() % 3);
        kel::io::IAttributes* set = readSet(in, ids, idCount);
        line->deserializeAttributes(set, &options);
        set->drop();
        line->drop();
    }

    // Twice, so a line attached to a line sees laid-out neighbours too.
    page->layoutPage(&renderer);
    page->layoutPage(&renderer);
    // An empty page has no last child to dereference.
    if (!page->getChildren().empty())
        renderer.setSelected(*page->getChildren().getLast());
    page->draw(&renderer);

    // Parts dragged from and to anywhere, then laid out again.
    for (auto it = page->getChildren().begin(); it != page->getChildren().end() && in.more(); ++it) {
        if (!(*it)->isType(ETI_LINE))
            continue;
        WebDocumentLineNode* line = static_cast<WebDocumentLineNode*>(*it);
        const int32_t x = in.value(), y = in.value(), cx = in.value(), cy = in.value();
        // Half the time the part is the one found under the start point, as in a real drag;
        // otherwise it is a number from the input that may match no part. Feedback and drag get
        // the same part and points.
        const int32_t part = (in.byte() & 1) ? line->hitTestPart(x, y) : in.value();
        line->drawDragFeedback(&renderer, part, x, y, cx, cy, kel::video::SColor(255, 64, 64, 64));
        line->applyDrag(nullptr, part, x, y, cx, cy);
    }
    page->layoutPage(&renderer);
    page->layoutPage(&renderer);

    // Every form writes what it can read back.
    for (auto it = page->getChildren().begin(); it != page->getChildren().end(); ++it) {
        if (!(*it)->isType(ETI_LINE))
            continue;
        WebDocumentLineNode* line = static_cast<WebDocumentLineNode*>(*it);
        // Each form is read back into the line it came from, so the next form starts from what the
        // previous one left.
        for (kel::u32 form = 0; form < 3; ++form) {
            const AttributeOptions options(form);
            kel::io::IAttributes* set = kel::io::createAttributes();
            line->serializeAttributes(set, &options);
            line->deserializeAttributes(set, &options);
            set->drop();
        }
        line->setLineStyle(in.byte() % 7, true, nullptr);
    }
    // The references taken above were dropped as soon as each object was placed, so the page's own
    // is the last one left to release here.
    page->drop();
    return 0;
}
