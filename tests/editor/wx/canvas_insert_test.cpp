// Drawing lines, inserting components and dropping files on a real canvas,
// through the events the toolkit sends, with dialogs answered by the
// scripted prompt.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <webp/encode.h>
#include <wx/textctrl.h>

#include "document/WebElementFactory.h"
#include "editor/wx/DocEditorFileDropTarget.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FreshUndo.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/PictureHeaders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UndoContract.h"

namespace {

using kel::video::SColor;

// Reads exactly four characters, so the literal passed in must have at least four; the terminator
// is never looked at.
ElementTypeId tag(const char* t)
{
    return makeElementTypeId(t[0], t[1], t[2], t[3]);
}

// The views every gesture is tried in: the bars' positions are in page units.
struct View {
    const char* name;
    float zoom;
    int scrollX, scrollY;
};
// At zoom 1 with no scrolling, a forgotten zoom factor or scroll offset would go unnoticed. The
// second view makes both count in every conversion between page points and pixels.
const View kViews[] = {{"zoom 1", 1.f, 0, 0}, {"zoom 2, scrolled", 2.f, 60, 40}};

// The page every test starts from: two coloured boxes with an empty gap between them, and a small
// one far out. Tests give positions as page points, turn them into pixels with pixelOf under the
// current view, and send mouse events to the canvas. They then look at the page's children, the
// host's tool and selection, and the undo steps. Nodes that are meant to be there from the start
// are added before openTab.
class CanvasInsertTest : public TabFixture {
protected:
    CanvasInsertTest()
    {
        registerNodeTypes();
        // Grid lines would darken or change pixels, and the tests compare brightness and count
        // changed pixels on the bare page.
        host.viewFlags.showGrid = false;
        // Left spans x 100 to 220 and right x 400 to 520, both y 80 to 140. Their centres are
        // (160, 110) and (460, 110), and (310, 110) is the middle of the gap; the tests rely on
        // these points.
        left = addBox(100, 80, 120, 60, SColor(255, 220, 40, 40));
        right = addBox(400, 80, 120, 60, SColor(255, 40, 40, 220));
        addBox(1500, 1200, 20, 20, SColor(255, 40, 200, 40)); // the page is larger than the window
    }

    void show(const View& v)
    {
        // The zoom comes first, so that any scrolling it may bring about is overridden by the
        // positions asked for.
        zoomTo(v.zoom);
        scrollBarsTo(v.scrollX, v.scrollY);
        canvas->Redraw(false);
    }
    void mouse(wxEventType type, const wxPoint& pixel, bool held, int modifiers = wxMOD_NONE)
    {
        mousetest::send(canvas, type, pixel, held, modifiers);
    }
    // Press at from, move with the button held in two steps, release at to.
    void dragPixels(const wxPoint& from, const wxPoint& to, int modifiers = wxMOD_NONE)
    {
        mousetest::drag(canvas, from, to, modifiers);
    }
    // A click is a drag of no length: the moves with the button held are sent too, all at the same
    // pixel. A tool therefore has to cope with moves that go nowhere.
    void click(const wxPoint& at, int modifiers = wxMOD_NONE) { dragPixels(at, at, modifiers); }

    std::vector<WebHierarchicalElement*> childrenOf(WebHierarchicalElement* parent)
    {
        // A snapshot that allows access by index. It does not follow later changes, so take a new
        // one after an insert or an undo.
        std::vector<WebHierarchicalElement*> out;
        for (auto it = parent->getChildren().begin(); it != parent->getChildren().end(); ++it)
            out.push_back(*it);
        return out;
    }
    size_t pageChildren() { return page->getChildren().size(); }
    // Finds a new node by relying on inserts going to the end of the child list. The page must not
    // be empty, since back() on an empty vector is undefined.
    WebHierarchicalElement* lastChild() { return childrenOf(page).back(); }

