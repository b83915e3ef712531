#pragma once
// A test fixture with what node code expects around it: a fresh process-wide
// undo manager, a page to put nodes on, the recording renderer as the current
// renderer, and the fake clock. Everything is torn down after each test, so
// no state leaks between tests.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "render/WebRenderer.h"
#include "FakeClock.h"
#include "RecordingRenderer.h"

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        FakeClock::install(100000);
        undo = UndoManager::getInstance(true);
        previousRenderer = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        page = new Diagram(nullptr, nullptr);
    }
    void TearDown() override
    {
        page->drop();
        page = nullptr;
        setCurrentRenderer(previousRenderer);
        UndoManager::destroyInstance();
        FakeClock::uninstall();
    }

    // Lays the whole page out, both passes, with the recording renderer.
    void layoutPage() { page->layoutPage(&renderer); }

    RecordingRenderer renderer;
    UndoManager* undo = nullptr;
    Diagram* page = nullptr;

private:
    WebRenderer* previousRenderer = nullptr;
};
