// Pictures decoded on a worker thread: the queue alone with a decoder the test controls,
// then the renderer taking files in as pending images and handing them their pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <wx/image.h>
#include "core/kelStringUtils.h"
#include "render/ImageDecodeQueue.h"
#include "render/WebImageWxWidgets.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/TempFolder.h"

using kel::u64;

namespace {

// A decoder that holds every decode until the test opens the gate, and answers a picture
// of the side the path names ("12") or a failure ("bad").
class GatedDecoder {
public:
    ImageDecodeQueue::Decoder decoder()
    {
        return [this](const std::string& path, u64 maxPixels, wxImage& out) {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            lastCap = maxPixels;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
            if (path == "bad")
                return false;
            const int side = std::stoi(path);
            out.Create(side, side);
            return true;
        };
    }
    void openGate()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    void waitForStarts(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return started >= count; });
    }

    u64 lastCap = 0;

private:
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    bool open = false;
};

} // namespace

TEST(ImageDecodeQueue, ResultsComeInOrderWithTheirTicketsAndAFailureHasNoImage)
{
    GatedDecoder gate;
    ImageDecodeQueue queue(gate.decoder());
    std::atomic<int> wakes{0};
    queue.setWake([&wakes] { ++wakes; });
    const u64 first = queue.add("12", 500);
    const u64 second = queue.add("bad", 500);
    const u64 third = queue.add("7", 500);
    EXPECT_EQ(queue.unfinishedCount(), 3u);
    gate.waitForStarts(1);
    EXPECT_TRUE(queue.takeResults().empty()) << "nothing is ready while the decode is held";
    gate.openGate();
    queue.waitUntilIdle();
    EXPECT_EQ(gate.lastCap, 500u);
    EXPECT_EQ(wakes.load(), 3);
    std::vector<ImageDecodeQueue::SResult> results = queue.takeResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].ticket, first);
    ASSERT_TRUE(results[0].image);
    EXPECT_EQ(results[0].image->GetWidth(), 12);
    EXPECT_EQ(results[1].ticket, second);
    EXPECT_FALSE(results[1].image);
    EXPECT_EQ(results[2].ticket, third);
    EXPECT_EQ(queue.unfinishedCount(), 0u);
    EXPECT_TRUE(queue.takeResults().empty()) << "each result is taken once";
}

TEST(ImageDecodeQueue, CancellingDropsTheDecodeUnderWayTheJobsWaitingAndTheResultsNotTaken)
{
    GatedDecoder gate;
    ImageDecodeQueue queue(gate.decoder());
    queue.add("12", 500);
    queue.add("13", 500);
    gate.waitForStarts(1);
    queue.cancelAll();
    gate.openGate();
    queue.waitUntilIdle();
    EXPECT_TRUE(queue.takeResults().empty());
    EXPECT_EQ(queue.unfinishedCount(), 0u);
    // The queue goes on working after a cancel.
    const u64 later = queue.add("5", 500);
    queue.waitUntilIdle();
    const std::vector<ImageDecodeQueue::SResult> results = queue.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].ticket, later);
}

TEST(ImageDecodeQueue, GoesWithADecodeUnderWayAndJobsWaiting)
{
    GatedDecoder gate;
    auto queue = std::make_unique<ImageDecodeQueue>(gate.decoder());
    queue->add("12", 500);
    queue->add("13", 500);
    gate.waitForStarts(1);
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.openGate();
    });
    // Waits for the decode under way and starts no other.
    queue.reset();
    opener.join();
}

namespace {

void writePng(const std::string& path, int width, int height, unsigned char red)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, 120, 200);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

// A PNG whose header is whole (so its size is known at once) and whose pixel data is noise.
void writeDamagedPng(const std::string& path, int width, int height)
{
    writePng(path, width, height, 0);
    FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::string bytes(4096, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    const std::size_t chunk = bytes.find("IDAT");
    ASSERT_NE(chunk, std::string::npos);
    // Past the chunk's type and the stream's two header bytes.
    std::fseek(file, static_cast<long>(chunk + 6), SEEK_SET);
    const std::string noise(8, '\x5a');
    std::fwrite(noise.data(), 1, noise.size(), file);
    std::fclose(file);
}

kel::core::stringw wide(const std::string& path)
{
    return kel::core::UTF8ToWide(kel::core::stringc(path.c_str()));
}

class BackgroundPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.decodeInBackground([this] { ++wakes; });
        renderer.setBackgroundDecoding(true);
    }
    WebImageWxWidgets* load(const std::string& name)
    {
        return static_cast<WebImageWxWidgets*>(renderer.getImage(wide(folder.file(name)), true, false));
    }

    TempFolder folder;
    WebRendererWxWidgets renderer;
    std::atomic<int> wakes{0};
};

} // namespace