    // The darkest pixel around a page point in a painted canvas.
    int darkestAround(const wxImage& image, int x, int y)
    {
        const wxPoint p = pixelOf(x, y);
        // Starts at white, 765, which is also the result when the whole square lies outside the
        // image. A check for "dark" then fails, but a check for "bright" passes, so the point
        // should be in view.
        int darkest = 3 * 255;
        // A square of 5 by 5 pixels, so that a thin line is still found when rounding puts it a
        // pixel or two off.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = p.x + dx, py = p.y + dy;
                if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight())
                    continue;
                darkest = std::min(darkest, image.GetRed(px, py) + image.GetGreen(px, py) + image.GetBlue(px, py));
            }
        return darkest;
    }

    // The type argument decides the encoding, not the name, so a real PNG can be written under a
    // name such as notes.txt. The fill colour 30, 160, 90 is looked for again in the painted
    // canvas by the drop test.
    std::string writePng(const std::string& path, int width, int height, wxBitmapType type = wxBITMAP_TYPE_PNG)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 30, 160, 90);
        EXPECT_TRUE(image.SaveFile(path, type)) << path;
        return path;
    }
    std::string writeWebP(const std::string& path, int width, int height)
    {
        // Three bytes a pixel, all 120, so a plain grey. The cast comes first so that the product
        // is worked out in size_t.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 120);
        uint8_t* out = nullptr;
        // The stride is the row length in bytes, width * 3, as the rows have no padding. The
        // encoder allocates the output, which has to go back through WebPFree.
        const size_t size = WebPEncodeLosslessRGB(pixels.data(), width, height, width * 3, &out);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(out, 1, size, f);
        std::fclose(f);
        WebPFree(out);
        return path;
    }

    FreshUndoManager fresh;
    TempFolder folder;
    WebDocumentShapeNode* left;
    WebDocumentShapeNode* right;
};

// A line dragged from one shape to another with a line tool hangs on both,
// shows between them, is one undo step, and leaves the Select tool current;
// with Shift held the tool stays.
TEST_F(CanvasInsertTest, ALineDrawnBetweenTwoShapesAttachesToBoth)
{
    openTab();
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        show(v);
        const wxImage before = paint();
        // The sum of the three channels runs to 765. Above 600 means light, below 300 after the
        // drag means dark, and the distance between the two leaves room for smoothing at the
        // line's edges.
        EXPECT_GT(darkestAround(before, 310, 110), 600) << "the gap between the shapes is empty";
        host.currentTool = tag("lin3");
        const size_t count = pageChildren();
        // The count of children is the state the contract check watches while the drag is the
        // action. The line is still on the page afterwards, as the next assertion needs it.
        EXPECT_TRUE(keepsUndoContract(fresh.undo, [&] { return pageChildren(); },
                                      [&](UndoManager*) { dragPixels(pixelOf(160, 110), pixelOf(460, 110)); }));
        ASSERT_EQ(pageChildren(), count + 1);
        // The static_cast checks nothing at run time, so the type is asserted before the getters
        // that only a line has are read.
        auto* line = static_cast<WebDocumentLineNode*>(lastChild());
        ASSERT_TRUE(line->isType(ETI_LINE));
        EXPECT_EQ(line->getFromId(), left->getId());
        EXPECT_EQ(line->getToId(), right->getId());
        EXPECT_EQ(host.selection.GetSelectedElement(), line);
        EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
        EXPECT_FALSE(canvas->IsCreatingLine());
        // A capture left behind would keep sending mouse events to the canvas after the gesture is
        // over.
        EXPECT_FALSE(canvas->HasCapture());
        canvas->Redraw(false);
        EXPECT_LT(darkestAround(paint(), 310, 110), 300) << "the line crosses the gap";

        host.currentTool = ETI_LINE;
        // Ten units lower than the first line but still inside both boxes, so it too runs from
        // shape to shape.
        dragPixels(pixelOf(160, 120), pixelOf(460, 120), wxMOD_SHIFT);
        EXPECT_EQ(host.currentTool, ETI_LINE) << "Shift keeps the line tool";
        // Shift kept the tool, so it is put back by hand.
        host.currentTool = ETI_UNKNOWN;
        // One undo for each of the two lines. The next view needs the gap empty again for its own
        // brightness check.
        fresh.undo->undo();
        fresh.undo->undo();
        EXPECT_EQ(pageChildren(), count);
    }
}

