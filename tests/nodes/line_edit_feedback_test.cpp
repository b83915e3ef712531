// The preview drawn while a line part is dragged: the calls for each kind of
// part, and the pixels of a real bitmap pass.
#include <gtest/gtest.h>

#include "line_test_support.h"
#include "tests/support/PagePixels.h"

using namespace kel;
using namespace linetest;

namespace {

using LineFeedback = LinePage;

const video::SColor kFeedback(255, 64, 64, 64);

struct Segment {
    position2di from, to;
};

std::vector<Segment> previewLines(const RecordingRenderer& r)
{
    std::vector<Segment> out;
    for (const RecordedCall& c : r.only("drawLine"))
        out.push_back({c.from, c.to});
    return out;
}

// Ends are compared in order, so the same stretch drawn from its other end counts as a different
// segment.
bool operator==(const Segment& a, const Segment& b) { return a.from == b.from && a.to == b.to; }

void PrintTo(const Segment& s, std::ostream* os)
{
    *os << "(" << s.from.x << ", " << s.from.y << ")-(" << s.to.x << ", " << s.to.y << ")";
}

} // namespace

TEST_F(LineFeedback, SegmentsAndHandlesPreviewTheirNewPlace)
{
    // Rectangular corners (50, 0), (50, 50), (100, 50); the polygonal line
    // bends at (100, 50) and (150, 60).
    WebDocumentLineNode* rectangular = line(page, {0, 0}, {100, 100}, makeElementTypeId("lin3"));
    WebDocumentLineNode* polygonal = line(page, {0, 200}, {200, 200});
    waypoints(polygonal, {{100, 250}, {150, 260}});
    WebDocumentLineNode* straight = line(page, {0, 400}, {100, 400});
    layoutPage();
    // A rectangular leg moves only across its own direction: part 2 runs from (50, 0) to (50, 50),
    // so a pointer at (70, 25) changes x to 70 and keeps y 0 to 50. A polygonal segment is split
    // at the pointer into two lines, and a dragged handle is joined to the corners on either side.
    const struct {
        const char* what;
        WebDocumentLineNode* line;
        s32 part;
        position2di current;
        std::vector<Segment> lines;
    } cases[] = {
        {"rectangular vertical leg", rectangular, 2, {70, 25}, {{{70, 0}, {70, 50}}}},
        {"rectangular first leg", rectangular, 0, {20, 10}, {{{0, 10}, {50, 10}}}},
        {"rectangular last leg", rectangular, 6, {120, 80}, {{{120, 50}, {120, 100}}}},
        {"polygonal first segment", polygonal, 0, {40, 260}, {{{0, 200}, {40, 260}}, {{40, 260}, {100, 250}}}},
        {"polygonal last segment", polygonal, 4, {180, 230}, {{{150, 260}, {180, 230}}, {{180, 230}, {200, 200}}}},
        {"polygonal first handle", polygonal, 3, {90, 280}, {{{0, 200}, {90, 280}}, {{90, 280}, {150, 260}}}},
        {"polygonal last handle", polygonal, 5, {160, 290}, {{{100, 250}, {160, 290}}, {{160, 290}, {200, 200}}}},
        {"straight line", straight, 0, {50, 430}, {{{0, 400}, {50, 430}}, {{50, 430}, {100, 400}}}},
    };
    for (const auto& c : cases) {
        renderer.calls.clear();
        // The press is (0, 0) in each case, yet the expected lines go to the current point itself,
        // not to an offset from the press.
        c.line->drawDragFeedback(&renderer, c.part, 0, 0, c.current.x, c.current.y, kFeedback);
        EXPECT_EQ(previewLines(renderer), c.lines) << c.what;
        for (const RecordedCall& call : renderer.only("drawLine")) {
            EXPECT_EQ(call.color, kFeedback) << c.what;
            EXPECT_EQ(call.width, 1) << c.what;
            EXPECT_FALSE(call.dotted) << c.what;
        }
        EXPECT_TRUE(renderer.only("drawRectangle").empty()) << c.what;
    }
    // No expectation follows; the call must simply return with a null renderer. Part 3 is a real
    // handle here, so an invalid part can't be what ends it early.
    polygonal->drawDragFeedback(nullptr, 3, 0, 0, 10, 10, kFeedback);
}

