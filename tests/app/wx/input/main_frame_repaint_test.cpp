// What repaints when the main window is frozen and thawed (a document being
// replaced): the windows whose content changed do, read back from the screen
// as a full repaint draws them; the panes that did not change do not.
// The window is read back from the screen and its paints are counted, so it
// needs a display of its own: a window of another test passing over it would
// repaint it and show in its pixels.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/propgrid/manager.h>
#include <wx/stopwatch.h>

#include <functional>
#include <map>
#include <string>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "core/kelWxString.h"
#include "dialogs/ColorPickerButton.h"
#include "dialogs/NonFocusingScrollbar.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/wx/ToolSetPalette.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/ScreenPixels.h"

namespace {

// A document of one page named name, written to path; the page opens with it.
void writeDocument(const std::string& path, const wchar_t* name)
{
    WebDocument* document = new WebDocument;
    Diagram* page = document->createPage(nullptr);
    page->setName(name);
    document->setActivePageId(page->getId());
    ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
    document->drop();
}

// Counts the paint events of windows, each under a name.
class PaintCounter {
public:
    // Counting starts at zero.
    void watch(const char* name, wxWindow* window)
    {
        counts[name] = 0;
        window->Bind(wxEVT_PAINT, [this, name](wxPaintEvent& event) {
            ++counts[name];
            event.Skip();
        });
    }
    int operator[](const char* name) const { return counts.at(name); }
    int total() const
    {
        int sum = 0;
        for (const auto& entry : counts)
            sum += entry.second;
        return sum;
    }
    void reset()
    {
        for (auto& entry : counts)
            entry.second = 0;
    }

private:
    std::map<std::string, int> counts;
};

// Pixels that differ between two images of one size, within rect.
int differingPixels(const wxImage& a, const wxImage& b, const wxRect& rect)
{
    int differing = 0;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
            differing += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y)
                         || a.GetBlue(x, y) != b.GetBlue(x, y);
    return differing;
}

// Dark pixels, as of text, within rect.
int darkPixels(const wxImage& image, const wxRect& rect)
{
    int dark = 0;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300;
    return dark;
}

// The rectangle of window in its top-level window's client coordinates.
wxRect rectInFrame(wxWindow* window, wxWindow* frame)
{
    return wxRect(frame->ScreenToClient(window->GetScreenPosition()), window->GetSize());
}

class MainFrameRepaintTest : public MainFrameFixture {
protected:
    MainFrameRepaintTest()
    {
        counter.watch("palette", frame->GetToolSetPalette());
        counter.watch("toolbar", frame->GetMainToolbar());
        counter.watch("properties", frame->GetPropertyWindow()->GetGrid());
        settle();
    }

    // Pumps until the watched windows have stopped painting (what an earlier
    // step queued is done), then counts from zero. The bound is reached only by
    // a window that never stops painting.
    void settle()
    {
        wxStopWatch watch;
        do {
            counter.reset();
            pump(150);
        } while (counter.total() > 0 && watch.Time() < dialog_test::kEventMs);
        counter.reset();
    }

    WebDocumentEditor* canvas() const
    {
        WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
        return view ? view->GetEditor() : nullptr;
    }

    // Repaints the whole window now and gives the screen what it drew.
    wxImage fullRepaint()
    {
        frame->Refresh();
        frame->Update();
        pump(100);
        return screenOf(frame);
    }

    PaintCounter counter;
};

} // namespace

