#pragma once
// The undo contract every editing command and gesture keeps, checked in one call:
// run inside one UndoScope, a command that changes something makes exactly one undo
// step; undo gives back the state before it; redo brings back the state after it;
// and a command that changes nothing records nothing.
//
//     EXPECT_TRUE(keepsUndoContract(undo, [&] { return stateOf(table); },
//                                   [&](UndoManager* u) { table->insertRowAbove(cell, u); }))
//         << "insert a row";
//     EXPECT_TRUE(keepsUndoContract(undo, state, sameValueAgain, UndoStep::None));
//
// undo is the process-wide manager the command records to (FreshUndo and PageFixture
// give one). snapshot() returns the state the command changes, as any value that
// compares with == (a struct, a vector, a tuple): take in what a user would see
// change, and lay the page out inside it when the state is laid-out geometry.
// command(UndoManager*) runs once, inside a fresh UndoScope, and gets the scope's
// manager to pass to every setter. The clock moves a minute on first, so the step
// never folds into one the test made before.
//
// Real input (clicks and keys the test sends and waits for) runs the program's
// own handlers, which open their own steps: pass StepScope::Own, and the call
// opens none around the command, so every step they make is counted (inside
// an opened scope two would join into one). The command then gets the
// process-wide manager.
//
// With UndoStep::One the call ends with the command applied (undone, then redone)
// and its step on top of the history, so the test may go on checking the result.
// The answer names the first broken rule and prints both states; add the case's
// name with << on the EXPECT.
#include <gtest/gtest.h>

#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "tests/support/FakeClock.h"

// What a command under test is expected to do to the undo history.
enum class UndoStep { One, None };
// Who opens the command's step: the call (Opened), or the command's own
// handlers (Own).
enum class StepScope { Opened, Own };

template <class Snapshot, class Command>
::testing::AssertionResult keepsUndoContract(UndoManager* undo, Snapshot&& snapshot, Command&& command,
                                              UndoStep expected = UndoStep::One,
                                              StepScope scope = StepScope::Opened)
{
    if (!undo)
        return ::testing::AssertionFailure() << "no undo manager";
    using ::testing::PrintToString;
    FakeClock::advance(60000);
    const auto before = snapshot();
    const kel::u32 steps = undo->getUndoStepCount();
    if (scope == StepScope::Own) {
        command(undo);
    } else {
        UndoScope opened;
        command(opened.getUndoManager());
    }
    const auto after = snapshot();
    const kel::u32 made = undo->getUndoStepCount() - steps;
    if (expected == UndoStep::None) {
        if (made != 0)
            return ::testing::AssertionFailure() << "a command that should change nothing made " << made
                                                 << " undo step(s)";
        if (!(after == before))
            return ::testing::AssertionFailure() << "a command that should change nothing changed the state from "
                                                 << PrintToString(before) << " to " << PrintToString(after);
        return ::testing::AssertionSuccess();
    }
    if (made != 1)
        return ::testing::AssertionFailure() << "the command made " << made << " undo steps, not one";
    if (after == before)
        return ::testing::AssertionFailure() << "the command recorded a step but left the state as it was: "
                                             << PrintToString(before);
    undo->undo();
    const auto undone = snapshot();
    if (!(undone == before))
        return ::testing::AssertionFailure() << "undo gave " << PrintToString(undone) << " instead of "
                                             << PrintToString(before);
    if (undo->getUndoStepCount() != steps)
        return ::testing::AssertionFailure() << "undo left " << undo->getUndoStepCount() << " steps, not "
                                             << steps;
    undo->redo();
    const auto redone = snapshot();
    if (!(redone == after))
        return ::testing::AssertionFailure() << "redo gave " << PrintToString(redone) << " instead of "
                                             << PrintToString(after);
    if (undo->getUndoStepCount() != steps + 1)
        return ::testing::AssertionFailure() << "redo left " << undo->getUndoStepCount() << " steps, not "
                                             << steps + 1;
    return ::testing::AssertionSuccess();
}
