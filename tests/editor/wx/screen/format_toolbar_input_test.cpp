// The formatting toolbars under real input: the pointer clicks a toolbar
// button with a shape selected, the colour popup opens beside it, a click on
// a swatch colours the shape, and the page shows it at more than one zoom.
// This program runs alone on a display of its own: the pointer must not land
// on another test's window.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include "dialogs/ColorDisplayRect.h"
#include "dialogs/ColorPickerButton.h"
#include "dialogs/DropDownColorPickerButton.h"
#include "dialogs/FloatColorSelectionTransientWindow.h"
#include "document/UndoManager.h"
#include "nodes/WebTextSpan.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/GcPass.h"

namespace {

using gcfixture::isNear;
using gcfixture::Rgb;
using kel::video::SColor;

class FormatToolbarInputTest : public TabFixture {
protected:
    FormatToolbarInputTest()
    {
        UndoManager::destroyInstance();
        UndoManager::setHost(nullptr);
        undo = UndoManager::getInstance(true);
        host.viewFlags.showGrid = false;
        shape = addBox(100, 80, 160, 80, SColor(255, 220, 220, 220));
        shape->insertText(kel::core::stringw(L"Hello"), 0, nullptr);
    }
    ~FormatToolbarInputTest() override
    {
        closeTab();
        UndoManager::destroyInstance();
    }
    void selectShape()
    {
        host.selection.SetSelectedElement(shape, true);
        view->UpdateZoomAndToolbars(true, true, false);
    }
    // The centre of the bold tool in the toolbar's client coordinates. GTK
    // lays tools out itself and tells no tool's place, so it is measured
    // from the controls around the seven format tools: the zoom box and its
    // separator before them, the text colour button right after them.
    wxPoint boldToolCentre()
    {
        wxToolBar* bar = view->GetTextToolbar();
        const int left = view->GetTextZoomBox()->GetRect().GetRight();
        const int right = view->GetTextColorButton()->GetPosition().x;
        const int width = (right - left) / 8; // seven tools and a separator
        return wxPoint(right - width * 5 / 2, bar->GetClientSize().y / 2);
    }
    // The shape's fill where no text is, as the canvas paints it.
    bool filledWith(const wxImage& image, Rgb colour)
    {
        const wxPoint p = pixelOf(110, 90);
        return isNear(image, p.x, p.y, colour, 2);
    }

    UndoManager* undo = nullptr;
    WebDocumentShapeNode* shape = nullptr;
    dialog_test::Input input;
};

TEST_F(FormatToolbarInputTest, ClickingBoldAndAPopupSwatchFormatsTheSelectedShape)
{
    // Wide enough for every control of the toolbar.
    openTab(nullptr, wxSize(1000, 600));
    frame->Raise();
    selectShape();

    // Bold: a real click on the check tool.
    wxToolBar* bar = view->GetTextToolbar();
    input.clickAt(bar, boldToolCentre());
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return bar->GetToolState(ID_TAB_BOLD); }));
    for (WebHierarchicalElement* child : shape->getChildren()) {
        if (child->isType(ETI_TEXT_SPAN)) {
            EXPECT_TRUE(static_cast<WebTextSpan*>(child)->getFont(false).isBold());
        }
    }
    EXPECT_EQ(undo->getUndoStepCount(), 1u);

    // Background: the button opens the popup; a swatch colours the shape.
    DropDownColorPickerButton* button = view->GetBackgroundButton();
    input.clickAt(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return view->GetColorPopup() && view->GetColorPopup()->IsShown(); }));
    FloatColorSelectionTransientWindow* popup = view->GetColorPopup();
    ColorDisplayRect* swatch = nullptr;
    for (ColorDisplayRect* display : dialog_test::childrenOf<ColorDisplayRect>(*popup->GetPane()))
        if (!swatch && display->GetKind() == ColorDisplayRect::KIND_SWATCH)
            swatch = display;
    ASSERT_NE(swatch, nullptr);
    const SColor picked = swatch->GetColour().toSColor();
    input.clickAt(swatch, wxPoint(swatch->GetClientSize().x / 2, swatch->GetClientSize().y / 2));
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return shape->getBackgroundColor() == picked; }));
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
    EXPECT_EQ(button->GetColour(), wxColour(picked.getRed(), picked.getGreen(), picked.getBlue()));
    // A click outside dismisses the popup.
    input.clickAt(canvas, pixelOf(400, 300));
    EXPECT_TRUE(dialog_test::pumpUntil([&] { return !popup->IsShown(); }));

    const Rgb want{static_cast<int>(picked.getRed()), static_cast<int>(picked.getGreen()),
                   static_cast<int>(picked.getBlue())};
    for (float zoom : {1.f, 2.f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        zoomTo(zoom);
        EXPECT_TRUE(filledWith(paint(), want));
    }
    undo->undo();
    zoomTo(1.f);
    EXPECT_TRUE(filledWith(paint(), Rgb{220, 220, 220}));
}

} // namespace
