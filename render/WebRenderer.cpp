/*
 * Builds polylines, text pieces and wrapped text from simpler drawing and measuring calls, and
 * looks after the images a page uses by name. getImage searches the cached images, then the
 * alternative names, and only then loads. The image list and the list of alternative names own
 * references; the hash indexes merely mirror them, so list and index have to change together. The
 * whole content can be set aside while another is read, then restored or dropped. beginDraw opens
 * each pass by purging old temporary images and trimming the sized bitmaps to a budget.
 */
#include "render/WebRenderer.h"

#include <algorithm>
#include <vector>

#include "core/kelMath.h"
#include "render/SFontStyle.h"
#include "render/WebImage.h"
#include "render/WebImageWxWidgets.h"

using kel::s32;
using kel::u32;
using kel::core::dimension2d;
using kel::core::position2d;

namespace {
WebRenderer* currentRenderer = nullptr;

// Temporary images not drawn for more than this many frames leave the cache.
constexpr kel::s64 kTemporaryImageFrames = 5;

// Stored picture names may use either separator; the tables look them up by '/'.
WebRenderer::stringw imageNameKey(const WebRenderer::stringw& name)
{
    WebRenderer::stringw key = name;
    key.replace(L'\\', L'/');
    return key;
}
} // namespace

void setCurrentRenderer(WebRenderer* renderer)
{
    currentRenderer = renderer;
}

WebRenderer* getCurrentRenderer()
{
    return currentRenderer;
}

void destroyCurrentRenderer()
{
    WebRenderer* renderer = currentRenderer;
    // Cleared before the delete, so that code running during destruction finds no current renderer
    // instead of a half-destroyed one.
    currentRenderer = nullptr;
    delete renderer;
}

std::size_t WebRenderer::NameHash::operator()(const stringw& name) const
{
    // FNV-1a over the code units.
    std::size_t hash = 14695981039346656037ull;
    const wchar_t* unit = name.c_str();
    for (u32 i = 0, n = name.size(); i < n; ++i) {
        // Going through u32 keeps a signed wchar_t from being sign-extended to the width of the
        // hash.
        hash ^= static_cast<std::size_t>(static_cast<u32>(unit[i]));
        hash *= 1099511628211ull;
    }
    return hash;
}

WebRenderer::WebRenderer(Diagram* page, s32 flags)
    : drawnPage(page), renderFlags(flags), scaledBitmapBudget(kMaxTotalScaledBitmapBytes)
{
}

// Everything swapCacheContent exchanges, as one unit. It holds plain pointers and gives back no
// references when destroyed, so images must be swapped out of it first.
struct WebRenderer::SCacheContent {
    kel::core::dynarray<WebImage*> images;
    kel::core::dynarray<SAlternativeImageName> alternatives;
    std::unordered_multimap<stringw, WebImage*, NameHash> cacheIndex;
    std::unordered_map<stringw, WebImage*, NameHash> alternativeIndex;
    std::unordered_map<stringw, stringw, NameHash> undecodedFiles;
};

WebRenderer::~WebRenderer()
{
    if (currentRenderer == this)
        currentRenderer = nullptr;
    // Derived parts are already gone here, so this class's own clearing is named outright. Content
    // set aside holds its own references and is released separately.
    WebRenderer::clearImageCache();
    WebRenderer::dropImageCacheSetAside();
}

void WebRenderer::drawLineF(const position2d<kel::f32>& from, const position2d<kel::f32>& to, kel::video::SColor color,
                            s32 width, bool dotted, bool dashed)
{
    // Ends are rounded to whole pixels: (1.4, 2.6) is drawn at (1, 3).
    position2d<s32> a(kel::core::roundToInt(from.x), kel::core::roundToInt(from.y));
    position2d<s32> b(kel::core::roundToInt(to.x), kel::core::roundToInt(to.y));
    drawLine(a, b, color, width, dotted, dashed);
}

void WebRenderer::drawPolyline(const position2d<kel::f32>* points, s32 count, kel::video::SColor color, s32 width,
                               bool dotted, bool dashed)
{
    if (!points)
        return;
    // n points give n - 1 lines; one point or none draws nothing, and the last point is not joined
    // to the first.
    for (s32 i = 1; i < count; ++i) {
        position2d<kel::f32> from = points[i - 1];
        position2d<kel::f32> to = points[i];
        drawLineF(from, to, color, width, dotted, dashed);
    }
}

