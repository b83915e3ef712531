#pragma once
// An image over a toolkit image: the pixels, one full-size bitmap made once, the
// graphics-context form made by the anti-aliased renderer, and a cache of bitmaps made
// for requested sizes that ages out sizes nobody asked for lately.
#include <wx/image.h>
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "render/WebImage.h"

class wxBitmap;
class wxGraphicsBitmap;

// Largest raster file we decode, in pixels; files announcing more are refused unread.
// A loaded picture is held three times over (the pixels, the bitmap drawn on screen and
// the one the anti-aliased renderer draws), 4 bytes a pixel each: at this cap about
// 800 MB. It still takes a page printed at 600 dpi or a 64-megapixel photograph.
constexpr kel::u64 kMaxRasterImagePixels = 8192ull * 8192ull;
// Decoded pixels all loaded images together may hold; a file that would pass it is
// treated as missing. Four pictures at the cap, or twenty of 12 megapixels.
constexpr kel::u64 kMaxDecodedImagePixels = 256ull * 1024ull * 1024ull;
// Largest bitmap made for a requested size; bigger requests get a smaller bitmap of the
// same proportions, which the caller stretches.
constexpr kel::u64 kMaxScaledBitmapPixels = 16ull * 1024ull * 1024ull;
// Drawing surfaces have a largest side as well.
constexpr kel::s32 kMaxScaledBitmapSide = 16384;
// Limits of the cache of requested sizes: during a smooth zoom every frame asks for a
// new size, so old sizes give way before they age out.
constexpr kel::u32 kMaxScaledBitmaps = 12;
constexpr kel::u64 kMaxScaledBitmapBytes = 256ull * 1024ull * 1024ull;
// What the sized bitmaps of all images together may hold; the least recently drawn sizes
// of any image give way first.
constexpr kel::u64 kMaxTotalScaledBitmapBytes = 512ull * 1024ull * 1024ull;

class WebImageWxWidgets : public WebImage {
public:
    struct SChangedBitmap {
        kel::core::dimension2d<kel::s32> requestedSize;
        wxBitmap* bitmap;
        kel::s32 lastUsedFrame;
    };

    WebImageWxWidgets(const wxImage& image, const kel::core::string<wchar_t>& name, bool noBitmap, bool temporary);
    ~WebImageWxWidgets() override;

    // An image whose pixels are decoded elsewhere and come later through replaceImage; until
    // then it answers the announced size and has no bitmap.
    static WebImageWxWidgets* makePending(const kel::core::string<wchar_t>& name, kel::s32 width, kel::s32 height);

    kel::s32 getWidth() const override;
    kel::s32 getHeight() const override;
    bool isPending() const override { return pending; }
    bool isUnreadable() const override { return unreadable; }
    // The pending pixels will never come: the image stays empty at its announced size.
    void markUnreadable();
    bool saveToFile(const kel::core::string<wchar_t>& fileName) override;

    // The bitmap to draw, or null when there is none. Owned by the image and valid for the
    // current drawing pass.
    virtual wxBitmap* getBitmap();
    // A bitmap for the requested size, made once and kept while it is asked for at least
    // once every 10 frames. Above kMaxScaledBitmapPixels it is smaller than asked.
    virtual wxBitmap* getScaledBitmap(const kel::core::dimension2d<kel::s32>& size, kel::s32 frame);

    wxImage& getWxImage() { return image; }
    const wxImage& getWxImage() const { return image; }
    wxGraphicsBitmap* getGraphicsBitmap() const { return graphicsBitmap; }
    // Takes ownership.
    void setGraphicsBitmap(wxGraphicsBitmap* bitmap);

    void clearScaledBitmaps();
    // New pixels in place: every holder of the image shows them (a pending image too).
    void replaceImage(const wxImage& newImage);
    // Drops the bitmaps of sizes last asked for more than 10 frames before frame (or all).
    void releaseStaleBitmaps(kel::s32 frame, bool all);
    // Drops the bitmaps of sizes last asked for before frame.
    void releaseBitmapsUsedBefore(kel::s32 frame);
    // Bytes the bitmaps of requested sizes hold.
    kel::u64 getScaledBitmapBytes() const;

    kel::u32 getScaledBitmapCount() const { return scaledBitmaps.size(); }
    const SChangedBitmap& getScaledBitmapEntry(kel::u32 index) const { return scaledBitmaps[index]; }

    // Reads a raster image file into out. Only regular files are read, and a file whose
    // header announces more than kMaxRasterImagePixels is refused before it is decoded.
    // The format is found from the content, whatever the extension. A caller may ask for a
    // smaller pixel cap.
    static bool readImageFile(const char* utf8Path, wxImage& out, kel::u64 maxPixels = kMaxRasterImagePixels);
    static bool readImageFile(const kel::core::string<wchar_t>& path, wxImage& out,
                              kel::u64 maxPixels = kMaxRasterImagePixels);
    // The size a raster file's header announces, read without decoding the pixels; false
    // when the file is no regular file or its format is not recognised.
    static bool probeImageFile(const char* utf8Path, int& width, int& height);

    // A new image of the size into out, its pixels black (when clear) or undefined, with an
    // alpha channel (opaque) when asked; false, and out invalid, when the memory cannot be
    // had. Every picture the program makes is made here, so that running out of memory
    // gives a missing picture rather than a toolkit assertion.
    static bool makeImage(int width, int height, bool alpha, bool clear, wxImage& out);
    // Decoded pixels all live images hold together.
    static kel::u64 getHeldPixels();
    // Whether a block of this many bytes can be had right now. The toolkit's scaling and
    // bitmap making assert (or write through a null pointer) when their buffers cannot
    // be allocated, so their need is tried out first.
    static bool memoryAvailable(kel::u64 bytes);
protected:
    // The cached bitmap of exactly this size, stamped with frame, or null.
    wxBitmap* findScaledBitmap(const kel::core::dimension2d<kel::s32>& size, kel::s32 frame);
    // Enters a new bitmap (owned from now on), making room by the cache limits first.
    wxBitmap* addScaledBitmap(const kel::core::dimension2d<kel::s32>& size, wxBitmap* bitmap, kel::s32 frame);
    // The size to make for a request: the request itself, or the largest size of the same
    // proportions under kMaxScaledBitmapPixels.
    static kel::core::dimension2d<kel::s32> cappedSize(const kel::core::dimension2d<kel::s32>& size);

    wxImage image;
    wxBitmap* fullBitmap = nullptr;
    wxGraphicsBitmap* graphicsBitmap = nullptr;
    kel::core::dynarray<SChangedBitmap> scaledBitmaps;

private:
    void makeFullBitmap();
    // Keeps the count of held pixels in step with image.
    void countPixels();

    kel::u64 countedPixels = 0;
    // The size a pending or unreadable image answers.
    kel::core::dimension2d<kel::s32> announcedSize;
    bool pending = false;
    bool unreadable = false;
};
