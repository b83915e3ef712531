// Questions and messages that come due inside a wait are held until the
// outermost wait has ended, then run from the event loop in the order they
// came; the event loop here is a list of posted calls the test runs itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/HeldPrompts.h"

namespace {

class HeldPromptsTest : public ::testing::Test {
protected:
    // The event loop: runs every call posted so far (and those they post).
    void runPosted()
    {
        while (!posted.empty()) {
            const HeldPrompts::Call call = posted.front();
            posted.erase(posted.begin());
            call();
        }
    }
    // A message that records itself when it is shown.
    HeldPrompts::Call message(const std::string& name)
    {
        return [this, name] { shown.push_back(name); };
    }

    std::vector<HeldPrompts::Call> posted;
    std::vector<std::string> shown;
    HeldPrompts held{[this](HeldPrompts::Call call) { posted.push_back(std::move(call)); }};
};

TEST_F(HeldPromptsTest, WithNothingWaitingAMessageIsShownAtOnce)
{
    held.whenFree(message("now"));
    EXPECT_EQ(shown, std::vector<std::string>{"now"});
    EXPECT_TRUE(posted.empty());
}

// A clipboard receive inside a progress: what comes due in either is shown
// only after the outer one ended and the event loop is back, in order.
TEST_F(HeldPromptsTest, MessagesInsideNestedWaitsComeAfterTheOutermostInOrder)
{
    {
        const HeldPrompts::Wait progress(held);
        held.whenFree(message("pictures"));
        {
            const HeldPrompts::Wait receive(held);
            held.whenFree(message("no program"));
        }
        EXPECT_TRUE(posted.empty()) << "the inner wait's end posts nothing";
        EXPECT_TRUE(held.waiting());
    }
    EXPECT_FALSE(held.waiting());
    EXPECT_TRUE(shown.empty()) << "nothing is shown before the call that waited returned";
    EXPECT_EQ(posted.size(), 1u);
    // Due after the wait but before the posted run: behind the others.
    held.whenFree(message("drop"));
    EXPECT_TRUE(shown.empty());
    runPosted();
    EXPECT_EQ(shown, (std::vector<std::string>{"pictures", "no program", "drop"}));
    EXPECT_EQ(held.heldCount(), 0u);
}

// The first held message is a box, itself a wait: what comes due while it is
// open, and what was held behind it, waits until it is closed.
TEST_F(HeldPromptsTest, AHeldBoxHoldsWhatComesWhileItIsOpen)
{
    {
        const HeldPrompts::Wait receive(held);
        held.whenFree([this] {
            const HeldPrompts::Wait box(held);
            shown.push_back("box");
            held.whenFree(message("inside the box"));
            // The event loop runs inside the box: a posted run finds it waiting.
            runPosted();
            EXPECT_EQ(shown, std::vector<std::string>{"box"});
        });
        held.whenFree(message("behind the box"));
    }
    runPosted();
    EXPECT_EQ(shown, (std::vector<std::string>{"box", "behind the box", "inside the box"}));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(held.heldCount(), 0u);
}

// A posted run that comes while another wait has begun shows nothing; that
// wait's end posts again. An end without a wait changes nothing.
TEST_F(HeldPromptsTest, APostedRunInsideALaterWaitLeavesItToThatWaitsEnd)
{
    held.endWait();
    EXPECT_FALSE(held.waiting());
    {
        const HeldPrompts::Wait first(held);
        held.whenFree(message("held"));
    }
    {
        const HeldPrompts::Wait second(held);
        runPosted();
        EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(posted.size(), 1u);
    runPosted();
    EXPECT_EQ(shown, std::vector<std::string>{"held"});
}

TEST(HeldPromptsWithoutEventLoop, HeldMessagesAreShownAsTheOutermostWaitEnds)
{
    HeldPrompts held;
    std::vector<int> shown;
    {
        const HeldPrompts::Wait outer(held);
        const HeldPrompts::Wait inner(held);
        held.whenFree([&shown] { shown.push_back(1); });
        held.whenFree([&shown] { shown.push_back(2); });
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

} // namespace
