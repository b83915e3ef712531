// Image files, made images, placeholders and saved bitmaps of the device-context renderer.
#include <cerrno>
#include <fstream>
#include <wx/clipbrd.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include "core/kelStringUtils.h"
#include "tests/support/BitmapPass.h"
#include "render/WebImageWxWidgetsSVG.h"
#include "tests/support/TempFolder.h"

using namespace dctest;
using stringw = kel::core::string<wchar_t>;

namespace {

// The renderer takes wide names while TempFolder and the streams use UTF-8, so each path passes
// through here on its way to the renderer. The text is read up to its first NUL, since only
// c_str() is handed on.
stringw wide(const std::string& utf8)
{
    return kel::core::UTF8ToWide(kel::core::stringc(utf8.c_str()));
}

void writeText(const std::string& path, const std::string& text)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the renderer is asked to read it. An existing file is truncated, so the reload
    // tests can write the same path again.
    std::ofstream(path, std::ios::binary) << text;
}

// A PNG of one colour, whatever name it gets.
void writePng(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    // The type is given outright, so the extension has no say in the bytes: "really-a-png.jpg" is
    // filled with PNG data. A failed ASSERT only returns from this helper; the calling test goes
    // on.
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

const char* kSquareSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                         "<rect width='40' height='30' fill='#00ff00'/></svg>";

TEST(DcImages, SvgFileNames)
{
    // The match ignores case and wants a name before the extension as well as the dot: ".svg" has
    // no name, "asvg" has no dot, and "a.svgz" merely starts its extension with svg.
    const struct {
        const wchar_t* name;
        bool svg;
    } cases[] = {{L"a.svg", true}, {L"PIC.SVG", true}, {L"x/y.SvG", true}, {L".svg", false}, {L"svg", false},
                 {L"a.svgz", false}, {L"a.png", false}, {L"", false}, {L"asvg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(WebRendererWxWidgets::isSvgFileName(c.name), c.svg) << wxString(c.name);
}

TEST(DcImages, LoadsRasterByContentAndSvgAsVector)
{
    TempFolder folder;
    WebRendererWxWidgets renderer;
    // Width and height differ, so a loader that swapped them would be noticed.
    writePng(folder.file("really-a-png.jpg"), 12, 7, 10, 20, 30);
    WebImage* raster = renderer.loadImage(wide(folder.file("really-a-png.jpg")), false);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->getWidth(), 12);
    EXPECT_EQ(raster->getHeight(), 7);
    EXPECT_FALSE(raster->isVector());
    EXPECT_FALSE(raster->isTemporary());
    EXPECT_EQ(raster->getName(), wide(folder.file("really-a-png.jpg")));
    // loadImage hands its caller a reference to drop. The pointers taken from getImage further
    // down are not dropped, as the cache keeps those images.
    raster->drop();

    writeText(folder.file("pic.svg"), kSquareSvg);
    WebImage* vector = renderer.loadImage(wide(folder.file("pic.svg")), false);
    ASSERT_NE(vector, nullptr);
    EXPECT_TRUE(vector->isVector());
    EXPECT_EQ(vector->getWidth(), 40);
    EXPECT_EQ(vector->getHeight(), 30);
    vector->drop();

    // An SVG is never read by the raster handlers, even when it is not SVG at all.
    writePng(folder.file("png-named.svg"), 4, 4, 1, 2, 3);
    // The file is a valid 4 x 4 PNG, so a null result can only come from the name having chosen
    // the SVG reader, with no fallback to the content.
    EXPECT_EQ(renderer.loadImage(wide(folder.file("png-named.svg")), false), nullptr);
    writeText(folder.file("empty.svg"), "<svg xmlns='http://www.w3.org/2000/svg'/>");
    // Well-formed SVG with neither a size nor anything to draw counts as a failed load too.
    EXPECT_EQ(renderer.loadImage(wide(folder.file("empty.svg")), false), nullptr);
    writeText(folder.file("junk.png"), "not an image at all");
    EXPECT_EQ(renderer.loadImage(wide(folder.file("junk.png")), false), nullptr);
    EXPECT_EQ(renderer.loadImage(wide(folder.file("missing.png")), false), nullptr);
    EXPECT_EQ(renderer.loadImage(wide(folder.path()), false), nullptr);

    // Through the cache: loaded once, found again by name.
    WebImage* cached = renderer.getImage(wide(folder.file("really-a-png.jpg")), true, false);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(renderer.getImage(wide(folder.file("really-a-png.jpg")), true, false), cached);
    // The count is 1 although two images were loaded with loadImage before: that call leaves the
    // cache alone, and the second getImage added no duplicate.
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
}

TEST(DcImages, ReloadKeepsTheObjectAndTakesTheNewPixels)
{
    TempFolder folder;
    WebRendererWxWidgets renderer;
    const std::string path = folder.file("photo.png");
    writePng(path, 10, 10, 255, 0, 0);
    WebImage* image = renderer.getImage(wide(path), true, false);
    ASSERT_NE(image, nullptr);
    // Both size and colour change, so a reload that refreshed only one of them would fail below.
    writePng(path, 20, 5, 0, 0, 255);
    renderer.reloadImage(image);
    // The pointer must stay the same because others may hold it: they see the new picture without
    // asking for the image again.
    EXPECT_EQ(renderer.getImage(wide(path), false, false), image);
    EXPECT_EQ(image->getWidth(), 20);
    WebImageWxWidgets* raster = dynamic_cast<WebImageWxWidgets*>(image);
    ASSERT_NE(raster, nullptr);
    // The first picture was pure red, with blue at 0, so 255 here can only come from the second
    // file.
    EXPECT_EQ(raster->getWxImage().GetBlue(0, 0), 255);

    // A file that went away leaves the image as it was.
    std::remove(path.c_str());
    renderer.reloadImage(image);
    EXPECT_EQ(image->getWidth(), 20);
    // Null is accepted and does nothing the test could trip over.
    renderer.reloadImage(nullptr);

    const std::string svgPath = folder.file("v.svg");
    writeText(svgPath, kSquareSvg);
    WebImage* vector = renderer.getImage(wide(svgPath), true, false);
    ASSERT_NE(vector, nullptr);
    writeText(svgPath, "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='9'><rect width='8' height='9'/></svg>");
    renderer.reloadImage(vector);
    EXPECT_EQ(vector->getWidth(), 8);
    EXPECT_EQ(vector->getHeight(), 9);
    // The file exists but does not parse. As with a raster file that went away, the last good
    // picture stays, here the one 8 wide.
    writeText(svgPath, "broken <svg");
    renderer.reloadImage(vector);
    EXPECT_EQ(vector->getWidth(), 8);
}

TEST(DcImages, CreatedImagesAndTheirRegistration)
{
    WebRendererWxWidgets renderer;
    WebImage* registered = renderer.createImage(L"made\\one.png", 8, 4, false, false, true, false);
    ASSERT_NE(registered, nullptr);
    // A registered name has its backslashes turned into slashes, so the lookup below succeeds with
    // the slash form.
    EXPECT_EQ(registered->getName(), stringw(L"made/one.png"));
    EXPECT_EQ(renderer.getImage(L"made/one.png", false, false), registered);
    // One reference belongs to the test and one to the cache. After the drop below the cache's own
    // is left, which is why the count of cached images is still 1 further down.
    EXPECT_EQ(registered->getReferenceCount(), 2);
    WebImageWxWidgets* raster = dynamic_cast<WebImageWxWidgets*>(registered);
    ASSERT_NE(raster, nullptr);
    EXPECT_TRUE(raster->getWxImage().HasAlpha());
    // A fresh image starts with its colour channels at 0 rather than with leftover memory.
    EXPECT_EQ(raster->getWxImage().GetRed(3, 3), 0);
    registered->drop();

    WebImage* own = renderer.createImage(L"a\\b", 4, 4, false, true, false, false);
    ASSERT_NE(own, nullptr);
    // An image that is not registered keeps its name exactly as given, backslash included, and has
    // the caller's reference alone.
    EXPECT_EQ(own->getName(), stringw(L"a\\b"));
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
    EXPECT_EQ(own->getReferenceCount(), 1);
    own->drop();

    // Temporary with no bitmap still registers (the rule keeps it for ageing).
    WebImage* temp = renderer.createImage(L"t", 4, 4, true, false, false, true);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(renderer.getCachedImageCount(), 2u);
    temp->drop();

    EXPECT_EQ(renderer.createImage(L"zero", 0, 4, false, false, false, false), nullptr);
    // A million by a million is 10^12 pixels, more than 32 bits can count. The size has to be
    // turned down with a null result, not wrapped round to a small one.
    EXPECT_EQ(renderer.createImage(L"huge", 1000000, 1000000, false, false, false, false), nullptr);
}

TEST(DcImages, PlaceholderImages)
{
    // Set before the renderer exists and restored only after it is destroyed, so the placeholder
    // files are looked up in the source tree for the whole test.
    ScopedEnv resources("SKEMIO_RESOURCES", SKEMIO_SOURCE_DIR "/resources");
    WebRendererWxWidgets renderer;
    EXPECT_EQ(renderer.getPlaceholderImage(6), nullptr);
    EXPECT_EQ(renderer.getPlaceholderImage(-1), nullptr);
    WebImage* anchor = renderer.getPlaceholderImage(2);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->getWidth(), 16);
    EXPECT_EQ(anchor->getHeight(), 16);
    // Placeholders are kept apart from the image cache, so they neither count there nor can be
    // found by name.
    EXPECT_EQ(renderer.getCachedImageCount(), 0u);
    // The marker is drawn through its mask: the key colour never reaches the page.
    ASSERT_TRUE(renderer.beginDrawToBitmap(20, 20, 0, 0, 0));
    renderer.clearToColor(kWhite, nullptr);
    position2d<s32> at(2, 2);
    renderer.drawImage(at, anchor);
    // The copy has to be taken before endDraw, since the pass's bitmap does not outlive the pass.
    const wxImage image = renderer.copyRenderBitmap().ConvertToImage();
    renderer.endDraw();
    int key = 0, white = 0, drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgb c{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
            key += c == Rgb({255, 0, 255});
            white += c == rgbOf(kWhite);
            drawn += !(c == rgbOf(kWhite));
        }
    EXPECT_EQ(key, 0);
    // The 16 x 16 marker leaves 400 - 256 = 144 white pixels around it. More than 200 therefore
    // means that at least 57 inside its square are white too, as they are when the mask lets the
    // page show through.
    EXPECT_GT(white, 200);
    EXPECT_GT(drawn, 20);
}

// Fixture for saving: a 64 x 48 pass whose left half is red and whose right half keeps the
// background. The tests sample (8, 24) and (56, 24), each 24 pixels from the border at x = 32, so
// blurring at that edge cannot reach them.
class DcSave : public BitmapPass {
protected:
    void paint()
    {
        begin(64, 48);
        rect<s32> r(0, 0, 32, 48);
        renderer.drawRectangle(r, kRed, 0, kBlack, false, false, false, nullptr);
    }
    // GoogleTest builds a new fixture for each test, so every test gets its own folder and can
    // count the files in it.
    TempFolder folder;
};

TEST_F(DcSave, WritesTheTypeOfTheExtension)
{
    paint();
    // PNG and BMP keep colours exactly, hence tolerance 0. JPEG is lossy and may be off by up to
    // 12 per channel.
    const struct {
        const char* name;
        wxBitmapType type;
        int tolerance;
    } cases[] = {{"out.png", wxBITMAP_TYPE_PNG, 0}, {"out.bmp", wxBITMAP_TYPE_BMP, 0},
                 {"out.jpg", wxBITMAP_TYPE_JPEG, 12}, {"OUT.JPEG", wxBITMAP_TYPE_JPEG, 12}};
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        ASSERT_TRUE(renderer.saveRenderedBitmap(wide(path))) << c.name;
        wxImage back;
        // The expected type is passed instead of letting wxWidgets detect it, so a PNG written
        // under the name "out.jpg" would fail to load here.
        ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(path.c_str()), c.type)) << c.name;
        EXPECT_EQ(back.GetWidth(), 64);
        EXPECT_NEAR(back.GetRed(8, 24), 255, c.tolerance) << c.name;
        EXPECT_NEAR(back.GetGreen(8, 24), 0, c.tolerance) << c.name;
        EXPECT_NEAR(back.GetGreen(56, 24), 255, c.tolerance) << c.name;
    }
    EXPECT_FALSE(renderer.saveRenderedBitmap(wide(folder.file("no-extension"))));
    EXPECT_FALSE(renderer.saveRenderedBitmap(wide(folder.file("out.unknown"))));
    int error = 0;
    EXPECT_FALSE(renderer.saveRenderedBitmap(wide(folder.file("missing-folder/out.png")), &error));
    EXPECT_EQ(error, ENOENT) << "the system's reason";
    EXPECT_FALSE(renderer.saveRenderedBitmap(wide(folder.file("missing-folder/out.jpg")), &error));
    EXPECT_EQ(error, ENOENT);
    // A refused save must not leave an empty file under the requested name either.
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(folder.file("no-extension").c_str())));

    // Drawing after a save shows in the next save.
    rect<s32> r(32, 0, 64, 48);
    renderer.drawRectangle(r, kBlue, 0, kBlack, false, false, false, nullptr);
    ASSERT_TRUE(renderer.saveRenderedBitmap(wide(folder.file("second.png"))));
    wxImage second(wxString::FromUTF8(folder.file("second.png").c_str()));
    EXPECT_EQ(second.GetBlue(56, 24), 255);
}