TEST_F(BackgroundPictures, AFileLoadsPendingAtItsSizeAndGetsItsPixelsWhenDelivered)
{
    writePng(folder.file("a.png"), 30, 20, 10);
    WebImageWxWidgets* image = load("a.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 30);
    EXPECT_EQ(image->getHeight(), 20);
    // The same name finds the same pending image: the file is decoded once.
    EXPECT_EQ(load("a.png"), image);
    renderer.finishPendingDecodes();
    EXPECT_FALSE(image->isPending());
    EXPECT_FALSE(image->isUnreadable());
    ASSERT_NE(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getWxImage().GetRed(5, 5), 10);
    EXPECT_EQ(renderer.getPendingDecodeCount(), 0u);
    EXPECT_GE(wakes.load(), 1);
    EXPECT_TRUE(renderer.takeUnreadableImageNames().empty());
}

TEST_F(BackgroundPictures, ADamagedFileBecomesUnreadableKeepsItsNameAndIsReportedOnce)
{
    writeDamagedPng(folder.file("bad.png"), 40, 40);
    WebImageWxWidgets* image = load("bad.png");
    ASSERT_NE(image, nullptr) << "the header alone is read at once";
    const u64 heldBefore = WebImageWxWidgets::getHeldPixels();
    renderer.finishPendingDecodes();
    EXPECT_FALSE(image->isPending());
    EXPECT_TRUE(image->isUnreadable());
    EXPECT_EQ(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getName(), wide(folder.file("bad.png")));
    EXPECT_EQ(image->getWidth(), 40) << "it keeps the stored size";
    EXPECT_EQ(WebImageWxWidgets::getHeldPixels(), heldBefore);
    const std::vector<kel::core::stringw> names = renderer.takeUnreadableImageNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], wide(folder.file("bad.png")));
    EXPECT_TRUE(renderer.takeUnreadableImageNames().empty());
}

TEST_F(BackgroundPictures, PicturesStillDecodingCountAgainstTheBudget)
{
    writePng(folder.file("a.png"), 100, 100, 1);
    writePng(folder.file("b.png"), 100, 100, 2);
    renderer.setDecodedPixelBudget(WebImageWxWidgets::getHeldPixels() + 15000);
    ASSERT_NE(load("a.png"), nullptr);
    // Were a's pixels not counted while it decodes, b would pass the budget too.
    EXPECT_EQ(load("b.png"), nullptr);
    renderer.finishPendingDecodes();
    EXPECT_EQ(load("b.png"), nullptr);
}

TEST_F(BackgroundPictures, ClearingTheCacheDropsOnlyPicturesNothingElseHolds)
{
    writePng(folder.file("kept.png"), 200, 200, 3);
    writePng(folder.file("gone.png"), 200, 200, 4);
    // A document kept open (another failed to load) still shows this one.
    kel::RefPtr<WebImage> kept = kel::RefPtr<WebImage>::share(load("kept.png"));
    ASSERT_NE(kept.get(), nullptr);
    ASSERT_NE(load("gone.png"), nullptr);
    renderer.clearImageCache();
    EXPECT_EQ(renderer.getPendingDecodeCount(), 1u);
    renderer.finishPendingDecodes();
    EXPECT_FALSE(kept->isPending());
    EXPECT_EQ(static_cast<WebImageWxWidgets*>(kept.get())->getWxImage().GetRed(1, 1), 3);
    EXPECT_EQ(renderer.deliverDecodedImages(), 0u);
}

// A document replaced while its pictures decode: they come to nobody, and one
// that fails is not told as the next document's.
TEST_F(BackgroundPictures, APictureWhoseDocumentWentIsDroppedUnreported)
{
    writeDamagedPng(folder.file("bad.png"), 40, 40);
    writePng(folder.file("good.png"), 40, 40, 6);
    kel::RefPtr<WebImage> bad = kel::RefPtr<WebImage>::share(load("bad.png"));
    kel::RefPtr<WebImage> good = kel::RefPtr<WebImage>::share(load("good.png"));
    ASSERT_TRUE(bad && good);
    // The next document's read drops the cache while the open one still
    // holds its pictures; then the open one goes.
    renderer.clearImageCache();
    EXPECT_EQ(renderer.getPendingDecodeCount(), 2u);
    bad.reset();
    good.reset();
    renderer.finishPendingDecodes();
    EXPECT_EQ(renderer.getPendingDecodeCount(), 0u);
    EXPECT_TRUE(renderer.takeUnreadableImageNames().empty());
}

TEST_F(BackgroundPictures, APictureLoadedOutsideAnOpenIsReadAtOnce)
{
    writePng(folder.file("a.png"), 20, 20, 5);
    renderer.setBackgroundDecoding(false);
    WebImageWxWidgets* image = load("a.png");
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isPending());
    EXPECT_NE(image->getBitmap(), nullptr);
}

TEST_F(BackgroundPictures, ABitmapPassWaitsForEveryPictureAndDrawsIt)
{
    writePng(folder.file("a.png"), 64, 64, 250);
    WebImageWxWidgets* image = load("a.png");
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(renderer.beginDrawToBitmap(64, 64, 0, 0, 0));
    EXPECT_FALSE(image->isPending());
    renderer.drawImageScaled(kel::core::rect<kel::s32>(0, 0, 64, 64), image, nullptr, false);
    const wxImage drawn = renderer.renderedImage();
    renderer.endDraw();
    ASSERT_TRUE(drawn.IsOk());
    EXPECT_EQ(drawn.GetRed(32, 32), 250);
}