TEST_F(MainFrameRepaintTest, AnOpenRepaintsWhatChangedAndLeavesTheRestAsAFullRepaintDrawsIt)
{
    const std::string path = folders.document("other.skmd");
    writeDocument(path, L"Another page");
    // The open puts the Select tool back: a palette showing another tool
    // changes, one showing Select does not.
    struct Case {
        const char* what;
        ElementTypeId tool;
        bool paletteChanges;
    };
    const Case cases[] = {
        {"the Select tool", ETI_UNKNOWN, false},
        {"the text tool", ETI_TEXT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->NewDocument(false);
        frame->SelectTool(c.tool);
        settle();
        const wxString titleBefore = frame->GetTitle();

        ASSERT_TRUE(frame->LoadDocument(widePath(path), false, false));
        // Nothing has painted yet: the window was frozen while the document was replaced.
        ASSERT_NE(canvas(), nullptr);
        counter.watch("canvas", canvas());
        // The windows that change paint (waited for); the pause after it is the time
        // one that must not paint would take to.
        EXPECT_TRUE(dialog_test::pumpUntil([&] {
            return counter["canvas"] > 0 && counter["properties"] > 0 && (!c.paletteChanges || counter["palette"] > 0);
        }));
        pump(200);

        EXPECT_NE(frame->GetTitle(), titleBefore) << "the title names the opened file";
        EXPECT_EQ(frame->GetMainView()->GetPageText(0), "Another page");
        EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
        EXPECT_GT(counter["properties"], 0) << "the properties show the new page";
        EXPECT_EQ(counter["palette"] > 0, c.paletteChanges);
        EXPECT_EQ(counter["toolbar"], 0);

        // Nothing on screen is stale: a full repaint draws the same pixels.
        const wxImage afterOpen = screenOf(frame);
        const wxImage full = fullRepaint();
        if (darkPixels(full, wxRect(full.GetSize())) == 0)
            GTEST_SKIP() << "the screen cannot be read back on this display";
        for (wxWindow* window : {static_cast<wxWindow*>(frame->GetMainView()),
                                 static_cast<wxWindow*>(frame->GetToolsetHost()),
                                 static_cast<wxWindow*>(frame->GetMainToolbar()),
                                 static_cast<wxWindow*>(frame->GetPropertyWindow()),
                                 static_cast<wxWindow*>(frame->GetDocumentExplorer())}) {
            SCOPED_TRACE(window->GetClassInfo()->GetClassName());
            EXPECT_EQ(differingPixels(afterOpen, full, rectInFrame(window, frame)), 0);
        }
    }
}

// The tab shows the new page in place: its scroll bars appear for a page
// larger than the tab, and the toolbars above repaint only what changed.
TEST_F(MainFrameRepaintTest, AnOpenThatShowsTheScrollBarsRepaintsNoUnchangedToolbarControl)
{
    const std::string path = folders.document("large.skmd");
    {
        WebDocument* document = new WebDocument;
        Diagram* page = document->createPage(nullptr);
        page->setName(L"Large page");
        auto* box = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        box->setPosition(3000, 2400);
        box->setSize(200, 120);
        box->drop();
        document->setActivePageId(page->getId());
        ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES)) << path;
        document->drop();
    }
    frame->NewDocument(false);
    settle();
    WebDocumentView* tab = frame->GetMainView()->GetCurrentPageView();
    ASSERT_NE(tab, nullptr);
    ASSERT_FALSE(tab->GetHorizontalScrollbar()->IsShown());
    ASSERT_FALSE(tab->GetVerticalScrollbar()->IsShown());
    const bool textColourEnabled = tab->GetTextColorButton()->IsEnabled();
    counter.watch("text colour", tab->GetTextColorButton());
    counter.watch("canvas", tab->GetEditor());

    ASSERT_TRUE(frame->LoadDocument(widePath(path), false, false));
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return counter["canvas"] > 0; }));
    pump(200);

    ASSERT_EQ(frame->GetMainView()->GetCurrentPageView(), tab) << "the tab shows the new page";
    EXPECT_TRUE(tab->GetHorizontalScrollbar()->IsShown());
    EXPECT_TRUE(tab->GetVerticalScrollbar()->IsShown());
    ASSERT_EQ(tab->GetTextColorButton()->IsEnabled(), textColourEnabled);
    EXPECT_EQ(counter["text colour"], 0);
    EXPECT_EQ(counter["toolbar"], 0);

    // The bars and the canvas beside them are drawn as a full repaint draws them.
    const wxImage afterOpen = screenOf(frame);
    const wxImage full = fullRepaint();
    if (darkPixels(full, wxRect(full.GetSize())) == 0)
        GTEST_SKIP() << "the screen cannot be read back on this display";
    EXPECT_EQ(differingPixels(afterOpen, full, rectInFrame(tab, frame)), 0);
}

TEST_F(MainFrameRepaintTest, PaneCaptionsAreDrawnAndKeptWhenOnlyAPaneRepaints)
{
    const int captionHeight = frame->GetDockingManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const wxImage full = fullRepaint();
    if (darkPixels(full, wxRect(full.GetSize())) == 0)
        GTEST_SKIP() << "the screen cannot be read back on this display";
    for (wxWindow* pane : {static_cast<wxWindow*>(frame->GetPropertyWindow()),
                           static_cast<wxWindow*>(frame->GetDocumentExplorer()),
                           static_cast<wxWindow*>(frame->GetToolsetHost())}) {
        const wxString caption = frame->GetDockingManager().GetPane(pane).caption;
        SCOPED_TRACE(caption.utf8_string());
        const wxRect paneRect = rectInFrame(pane, frame);
        const wxRect captionRect(paneRect.x, paneRect.y - captionHeight, paneRect.width, captionHeight);
        EXPECT_GT(darkPixels(full, captionRect), 10) << "the caption's text is drawn";

        // The pane alone repaints: the main window paints its area only,
        // and every caption stays as drawn.
        pane->Refresh();
        pane->Update();
        pump(100);
        const wxImage after = screenOf(frame);
        EXPECT_EQ(differingPixels(full, after, wxRect(full.GetSize())), 0);
    }
}

TEST_F(MainFrameRepaintTest, AFrozenWindowPaintsItsChangesAtTheThawAndAPaneFrozenAloneRepaints)
{
    ToolSetPalette* palette = frame->GetToolSetPalette();
    // Frozen and thawed with no change: nothing inside repaints.
    frame->Freeze();
    frame->Thaw();
    pump(100);
    EXPECT_EQ(counter["palette"], 0);
    EXPECT_EQ(counter["toolbar"], 0);

    // A change while frozen paints nothing, not even on a forced update,
    // and is painted at the thaw.
    frame->Freeze();
    palette->Refresh();
    frame->Update();
    pump(100);
    EXPECT_EQ(counter["palette"], 0);
    frame->Thaw();
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return counter["palette"] > 0; }));

    // A pane frozen by itself keeps the toolkit's freeze: its thaw repaints it.
    counter.reset();
    palette->Freeze();
    palette->Thaw();
    EXPECT_TRUE(dialog_test::pumpUntil([this] { return counter["palette"] > 0; }));
}