TEST_F(DcSave, TargetIsReplacedWholeOrLeftAsItWas)
{
    paint();
    // An existing file is replaced by a complete, valid PNG.
    const std::string path = folder.file("existing.png");
    writeText(path, "old bytes");
    ASSERT_TRUE(renderer.saveRenderedBitmap(wide(path)));
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetWidth(), 64);
    EXPECT_EQ(back.GetRed(8, 24), 255);

    // A target that is no file is refused and stays what it was.
    const std::string taken = folder.file("taken.png");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(taken.c_str())));
    int error = 0;
    EXPECT_FALSE(renderer.saveRenderedBitmap(wide(taken), &error));
    EXPECT_EQ(error, EISDIR);
    EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(taken.c_str())));
    // Nothing is left beside the targets.
    wxArrayString files;
    // Hidden files are included so that a leftover temporary file with a leading dot would be
    // counted. The folder "taken.png" is not a file, so the one entry is "existing.png".
    wxDir::GetAllFiles(wxString::FromUTF8(folder.path().c_str()), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
}

TEST_F(DcSave, JpegQualityIs92)
{
    paint();
    // A busy picture, where quality shows in the file size.
    for (int i = 0; i < 48; i += 2) {
        // Each line runs through the centre: (0, i) and (64, 48 - i) have the midpoint (32, 24).
        // The 24 lines cross there and give the encoder plenty of detail.
        position2d<s32> a(0, i), b(64, 48 - i);
        // i ends at 46, so the changing colour component reaches 230 and stays within a byte.
        renderer.drawLine(a, b, SColor(255, static_cast<kel::u32>(i * 5), 40, 200), 1, false, false);
    }
    const std::string ours = folder.file("ours.jpg");
    ASSERT_TRUE(renderer.saveRenderedBitmap(wide(ours)));
    wxImage image = renderer.copyRenderBitmap().ConvertToImage();
    // The lambda returns a value, so it has to use EXPECT: ASSERT contains a plain return and
    // would not compile here. The quality option is set on the shared image, each call replacing
    // the last one.
    auto sizeAt = [&](const char* quality, const std::string& path) {
        image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_JPEG));
        return wxFileName::GetSize(wxString::FromUTF8(path.c_str()));
    };
    // The same pixels through the same encoder at the same quality give the same number of bytes,
    // so the size stands in for the quality setting.
    EXPECT_EQ(wxFileName::GetSize(wxString::FromUTF8(ours.c_str())), sizeAt("92", folder.file("q92.jpg")));
    // This shows that the picture is busy enough for the comparison above to mean something:
    // another quality does change the size.
    EXPECT_NE(wxFileName::GetSize(wxString::FromUTF8(ours.c_str())), sizeAt("75", folder.file("q75.jpg")));
}