TEST_F(LineFeedback, ARectangularWaypointShowsAsAGhostWithItsLegs)
{
    // Corners (100, 0), [100, 50], (200, 50); the waypoint is grabbed 2 units
    // right of its centre and dragged by (50, 20).
    WebDocumentLineNode* l = line(page, {0, 0}, {200, 100}, makeElementTypeId("lin3"));
    waypoints(l, {{100, 50}});
    l->setBorderColor(video::SColor(255, 200, 0, 0), nullptr);
    layoutPage();
    // Part 5 is handle 1, the corner [100, 50]. The grab offset of 2 is kept, so the ghost's
    // centre is (152 - 2, 70), which is (150, 70) and not the pointer's place.
    l->drawDragFeedback(&renderer, 5, 102, 50, 152, 70, kFeedback);
    const video::SColor ghost(170, 200, 0, 0);
    const std::vector<RecordedCall> rects = renderer.only("drawRectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, core::recti(147, 67, 153, 73));
    EXPECT_EQ(rects[0].color, ghost);
    EXPECT_EQ(rects[0].width, 0);
    // Both neighbouring corners shift by the whole (50, 20): (100, 0) to (150, 20) and (200, 50)
    // to (250, 70). That keeps both legs orthogonal.
    EXPECT_EQ(previewLines(renderer), (std::vector<Segment>{{{150, 70}, {150, 20}}, {{250, 70}, {150, 70}}}));
    for (const RecordedCall& call : renderer.only("drawLine"))
        EXPECT_EQ(call.color, ghost);

    // A press on no waypoint of the user's shows nothing.
    renderer.calls.clear();
    // Part 3 is handle 0, the corner (100, 0) that the routing made, with no stored waypoint
    // behind it.
    l->drawDragFeedback(&renderer, 3, 100, 0, 150, 20, kFeedback);
    EXPECT_TRUE(renderer.calls.empty());
}

namespace {

using namespace gcfixture;

class LineFeedbackPixels : public PagePixels {};

// Both x1 and x2 are included, and an empty range gives 255. Green alone is enough for a grey,
// whose channels are equal.
int darkestInRow(const wxImage& image, int y, int x1, int x2)
{
    int darkest = 255;
    for (int x = x1; x <= x2; ++x)
        darkest = std::min(darkest, at(image, x, y).g);
    return darkest;
}

} // namespace

TEST_F(LineFeedbackPixels, TheGhostHandleIsTranslucentAndTheLegPreviewIsDrawn)
{
    WebDocumentLineNode* l = linetest::line(page, {10, 10}, {110, 60}, makeElementTypeId("lin3"));
    linetest::waypoints(l, {{60, 35}});
    l->setBorderColor(kRed, nullptr);
    begin(160, 100);
    page->layoutPage(&renderer);
    // The waypoint's handle dragged by (20, 30): the ghost is centred on (80, 65).
    l->drawDragFeedback(&renderer, 5, 60, 35, 80, 65, kFeedback);
    // Pixel (78, 67) lies in the ghost's square, 77 to 83 by 62 to 68, but off the legs at x 80
    // and y 65, so it shows a single layer of colour.
    wxImage image = finish();
    ASSERT_TRUE(image.IsOk());
    // Red at alpha 170 over white.
    EXPECT_TRUE(isNear(image, 78, 67, {255, 85, 85}, 6)) << at(image, 78, 67).g;
    EXPECT_TRUE(isWhite(image, 80, 75));

    // A vertical leg of the plain route, previewed at x 40 in the feedback colour.
    WebDocumentLineNode* plain = linetest::line(page, {10, 10}, {110, 60}, makeElementTypeId("lin3"));
    l->removeFromParent(nullptr);
    begin(160, 100);
    page->layoutPage(&renderer);
    // The leg under test, part 2, runs down from this corner at x 60 to the route's middle at y
    // 35; the pixels checked below depend on that.
    ASSERT_EQ(plain->getLayoutedWaypoints()[0].pos, position2di(60, 10));
    plain->drawDragFeedback(&renderer, 2, 60, 20, 40, 20, kFeedback);
    image = finish();
    ASSERT_TRUE(image.IsOk());
    // Three columns allow for a line smoothed across pixel borders: grey 64 covering half a white
    // pixel gives about 159.5, just under 160.
    EXPECT_LT(darkestInRow(image, 25, 39, 41), 160);
    EXPECT_TRUE(isWhite(image, 60, 25)) << "the leg's old place is not drawn";
    EXPECT_TRUE(isWhite(image, 40, 50)) << "the preview ends at the leg's end";
}
