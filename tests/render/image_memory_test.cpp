// Images and memory: a picture whose buffers cannot be allocated is a missing picture
// (never a toolkit assertion), and what all images hold together stays within budgets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include "core/kelStringUtils.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebImageWxWidgetsSVG.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#define SKEMIO_ADDRESS_SPACE_RESERVED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKEMIO_ADDRESS_SPACE_RESERVED 1
#endif
#endif

using kel::s32;
using kel::u64;
using kel::core::dimension2d;

namespace {

// Unused where the address sanitizer skips the cases below.
[[maybe_unused]] constexpr u64 kMiB = 1024 * 1024;

kel::core::stringw wide(const std::string& path)
{
    return kel::core::UTF8ToWide(kel::core::stringc(path.c_str()));
}

void writePng(const std::string& path, int width, int height, bool alpha)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 80, 120);
    if (alpha)
        image.InitAlpha();
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// Bytes of address space the process has mapped now.
u64 mappedBytes()
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<u64>(pages) * static_cast<u64>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void onAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    _exit(3);
}

// Runs prepare, then act in a child process that may map only `spare` bytes more than it
// has after prepare: act's answer, 3 when the toolkit asserted, -1 when the child died.
[[maybe_unused]] int underAddressLimit(u64 spare, const std::function<void()>& prepare, const std::function<int()>& act)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        wxSetAssertHandler(onAssertion);
        prepare();
        const rlimit limit{static_cast<rlim_t>(mappedBytes() + spare), static_cast<rlim_t>(mappedBytes() + spare)};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(4);
        _exit(act());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Dropper {
    void operator()(WebImage* image) const
    {
        if (image)
            image->drop();
    }
};
using ImagePtr = std::unique_ptr<WebImage, Dropper>;

} // namespace

