// The undo log: steps, scopes, value parts, limits, the modified mark, merging.
#include <cmath>
#include "undo_test_support.h"

using namespace treetest;
using namespace undotest;

namespace {

// The inner scope raises the nesting from 1 to 2 and its end brings it back to 1. The step closes
// when the count reaches 0, which is why both changes end up as two parts of one step.
TEST_F(UndoTest, NestedScopesMakeOneStepClosedByTheOutermost)
{
    auto* node = new TestElement(ETI_TEXT, page);
    {
        UndoScope outer;
        // The recorder is handed the old value, the new value and the address to write to later.
        // The field itself is not assigned here, since the test only counts parts.
        undo->recordIntChange(node, 0, 1, &node->value);
        {
            UndoScope inner;
            undo->recordIntChange(node, 1, 2, &node->value);
        }
        EXPECT_EQ(undo->getNesting(), 1);
        // The inner scope has ended, but its part belongs to the step of the outer scope, which is
        // still open and so does not count as closed.
        EXPECT_EQ(undo->getLastClosedStep(), nullptr);
    }
    EXPECT_EQ(undo->getNesting(), 0);
    ASSERT_EQ(undo->getUndoStepCount(), 1u);
    EXPECT_EQ(undo->getLastClosedStep()->getPartCount(), 2);
    node->drop();
}

TEST_F(UndoTest, EmptyScopeLeavesNoStepButEndsRedo)
{
    auto* node = new TestElement(ETI_TEXT, page);
    setValue(node, 5);
    // The log now holds one step, on the redo side. The empty scope that follows drops it, and as
    // it leaves no step of its own, the history ends up empty on both sides.
    undo->undo();
    EXPECT_TRUE(undo->canRedo());
    { UndoScope nothingRecorded; }
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    EXPECT_FALSE(undo->hasHistory());
    node->drop();
}

TEST_F(UndoTest, UnchangedValuesAreNotRecordedButSnapshotsAre)
{
    auto* node = new TestElement(ETI_TEXT, page);
    kel::core::stringw text(L"abc");
    kel::f32 number = 1.5f;
    bool flag = true;
    {
        UndoScope scope;
        // All four calls pass an old value equal to the new one. The recorders skip them, so the
        // scope closes with an empty step, which is discarded.
        undo->recordStringChange(node, text, kel::core::stringw(L"abc"), &text);
        undo->recordFloatChange(node, &number, 1.5f, 1.5f);
        undo->recordIntChange(node, 4, 4, &node->value);
        undo->recordBoolChange(node, flag, true, &flag);
    }
    EXPECT_FALSE(undo->canUndo());
    {
        UndoScope scope;
        kel::io::IAttributes* before = nullptr;
        // Nothing changes between begin and end, yet the snapshot still becomes a part: this pair
        // does not compare before and after the way the value recorders do.
        node->beginAttributeChange(before, undo);
        node->endAttributeChange(before, undo);
        // A NaN never equals itself, so it counts as a change.
        undo->recordFloatChange(node, &number, NAN, NAN);
    }
    ASSERT_EQ(undo->getUndoStepCount(), 1u);
    UndoManager::SUndoStep* step = undo->getLastClosedStep();
    // Two parts are asserted before getPart is called, because the indexes 0 and 1 below depend on
    // it.
    ASSERT_EQ(step->getPartCount(), 2);
    EXPECT_EQ(step->getPart(0).getKind(), UndoManager::PART_ATTRIBUTE_SNAPSHOT);
    EXPECT_EQ(step->getPart(1).getKind(), UndoManager::PART_FLOAT);
    node->drop();
}

TEST_F(UndoTest, RecordersOutsideAScopeRecordNothing)
{
    auto* node = new TestElement(ETI_TEXT, page);
    // Handing over the manager does not open a step. Without a surrounding UndoScope there is no
    // step to take the part, and the same holds for addChild below.
    undo->recordIntChange(node, 0, 1, &node->value);
    auto* child = new TestElement(ETI_TEXT, nullptr);
    node->addChild(child, undo);
    EXPECT_FALSE(undo->canUndo());
    child->drop();
    node->drop();
}

TEST_F(UndoTest, ValuePartsWriteOldAndNewValuesBack)
{
    // One field for each value type the recorders write back. The parts keep the addresses of
    // these fields, so the element has to outlive them; the reference held by an undo part sees to
    // that.
    struct Fields : TestElement {
        Fields(WebHierarchicalElement* parent) : TestElement(ETI_TEXT, parent) {}
        kel::core::stringw text{L"old"};
        kel::f32 number = 1.0f;
        kel::s32 integer = 1;
        bool flag = false;
        // This value lies above 0x7fffffff, the largest signed 32-bit number, so the int recorder
        // must carry all 32 bits through undo and redo unchanged.
        kel::u32 colour = 0xff000000u;
    };
    auto* node = new Fields(page);
    {
        UndoScope scope;
        // The change is recorded before the assignment because the old value is read from the
        // field. Done the other way round, old and new would be equal and the recorder would skip
        // the change.
        undo->recordStringChange(node, node->text, kel::core::stringw(L"new"), &node->text);
        node->text = L"new";
        undo->recordFloatChange(node, node->number, 2.0f, &node->number);
        node->number = 2.0f;
        undo->recordIntChange(node, node->integer, 2, &node->integer);
        node->integer = 2;
        undo->recordBoolChange(node, node->flag, true, &node->flag);
        node->flag = true;
        undo->recordIntChange(node, node->colour, 0xff00ff00u, &node->colour);
        node->colour = 0xff00ff00u;
    }
    // One undo takes back all five parts together, as they were recorded in a single scope.
    undo->undo();
    EXPECT_TRUE(node->text == L"old");
    EXPECT_EQ(node->number, 1.0f);
    EXPECT_EQ(node->integer, 1);
    EXPECT_FALSE(node->flag);
    EXPECT_EQ(node->colour, 0xff000000u);
    undo->redo();
    EXPECT_TRUE(node->text == L"new");
    EXPECT_EQ(node->number, 2.0f);
    EXPECT_EQ(node->integer, 2);
    EXPECT_TRUE(node->flag);
    EXPECT_EQ(node->colour, 0xff00ff00u);
    node->drop();
}

TEST_F(UndoTest, FiftyStepsAreKept)
{
    auto* node = new TestElement(ETI_TEXT, page);
    // With 51 steps the oldest one, from 0 to 1, falls out of the log. Undoing the 50 that remain
    // therefore stops at 1 and not at 0.
    for (int i = 1; i <= 51; ++i)
        setValue(node, i);
    EXPECT_EQ(undo->getUndoStepCount(), 50u);
    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(node->value, 1);
    EXPECT_EQ(undo->getRedoStepCount(), 50u);
    node->drop();
}

TEST_F(UndoTest, UndoWithEmptyLogDoesNothingAndNewCommandEndsRedo)
{
    // Both calls on an empty log must return without effect, so callers need not ask canUndo or
    // canRedo first.
    undo->undo();
    undo->redo();
    EXPECT_FALSE(undo->canUndo());
    auto* node = new TestElement(ETI_TEXT, page);
    setValue(node, 1);
    setValue(node, 2);
    undo->undo();
    EXPECT_TRUE(undo->canRedo());
    // The undone step from 1 to 2 is discarded here and replaced by one from 1 to 3, so the next
    // undo leads back to 1.
    setValue(node, 3);
    EXPECT_FALSE(undo->canRedo());
    undo->undo();
    EXPECT_EQ(node->value, 1);
    node->drop();
}

TEST_F(UndoTest, LastClosedStepSkipsTheOpenOne)
{
    auto* node = new TestElement(ETI_TEXT, page);
    {
        UndoScope scope;
        // An open step does not count, so there is still nothing to return although a scope is
        // active.
        EXPECT_EQ(undo->getLastClosedStep(), nullptr);
    }
    setValue(node, 1);
    UndoManager::SUndoStep* first = undo->getLastClosedStep();
    ASSERT_NE(first, nullptr);
    {
        UndoScope scope;
        // While the second scope is open, the step before it is still the last closed one. Merging
        // relies on this: it finds the step to fold into from inside the new scope.
        EXPECT_EQ(undo->getLastClosedStep(), first);
        undo->recordIntChange(node, 1, 2, &node->value);
    }
    EXPECT_NE(undo->getLastClosedStep(), first);
    node->drop();
}

TEST_F(UndoTest, ModifiedMarkComparesSerialsNotAddresses)
{
    auto* node = new TestElement(ETI_TEXT, page);
    // Serial 0 stands for "no closed step", so a real step must have another value, as checked
    // below for the saved one.
    EXPECT_EQ(undo->getLastClosedStepSerial(), 0u);
    setValue(node, 1);
    // A caller keeps this number at save time and later compares it with the current one: equal
    // means the document is back at the saved state.
    const kel::u64 saved = undo->getLastClosedStepSerial();
    EXPECT_NE(saved, 0u);

    setValue(node, 2);
    EXPECT_NE(undo->getLastClosedStepSerial(), saved);
    undo->undo();
    EXPECT_EQ(undo->getLastClosedStepSerial(), saved); // back at the saved state
    undo->redo();
    EXPECT_NE(undo->getLastClosedStepSerial(), saved);

    // Undo past the save, then a new command: the saved step is freed and a
    // new step may take its address, but never its serial.
    undo->undo();
    // The first undo takes back the change to 2, this one the saved change to 1. Both now wait for
    // redo, until the next command discards them.
    undo->undo();
    setValue(node, 9);
    EXPECT_NE(undo->getLastClosedStepSerial(), saved);
    undo->undo();
    // With the single remaining step undone, the serial is 0 again, the same as for a fresh log.
    EXPECT_EQ(undo->getLastClosedStepSerial(), 0u);
    node->drop();
}

TEST_F(UndoTest, ClearKeepsNestingAndLimit)
{
    auto* node = new TestElement(ETI_TEXT, page);
    setValue(node, 1);
    // The scope stays open across clear and ends at the close of the test. The nesting must
    // therefore remain 1, or its end would have no matching begin.
    UndoScope open;
    undo->clear();
    EXPECT_FALSE(undo->hasHistory());
    EXPECT_EQ(undo->getNesting(), 1);
    EXPECT_FALSE(undo->isApplying());
    node->drop();
}

TEST_F(UndoTest, DestroyedInstanceIsMadeAnew)
{
    auto* node = new TestElement(ETI_TEXT, page);
    setValue(node, 1);
    // The third reference belongs to the recorded part, which keeps the element alive while a step
    // may still write to it. Destroying the manager frees the step, and the count falls to 2.
    EXPECT_EQ(node->getReferenceCount(), 3); // creator, page, undo part
    UndoManager::destroyInstance();
    // Passing false asks for an existing manager without making one, while passing true creates
    // it.
    EXPECT_EQ(UndoManager::getInstance(false), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 2);
    // The old pointer refers to the destroyed manager, so the fixture's member has to be set again
    // before anything uses it.
    undo = UndoManager::getInstance(true);
    EXPECT_FALSE(undo->hasHistory());
    node->drop();
}

TEST_F(UndoTest, UnmatchedEndCannotKillTheLog)
{
    auto* node = new TestElement(ETI_TEXT, page);
    // Debug builds stop at the caller's bug; release builds clamp and go on.
    EXPECT_DEBUG_DEATH(undo->endStep(), "without a matching beginStep");
#ifdef NDEBUG
    // In a release build the macro runs endStep in this process, so the clamped count can be read
    // here. In a debug build the call dies in a child process and this one's count is untouched.
    EXPECT_EQ(undo->getNesting(), 0);
#endif
    // A nesting left at -1 would throw off the next scope. That this change is recorded and can be
    // undone shows the count is right.
    setValue(node, 1);
    EXPECT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(node->value, 0);
    node->drop();
}

// An element whose attribute reader opens a scope and records, as a
// setter with side effects would: while a step is applied nothing records.
struct Recorder : TestElement {
    explicit Recorder(WebHierarchicalElement* parent) : TestElement(ETI_TEXT, parent) {}
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override
    {
        // The base class restores the attributes first; the side effect then comes on top, at a
        // moment when the step is still being applied.
        TestElement::deserializeAttributes(in, options);
        UndoScope scope;
        EXPECT_FALSE(scope.hasBegun());
        // A scope that has not begun still hands out the manager, so code like this can call it
        // without a check. The recorder then simply adds nothing.
        scope.getUndoManager()->recordIntChange(this, other, other + 1, &other);
        ++other;
    }
    kel::s32 other = 0;
};

TEST_F(UndoTest, ScopesOpenedWhileApplyingDoNotBegin)
{
    auto* node = new Recorder(page);
    {
        UndoScope scope;
        kel::io::IAttributes* before = nullptr;
        node->beginAttributeChange(before, undo);
        node->value = 8;
        node->endAttributeChange(before, undo);
        // Recording is allowed inside an ordinary scope; it is the applying of a step that blocks
        // it.
        EXPECT_TRUE(UndoManager::isRecordingAllowed());
    }
    undo->undo();
    EXPECT_EQ(node->value, 0);
    // Had the scope in deserializeAttributes recorded, a new step would stand here and the redo
    // step would be lost, since a new command ends redo.
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
    EXPECT_EQ(undo->getRedoStepCount(), 1u);
    undo->redo();
    EXPECT_EQ(node->value, 8);
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    // Redo ran the attribute reader as well, and the step still has its one snapshot part.
    EXPECT_EQ(undo->getLastClosedStep()->getPartCount(), 1);
    node->drop();
}

TEST_F(UndoTest, HostIsToldAboutPagesSelectionAndTitle)
{
    FakeHost host;
    UndoManager::setHost(&host);
    auto* node = new TestElement(ETI_TEXT, page);
    auto* otherPage = new TestElement(ETI_PAGE, nullptr);
    // These values are in place before the scope opens, because the step takes page and selection
    // both when it opens and when it closes.
    host.currentPage = page;
    host.selected = node;
    {
        UndoScope scope;
        EXPECT_EQ(host.log(), "page selected title ");
        // Page and selection change in mid-scope, so that the state before and the state after
        // differ and undo and redo can be told apart.
        host.currentPage = otherPage;
        host.selected = nullptr;
        undo->recordIntChange(node, 0, 1, &node->value);
        node->value = 1;
    }
    EXPECT_EQ(host.log(), "page selected title page selected title ");
    host.calls.clear();
    undo->undo();
    EXPECT_EQ(host.log(), "show restore title ");
    // Undo goes to the page and selection noted at the opening of the step, redo to those noted at
    // its close, here the other page and no selection.
    EXPECT_EQ(host.shownPages.back(), page);
    EXPECT_EQ(host.restored.back(), node);
    undo->redo();
    EXPECT_EQ(host.shownPages.back(), otherPage);
    EXPECT_EQ(host.restored.back(), nullptr);

    host.calls.clear();
    { UndoScope empty; }
    EXPECT_EQ(host.log(), "page selected title "); // no title update for a discarded step
    otherPage->drop();
    node->drop();
}

TEST_F(UndoTest, TypingMergeRenewsTheSerial)
{
    // The text node folds a keystroke into the last closed step by changing
    // the part and the step's time; the saved state must then count as left.
    struct Span : TestElement {
        explicit Span(WebHierarchicalElement* parent) : TestElement(ETI_TEXT_SPAN, parent) {}
        kel::core::stringw text;
    };
    auto* span = new Span(page);
    FakeHost host;
    UndoManager::setHost(&host);
    {
        UndoScope scope;
        undo->recordStringChange(span, span->text, kel::core::stringw(L"a"), &span->text);
        span->text = L"a";
    }
    const kel::u64 saved = undo->getLastClosedStepSerial();
    host.calls.clear();
    {
        UndoScope scope;
        // The scope's own step is open and empty, so this returns the earlier one with the "a" in
        // it.
        UndoManager::SUndoStep* last = undo->getLastClosedStep();
        ASSERT_NE(last, nullptr);
        ASSERT_EQ(last->getPartCount(), 1);
        UndoManager::SUndoPartData& part = last->getPart(0);
        EXPECT_EQ(part.getKind(), UndoManager::PART_STRING);
        EXPECT_EQ(part.getElement(), span);
        ASSERT_NE(part.getNewString(), nullptr);
        // The new value of the part equals the current text, so nothing has changed the text since
        // and the keystroke can be folded in.
        EXPECT_TRUE(*part.getNewString() == span->text);
        // Only the new value is replaced. The old one stays the empty string, so the part now
        // leads from "" to "ab" in one go.
        part.setNewString(kel::core::stringw(L"ab"));
        last->setCreationTime(UndoManager::now());
        span->text = L"ab";
    }
    // The scope recorded nothing itself, so its step is dropped and the merged one remains alone.
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    EXPECT_NE(undo->getLastClosedStepSerial(), saved);
    // The scope's own step stayed empty, but the title must show the change.
    EXPECT_EQ(host.log(), "page selected title title ");
    UndoManager::setHost(nullptr);
    undo->undo();
    // Undo skips the "a" in between and returns to the text before the first keystroke.
    EXPECT_TRUE(span->text == L"");
    undo->redo();
    EXPECT_TRUE(span->text == L"ab");
    span->drop();
}

// A save seals the step it saved: a property change or a keystroke coming
// within the merge time starts a step of its own, so undo comes back to the
// saved state, while unsealed steps still merge.
TEST_F(UndoTest, ASealedStepTakesNoMerge)
{
    auto* node = new TestElement(ETI_TEXT, page);
    // Records a change and tries to fold it into the step before. The merge is called while the
    // scope is still open, and its result is taken before the scope ends.
    const auto changeAndMerge = [&](kel::s32 to) {
        UndoScope scope;
        undo->recordIntChange(node, node->value, to, &node->value);
        node->value = to;
        return undo->mergeLastIntSteps(1000);
    };
    setValue(node, 1);
    // The steps 0 to 1 and 1 to 2 become a single one from 0 to 2.
    EXPECT_TRUE(changeAndMerge(2));
    EXPECT_EQ(undo->getUndoStepCount(), 1u);

    // Sealing marks the step from 0 to 2. The change to 3 then has to stand alone, and the change
    // to 4 folds into that new step, making it 2 to 4.
    undo->sealLastClosedStep();
    EXPECT_TRUE(undo->getLastClosedStep()->isSealed());
    const kel::u64 saved = undo->getLastClosedStepSerial();
    EXPECT_FALSE(changeAndMerge(3));
    EXPECT_TRUE(changeAndMerge(4)) << "the step after the sealed one merges as before";
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
    undo->undo();
    // One undo takes back 2 to 4 and lands on the sealed step, whose serial still equals the saved
    // one.
    EXPECT_EQ(node->value, 2);
    EXPECT_EQ(undo->getLastClosedStepSerial(), saved);
    node->drop();
}

} // namespace
