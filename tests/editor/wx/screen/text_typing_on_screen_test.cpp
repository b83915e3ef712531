// Real keys typed into a text node on the canvas through the display server,
// and the caret drawn where the node puts it at zoom 2 with the page scrolled,
// read back from the painted canvas.
#include <gtest/gtest.h>

#include "document/UndoManager.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GcPass.h"

namespace {

using gcfixture::at;
using gcfixture::Rgb;

class TextTypingOnScreenTest : public TabFixture {
protected:
    TextTypingOnScreenTest()
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        undo = UndoManager::getInstance(true);
        host.viewFlags.showGrid = false;
        node = new WebDocumentTextNode(page, nullptr);
        node->setPosition(100, 80);
        node->setSize(220, 60);
        node->insertText(L"hello", 0, nullptr);
        node->drop();
        // Far away, so the page is larger than the window and can scroll.
        addBox(1500, 1200, 20, 20, kel::video::SColor(255, 40, 40, 220));
    }
    ~TextTypingOnScreenTest() override { UndoManager::destroyInstance(); }

    std::wstring text()
    {
        canvas->UpdateLayout();
        return node->getText().c_str();
    }
    // The node selected, then clicked once more with the real pointer: the
    // second click puts it into edit mode.
    void clickIntoText()
    {
        openTab();
        frame->Raise();
        dialog_test::pump(50);
        host.SetSelectedElement(node, true, false);
        // On its text: the node's margin would move it instead.
        const kel::core::position2d<kel::s32> onText = node->getTextBounds().getCenter();
        input.clickAt(canvas, pixelOf(onText.x, onText.y));
        dialog_test::pumpUntil([this] { return canvas->GetEditedTextNode() == node; });
    }

    UndoManager* undo = nullptr;
    WebDocumentTextNode* node = nullptr;
    dialog_test::Input input;
};

TEST_F(TextTypingOnScreenTest, TypingBackspaceAndSelectAllWithRealKeys)
{
    clickIntoText();
    ASSERT_EQ(canvas->GetEditedTextNode(), node) << "the second click edits the node";
    if (wxWindow::FindFocus() != canvas)
        GTEST_SKIP() << "the canvas did not get the keyboard on this display";
    input.key(WXK_END, wxMOD_CONTROL);
    input.type("abc");
    EXPECT_EQ(text(), L"helloabc");
    input.key(WXK_BACK);
    EXPECT_EQ(text(), L"helloab");
    input.selectAll();
    EXPECT_TRUE(node->hasSelection());
    input.type("z");
    EXPECT_EQ(text(), L"z");
    undo->undo();
    EXPECT_EQ(text(), L"helloab") << "the replacement is one step";
}

TEST_F(TextTypingOnScreenTest, TheCaretIsDrawnWhereTheNodePutsItAtZoomTwoScrolled)
{
    // The caret blinks by the clock; a clock that stands still keeps it on.
    FakeClock::install(200000);
    openTab();
    zoomTo(2.f);
    scrollBarsTo(40, 30);
    host.SetSelectedElement(node, true, false);
    canvas->SetEditedTextNode(node);
    canvas->Redraw(false);
    node->setCaretPosition(5);
    node->restartCaretBlink();
    canvas->UpdateLayout();
    const kel::core::rect<kel::s32> caret = node->getCaretRect();
    const wxPoint top = pixelOf(caret.upperLeftCorner.x, caret.upperLeftCorner.y);
    const wxPoint bottom = pixelOf(caret.upperLeftCorner.x, caret.lowerRightCorner.y);
    ASSERT_GT(bottom.y - top.y, 10) << "a caret twice its height at zoom 2";
    const wxImage image = paint();
    auto darkIn = [&](int x0, int x1, int y) {
        for (int x = x0; x <= x1; ++x) {
            const Rgb c = at(image, x, y);
            if (c.r < 100 && c.g < 100 && c.b < 100)
                return true;
        }
        return false;
    };
    const int middle = (top.y + bottom.y) / 2;
    EXPECT_TRUE(darkIn(top.x - 1, top.x + 2, middle)) << "the caret at " << top.x << "," << middle;
    // Right of the caret there is no text: it stays light.
    EXPECT_FALSE(darkIn(top.x + 8, top.x + 30, middle));
    FakeClock::uninstall();
}

} // namespace
