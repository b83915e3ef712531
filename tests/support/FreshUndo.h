#pragma once
// A test fixture with a fresh process-wide undo manager for every test: no main
// window attached (UndoManager::setHost(nullptr)), the fake clock installed at
// 100000 ms so merging and timing are repeatable, and both taken down after the
// test, so no history leaks from one test into the next. Fixtures whose tests edit
// derive from it (PageFixture does); undo is the manager every UndoScope uses.
#include <gtest/gtest.h>

#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "tests/support/FakeClock.h"

class FreshUndo : public ::testing::Test {
protected:
    void SetUp() override
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        FakeClock::install(100000);
        undo = UndoManager::getInstance(true);
    }
    void TearDown() override
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        FakeClock::uninstall();
        undo = nullptr;
    }

    UndoManager* undo = nullptr;
};

// The same for a fixture that already derives from another one (a tab or window
// fixture): held as a member, it gives a fresh manager from construction to
// destruction.
struct FreshUndoManager {
    FreshUndoManager()
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        FakeClock::install(100000);
        undo = UndoManager::getInstance(true);
    }
    ~FreshUndoManager()
    {
        UndoManager::destroyInstance();
        FakeClock::uninstall();
    }
    FreshUndoManager(const FreshUndoManager&) = delete;
    FreshUndoManager& operator=(const FreshUndoManager&) = delete;

    UndoManager* undo;
};
