// The image node drawn by the graphics-context renderer into a bitmap, and an
// image that travels inside a saved document and shows again after loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <wx/image.h>

#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/DocumentWriteFlags.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentImageNode.h"
#include "render/SFontStyle.h"
#include "render/WebImage.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/PagePixels.h"
#include "tests/support/TempFolder.h"

using namespace gcfixture;
using namespace kel;

namespace {

using stringw = core::string<wchar_t>;

// The node and the document take wide strings, while the temporary folder hands out UTF-8 paths.
stringw wide(const std::string& path) { return core::UTF8ToWide(core::string<char>(path.c_str())); }

// 20 x 20 pixels in four squares: red, green / blue, black.
void writeQuadrantsPng(const std::string& path)
{
    // Stretched to 80 x 40, each 10 x 10 square becomes 40 x 20, so a sample at its middle lies
    // well clear of colours blended along the seams.
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    image.SetRGB(wxRect(10, 0, 10, 10), 0, 255, 0);
    image.SetRGB(wxRect(0, 10, 10, 10), 0, 0, 255);
    image.SetRGB(wxRect(10, 10, 10, 10), 0, 0, 0);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

// The first image node below element, or null.
WebDocumentImageNode* firstImageNode(WebHierarchicalElement* element)
{
    // The cast relies on the type asked for, and a null result stays null through it, so callers
    // must check before use.
    return static_cast<WebDocumentImageNode*>(element->findFirstOfType(ETI_IMAGE, false));
}

class ImageNodePixels : public PagePixels {
protected:
    void SetUp() override
    {
        PagePixels::SetUp();
        registerNodeTypes();
        // The page becomes the parent and holds a reference. After the drop below, that reference
        // keeps the node alive, so the tests use the pointer without dropping it again.
        node = new WebDocumentImageNode(page, nullptr);
        node->drop();
    }

    // Lays the node out at that place and draws it alone into a white bitmap.
    wxImage drawNode(WebDocumentImageNode* shown, s32 x, s32 y, s32 w, s32 h, int width, int height)
    {
        shown->setPosition(x, y);
        shown->setSize(w, h);
        return drawPage(width, height, shown);
    }

    // The four squares stretched over the rectangle (10, 10) to (90, 50), each
    // square's middle still its colour, the white page all round.
    static void expectQuadrantsStretched(const wxImage& pixels)
    {
        // The node spans x 10 to 90 and y 10 to 50, so the seams fall at x = 50 and y = 30 and the
        // squares' middles at x = 30 or 70 and y = 20 or 40. The tolerance of 40 leaves room for
        // smoothing.
        EXPECT_TRUE(isNear(pixels, 30, 20, {255, 0, 0}, 40));
        EXPECT_TRUE(isNear(pixels, 70, 20, {0, 255, 0}, 40));
        EXPECT_TRUE(isNear(pixels, 30, 40, {0, 0, 255}, 40));
        EXPECT_TRUE(isNear(pixels, 70, 40, {0, 0, 0}, 40));
        // One point off each corner, a few pixels beyond the edges at 10, 90 and 50, so that the
        // border line on the edge cannot touch them.
        const int outside[4][2] = {{5, 5}, {94, 5}, {5, 55}, {94, 55}};
        for (const auto& p : outside)
            EXPECT_TRUE(isWhite(pixels, p[0], p[1])) << p[0] << "," << p[1];
    }

    TempFolder folder;
    WebDocumentImageNode* node = nullptr;
};

TEST_F(ImageNodePixels, ImageIsStretchedToTheNodeWithTheBorderOverIt)
{
    const std::string path = folder.file("quadrants.png");
    writeQuadrantsPng(path);
    // The name is looked up through the current renderer at once, so the file has to be written
    // before this call.
    node->setImageName(wide(path), nullptr);
    ASSERT_NE(node->getImage(), nullptr);
    EXPECT_EQ(node->getImage()->getWidth(), 20);

    // The 20 x 20 picture grows fourfold across and twofold down: the node's size decides, not the
    // picture's proportions.
    const wxImage pixels = drawNode(node, 10, 10, 80, 40, 100, 60);
    expectQuadrantsStretched(pixels);
    // The top border runs over the red square in the node's dark grey.
    EXPECT_TRUE(isNear(pixels, 30, 10, {64, 64, 64}, 40));
}

TEST_F(ImageNodePixels, TheDeviceContextRendererOfExportsAndPrintingStretchesItAlike)
{
    const std::string path = folder.file("quadrants.png");
    writeQuadrantsPng(path);
    WebRendererWxWidgets device;
    // Made current before the name is set, because the lookup goes through the current renderer
    // and this test wants the image to come from the device. The device is a local, so the
    // fixture's renderer is put back before the test ends.
    setCurrentRenderer(&device);
    node->setImageName(wide(path), nullptr);
    ASSERT_NE(node->getImage(), nullptr);
    node->setPosition(10, 10);
    node->setSize(80, 40);
    page->layoutPage(&device);
    ASSERT_TRUE(device.beginDrawToBitmap(100, 60, 0, 0, 0));
    // The samples outside the node expect white, so the bitmap needs a white ground before the
    // node is drawn.
    device.clearToColor(kWhite, nullptr);
    node->draw(&device);
    wxBitmap* bitmap = device.getRenderBitmap();
    ASSERT_NE(bitmap, nullptr);
    // The pixels are copied out while the drawing is still open; the checks after endDraw work on
    // this copy and need neither the bitmap nor the device.
    const wxImage pixels = bitmap->ConvertToImage();
    device.endDraw();
    // The node holds its own reference: it may outlive the renderer's cache.
    setCurrentRenderer(&renderer);
    expectQuadrantsStretched(pixels);
}

TEST_F(ImageNodePixels, MissingImageShowsItsTextCentredInTheNode)
{
    node->setImageName(wide(folder.file("nowhere.png")), nullptr);
    ASSERT_EQ(node->getImage(), nullptr);
    // The border is dark grey and could be taken for text pixels, which would push the bounds out
    // to the node's edges.
    node->setBorderWidth(0);
    const wxImage pixels = drawNode(node, 20, 10, 200, 60, 240, 80);

    // Bounds of the dark text pixels.
    int left = pixels.GetWidth(), right = -1, top = pixels.GetHeight(), bottom = -1;
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x)
            if (isNear(pixels, x, y, {0, 0, 0}, 100)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With no dark pixel found, left is still the bitmap's width and right still -1, so this
    // comparison fails before meaningless bounds are measured.
    ASSERT_GE(right, left) << "no text drawn";
    const SFontStyle font;
    const core::dimension2di extent = renderer.getTextExtent(stringw(L"Image not found"), font);
    // Both bounds are inclusive, hence the + 1. The ink may be slightly narrower than the measured
    // extent, which can include space beside the letters.
    EXPECT_NEAR(right - left + 1, extent.width, 4);
    EXPECT_NEAR((left + right) / 2.0, 20 + 100, 3);
    // The node's middle is at 10 + 60 / 2 = 40. Ink need not sit evenly within the line height, so
    // this tolerance is wider than the one across.
    EXPECT_NEAR((top + bottom) / 2.0, 10 + 30, 5);
}

TEST_F(ImageNodePixels, EmbeddedImageComesBackWhenItsFileIsGone)
{
    TempFolder dataHome;
    // Set before any document is saved or loaded, so that the test works in a data folder of its
    // own instead of the user's. Locals are destroyed in reverse order, so xdg goes before the
    // folder it names.
    ScopedEnv xdg("XDG_DATA_HOME", dataHome.path().c_str());
    const std::string picture = folder.file("quadrants.png");
    writeQuadrantsPng(picture);
    const std::string saved = folder.file("harbour.skmd");

    WebDocument* document = new WebDocument();
    WebDocumentImageNode* shown = new WebDocumentImageNode(document->createPage(nullptr), nullptr);
    shown->drop();
    // The image has to be found now: a node that holds no image registers nothing for embedding,
    // whatever its name says.
    shown->setImageName(wide(picture), nullptr);
    shown->setPosition(10, 10);
    shown->setSize(80, 40);
    ASSERT_TRUE(document->saveToFile(wide(saved), DOCUMENT_WRITE_EMBEDDED_FILES));
    document->drop();
    // With the picture deleted before loading, the reloaded node cannot read it from the path it
    // was saved with.
    ASSERT_EQ(std::remove(picture.c_str()), 0);

    WebDocument* reloaded = new WebDocument();
    ASSERT_EQ(reloaded->loadFromFile(wide(saved)), DOCUMENT_LOAD_OK);
    WebDocumentImageNode* back = firstImageNode(reloaded);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getImage(), nullptr) << "the embedded copy was not found";
    EXPECT_EQ(back->getImage()->getWidth(), 20);
    // The node keeps the name it was saved with, not the unpacked copy's path.
    EXPECT_EQ(back->getImageName(), wide(picture));
    expectQuadrantsStretched(drawNode(back, 10, 10, 80, 40, 100, 60));
    // The node found above belongs to this document, so the document is dropped after the last use
    // of it.
    reloaded->drop();
}

TEST_F(ImageNodePixels, MissingImageKeepsItsNameThroughSaveAndLoad)
{
    const stringw missing = wide(folder.file("nowhere.png"));
    const std::string saved = folder.file("missing.skmd");
    WebDocument* document = new WebDocument();
    WebDocumentImageNode* shown = new WebDocumentImageNode(document->createPage(nullptr), nullptr);
    shown->drop();
    shown->setImageName(missing, nullptr);
    // Saving succeeds even though embedding is asked for and there is no image to embed.
    ASSERT_TRUE(document->saveToFile(wide(saved), DOCUMENT_WRITE_EMBEDDED_FILES));
    document->drop();

    WebDocument* reloaded = new WebDocument();
    ASSERT_EQ(reloaded->loadFromFile(wide(saved)), DOCUMENT_LOAD_OK);
    WebDocumentImageNode* back = firstImageNode(reloaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getImage(), nullptr);
    EXPECT_EQ(back->getImageName(), missing);
    reloaded->drop();
}

} // namespace
