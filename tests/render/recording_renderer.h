/*
 * Lets tests check the logic of the WebRenderer base class without producing pixels. Calls such as
 * getImage or drawLineF run in the base and end up in the overrides here, which count loads, store
 * lines or answer with fixed sizes. A test fills the set of existing names first, makes its calls
 * and then reads the counters and lists. Images report their own deletion through a pointer to a
 * counter, which has to stay valid as long as they do.
 */
#pragma once
// A renderer for tests: draws nothing, records the lines it is asked to draw, and
// "loads" images from a set of names it is told exist, counting every load.
#include <map>
#include <set>
#include <string>
#include <vector>
#include "render/SFontStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

// The count goes up in the destructor, so it shows when an image really ends, not when one of
// several references is dropped.
class CountedImage : public WebImage {
public:
    CountedImage(const wchar_t* imageName, bool temporary, int* deletions = nullptr)
        : WebImage(temporary), deletions(deletions)
    {
        // The name is an inherited member, which the initialiser list of a derived class cannot
        // set.
        name = imageName;
    }
    ~CountedImage() override
    {
        // A null pointer means that nobody is counting.
        if (deletions)
            ++*deletions;
    }
    kel::s32 getWidth() const override { return 16; }
    kel::s32 getHeight() const override { return 8; }

private:
    // Borrowed: the counter belongs to the renderer or to the test and must outlive the last
    // image.
    int* deletions;
};

class RecordingRenderer : public WebRenderer {
public:
    struct Line {
        int x1, y1, x2, y2;
    };

    ~RecordingRenderer() override
    {
        // This runs before the base class destructor, so it records what getCurrentRenderer()
        // answers at the very start of the deletion.
        if (currentWhenDeleted)
            *currentWhenDeleted = getCurrentRenderer();
    }

    // Names loadImage succeeds for, and what it did.
    std::set<std::wstring> existing;
    // Attempts are counted, failed ones included. Tests check for an untried name with count(),
    // because operator[] would add an entry.
    std::map<std::wstring, int> loads;
    std::vector<std::wstring> reloads;
    std::vector<Line> lines;
    // As a member this can be read only while the renderer lives. A test about the renderer's own
    // destruction points deletionCounter at a local variable instead.
    int imageDeletions = 0;
    // Where images count their deletions; point it elsewhere when images outlive the renderer.
    int* deletionCounter = &imageDeletions;
    bool loadTemporary = false;
    WebRenderer** currentWhenDeleted = nullptr;

    WebImage* loadImage(const stringw& fileName, bool) override
    {
        // Counted before the name is checked, so that failed attempts show up too.
        ++loads[fileName.c_str()];
        if (!existing.count(fileName.c_str()))
            return nullptr;
        return new CountedImage(fileName.c_str(), loadTemporary, deletionCounter);
    }
    void reloadImage(WebImage* image) override { reloads.push_back(image ? image->getName().c_str() : L"(null)"); }
    // Makes a temporary image and enters it in the cache, as createImage does.
    WebImage* addTemporary(const wchar_t* imageName, kel::s32 lastUsedFrame)
    {
        WebImage* image = new CountedImage(imageName, true, deletionCounter);
        image->setLastUsedFrame(lastUsedFrame);
        // The cache takes over the image's first reference, so the returned pointer is borrowed
        // and dangles once a purge drops the image. The frame is stamped first, so the image
        // enters the cache with its age already set.
        addImageToCache(image);
        return image;
    }

    kel::core::dimension2d<kel::s32> getViewSize() const override { return {}; }
    kel::core::position2d<kel::s32> getScrollOffset() const override { return {}; }
    void clearToColor(kel::video::SColor, WebImage*) override {}
    void setClipRect(kel::core::rect<kel::s32>&) override {}
    void setClipPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>&) override {}
    void setClipOutsidePolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>&) override {}
    void resetClip() override {}
    void drawRectangle(kel::core::rect<kel::s32>&, kel::video::SColor, kel::s32, kel::video::SColor, bool, bool, bool,
                       WebImage*) override
    {
    }
    void drawRectangleOutline(kel::core::rect<kel::s32>&, kel::video::SColor, kel::s32, bool, bool) override {}
    void drawBitmap(kel::core::position2d<kel::s32>&, const wxBitmap&, bool) override {}
    void drawLine(kel::core::position2d<kel::s32>& from, kel::core::position2d<kel::s32>& to, kel::video::SColor,
                  kel::s32, bool, bool) override
    {
        lines.push_back({from.x, from.y, to.x, to.y});
    }
    void drawImage(kel::core::position2d<kel::s32>&, WebImage*) override {}
    void drawImageScaled(kel::core::rect<kel::s32>&, WebImage*, WebImage*, bool) override {}
    void drawGradientRect(kel::core::rect<kel::s32>&, kel::video::SColor, kel::video::SColor, bool) override {}
    void drawNativeControl(kel::core::rect<kel::s32>&, kel::s32) override {}
    void drawPolygon(const kel::core::dynarray<kel::core::position2d<kel::f32>>&, bool, kel::video::SColor, kel::s32,
                     kel::video::SColor, bool, bool, kel::s32, kel::s32, const kel::video::SColor*, bool,
                     WebImage*) override
    {
    }
    void drawEllipse(kel::core::rect<kel::s32>&, bool, kel::video::SColor, kel::s32, kel::video::SColor, bool, bool,
                     const kel::video::SColor*, bool) override
    {
    }
    // Every character is 10 units wide and lines are 12 high.
    kel::core::dimension2d<kel::s32> getTextExtent(const stringw& text, const SFontStyle&) override
    {
        // Spaces count like any other character: five characters are 50 units wide, the width used
        // by the line breaking test.
        return {static_cast<kel::s32>(text.size()) * 10, 12};
    }
    void getCharacterWidths(const stringw& text, const SFontStyle&, kel::core::dynarray<kel::s32>& widths) override
    {
        // Appends one width per character and does not empty the array first.
        for (kel::u32 i = 0; i < text.size(); ++i)
            widths.pushBack(10);
    }
    kel::s32 getLineHeight(const SFontStyle&) override { return 12; }
    void drawText(kel::core::position2d<kel::s32>&, const SFontStyle&, const stringw&, bool, WebImage*) override {}
    WebImage* createImage(const stringw&, kel::s32, kel::s32, bool, bool, bool, bool) override { return nullptr; }
    WebImage* getPlaceholderImage(kel::s32) override { return nullptr; }
};