TEST(ImageMemory, AFailedAllocationIsAMissingImageNotAnAssertion)
{
#ifdef SKEMIO_ADDRESS_SPACE_RESERVED
    GTEST_SKIP() << "the address sanitizer reserves the address space a limit would bound";
#else
    // The limit bounds the address space of the whole process: after other tests the
    // allocator may serve this thread from an arena of its own, which grows by reserving
    // far more than the spare room each case allows.
    if (ranInFreshProcess())
        return;
    TempFolder folder;
    const std::string small = folder.file("small.png");
    writePng(small, 8, 8, false);
    const std::string svg = folder.file("drawing.svg");
    std::FILE* out = std::fopen(svg.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect width='40' height='30'/></svg>",
               out);
    std::fclose(out);

    wxImage made;
    WebImageWxWidgets* image = nullptr;
    kel::video::SvgDrawing* drawing = nullptr;
    // The loaders are loaded before the limit is set, as they are in a running program.
    auto warmUp = [&]() {
        wxImage read;
        WebImageWxWidgets::readImageFile(small.c_str(), read);
    };
    const struct {
        const char* what;
        u64 spare;
        std::function<void()> prepare;
        std::function<bool()> act;  // true: the expected answer
    } cases[] = {
        {"colour buffer of a new image", 16 * kMiB, warmUp,
         [&]() { return !WebImageWxWidgets::makeImage(4096, 4096, false, true, made) && !made.IsOk(); }},
        {"alpha channel of a new image", 56 * kMiB, warmUp,
         [&]() { return !WebImageWxWidgets::makeImage(4096, 4096, true, false, made) && !made.IsOk(); }},
        {"full-size bitmap", 8 * kMiB,
         [&]() { WebImageWxWidgets::makeImage(2048, 2048, true, true, made); },
         [&]() {
             image = new WebImageWxWidgets(made, L"big", false, false);
             return image->getBitmap() == nullptr && image->getWidth() == 2048;
         }},
        {"bitmap of a requested size", 8 * kMiB,
         [&]() {
             WebImageWxWidgets::makeImage(64, 64, true, true, made);
             image = new WebImageWxWidgets(made, L"small", true, false);
         },
         [&]() { return image->getScaledBitmap(dimension2d<s32>(4000, 4000), 1) == nullptr; }},
        {"rasterised SVG", 8 * kMiB,
         [&]() {
             drawing = kel::video::SvgDrawing::parseFile(wide(svg));
             image = new WebImageWxWidgetsSVG(wxImage(), wide(svg), false, false, drawing);
         },
         [&]() { return image->getScaledBitmap(dimension2d<s32>(4000, 3000), 1) == nullptr; }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(underAddressLimit(c.spare, c.prepare, [&c]() { return c.act() ? 0 : 1; }), 0) << c.what;

    // Decoding a file under every limit from none to plenty: whichever buffer runs out
    // (the loader's, the colours, the alpha channel), the file reads as missing, and with
    // enough room it reads whole.
    const std::string medium = folder.file("medium.png");
    writePng(medium, 2048, 2048, true); // 16 MiB decoded by the loader, 12 + 4 MiB as our image
    constexpr int kMissing = 0, kWhole = 5, kInconsistent = 1;
    bool readWhole = false;
    for (u64 spare = 0; spare <= 48 * kMiB; spare += 4 * kMiB) {
        const int status = underAddressLimit(spare, warmUp, [&]() {
            wxImage read;
            const bool ok = WebImageWxWidgets::readImageFile(medium.c_str(), read);
            if (ok != (read.IsOk() && read.GetWidth() == 2048 && read.HasAlpha()))
                return kInconsistent;
            return ok ? kWhole : kMissing;
        });
        EXPECT_TRUE(status == kMissing || status == kWhole) << "decoding with " << spare / kMiB << " MiB to spare gave "
                                                            << status;
        readWhole = readWhole || status == kWhole;
    }
    EXPECT_TRUE(readWhole) << "the file never decoded: the limits prove nothing";
#endif
}

TEST(ImageMemory, LoadingStopsAtTheDecodedPixelBudget)
{
    TempFolder folder;
    for (const char* name : {"a.png", "b.png", "c.png"})
        writePng(folder.file(name), 20, 20, false);
    WebRendererWxWidgets renderer;
    // Room for two of the three pictures beside whatever other images hold.
    renderer.setDecodedPixelBudget(WebImageWxWidgets::getHeldPixels() + 2 * 400 + 399);
    WebImage* a = renderer.getImage(wide(folder.file("a.png")), true, false);
    WebImage* b = renderer.getImage(wide(folder.file("b.png")), true, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The third reads as missing, before its pixels are decoded.
    EXPECT_EQ(renderer.getImage(wide(folder.file("c.png")), true, false), nullptr);

    // Reading one again may use its own room.
    writePng(folder.file("a.png"), 20, 19, false);
    renderer.reloadImage(a);
    EXPECT_EQ(a->getHeight(), 19);

    // Room given back is room for the next one.
    renderer.removeImage(b);
    EXPECT_NE(renderer.getImage(wide(folder.file("c.png")), true, false), nullptr);
}

TEST(ImageMemory, SizedBitmapsOfAllImagesStayWithinTheirBudget)
{
    WebRendererWxWidgets renderer;
    std::vector<WebImageWxWidgets*> images; // each with the creator's reference
    for (int i = 0; i < 3; ++i) {
        const kel::core::stringw name = kel::core::stringw(L"made ") + kel::core::stringw(i);
        images.push_back(dynamic_cast<WebImageWxWidgets*>(renderer.createImage(name, 10, 10, false, false, false, false)));
        ASSERT_NE(images.back(), nullptr);
    }
    // Each size below is 40,000 bytes; two fit.
    renderer.setScaledBitmapBudget(2 * 40000 + 100);
    wxBitmap target(10, 10, 24);
    wxMemoryDC dc(target);
    auto pass = [&]() {
        ASSERT_TRUE(renderer.beginDraw(&dc, dimension2d<s32>(10, 10), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0));
    };
    for (int i = 0; i < 3; ++i) {
        pass();
        ASSERT_NE(images[static_cast<std::size_t>(i)]->getScaledBitmap(dimension2d<s32>(100, 100), renderer.getFrameCounter()), nullptr);
    }
    // The first image's size, drawn longest ago, gives way; the others stay.
    pass();
    EXPECT_EQ(images[0]->getScaledBitmapCount(), 0u);
    EXPECT_EQ(images[1]->getScaledBitmapCount(), 1u);
    EXPECT_EQ(images[2]->getScaledBitmapCount(), 1u);
    // Drawn again, the first one comes back and the next oldest goes.
    ASSERT_NE(images[0]->getScaledBitmap(dimension2d<s32>(100, 100), renderer.getFrameCounter()), nullptr);
    pass();
    EXPECT_EQ(images[1]->getScaledBitmapCount(), 0u);
    EXPECT_EQ(images[0]->getScaledBitmapCount() + images[2]->getScaledBitmapCount(), 2u);
    renderer.beginDraw(nullptr, dimension2d<s32>(0, 0), 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    // The cache keeps its own references; the creator's go back.
    for (WebImageWxWidgets* image : images)
        image->drop();
}