// The end handle of a selected line dragged to empty space frees that end in
// one step; a press on the handle without a move changes nothing.
TEST_F(CanvasInsertTest, DraggingALineEndReconnectsIt)
{
    auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
    line->setFrom(160, 110, left, nullptr);
    line->setTo(460, 110, right, nullptr);
    // Gives up the reference that came from new; the page keeps the line alive, which is why the
    // pointer can still be used below.
    line->drop();
    openTab();
    // The end handle belongs to the selected line, and the redraw comes before the handle's state
    // and position are read.
    host.selection.SetSelectedElement(line, true);
    canvas->Redraw(false);
    ASSERT_TRUE(canvas->GetState().handle(EditorHandle::LineEnd).visible);
    const wxPoint handle = canvastest::handleCentre(*canvas, EditorHandle::LineEnd);
    // All that describes the end, taken together: the node it hangs on, how it attaches and where
    // it is. An undo that restored the id but not the point would be noticed.
    auto ends = [&] { return std::make_tuple(line->getToId(), line->getToAttachMode(), line->getToCoords()); };
    // The click goes first because the handle's pixel was read only once; after the drag the end
    // is somewhere else.
    EXPECT_TRUE(keepsUndoContract(fresh.undo, ends, [&](UndoManager*) { click(handle); }, UndoStep::None));
    EXPECT_TRUE(keepsUndoContract(fresh.undo, ends, [&](UndoManager*) { dragPixels(handle, pixelOf(450, 400)); }));
    // -1 is the id of an end that hangs on no node. The release point (450, 400) lies well below
    // both boxes.
    EXPECT_EQ(line->getToId(), -1);
    EXPECT_EQ(line->getToAttachMode(), WebDocumentLineNode::ATTACH_AUTOMATIC);
    EXPECT_EQ(line->getToCoords(), (kel::core::position2d<kel::s32>(450, 400)));
    // Only the dragged end may change.
    EXPECT_EQ(line->getFromId(), left->getId());
}

// A click with a shape tool puts the shape at the clicked page point at
// every view, selected, and it shows there.
TEST_F(CanvasInsertTest, AClickWithAShapeToolInsertsItThere)
{
    openTab();
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        show(v);
        host.currentTool = tag("sha3");
        const wxPoint at = pixelOf(150, 170);
        // Painted before the click, so that the later picture can be compared with it pixel by
        // pixel.
        const wxImage before = paint();
        EXPECT_TRUE(keepsUndoContract(fresh.undo, [&] { return pageChildren(); }, [&](UndoManager*) { click(at); }));
        auto* shape = static_cast<WebDocumentNode*>(lastChild());
        ASSERT_TRUE(shape->isType(ETI_SHAPE));
        EXPECT_EQ(shape->getPosition(), (kel::core::position2d<kel::s32>(150, 170)));
        EXPECT_EQ(host.selection.GetSelectedElement(), shape);
        EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
        canvas->Redraw(false);
        const wxImage after = paint();
        // The new shape shows where it was put: its area looks different.
        const wxPoint from = pixelOf(150, 170), to = pixelOf(200, 200);
        // Reading a pixel outside the image is not allowed, so the compared area has to lie fully
        // inside the window.
        ASSERT_TRUE(wxRect(after.GetSize()).Contains(wxRect(from, to)));
        // Each differing pixel adds one. The area is 50 by 30 page units: 1500 pixels at zoom 1,
        // of which more than 750 must differ, and 6000 at zoom 2, of which more than 3000 must.
        // Half is enough, so the shape need not fill its box.
        int changed = 0;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                changed += before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                           before.GetBlue(x, y) != after.GetBlue(x, y);
        EXPECT_GT(changed, (to.x - from.x) * (to.y - from.y) / 2);
        // The next view must start with the same page and nothing selected, or its picture from
        // before the click would already show traces of this pass.
        fresh.undo->undo();
        host.selection.Clear();
    }
}

