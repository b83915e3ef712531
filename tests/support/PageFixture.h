#pragma once
// A test fixture with what node code expects around it: a fresh process-wide
// undo manager and the fake clock (FreshUndo), a page to put nodes on, and the
// recording renderer as the current renderer. Everything is torn down after each
// test, so no state leaks between tests. keepsUndoContract (UndoContract.h) comes
// with it, for the commands the tests run.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "render/WebRenderer.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/UndoContract.h"

class PageFixture : public FreshUndo {
protected:
    void SetUp() override
    {
        FreshUndo::SetUp();
        previousRenderer = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        page = new Diagram(nullptr, nullptr);
    }
    void TearDown() override
    {
        page->drop();
        page = nullptr;
        setCurrentRenderer(previousRenderer);
        FreshUndo::TearDown();
    }

    // Lays the whole page out, both passes, with the recording renderer.
    void layoutPage() { page->layoutPage(&renderer); }

    RecordingRenderer renderer;
    Diagram* page = nullptr;

private:
    WebRenderer* previousRenderer = nullptr;
};