void WebRenderer::drawTextPiece(const position2d<s32>& at, const SFontStyle& style, const stringw& text, u32 first,
                                u32 count, STextPieceMemo& /*memo*/)
{
    if (first >= text.size() || count == 0)
        return;
    if (first == 0 && count >= text.size()) {
        drawText(at, style, text, false, nullptr);
        return;
    }
    // Subtracting first avoids an overflow of first + count when a caller passes a huge count for
    // "to the end". With 10 characters, first 7 and count 100, 3 are drawn.
    const u32 available = text.size() - first;
    const u32 length = count < available ? count : available;
    drawText(at, style, text.subString(static_cast<s32>(first), static_cast<s32>(length)), false, nullptr);
}

void WebRenderer::breakTextIntoBlocks(const stringw& text, const SFontStyle& style, s32 maxWidth, bool wrap,
                                      kel::core::dynarray<STextBlock>& blocks)
{
    const s32 lineHeight = getLineHeight(style);
    s32 line = 0;
    s32 x = 0;
    stringw piece;
    auto flush = [&]() {
        if (piece.size() > 0) {
            STextBlock block;
            block.text = piece;
            block.position = position2d<s32>(0, line * lineHeight);
            // The line is measured again as a whole; x is only the sum of the word widths and
            // serves the wrapping decision.
            block.size = getTextExtent(piece, style);
            block.lineIndex = line;
            blocks.pushBack(block);
        }
        piece = stringw();
    };
    u32 start = 0;
    const u32 length = text.size();
    while (start < length) {
        u32 end = start;
        while (end < length && text[end] != L' ' && text[end] != L'\t' && text[end] != L'\n')
            ++end;
        const bool newline = end < length && text[end] == L'\n';
        // The word keeps the blank or tab that ends it; a line feed ends the line instead.
        const u32 wordEnd = (end < length && !newline) ? end + 1 : end;
        const stringw word = text.subString(static_cast<s32>(start), static_cast<s32>(wordEnd - start));
        const s32 wordWidth = word.size() > 0 ? getTextExtent(word, style).width : 0;
        // At maxWidth 100, words 60 and 50 wide land on two lines, since 60 + 50 is over 100. The
        // test x > 0 lets a word wider than maxWidth stand alone without an empty line before it.
        if (wrap && x > 0 && x + wordWidth > maxWidth) {
            flush();
            ++line;
            x = 0;
        }
        piece += word;
        x += wordWidth;
        if (newline) {
            flush();
            ++line;
            x = 0;
        }
        // Skips the line feed, which is not part of the word. Each round moves on by at least one
        // character, even on a run of blanks, so the loop ends.
        start = newline ? end + 1 : wordEnd;
    }
    flush();
}

WebImage* WebRenderer::findCached(const stringw& key) const
{
    const auto range = cacheIndex.equal_range(key);
    if (range.first == range.second)
        return nullptr;
    // One step past the first match tells a single image from several without counting. The index
    // does not promise an order among equal names, hence the walk through the list below.
    auto second = range.first;
    if (++second == range.second)
        return range.first->second;
    // Several cached images share the name: the one that entered first wins.
    for (u32 i = 0; i < imageCache.size(); ++i)
        if (imageCache[i] && imageCache[i]->getName() == key)
            return imageCache[i];
    return nullptr;
}

// The image returned stays owned by the cache; no reference is added here for the caller.
WebImage* WebRenderer::getImage(const stringw& name, bool loadIfMissing, bool askToReduce)
{
    if (name.size() == 0)
        return nullptr;
    // Most names have no backslash; those are looked up without a copy.
    stringw slashed;
    const bool hasBackslash = name.findFirst(L'\\') >= 0;
    if (hasBackslash) {
        slashed = name;
        slashed.replace(L'\\', L'/');
    }
    const stringw& key = hasBackslash ? slashed : name;

    if (WebImage* cached = findCached(key))
        return cached;
    const auto alternative = alternativeIndex.find(key);
    // A name entered with a null image ends the search here with null, so no load is tried for it.
    if (alternative != alternativeIndex.end())
        return alternative->second;
    if (!loadIfMissing)
        return nullptr;
    // A failed load is not remembered: the file may appear later.
    WebImage* loaded = loadImage(key, askToReduce);
    if (loaded)
        addImageToCache(loaded);
    return loaded;
}

void WebRenderer::addImageToCache(WebImage* image)
{
    if (!image)
        return;
    // The cache takes over the caller's reference without a grab; removal or clearing drops it.
    imageCache.pushBack(image);
    // removeImage finds this entry through getName again, so an image's name must not change while
    // it is cached.
    cacheIndex.emplace(image->getName(), image);
}