// The table prompt: its answers are held in range; Cancel inserts nothing
// and goes back to Select.
TEST_F(CanvasInsertTest, TheTablePromptSizesTheTable)
{
    openTab();
    // Builds a handler for one showing of the dialog. It captures by value because it runs after
    // this call has returned; the captured pointers refer to string literals, which stay valid.
    auto answer = [](const wchar_t* rows, const wchar_t* columns) {
        return [=](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Create Table");
            std::vector<wxTextCtrl*> fields;
            // The fields are told apart only by their order among the dialog's children: rows
            // first, then columns.
            for (wxWindow* child : dialog.GetChildren())
                if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                    fields.push_back(field);
            // An ASSERT returns without a value and so cannot stand in a lambda that returns an
            // int. The count is expected here and tested again before the fields are used.
            EXPECT_EQ(fields.size(), 2u);
            if (fields.size() == 2) {
                EXPECT_EQ(fields[0]->GetValue(), "3");
                fields[0]->SetValue(rows);
                fields[1]->SetValue(columns);
            }
            // No OK button is pressed, so the transfer that wxWidgets does on OK is asked for
            // here.
            dialog.TransferDataFromWindow();
            return static_cast<int>(wxID_OK);
        };
    };
    ScriptedPrompt prompt;
    // Answers are used in the order they are scripted: the first click gets the numbers, the
    // second is cancelled.
    prompt.answerModal(answer(L"99999999999", L"45")).answerModal([](wxDialog&) { return wxID_CANCEL; });
    host.currentTool = ETI_TABLE;
    click(pixelOf(300, 300));
    auto* table = static_cast<WebDocumentNodeTable*>(lastChild());
    ASSERT_TRUE(table->isType(ETI_TABLE));
    // 99999999999 does not fit in 32 bits, yet it has to end at the upper limit of 200 and not
    // wrap to some other number. 45 columns are cut to 40.
    EXPECT_EQ(table->getRowCount(), 200);
    EXPECT_EQ(table->getColumnCount(), 40);

    const size_t count = pageChildren();
    const kel::u32 steps = fresh.undo->getUndoStepCount();
    host.currentTool = ETI_TABLE;
    click(pixelOf(300, 300), wxMOD_SHIFT);
    EXPECT_EQ(pageChildren(), count);
    EXPECT_EQ(fresh.undo->getUndoStepCount(), steps);
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN) << "a cancelled prompt ends the tool even with Shift";
}

// The picture tool: the chosen file becomes a picture fitted to the window,
// and the tool ends even with Shift; a file that is no readable picture is
// told about, by name and with the reason, and inserts nothing.
TEST_F(CanvasInsertTest, ThePictureToolInsertsTheChosenFile)
{
    // A fixed window size, much narrower than the 3000 pixels of the picture, so that fitting has
    // something to do.
    openTab(nullptr, wxSize(640, 480));
    const std::string big = writePng(folder.file("big.png"), 3000, 100);
    const std::string fifo = folder.file("x.png");
    // Opening a pipe for reading blocks until someone writes to it, and nobody does here. The
    // loader has to see what kind of file it is before opening it, or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.file("huge.jpg");
    // 12000 by 9000 is 108 million pixels, above the 67 million named in the message.
    const std::vector<unsigned char> hugeBytes = pictureheaders::jpegHeader(12000, 9000);
    std::ofstream(huge, std::ios::binary)
        .write(reinterpret_cast<const char*>(hugeBytes.data()), static_cast<std::streamsize>(hugeBytes.size()));
    ScriptedPrompt prompt;
    // Six prompts in a fixed order, indexed from 0 in asked(): the big picture, the pipe, its
    // message, the huge picture, its message, and a last choice with no message after it.
    prompt.chooseFileToOpen(std::wstring(big.begin(), big.end()))
        .chooseFileToOpen(std::wstring(fifo.begin(), fifo.end()))
        .acknowledgeMessage()
        .chooseFileToOpen(std::wstring(huge.begin(), huge.end()))
        .acknowledgeMessage()
        .chooseFileToOpen(L"");
    host.currentTool = ETI_IMAGE;
    click(pixelOf(20, 300), wxMOD_SHIFT);
    auto* picture = static_cast<WebDocumentImageNode*>(lastChild());
    ASSERT_TRUE(picture->isType(ETI_IMAGE));
    ASSERT_NE(picture->getImage(), nullptr);
    const auto visible = canvas->GetVisibleDocumentSize();
    EXPECT_EQ(picture->getSize().width, visible.width);
    // The height keeps the proportions and is cut to a whole number: a visible width of 640 gives
    // 21.33, so 21.
    EXPECT_EQ(picture->getSize().height, static_cast<int>(visible.width * (100.0 / 3000.0)));
    EXPECT_EQ(host.selection.GetSelectedElement(), picture);
    EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
    EXPECT_EQ(prompt.asked()[0].message, L"Please choose a file to load");

    // One pass each for the pipe, the huge picture and the last choice; none may add a node or an
    // undo step, and each ends the tool.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const size_t count = pageChildren();
        const kel::u32 steps = fresh.undo->getUndoStepCount();
        host.currentTool = ETI_IMAGE;
        click(pixelOf(20, 300));
        EXPECT_EQ(pageChildren(), count);
        EXPECT_EQ(fresh.undo->getUndoStepCount(), steps);
        EXPECT_EQ(host.currentTool, ETI_UNKNOWN);
    }
    ASSERT_EQ(prompt.asked().size(), 6u);
    EXPECT_EQ(prompt.asked()[2].message, L"Could not load the image\n\n" + std::wstring(fifo.begin(), fifo.end()) +
                                             L": It is not a file but a folder, a pipe or a device.");
    EXPECT_EQ(prompt.asked()[4].message,
              L"Could not load the image\n\n" + std::wstring(huge.begin(), huge.end()) +
                  L": The picture is too large: 12000 \u00d7 9000 pixels, more than the 67 million a picture may "
                  L"have.");
}

