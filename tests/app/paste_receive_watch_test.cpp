// The time a paste from another program may take: quiet for a moment, then
// the prompt's progress with Cancel; one bound for the whole receive, however
// the sender spreads its bytes; a cancel or the bound ends it for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/paste/PasteReceiveWatch.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

using Verdict = PasteReceiveWatch::Verdict;

const SPasteReceiveBounds kBounds{10000, 1000, 50};

class PasteReceiveWatchTest : public ::testing::Test {
protected:
    void SetUp() override { FakeClock::install(5000); }
    void TearDown() override { FakeClock::uninstall(); }

    ScriptedPrompt prompt;
};

} // namespace

TEST_F(PasteReceiveWatchTest, QuietForAMomentThenProgressWithCancelFollowingTheBytes)
{
    {
        PasteReceiveWatch watch(prompt, kBounds);
        FakeClock::advance(999);
        EXPECT_EQ(watch.step(10, 100), Verdict::GOING);
        EXPECT_EQ(watch.nextStepIn(), 1u) << "the next step is due when the quiet time ends";
        EXPECT_TRUE(prompt.progressShown().empty());

        FakeClock::advance(1);
        EXPECT_EQ(watch.step(10, 100), Verdict::GOING);
        ASSERT_EQ(prompt.progressShown().size(), 1u);
        EXPECT_EQ(prompt.progressShown()[0].caption, L"Pasting");
        EXPECT_TRUE(prompt.progressShown()[0].cancellable);
        // Asked again only once an update is due.
        FakeClock::advance(49);
        EXPECT_EQ(watch.step(50, 100), Verdict::GOING);
        EXPECT_EQ(watch.nextStepIn(), 1u);
        FakeClock::advance(1);
        EXPECT_EQ(watch.step(50, 100), Verdict::GOING);
        // More than announced (a lower bound): the bar goes on with the time, never back.
        FakeClock::advance(50);
        EXPECT_EQ(watch.step(500, 100), Verdict::GOING);
        EXPECT_EQ(prompt.progressShown()[0].updates, (std::vector<float>{0.1f, 0.5f, 0.5f}));
        EXPECT_TRUE(watch.wasShown());
    }
    EXPECT_TRUE(prompt.progressShown()[0].ended) << "the progress goes with the receive";

    // A receive over within the moment shows nothing.
    {
        PasteReceiveWatch quick(prompt, kBounds);
        FakeClock::advance(900);
        EXPECT_EQ(quick.step(1, 0), Verdict::GOING);
    }
    EXPECT_EQ(prompt.progressShown().size(), 1u);
}

// The bound holds for the whole receive, however often the sender sends: a
// trickle that goes on ends there, and so does a cancel, for good.
TEST_F(PasteReceiveWatchTest, OneBoundForTheWholeReceiveAndCancelEndIt)
{
    {
        PasteReceiveWatch watch(prompt, kBounds);
        std::size_t received = 0;
        Verdict verdict = Verdict::GOING;
        while (verdict == Verdict::GOING) {
            EXPECT_LE(watch.nextStepIn(), 10000u);
            FakeClock::advance(std::max<kel::u32>(watch.nextStepIn(), 1));
            verdict = watch.step(++received, 0);
        }
        EXPECT_EQ(verdict, Verdict::TIMED_OUT);
        EXPECT_GE(FakeClock::now(), 15000u);
        EXPECT_LE(FakeClock::now(), 15001u);
        EXPECT_EQ(watch.step(received, 0), Verdict::TIMED_OUT);
        EXPECT_EQ(watch.nextStepIn(), 0u);
        // Unannounced, the bar shows the time: it went up to the bound.
        const std::vector<float>& updates = prompt.progressShown().back().updates;
        ASSERT_FALSE(updates.empty());
        EXPECT_GT(updates.front(), 0.f);
    }
    {
        prompt.cancelProgressAt(3);
        PasteReceiveWatch watch(prompt, kBounds);
        FakeClock::advance(1000);
        EXPECT_EQ(watch.step(0, 0), Verdict::GOING);
        FakeClock::advance(50);
        EXPECT_EQ(watch.step(0, 0), Verdict::GOING);
        FakeClock::advance(50);
        EXPECT_EQ(watch.step(0, 0), Verdict::CANCELLED);
        FakeClock::advance(50);
        EXPECT_EQ(watch.step(0, 0), Verdict::CANCELLED);
        EXPECT_EQ(prompt.progressShown().back().updates.size(), 3u) << "not asked again once cancelled";
    }
    EXPECT_TRUE(prompt.progressShown().back().ended);
}