// Takes the image out of the cache and out of all its alternative names, counting the references
// they held. An image cached once with two alternative names is dropped three times at the end,
// since an earlier drop could destroy it while it is still being compared and named.
void WebRenderer::removeImage(WebImage* image)
{
    if (!image)
        return;
    // References are given back only once neither list points at the image any more.
    u32 references = 0;
    for (u32 i = 0; i < imageCache.size(); ++i) {
        if (imageCache[i] != image)
            continue;
        const auto range = cacheIndex.equal_range(image->getName());
        for (auto it = range.first; it != range.second; ++it) {
            // Images of the same name share this range, so the entry is picked by pointer. The
            // erase invalidates the iterator, so the loop has to stop right after it.
            if (it->second == image) {
                cacheIndex.erase(it);
                break;
            }
        }
        imageCache.erase(i);
        ++references;
        break;
    }
    bool removedAlternative = false;
    for (u32 i = 0; i < alternativeNames.size();) {
        if (alternativeNames[i].image == image) {
            alternativeNames.erase(i);
            removedAlternative = true;
            ++references;
        } else {
            ++i;
        }
    }
    // The removed entry may have hidden a later one of the same name, which now has to become the
    // answer; erasing the key alone would lose it.
    if (removedAlternative)
        rebuildAlternativeIndex();
    while (references-- > 0)
        image->drop();
}

void WebRenderer::clearImageCache()
{
    // The lists are emptied before the first drop, working from a copy, so that code run by an
    // image's destruction does not meet pointers to dead images. An image that also has
    // alternative names lives on until those are cleared below.
    kel::core::dynarray<WebImage*> images(imageCache);
    imageCache.clear();
    cacheIndex.clear();
    for (u32 i = 0; i < images.size(); ++i)
        if (images[i])
            images[i]->drop();
    clearAlternativeImageNames();
    undecodedFiles.clear();
}

// Moves no references, it only changes who holds them. All five go together because the indexes
// point at the images of their own lists.
void WebRenderer::swapCacheContent(SCacheContent& content)
{
    imageCache.swap(content.images);
    alternativeNames.swap(content.alternatives);
    cacheIndex.swap(content.cacheIndex);
    alternativeIndex.swap(content.alternativeIndex);
    undecodedFiles.swap(content.undecodedFiles);
}

// Leaves the live cache empty, ready for a new read. Only one content can be set aside, so an
// earlier one is dropped first.
void WebRenderer::setImageCacheAside()
{
    if (aside)
        dropImageCacheSetAside();
    aside = std::make_unique<SCacheContent>();
    swapCacheContent(*aside);
}

// Gives up what was cached since setImageCacheAside and brings the former content back; does
// nothing when none is set aside.
void WebRenderer::restoreImageCacheSetAside()
{
    if (!aside)
        return;
    // Not the override: what an implementation keeps besides the lists belongs
    // to the content set aside as much as to what the read brought in.
    WebRenderer::clearImageCache();
    swapCacheContent(*aside);
    aside.reset();
}

void WebRenderer::dropImageCacheSetAside()
{
    if (!aside)
        return;
    // The set-aside content is put back for a moment and dropped as ever; what
    // the read brought in waits meanwhile in its place.
    SCacheContent loaded;
    // With A set aside and B live: B moves to loaded, A becomes live, A is cleared, and B returns.
    // The clearing code works only on the live members, hence the detour.
    swapCacheContent(loaded);
    swapCacheContent(*aside);
    aside.reset();
    WebRenderer::clearImageCache();
    swapCacheContent(loaded);
}

void WebRenderer::addUndecodedImageFile(const stringw& name, const stringw& path)
{
    const stringw key = imageNameKey(name);
    // emplace keeps the first path entered for a name; later ones are ignored.
    undecodedFiles.emplace(key, path);
}

const WebRenderer::stringw* WebRenderer::findUndecodedImageFile(const stringw& name) const
{
    if (undecodedFiles.empty() || name.empty())
        return nullptr;
    const stringw key = imageNameKey(name);
    const auto found = undecodedFiles.find(key);
    // The pointer leads into the map, so it is good only while the entry stays; clearImageCache
    // removes it.
    return found == undecodedFiles.end() ? nullptr : &found->second;
}

