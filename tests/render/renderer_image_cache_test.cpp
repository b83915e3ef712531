// The renderer's image cache: lookups by name, loading on a miss, alternative names,
// removal, clearing and the ageing of temporary images.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include "tests/support/RecordingRenderer.h"

using kel::core::string;

namespace {

// Each test gets a new renderer, so the cache, the load counts and the frame counter start out
// empty.
class ImageCache : public ::testing::Test {
protected:
    RecordingRenderer renderer;

    // With load set to false this is a pure lookup, which lets a test ask whether a name is known
    // without filling the cache.
    WebImage* get(const wchar_t* name, bool load = true) { return renderer.getImage(name, load, false); }

    // A pass on a device: counts one frame.
    void drawFrame()
    {
        wxMemoryDC dc;
        renderer.beginDraw(&dc, {100, 100}, 1.f, 1.f, 0, 0, nullptr, nullptr, nullptr, 0);
    }
};

} // namespace

TEST_F(ImageCache, BackslashCountsAsSlashAndTheFileIsReadOnce)
{
    renderer.existing = {L"a/b.png"};
    WebImage* first = get(L"a/b.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(get(L"a\\b.png"), first);
    // The count is kept under the name that loadImage received, so this also shows that the load
    // used the spelling with slashes.
    EXPECT_EQ(renderer.loads[L"a/b.png"], 1);
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
    // The cache holds the one reference; the result is borrowed.
    EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST_F(ImageCache, NamesAreCaseSensitive)
{
    renderer.existing = {L"pic.png", L"PIC.png"};
    WebImage* lower = get(L"pic.png");
    WebImage* upper = get(L"PIC.png");
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(renderer.getCachedImageCount(), 2u);
}

TEST_F(ImageCache, AFailedLoadIsTriedAgainAndNothingLoadsWithoutBeingAsked)
{
    EXPECT_EQ(get(L"missing.png"), nullptr);
    EXPECT_EQ(get(L"missing.png"), nullptr);
    // A failure leaves nothing behind in the cache, so each request tries the file again and one
    // that turns up later can still be found.
    EXPECT_EQ(renderer.loads[L"missing.png"], 2);

    renderer.existing = {L"later.png"};
    EXPECT_EQ(get(L"later.png", false), nullptr);
    // count() is used because operator[] would insert the name and hide the difference between not
    // tried and tried.
    EXPECT_EQ(renderer.loads.count(L"later.png"), 0u);
    EXPECT_EQ(get(L""), nullptr);
    EXPECT_EQ(renderer.loads.count(L""), 0u);
}

TEST_F(ImageCache, FirstAlternativeNameWinsAndIsFoundWithoutLoading)
{
    renderer.existing = {L"/tmp/extracted/a.png", L"/tmp/extracted/b.png"};
    WebImage* a = get(L"/tmp/extracted/a.png");
    WebImage* b = get(L"/tmp/extracted/b.png");
    // Both spellings come down to C:/old/x.png. The entry for the second image is kept as well,
    // but the first one answers.
    renderer.addAlternativeImageName(a, L"C:\\old\\x.png");
    renderer.addAlternativeImageName(b, L"C:/old/x.png");
    EXPECT_EQ(get(L"C:/old/x.png", false), a);
    EXPECT_EQ(get(L"C:\\old\\x.png", true), a);
    EXPECT_EQ(renderer.loads.count(L"C:/old/x.png"), 0u);
    // One reference belongs to the cache and one to the alternative name.
    EXPECT_EQ(a->getReferenceCount(), 2);

    // An entry without an image answers null and keeps the file from being read.
    renderer.addAlternativeImageName(nullptr, L"none.png");
    renderer.existing.insert(L"none.png");
    EXPECT_EQ(get(L"none.png"), nullptr);
    EXPECT_EQ(renderer.loads.count(L"none.png"), 0u);

    renderer.clearAlternativeImageNames();
    // Clearing the names gives back their references, while the image itself stays cached under
    // its own name.
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(get(L"C:/old/x.png", false), nullptr);
}

TEST_F(ImageCache, RemoveImageGivesBackEveryReferenceAndForgetsTheName)
{
    renderer.existing = {L"pic.png", L"other.png"};
    WebImage* image = get(L"pic.png");
    WebImage* other = get(L"other.png");
    renderer.addAlternativeImageName(image, L"one.png");
    renderer.addAlternativeImageName(other, L"one.png");
    renderer.addAlternativeImageName(image, L"two.png");
    image->grab(); // a node holding it
    // The four are the cache, the two alternative names and the grab above.
    ASSERT_EQ(image->getReferenceCount(), 4);

    // Gives back the cache's reference and one for each of the image's alternative names, 4 - 3 =
    // 1. The entry of the other image under the shared name must survive.
    renderer.removeImage(image);
    EXPECT_EQ(image->getReferenceCount(), 1);
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
    EXPECT_EQ(renderer.getAlternativeImageNameCount(), 1u);
    // The later entry for the same name is the first one now.
    EXPECT_EQ(get(L"one.png", false), other);
    EXPECT_EQ(get(L"two.png", false), nullptr);
    // The name is free: asking again reads the file afresh.
    WebImage* again = get(L"pic.png");
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(renderer.loads[L"pic.png"], 2);

    renderer.removeImage(nullptr);
    // A second drop here would take away the reference the test holds and delete the image under
    // it.
    renderer.removeImage(image); // no longer listed: left alone
    EXPECT_EQ(image->getReferenceCount(), 1);
    image->drop();
}

TEST_F(ImageCache, ClearingKeepsImagesOthersHoldButForgetsTheirNames)
{
    renderer.existing = {L"pic.png"};
    WebImage* held = get(L"pic.png");
    held->grab();
    renderer.addAlternativeImageName(held, L"alias.png");
    renderer.clearImageCache();

    // The test's own reference keeps the image alive after the cache and the alternative name have
    // let go of theirs.
    EXPECT_EQ(renderer.imageDeletions, 0);
    EXPECT_EQ(held->getReferenceCount(), 1);
    // The image still knows its name, but the cache no longer finds it by that name, so the next
    // request loads a separate object.
    EXPECT_EQ(held->getName(), string<wchar_t>(L"pic.png"));
    EXPECT_EQ(renderer.getAlternativeImageNameCount(), 0u);
    WebImage* fresh = get(L"pic.png");
    EXPECT_NE(fresh, held);
    EXPECT_EQ(renderer.loads[L"pic.png"], 2);
    held->drop();
    EXPECT_EQ(renderer.imageDeletions, 1);
}

// A read that may be cancelled sets the cache aside: empty meanwhile, then
// either given back whole (what came in since dropped) or dropped as a clear.
TEST_F(ImageCache, ACacheSetAsideComesBackWholeOrGoesAsAClear)
{
    renderer.existing = {L"old.png", L"new.png"};
    WebImage* old = get(L"old.png");
    renderer.addAlternativeImageName(old, L"alias.png");
    // The table of undecoded files is set aside and restored together with the images. It is
    // filled with a backslash here and searched with a slash, so the spelling is evened out there
    // too.
    renderer.addUndecodedImageFile(L"dir\\huge.png", L"/data/huge.png");
    // Checks the image list, the alternative name and the undecoded file together. The lookup by
    // alias does not load, so the check itself cannot change the cache.
    const auto holdsTheOldCache = [&] {
        return renderer.getCachedImageCount() == 1u && renderer.getCachedImage(0) == old &&
               get(L"alias.png", false) == old && renderer.findUndecodedImageFile(L"dir/huge.png") != nullptr;
    };

    renderer.setImageCacheAside();
    EXPECT_TRUE(renderer.hasImageCacheSetAside());
    EXPECT_EQ(renderer.getCachedImageCount(), 0u);
    EXPECT_EQ(get(L"alias.png", false), nullptr);
    EXPECT_EQ(renderer.findUndecodedImageFile(L"dir/huge.png"), nullptr);
    EXPECT_EQ(old->getReferenceCount(), 2) << "set aside with its alternative name, not dropped";
    WebImage* brought = get(L"new.png");
    // The restore drops what was loaded in the meantime, so the test needs its own reference to
    // look at the image afterwards.
    brought->grab();
    // The same alias as in the old cache: if the restore merged the two instead of replacing, the
    // name could lead to the wrong image.
    renderer.addAlternativeImageName(brought, L"alias.png");

    renderer.restoreImageCacheSetAside();
    EXPECT_FALSE(renderer.hasImageCacheSetAside());
    EXPECT_TRUE(holdsTheOldCache());
    EXPECT_EQ(get(L"new.png", false), nullptr);
    EXPECT_EQ(brought->getReferenceCount(), 1) << "only the test holds what the read brought";
    brought->drop();
    renderer.restoreImageCacheSetAside(); // nothing set aside: nothing happens
    EXPECT_TRUE(holdsTheOldCache());

    // A whole read: the old content goes, what came in stays.
    old->grab();
    renderer.setImageCacheAside();
    WebImage* kept = get(L"new.png");
    renderer.dropImageCacheSetAside();
    // The cache and the alternative name both gave back their references, which leaves the one
    // taken just before.
    EXPECT_EQ(old->getReferenceCount(), 1);
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
    EXPECT_EQ(renderer.getCachedImage(0), kept);
    EXPECT_EQ(get(L"alias.png", false), nullptr);
    EXPECT_EQ(renderer.findUndecodedImageFile(L"dir/huge.png"), nullptr);
    old->drop();
}

TEST_F(ImageCache, TemporaryImagesAgeOutAfterFiveFrames)
{
    renderer.existing = {L"file.png"};
    for (int i = 0; i < 10; ++i)
        drawFrame();
    ASSERT_EQ(renderer.getFrameCounter(), 10);
    WebImage* fresh = renderer.addTemporary(L"fresh", 5);   // 5 frames ago
    renderer.addTemporary(L"stale", 4);                      // 6 frames ago
    renderer.addTemporary(L"staler", 3);                     // next to it: both go in one walk
    WebImage* file = get(L"file.png");
    // Its age is 10 frames, well past the limit, but an image that isn't temporary does not age
    // out.
    file->setLastUsedFrame(0);

    // At frame 10 the ages are 10 - 5 = 5, 10 - 4 = 6 and 10 - 3 = 7. Five is still kept, the
    // other two go.
    renderer.purgeUnusedImages(false);
    ASSERT_EQ(renderer.getCachedImageCount(), 2u);
    EXPECT_EQ(renderer.getCachedImage(0), fresh);
    EXPECT_EQ(renderer.getCachedImage(1), file);
    EXPECT_EQ(get(L"stale", false), nullptr);

    // With true, temporary images go whatever their age, here the one kept a moment ago. Together
    // with the two before it that makes three deletions.
    renderer.purgeUnusedImages(true);
    ASSERT_EQ(renderer.getCachedImageCount(), 1u);
    EXPECT_EQ(renderer.getCachedImage(0), file);
    EXPECT_EQ(renderer.imageDeletions, 3);
}

TEST_F(ImageCache, ReloadAllVisitsEveryImageInOrderThenDropsTemporaries)
{
    renderer.existing = {L"one.png", L"two.png"};
    get(L"one.png");
    renderer.addTemporary(L"scratch", 0);
    get(L"two.png");
    renderer.reloadAllImages();
    // The temporary image appears between the files, in the order of entry, so the reload has to
    // come before the temporaries are dropped.
    EXPECT_EQ(renderer.reloads, (std::vector<std::wstring>{L"one.png", L"scratch", L"two.png"}));
    EXPECT_EQ(renderer.getCachedImageCount(), 2u);
}

TEST_F(ImageCache, ManyImagesAreEachFoundUnderTheirOwnName)
{
    for (int i = 0; i < 500; ++i)
        renderer.existing.insert(L"img/" + std::to_wstring(i) + L".png");
    std::vector<WebImage*> images;
    // Asked for with a backslash and looked up with a slash below, so each of the 500 names goes
    // through the same conversion.
    for (int i = 0; i < 500; ++i)
        images.push_back(get((L"img\\" + std::to_wstring(i) + L".png").c_str()));
    // Going backwards, without loading, shows that a lookup does not depend on the order in which
    // the images came in.
    for (int i = 499; i >= 0; --i)
        ASSERT_EQ(get((L"img/" + std::to_wstring(i) + L".png").c_str(), false), images[i]) << i;
    EXPECT_EQ(renderer.getCachedImageCount(), 500u);
    renderer.removeImage(images[250]);
    // Removal closes the gap and keeps the order, so the image after the removed one moves up to
    // its index.
    EXPECT_EQ(renderer.getCachedImage(250), images[251]);
    EXPECT_EQ(get(L"img/250.png", false), nullptr);
}

TEST(RendererLifetime, DestructionGivesBackTheCacheReferences)
{
    // Declared outside the block because the renderer's destructor deletes images, and one of them
    // lives on even after that.
    int deletions = 0;
    WebImage* held = nullptr;
    {
        RecordingRenderer renderer;
        renderer.deletionCounter = &deletions;
        renderer.existing = {L"a.png", L"b.png"};
        held = renderer.getImage(L"a.png", true, false);
        held->grab();
        renderer.getImage(L"b.png", true, false);
        renderer.addAlternativeImageName(held, L"alias.png");
    }
    // b.png had only the cache's reference; a.png keeps the one taken here.
    EXPECT_EQ(deletions, 1);
    // The image had three references: the cache, the alternative name and the test. The destructor
    // gave back the first two.
    EXPECT_EQ(held->getReferenceCount(), 1);
    held->drop();
    EXPECT_EQ(deletions, 2);
}

TEST(CurrentRenderer, IsUnsetBeforeTheRendererIsDeleted)
{
    EXPECT_EQ(getCurrentRenderer(), nullptr);
    // A marker that is neither null nor a real renderer. Finding null afterwards proves that the
    // destructor ran and wrote the value. The pointer is not read through.
    WebRenderer* seenDuringDeletion = reinterpret_cast<WebRenderer*>(1);
    RecordingRenderer* renderer = new RecordingRenderer;
    renderer->currentWhenDeleted = &seenDuringDeletion;
    setCurrentRenderer(renderer);
    EXPECT_EQ(getCurrentRenderer(), renderer);
    // The current pointer is cleared before the delete, so code running in a destructor gets null
    // instead of a half-destroyed renderer.
    destroyCurrentRenderer();
    EXPECT_EQ(seenDuringDeletion, nullptr);
    EXPECT_EQ(getCurrentRenderer(), nullptr);

    // Deleting the current renderer directly does not leave it dangling either.
    renderer = new RecordingRenderer;
    setCurrentRenderer(renderer);
    // Here destroyCurrentRenderer is bypassed, so deleting the object has to clear the current
    // pointer by itself. Otherwise the call at the end would delete it a second time.
    delete renderer;
    EXPECT_EQ(getCurrentRenderer(), nullptr);
    destroyCurrentRenderer(); // nothing current: nothing happens
}
