#pragma once
// Fixture pieces for the undo tests: a fresh manager per test with the shared
// fake clock (FreshUndo), and a fake main window that logs what the manager asks
// of it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "document/IUndoHost.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FreshUndo.h"
#include "tree_test_elements.h"

namespace undotest {

inline kel::u32& fakeNow()
{
    return FakeClock::now();
}

class FakeHost : public IUndoHost {
public:
    WebHierarchicalElement* GetCurrentPage() override
    {
        calls.push_back("page");
        return currentPage;
    }
    WebHierarchicalElement* GetSelectedElement() override
    {
        calls.push_back("selected");
        return selected;
    }
    void UpdateTitleOnly() override { calls.push_back("title"); }
    void ShowPageIfInDocument(WebHierarchicalElement* page) override
    {
        calls.push_back("show");
        shownPages.push_back(page);
    }
    void RestoreSelectedElement(WebHierarchicalElement* element) override
    {
        calls.push_back("restore");
        restored.push_back(element);
    }

    std::string log() const
    {
        std::string out;
        for (const auto& c : calls)
            out += c + " ";
        return out;
    }

    WebHierarchicalElement* currentPage = nullptr;
    WebHierarchicalElement* selected = nullptr;
    std::vector<std::string> calls;
    std::vector<WebHierarchicalElement*> shownPages;
    std::vector<WebHierarchicalElement*> restored;
};

class UndoTest : public FreshUndo {
protected:
    void SetUp() override
    {
        FreshUndo::SetUp();
        page = new treetest::TestElement(ETI_PAGE, nullptr);
    }
    void TearDown() override
    {
        FreshUndo::TearDown();
        page->drop();
    }

    // One command that sets element's value through an int part.
    void setValue(treetest::TestElement* element, kel::s32 value)
    {
        UndoScope scope;
        scope.getUndoManager()->recordIntChange(element, element->value, value, &element->value);
        element->value = value;
    }

    treetest::TestElement* page = nullptr;
};

} // namespace undotest