// Files dropped on the canvas: pictures become nodes at the drop point, one
// step each and none selected; other files, whatever their content, and
// things that are no files are passed over without waiting on them, and one
// message after the drop says which and why.
TEST_F(CanvasInsertTest, DroppedFilesBecomePicturesAtTheDropPoint)
{
    openTab();
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        show(v);
        // A folder for each view, because mkfifo fails when the name already exists.
        const std::string dir = folder.file(v.zoom > 1.f ? "zoomed" : "plain");
        std::filesystem::create_directories(dir);
        wxArrayString files;
        files.Add(writePng(dir + "/one.png", 40, 30));
        // The upper-case ending checks that case does not matter when files are picked by name.
        files.Add(writePng(dir + "/TWO.JPG", 20, 10, wxBITMAP_TYPE_JPEG));
        files.Add(writeWebP(dir + "/three.webp", 12, 8));
        // A valid PNG under a text name, and below it a valid TIFF: both are refused although
        // their content is a picture.
        files.Add(writePng(dir + "/notes.txt", 10, 10));
        files.Add(writePng(dir + "/scan.tif", 10, 10, wxBITMAP_TYPE_TIFF));
        const std::string fifo = dir + "/x.png";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        files.Add(fifo);

        const size_t count = pageChildren();
        const kel::u32 steps = fresh.undo->getUndoStepCount();
        const wxPoint at = pixelOf(200, 180);
        auto* target = dynamic_cast<DocEditorFileDropTarget*>(canvas->GetDropTarget());
        ASSERT_NE(target, nullptr);
        ScriptedPrompt prompt;
        prompt.acknowledgeMessage();
        // Called as the toolkit would on a drop. It reports success even though three of the six
        // files are refused.
        EXPECT_TRUE(target->OnDropFiles(at.x, at.y, files));
        EXPECT_TRUE(prompt.asked().empty()) << "told after the drop, not during it";
        // The message only comes once the event loop runs, so events are pumped until it is there,
        // and a little longer to catch a second one.
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return !prompt.asked().empty(); }));
        dialog_test::pump(20);
        ASSERT_EQ(prompt.asked().size(), 1u) << "once for the whole drop";
        const std::wstring told = prompt.asked()[0].message;
        for (const char* refused :
             {"/notes.txt: Only pictures", "/scan.tif: Only pictures", "/x.png: It is not a file"})
            EXPECT_NE(told.find(std::wstring(refused, refused + std::strlen(refused))), std::wstring::npos) << refused;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(told.find(std::wstring(files[i].wc_str())), std::wstring::npos) << "placed, so not named";
        const std::vector<WebHierarchicalElement*> children = childrenOf(page);
        ASSERT_EQ(children.size(), count + 3);
        // In the order the files were dropped, and at their own size, since they are small enough
        // to need no fitting.
        const kel::core::dimension2d<kel::s32> sizes[] = {{40, 30}, {20, 10}, {12, 8}};
        for (int i = 0; i < 3; ++i) {
            auto* picture = static_cast<WebDocumentImageNode*>(children[count + i]);
            ASSERT_TRUE(picture->isType(ETI_IMAGE));
            EXPECT_EQ(picture->getPosition(), (kel::core::position2d<kel::s32>(200, 180)));
            EXPECT_EQ(picture->getSize(), sizes[i]);
            EXPECT_EQ(std::string(kel::core::stringc(picture->getImageName()).c_str()), std::string(files[i].utf8_str()));
        }
        EXPECT_EQ(host.selection.GetSelectedElement(), nullptr);
        EXPECT_EQ(fresh.undo->getUndoStepCount(), steps + 3);
        canvas->Redraw(false);
        // (230, 205) lies in the first picture, which spans 200 to 240 by 180 to 210, but outside
        // the other two, which end at x 220, y 190 or sooner. Whatever is stacked on top there,
        // this pixel belongs to the first.
        const wxPoint inside = pixelOf(230, 205);
        const wxImage painted = paint();
        EXPECT_EQ(painted.GetRed(inside.x, inside.y), 30) << "the first picture shows at the drop point";
        EXPECT_EQ(painted.GetGreen(inside.x, inside.y), 160);
        for (int i = 0; i < 3; ++i)
            fresh.undo->undo();
        EXPECT_EQ(pageChildren(), count);
    }
}