// A tab brought to the front again shows, where nothing changed, the
// picture its canvas painted last, and draws afresh what changed while it was
// behind. Either way the screen shows what a full repaint of every window
// draws, and the tab has the size of the tab it replaces.
TEST_F(MainFrameRepaintTest, ASwitchedTabShowsWhatAFullRepaintDrawsWhateverChangedBehindIt)
{
    MainView* notebook = frame->GetMainView();
    Diagram* pages[2] = {static_cast<Diagram*>(frame->GetCurrentPage()), frame->GetDocument()->createPage(nullptr)};
    pages[1]->setName(L"Second");
    auto* box = new WebDocumentShapeNode(pages[1], nullptr, ETI_SHAPE);
    box->setPosition(40, 40);
    box->setSize(240, 160);
    box->setBackgroundMode(1);
    box->setBackgroundColor(kel::video::SColor(255, 40, 40, 200));
    box->drop();
    notebook->FindOrOpenPage(pages[1], true, true);
    const char* names[2] = {"first canvas", "second canvas"};
    for (size_t i = 0; i < 2; ++i)
        counter.watch(names[i], notebook->GetPageView(i)->GetEditor());
    settle();

    const struct {
        const char* what;
        std::function<void()> whileBehind;
        bool drawnAgain;
        bool greenBox;
    } cases[] = {
        {"nothing changed", [] {}, false, false},
        {"the window grew", [&] { frame->SetSize(wxSize(1250, 760)); }, true, false},
        {"the window shrank", [&] { frame->SetSize(wxSize(1000, 640)); }, true, false},
        {"a green box added",
         [&] {
             {
                 UndoScope scope;
                 auto* added = new WebDocumentShapeNode(pages[1], scope.getUndoManager(), ETI_SHAPE);
                 added->setPosition(320, 60);
                 added->setSize(120, 80);
                 added->setBackgroundMode(1);
                 added->setBackgroundColor(kel::video::SColor(255, 20, 180, 20));
                 added->drop();
             }
             frame->RefreshViews(RefreshFlags::Content);
         },
         true, true},
        {"the grid switched off", [&] { sendCommand(ID_VIEW_GRID); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebDocumentView* behind = notebook->FindOrOpenPage(pages[0], false, true);
        ASSERT_NE(behind, nullptr);
        settle();
        c.whileBehind();
        settle();
        WebDocumentView* shown = notebook->FindOrOpenPage(pages[1], false, true);
        ASSERT_NE(shown, nullptr);
        WebDocumentEditor* editor = shown->GetEditor();
        const bool reusable = editor->CanReuseShownFrame();
        EXPECT_TRUE(dialog_test::pumpUntil([&] { return counter[names[1]] > 0; }));
        pump(100);
        EXPECT_EQ(reusable, !c.drawnAgain);
        EXPECT_EQ(notebook->GetCurrentPageView(), shown);
        EXPECT_FALSE(behind->IsShown());
        EXPECT_EQ(shown->GetRect(), behind->GetRect());

        // Nothing on screen is stale: every window repainted from scratch
        // draws the same pixels.
        const wxImage afterSwitch = screenOf(frame);
        editor->Refresh();
        const wxImage full = fullRepaint();
        if (darkPixels(full, wxRect(full.GetSize())) == 0)
            GTEST_SKIP() << "the screen cannot be read back on this display";
        EXPECT_EQ(differingPixels(afterSwitch, full, rectInFrame(notebook, frame)), 0);
        // What the canvas put on the window is the page as it is now: what
        // it draws afresh, with the added box.
        const wxSize client = editor->GetClientSize();
        const wxImage put = editor->GetShownFrame().ConvertToImage().GetSubImage(wxRect(client));
        wxBitmap fresh(client.x, client.y, 24);
        {
            wxMemoryDC dc(fresh);
            editor->PaintTo(dc, client);
        }
        const wxImage drawn = fresh.ConvertToImage();
        EXPECT_EQ(differingPixels(put, drawn, wxRect(client)), 0);
        int bluePixels = 0, greenPixels = 0;
        for (int y = 0; y < client.y; ++y)
            for (int x = 0; x < client.x; ++x) {
                const wxColour pixel(put.GetRed(x, y), put.GetGreen(x, y), put.GetBlue(x, y));
                bluePixels += pixel == wxColour(40, 40, 200);
                greenPixels += pixel == wxColour(20, 180, 20);
            }
        EXPECT_GT(bluePixels, 230 * 150);
        EXPECT_EQ(greenPixels > 110 * 70, c.greenBox);
    }
}