// Tests of this suite use the display's clipboard: by its name they take turns with
// the others that do (tests/CMakeLists.txt).
using DcSaveXClipboard = DcSave;

TEST_F(DcSaveXClipboard, EmptyNamePutsTheBitmapOnTheClipboard)
{
    paint();
    // Another test program on the shared display may put its own picture on
    // the clipboard between the copy and the read: the copy is made again
    // until its own picture is read back.
    wxBitmapDataObject data;
    bool got = false;
    // The limit of 20 turns a clipboard that never yields the picture into a failure instead of an
    // endless loop.
    for (int attempt = 0; attempt < 20 && !got; ++attempt) {
        ASSERT_TRUE(renderer.saveRenderedBitmap(L""));
        ASSERT_TRUE(wxTheClipboard->Open());
        // The order matters: data is filled only if a bitmap is on offer, and its size is looked
        // at only after a successful read. The 64 x 48 size is how the test knows its own picture.
        got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data) &&
              data.GetBitmap().GetSize() == wxSize(64, 48);
        // Reached whether or not the read worked. The clipboard must be released before the next
        // attempt can put the bitmap there again.
        wxTheClipboard->Close();
    }
    ASSERT_TRUE(got);
    const wxImage image = data.GetBitmap().ConvertToImage();
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 48);
    EXPECT_EQ(Rgb({image.GetRed(8, 24), image.GetGreen(8, 24), image.GetBlue(8, 24)}), rgbOf(kRed));
}

TEST(DcSaveOutsidePass, RefusesWithoutABitmapPass)
{
    TempFolder folder;
    WebRendererWxWidgets renderer;
    EXPECT_FALSE(renderer.saveRenderedBitmap(wide(folder.file("x.png"))));
    EXPECT_FALSE(renderer.saveRenderedBitmap(L""));
    // Without a pass the copy is an invalid wxBitmap, so callers have to ask IsOk() before they
    // convert it.
    EXPECT_FALSE(renderer.copyRenderBitmap().IsOk());
}

} // namespace
