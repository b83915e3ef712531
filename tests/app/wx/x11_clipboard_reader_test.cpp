// A paste's receive from another program that answers badly, over the real
// display: the hostile owner (tests/support/HostileClipboardOwner.h) trickles,
// stops, dies, answers in an unusable type or format, names a property it
// never wrote, or sends one huge piece. However it answers, the receive ends
// within its one bound (at once when the owner is gone or the answer is
// unusable), a piece too large is refused from its size, and nothing is left
// in the display server: the reader's window for the transfer is gone, and
// every request names the same property, so no atom is added per paste.
#include <gtest/gtest.h>

#include <string>

#include "app/paste/PasteIntake.h"
#include "app/paste/wx/X11ClipboardReader.h"
#include "app/paste/wx/clipboardFetch.h"
#include "core/kelTimer.h"
#include "tests/support/HostileClipboardOwner.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

using Answer = HostileClipboardOwner::Answer;
using Result = X11ClipboardReader::Result;
using State = SPastedText::State;

// Bounds for cases about the bound: a second and a half for the whole
// receive, and no progress (the prompt would count it).
const SPasteReceiveBounds kShort{1500, 600000, 50};
// The program's own bound, for cases that must end long before it.
const SPasteReceiveBounds kLong{};

// How long a receive may take: at least its short bound when it must wait it
// out, and well below what waiting again (per piece, per form) would take; a
// receive that ends at once (an owner gone, an unusable answer) ends in a
// small part of the program's bound, not near it.
struct Took {
    long long atLeast;
    long long below;
};
const Took kAtTheShortBound{kShort.wholeMilliseconds, 4 * kShort.wholeMilliseconds};
const Took kAtOnce{0, kLong.wholeMilliseconds / 10};

struct Case {
    const char* name;
    HostileClipboardOwner::Script script;
    const SPasteReceiveBounds* bounds;
    Took took;
    Result result;
    // What the text reads as afterwards (STOPPED and READ).
    State state;
    // The owner saw its transfer abandoned (its window destroyed mid-way).
    bool abandoned;
    // The bytes were refused from their size: none reached the intake.
    bool refusedUnread;
};

// On the clock the receive keeps its bounds by, in whole milliseconds: by a finer one, a
// receive that ended at its bound may have taken up to a millisecond less.
long long millisecondsSince(kel::u32 start)
{
    return static_cast<long long>(kel::os::Timer::getRealTime() - start);
}

HostileClipboardOwner::Script script(Answer answer, std::string text, int interval = 0, std::size_t pieces = 1,
                                     long announced = -1)
{
    HostileClipboardOwner::Script s;
    s.answer = answer;
    s.text = std::move(text);
    s.interval = interval;
    s.pieces = pieces;
    s.announced = announced;
    return s;
}

} // namespace

