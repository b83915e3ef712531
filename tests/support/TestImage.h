#pragma once
// A fixed-size image for tests: never loaded from anywhere, optionally
// counting its own deletion so tests see when the cache lets it go.
#include "render/WebImage.h"

class TestImage : public WebImage {
public:
    TestImage(const wchar_t* imageName, kel::s32 w = 16, kel::s32 h = 8, bool temporary = false,
              int* deletions = nullptr)
        : WebImage(temporary), width(w), height(h), deletions(deletions)
    {
        name = imageName;
    }
    ~TestImage() override
    {
        if (deletions)
            ++*deletions;
    }
    kel::s32 getWidth() const override { return width; }
    kel::s32 getHeight() const override { return height; }

private:
    kel::s32 width;
    kel::s32 height;
    int* deletions;
};
