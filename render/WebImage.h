#pragma once
// A picture of the program: reference counted, found by name in the renderer's image
// cache and shared by everything that shows it. Bitmaps an image hands out stay its own.
#include "core/IReferenceCounted.h"
#include "core/kelString.h"
#include "core/kelTypes.h"

class WebImage : public kel::IReferenceCounted {
public:
    explicit WebImage(bool temporary) : temporary(temporary) {}
    ~WebImage() override = default;

    virtual kel::s32 getWidth() const = 0;
    virtual kel::s32 getHeight() const = 0;
    // Writes the image to a file whose type follows the name's extension.
    virtual bool saveToFile(const kel::core::string<wchar_t>& fileName);
    virtual void setLastUsedFrame(kel::s32 frame) { lastUsedFrame = frame; }
    virtual kel::s32 getLastUsedFrame() const { return lastUsedFrame; }
    virtual bool isTemporary() const { return temporary; }
    virtual bool isVector() const { return false; }
    // Whether its pixels are still being decoded in the background: it answers the size
    // its file announces and draws as a placeholder until they come.
    virtual bool isPending() const { return false; }
    // Whether its file turned out undecodable after it was taken in: it keeps its name
    // (and so its file in every save) but has nothing to show.
    virtual bool isUnreadable() const { return false; }

    // The name the cache finds it under; set once by the derived class.
    const kel::core::string<wchar_t>& getName() const { return name; }

protected:
    kel::core::string<wchar_t> name;

private:
    kel::s32 lastUsedFrame = 0;
    bool temporary;
};