// Dragging files over the canvas lights up the container that would take
// them and follows the pointer; leaving takes the light away.
TEST_F(CanvasInsertTest, TheDropHighlightFollowsTheDrag)
{
    // Makes the left box a container that takes dropped children; without it there would be
    // nothing to light up.
    left->setAcceptsDraggedLayoutChildren(true);
    openTab();
    wxDropTarget* target = canvas->GetDropTarget();
    ASSERT_NE(target, nullptr);
    // A reference, so each check below sees the state as the latest event left it.
    const CanvasState& state = canvas->GetState();
    wxPoint over = pixelOf(160, 110);
    // A move is suggested but a copy is answered, as dropping leaves the source files where they
    // are.
    EXPECT_EQ(target->OnDragOver(over.x, over.y, wxDragMove), wxDragCopy);
    EXPECT_EQ(state.dropTarget, left);
    EXPECT_EQ(state.dropTargetHighlight, left->getLayoutRect());
    over = pixelOf(300, 300);
    target->OnDragOver(over.x, over.y, wxDragCopy);
    EXPECT_EQ(state.dropTarget, nullptr) << "over the bare page nothing is lit";
    EXPECT_EQ(state.dropTargetHighlight.getWidth(), 0);
    // Back over the box first, so that OnLeave has a highlight to take away.
    over = pixelOf(160, 110);
    target->OnDragOver(over.x, over.y, wxDragCopy);
    target->OnLeave();
    EXPECT_EQ(state.dropTarget, nullptr);
    EXPECT_EQ(state.dropTargetHighlight.getWidth(), 0);
}

// A double click on a picture offers another file for it: the name changes
// in one step and the node keeps its size.
TEST_F(CanvasInsertTest, ADoubleClickReplacesAPicture)
{
    const std::string first = writePng(folder.file("first.png"), 30, 20);
    // Its proportions differ clearly from the node's 60 by 40, so a node that took over the new
    // file's size would be noticed.
    const std::string second = writePng(folder.file("second.png"), 90, 10);
    auto* picture = new WebDocumentImageNode(page, nullptr);
    picture->setImageName(kel::core::stringw(first.c_str()), nullptr);
    // The node covers 100 to 160 by 300 to 340, so the double click at (130, 320) hits its centre.
    picture->setPosition(100, 300);
    picture->setSize(60, 40);
    picture->drop();
    openTab();
    ScriptedPrompt prompt;
    prompt.chooseFileToOpen(std::wstring(second.begin(), second.end()));
    // Reads the name anew on each call, so it serves both as the state watched by the undo check
    // and as the final comparison.
    auto named = [&] { return std::string(kel::core::stringc(picture->getImageName()).c_str()); };
    EXPECT_TRUE(keepsUndoContract(fresh.undo, named, [&](UndoManager*) {
        mouse(wxEVT_LEFT_DCLICK, pixelOf(130, 320), false);
    }));
    EXPECT_EQ(named(), second);
    EXPECT_EQ(picture->getSize(), (kel::core::dimension2d<kel::s32>(60, 40)));
    // One question for the whole exchange; going through the undo check must not ask again.
    ASSERT_EQ(prompt.asked().size(), 1u);
}

} // namespace
