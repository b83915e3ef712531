// The running program's receiver on the toolkit's event loop, with real later
// starts calling it: each accepted request waits in its queue and is handed
// on, and a start past the queue's bound is told no and runs on its own.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/handover/InstanceChannel.h"
#include "app/handover/wx/HandoverReceiver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriving.h"

using handoverMessage::SHandover;

namespace {

// A private runtime folder on a display of its own, and the receiver serving
// its channel.
class HandoverReceiverTest : public ::testing::Test {
protected:
    HandoverReceiverTest() : runtimeEnv("XDG_RUNTIME_DIR", runtime.path().c_str()), displayEnv("DISPLAY", ":71.0")
    {
        place = InstanceChannel::placeFromEnvironment();
        std::unique_ptr<InstanceChannel> channel;
        std::string reason;
        EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), channel, reason), InstanceStart::SERVING);
        receiver = std::make_unique<HandoverReceiver>(std::move(channel),
                                                      [this](const std::string& id) { handed.push_back(id); });
    }

    // A later start with request, run while the event loop serves it.
    InstanceStart start(const SHandover& request, std::string* why = nullptr)
    {
        std::future<std::pair<InstanceStart, std::string>> later = std::async(std::launch::async, [&] {
            std::unique_ptr<InstanceChannel> none;
            std::string reason;
            // Every outcome here is an answer; the waits end only when the test fails.
            const SInstanceTimes patient{dialog_test::kEventMs, dialog_test::kEventMs, {}};
            const InstanceStart result = InstanceChannel::claimOrHandOver(place, request, none, reason, patient);
            return std::make_pair(result, reason);
        });
        while (later.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            dialog_test::pump(5);
        dialog_test::pump(20);
        const std::pair<InstanceStart, std::string> result = later.get();
        if (why)
            *why = result.second;
        return result.first;
    }

    static SHandover request(const std::string& id, size_t documents)
    {
        SHandover made{id, {}};
        for (size_t i = 0; i < documents; ++i)
            made.paths.push_back("/docs/" + id + "-" + std::to_string(i) + ".skmd");
        return made;
    }

    TempFolder runtime;
    ScopedEnv runtimeEnv;
    ScopedEnv displayEnv;
    SInstancePlace place;
    std::vector<std::string> handed;
    std::unique_ptr<HandoverReceiver> receiver;
};

} // namespace

// Nothing opens the waiting requests here (as while a question is up): the
// queue fills to its bound, and the starts past it run on their own.
TEST_F(HandoverReceiverTest, RequestsWaitInOrderAndAStartPastTheBoundIsRefused)
{
    for (size_t i = 0; i < HandoverQueue::kMaxRequests; ++i)
        ASSERT_EQ(start(request("s" + std::to_string(i), 2)), InstanceStart::HANDED_OVER) << i;
    std::string why;
    EXPECT_EQ(start(request("late", 1), &why), InstanceStart::ALONE);
    EXPECT_NE(why.find("refused"), std::string::npos) << why;
    // Bringing the window to the front still works.
    EXPECT_EQ(start(SHandover{"front", {}}), InstanceStart::HANDED_OVER);

    HandoverQueue& pending = receiver->Pending();
    EXPECT_EQ(pending.requestCount(), HandoverQueue::kMaxRequests);
    EXPECT_EQ(pending.takeNext().paths, request("s0", 2).paths);
    ASSERT_EQ(handed.size(), HandoverQueue::kMaxRequests + 1);
    EXPECT_EQ(handed.front(), "s0");
    EXPECT_EQ(handed.back(), "front");

    // Room made, a start gets in again; one naming more documents than are
    // left room for does not.
    EXPECT_EQ(start(request("again", 1)), InstanceStart::HANDED_OVER);
    pending.clear();
    EXPECT_EQ(start(request("big", HandoverQueue::kMaxPaths - 1)), InstanceStart::HANDED_OVER);
    EXPECT_EQ(start(request("over", 2)), InstanceStart::ALONE);
    EXPECT_EQ(pending.pathCount(), HandoverQueue::kMaxPaths - 1);
    EXPECT_EQ(receiver->CallerCount(), 0u);
}