TEST(ReaderOfTheXClipboard, AHostileOwnerNeitherHoldsTheReceiveNorLeavesAnythingBehind)
{
    const std::string twelveMB(12u << 20, 't');
    const std::string hugePiece(64u << 20, 'h');
    // Records a progress, should a receive outlast its quiet time on a busy machine.
    ScriptedPrompt prompt;
    // A trickle of four bytes, 20 ms apart, takes at least 80 ms.
    const Took quickTrickle{80, kLong.wholeMilliseconds / 10};
    const Case cases[] = {
        // A trickle that would finish well within the bound pastes: the bound is not a silence.
        {"a quick trickle", script(Answer::TRICKLE, "abcd", 20), &kLong, quickTrickle, Result::READ, State::TEXT, false,
         false},
        {"a trickle of a byte a second", script(Answer::TRICKLE, "abcd", 1000), &kShort, kAtTheShortBound,
         Result::FAILED, State::NOT_RECEIVED, true, false},
        {"a stop after a piece", script(Answer::STOPS, "abcd"), &kShort, kAtTheShortBound, Result::FAILED,
         State::NOT_RECEIVED, true, false},
        {"no end mark", script(Answer::NO_END_MARK, "abcd"), &kShort, kAtTheShortBound, Result::FAILED,
         State::NOT_RECEIVED, true, false},
        {"never an answer", script(Answer::NEVER_ANSWERS, "abcd"), &kShort, kAtTheShortBound, Result::FAILED,
         State::NOT_RECEIVED, false, false},
        {"a death before the first piece", script(Answer::DIES, "abcd", 0, 0), &kLong, kAtOnce, Result::FAILED,
         State::NOT_RECEIVED, false, false},
        {"a death mid-transfer", script(Answer::DIES, "abcd", 0, 2), &kLong, kAtOnce, Result::FAILED,
         State::NOT_RECEIVED, false, false},
        {"an atom", script(Answer::ATOM_TYPE, "abcd"), &kLong, kAtOnce, Result::UNUSABLE, State::NOT_RECEIVED, false,
         false},
        {"16-bit data", script(Answer::FORMAT_16, "abcd"), &kLong, kAtOnce, Result::UNUSABLE, State::NOT_RECEIVED,
         false, false},
        {"32-bit data", script(Answer::FORMAT_32, "abcd"), &kLong, kAtOnce, Result::UNUSABLE, State::NOT_RECEIVED,
         false, false},
        {"a deleted property", script(Answer::DELETED_PROPERTY, "abcd"), &kLong, kAtOnce, Result::FAILED,
         State::NOT_RECEIVED, false, false},
        {"12 MB in one property", script(Answer::WHOLE, twelveMB), &kLong, kAtOnce, Result::STOPPED, State::TOO_LONG,
         false, true},
        {"one piece of 64 MiB announced as a byte", script(Answer::ONE_HUGE_PIECE, hugePiece, 0, 1, 1), &kLong,
         kAtOnce, Result::STOPPED, State::TOO_LONG, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileClipboardOwner owner(c.script);
        ASSERT_TRUE(owner.owns());
        PasteIntake intake(PasteIntake::Kind::UTF8_TEXT);
        const kel::u32 start = kel::os::Timer::getRealTime();
        const Result result = X11ClipboardReader::read("UTF8_STRING", intake, *c.bounds);
        const long long took = millisecondsSince(start);
        EXPECT_EQ(result, c.result);
        EXPECT_GE(took, c.took.atLeast);
        EXPECT_LT(took, c.took.below);
        if (result == Result::READ || result == Result::STOPPED) {
            EXPECT_EQ(intake.text().state, c.state);
        }
        if (result == Result::READ) {
            EXPECT_TRUE(intake.text().text == L"abcd");
        }
        if (c.refusedUnread) {
            EXPECT_EQ(intake.receivedBytes(), 0u) << "refused from its size, before its bytes were fetched";
        }

        ASSERT_EQ(owner.requests().size(), 1u);
        const HostileClipboardOwner::Request request = owner.requests()[0];
        EXPECT_EQ(request.property, X11ClipboardReader::kPropertyName) << "the same property every time";
        EXPECT_EQ(HostileClipboardOwner::propertiesOn(request.requestor), -1) << "the transfer's window is gone";
        if (c.abandoned) {
            EXPECT_TRUE(owner.waitUntil([&] { return !owner.abandoned().empty(); }))
                << "the owner saw its transfer abandoned";
            EXPECT_EQ(owner.abandoned()[0], request.requestor);
        }
    }
}

// The user's Cancel in the progress ends the receive at once, abandoning the
// transfer the same way.
TEST(ReaderOfTheXClipboard, CancelInTheProgressEndsTheReceive)
{
    HostileClipboardOwner owner(script(Answer::TRICKLE, std::string(100, 'c'), 200));
    ASSERT_TRUE(owner.owns());
    ScriptedPrompt prompt;
    prompt.cancelProgressAt(2);
    PasteIntake intake(PasteIntake::Kind::UTF8_TEXT);
    EXPECT_EQ(X11ClipboardReader::read("UTF8_STRING", intake, SPasteReceiveBounds{60000, 100, 50}), Result::CANCELLED);
    ASSERT_EQ(prompt.progressShown().size(), 1u);
    EXPECT_TRUE(prompt.progressShown()[0].cancellable);
    EXPECT_TRUE(prompt.progressShown()[0].ended);
    EXPECT_EQ(prompt.progressShown()[0].updates.size(), 2u);
    ASSERT_EQ(owner.requests().size(), 1u);
    EXPECT_EQ(HostileClipboardOwner::propertiesOn(owner.requests()[0].requestor), -1);
    EXPECT_TRUE(owner.waitUntil([&] { return !owner.abandoned().empty(); }));
}

// The whole paste has the one bound, asking what is offered as well as
// fetching it, however many forms it tries; a form that comes in no type a
// paste reads gives way to the next.
TEST(ReaderOfTheXClipboard, AWholePasteHasOneBoundWhateverFormsItTries)
{
    ScriptedPrompt prompt;
    {
        SCOPED_TRACE("an owner that hangs before it says what it offers");
        HostileClipboardOwner owner(script(Answer::WHOLE, "abcd"));
        ASSERT_TRUE(owner.owns());
        owner.hang();
        const kel::u32 start = kel::os::Timer::getRealTime();
        const SReceivedPaste got = clipboardFetch::receive(true, nullptr, kShort);
        const long long took = millisecondsSince(start);
        EXPECT_GE(took, kAtTheShortBound.atLeast);
        EXPECT_LT(took, kAtTheShortBound.below);
        EXPECT_EQ(got.kind, SReceivedPaste::Kind::TEXT);
        EXPECT_EQ(got.text.state, State::NOT_RECEIVED) << "the paste says so";
    }
    {
        SCOPED_TRACE("UTF-8 held, then refused; then Latin-1 trickles");
        HostileClipboardOwner::Script s = script(Answer::TRICKLE, "abcd", 1000);
        s.target = "STRING";
        s.refusedTarget = "UTF8_STRING";
        s.refusedAfter = 3000;
        HostileClipboardOwner owner(s);
        ASSERT_TRUE(owner.owns());
        // A bound per form would end 3 s + the bound after the start.
        const SPasteReceiveBounds bounds{4000, 600000, 50};
        const kel::u32 start = kel::os::Timer::getRealTime();
        const SReceivedPaste got = clipboardFetch::receive(true, nullptr, bounds);
        const long long took = millisecondsSince(start);
        EXPECT_GE(took, static_cast<long long>(bounds.wholeMilliseconds));
        EXPECT_LT(took, static_cast<long long>(s.refusedAfter + bounds.wholeMilliseconds) - 500);
        EXPECT_EQ(owner.requests().size(), 1u) << "Latin-1 was asked for after the refusal";
        EXPECT_EQ(got.kind, SReceivedPaste::Kind::TEXT);
        EXPECT_EQ(got.text.state, State::NOT_RECEIVED);
    }
    {
        // Longer than the reader reads: it tells nothing, and each form is asked for in turn.
        SCOPED_TRACE("a list of 100,000 unknown forms, then UTF-8");
        HostileClipboardOwner::Script s = script(Answer::WHOLE, "abcd");
        s.unknownTargets = 100000;
        HostileClipboardOwner owner(s);
        ASSERT_TRUE(owner.owns());
        const SReceivedPaste got = clipboardFetch::receive(true, nullptr, kLong);
        EXPECT_EQ(got.kind, SReceivedPaste::Kind::TEXT);
        EXPECT_EQ(got.text.state, State::TEXT);
        EXPECT_TRUE(got.text.text == L"abcd");
    }
    {
        SCOPED_TRACE("a list of 100,000 unknown forms, then none a paste takes");
        HostileClipboardOwner::Script s = script(Answer::WHOLE, "abcd");
        s.target = "application/x-no-paste-form";
        s.unknownTargets = 100000;
        HostileClipboardOwner owner(s);
        ASSERT_TRUE(owner.owns());
        const SReceivedPaste got = clipboardFetch::receive(true, nullptr, kLong);
        EXPECT_EQ(got.kind, SReceivedPaste::Kind::TEXT);
        EXPECT_EQ(got.text.state, State::NOT_RECEIVED) << "the paste says so";
    }
    {
        SCOPED_TRACE("UTF-8 as an atom, Latin-1 as text");
        HostileClipboardOwner::Script s = script(Answer::WHOLE, "caf\xe9");
        s.target = "STRING";
        s.refusedTarget = "UTF8_STRING";
        s.refusalIsAnAtom = true;
        HostileClipboardOwner owner(s);
        ASSERT_TRUE(owner.owns());
        const SReceivedPaste got = clipboardFetch::receive(true, nullptr, kLong);
        EXPECT_EQ(got.kind, SReceivedPaste::Kind::TEXT);
        EXPECT_EQ(got.text.state, State::TEXT);
        EXPECT_TRUE(got.text.text == L"caf\u00e9");
    }
}
