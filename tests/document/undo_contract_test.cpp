// The shared undo-contract check of the test supports: every editor command's test
// leans on it, so it must name each way a command can break the contract.
#include <functional>
#include <string>
#include "tests/support/UndoContract.h"
#include "undo_test_support.h"

using namespace treetest;
using namespace undotest;

namespace {

TEST_F(UndoTest, TheUndoContractCheckNamesEachBrokenRule)
{
    auto* node = new TestElement(ETI_TEXT, page);
    const auto value = [node] { return node->value; };
    // Records the change it makes, as every command should.
    const auto sound = [node](UndoManager* u) {
        u->recordIntChange(node, node->value, node->value + 1, &node->value);
        ++node->value;
    };
    struct Case {
        const char* name;
        std::function<void(UndoManager*)> command;
        UndoStep expected;
        const char* complaint; // empty when the contract holds
    };
    const Case cases[] = {
        {"a recorded change", sound, UndoStep::One, ""},
        {"nothing done, nothing recorded", [](UndoManager*) {}, UndoStep::None, ""},
        {"a change left unrecorded", [node](UndoManager*) { ++node->value; }, UndoStep::One, "made 0 undo steps"},
        {"a step recorded for a change never made",
         [node](UndoManager* u) { u->recordIntChange(node, node->value, node->value + 1, &node->value); },
         UndoStep::One, "left the state as it was"},
        {"a step with the wrong old value",
         [node](UndoManager* u) {
             u->recordIntChange(node, node->value - 5, node->value + 1, &node->value);
             ++node->value;
         },
         UndoStep::One, "undo gave"},
        {"a change where none was due", sound, UndoStep::None, "should change nothing made 1"},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult result = keepsUndoContract(undo, value, c.command, c.expected);
        EXPECT_EQ(static_cast<bool>(result), *c.complaint == '\0') << c.name << ": " << result.message();
        EXPECT_NE(std::string(result.message()).find(c.complaint), std::string::npos) << c.name << ": "
                                                                                      << result.message();
    }
    node->drop();
}

} // namespace
