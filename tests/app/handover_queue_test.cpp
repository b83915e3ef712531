// The requests of later starts that wait while the window is held: kept in
// the order they came, and bounded in requests and in documents, however
// many callers come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/handover/HandoverQueue.h"

using handoverMessage::SHandover;

namespace {

SHandover requestOf(size_t documents, const std::string& name = "d")
{
    SHandover request;
    for (size_t i = 0; i < documents; ++i)
        request.paths.push_back("/docs/" + name + "-" + std::to_string(i) + ".skmd");
    return request;
}

} // namespace

TEST(HandoverQueue, KeepsRequestsInOrderUpToItsBoundInRequests)
{
    HandoverQueue queue;
    for (size_t i = 0; i < HandoverQueue::kMaxRequests; ++i)
        EXPECT_TRUE(queue.add(requestOf(1, std::to_string(i)))) << i;
    EXPECT_FALSE(queue.hasRoomFor(requestOf(1)));
    EXPECT_FALSE(queue.add(requestOf(1, "late")));
    // Bringing the window to the front costs nothing and always has room.
    EXPECT_TRUE(queue.add(SHandover{"id", {}}));
    EXPECT_EQ(queue.requestCount(), HandoverQueue::kMaxRequests);

    EXPECT_EQ(queue.takeNext().paths, requestOf(1, "0").paths) << "the oldest first";
    EXPECT_TRUE(queue.add(requestOf(1, "next")));
    std::vector<std::string> order;
    while (!queue.empty())
        order.push_back(queue.takeNext().paths[0]);
    ASSERT_EQ(order.size(), HandoverQueue::kMaxRequests);
    EXPECT_EQ(order.front(), "/docs/1-0.skmd");
    EXPECT_EQ(order.back(), "/docs/next-0.skmd");
    EXPECT_EQ(queue.pathCount(), 0u);
}

// The documents that wait are bounded too: one start's most, whole, and not
// a second such start behind it.
TEST(HandoverQueue, BoundsTheDocumentsThatWait)
{
    HandoverQueue queue;
    EXPECT_TRUE(queue.add(requestOf(3)));
    EXPECT_FALSE(queue.add(requestOf(HandoverQueue::kMaxPaths - 2)));
    EXPECT_TRUE(queue.add(requestOf(HandoverQueue::kMaxPaths - 3)));
    EXPECT_EQ(queue.pathCount(), HandoverQueue::kMaxPaths);
    EXPECT_FALSE(queue.add(requestOf(1)));
    EXPECT_EQ(queue.takeNext().paths.size(), 3u);
    EXPECT_TRUE(queue.add(requestOf(3)));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.add(requestOf(HandoverQueue::kMaxPaths)));

    // 64 callers of 1,024 documents each, all while one message is up: the
    // queue keeps one of them and refuses the rest before answering them.
    HandoverQueue flooded;
    size_t kept = 0;
    for (int caller = 0; caller < 64; ++caller)
        kept += flooded.add(requestOf(handoverMessage::kMaxPaths)) ? 1 : 0;
    EXPECT_EQ(kept, 1u);
    EXPECT_LE(flooded.pathCount(), HandoverQueue::kMaxPaths);
}
