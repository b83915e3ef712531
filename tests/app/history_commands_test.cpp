// Undo and Redo as commands: one step of the history each way, every view asked to
// show the document as it now is, and nothing at all at either end of the history.
#include <gtest/gtest.h>

#include "app/keys/historyCommands.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "tests/support/FreshUndo.h"

namespace {

using HistoryCommandsTest = FreshUndo;

TEST_F(HistoryCommandsTest, EachStepAsksForEveryViewAndAnEmptyHistoryForNothing)
{
    WebDocument* document = new WebDocument();
    Diagram* page = document->createPage(nullptr);
    const std::wstring original = page->getName();
    EXPECT_FALSE(historyCommands::undo().any()) << "nothing to undo";
    EXPECT_FALSE(historyCommands::redo().any()) << "nothing to redo";
    {
        UndoScope scope;
        page->rename(L"Renamed", scope.getUndoManager(), false);
    }
    const RefreshFlags every = RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content;
    const SEditOutcome undone = historyCommands::undo();
    EXPECT_EQ(undone.refresh, every);
    EXPECT_EQ(std::wstring(page->getName()), original);
    EXPECT_FALSE(historyCommands::undo().any()) << "the history's start";
    const SEditOutcome redone = historyCommands::redo();
    EXPECT_EQ(redone.refresh, every);
    EXPECT_EQ(std::wstring(page->getName()), L"Renamed");
    EXPECT_FALSE(historyCommands::redo().any()) << "the history's end";
    document->drop();
}

} // namespace