void WebRenderer::addAlternativeImageName(WebImage* image, const stringw& name)
{
    SAlternativeImageName entry{name, image};
    entry.name.replace(L'\\', L'/');
    if (image)
        image->grab();
    // Each list entry holds a reference of its own, even when its name is already taken and the
    // index ignores it, because removal and clearing drop once per entry.
    alternativeNames.pushBack(entry);
    // The first entry of a name wins.
    alternativeIndex.emplace(entry.name, image);
}

void WebRenderer::clearAlternativeImageNames()
{
    kel::core::dynarray<SAlternativeImageName> entries(alternativeNames);
    alternativeNames.clear();
    alternativeIndex.clear();
    for (u32 i = 0; i < entries.size(); ++i)
        if (entries[i].image)
            entries[i].image->drop();
}

void WebRenderer::rebuildAlternativeIndex()
{
    alternativeIndex.clear();
    // emplace ignores names already present, so walking in list order keeps the rule that the
    // first entry wins.
    for (u32 i = 0; i < alternativeNames.size(); ++i)
        alternativeIndex.emplace(alternativeNames[i].name, alternativeNames[i].image);
}

void WebRenderer::reloadAllImages()
{
    for (u32 i = 0; i < imageCache.size(); ++i)
        reloadImage(imageCache[i]);
    // Forced, so temporary images leave whatever their age.
    purgeUnusedImages(true);
}

void WebRenderer::purgeUnusedImages(bool force)
{
    u32 i = 0;
    while (i < imageCache.size()) {
        WebImage* image = imageCache[i];
        // An image last used in frame 10 stays while the counter is 15 and goes at 16. The counter
        // is widened first so that the difference cannot overflow. With force the age does not
        // matter.
        const bool stale = image && image->isTemporary()
                           && (force || static_cast<kel::s64>(frameCounter) - image->getLastUsedFrame() > kTemporaryImageFrames);
        if (stale) {
            const u32 before = imageCache.size();
            removeImage(image);
            // Stay at this place only when the list really shrank.
            if (imageCache.size() < before)
                continue;
        }
        ++i;
    }
}

bool WebRenderer::beginDraw(wxDC* dc, const dimension2d<s32>& /*viewSize*/, kel::f32 passZoom, kel::f32 passExtraScale,
                            s32 /*scrollX*/, s32 /*scrollY*/, Diagram* page, WebHierarchicalElement* editedNode,
                            WebHierarchicalElement* selected, s32 flags)
{
    // Runs before frameCounter is raised, so ages are measured against the previous count, not
    // that of the pass now starting.
    purgeUnusedImages(false);
    renderFlags = flags;
    drawnPage = page;
    editedTextNode = editedNode;
    selectedElement = selected;
    setZoom(passZoom);
    setExtraScale(passExtraScale);
    // A pass without a device context does not count as a frame, so it ages neither images nor
    // sized bitmaps.
    if (dc) {
        ++frameCounter;
        releaseStaleImageBitmaps();
    }
    return true;
}

void WebRenderer::releaseStaleImageBitmaps()
{
    std::vector<WebImageWxWidgets*> images;
    kel::u64 bytes = 0;
    for (u32 i = 0; i < imageCache.size(); ++i) {
        // Null entries and images of other kinds fail the cast and are left out of the budget.
        if (WebImageWxWidgets* image = dynamic_cast<WebImageWxWidgets*>(imageCache[i])) {
            image->releaseStaleBitmaps(frameCounter, false);
            bytes += image->getScaledBitmapBytes();
            images.push_back(image);
        }
    }
    // Together the images keep no more than the budget: the sizes drawn longest ago go
    // first, whichever image they belong to, up to the frame before this one.
    while (bytes > scaledBitmapBudget) {
        // Starting from the current frame means that oldest stays there when no earlier size is
        // left, and the loop then ends even if the budget is still exceeded.
        s32 oldest = frameCounter;
        for (WebImageWxWidgets* image : images)
            for (u32 k = 0; k < image->getScaledBitmapCount(); ++k)
                oldest = std::min(oldest, image->getScaledBitmapEntry(k).lastUsedFrame);
        if (oldest >= frameCounter)
            break;
        bytes = 0;
        for (WebImageWxWidgets* image : images) {
            // The call drops sizes used strictly before its argument, hence the + 1. With sizes
            // from frames 5, 7 and 9, the first round passes 6 and drops those of frame 5 in all
            // images, the next passes 8, until the total fits.
            image->releaseBitmapsUsedBefore(oldest + 1);
            bytes += image->getScaledBitmapBytes();
        }
    }
}
