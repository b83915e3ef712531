#pragma once
// The fixture of the node pixel tests: a page, the graphics-context renderer the
// canvas paints with (the current renderer for the test, so nodes that look up
// images or measure text find it), and one call that lays the page out, draws it
// or one node of it into a white bitmap at a chosen view, and reads the pixels
// back. The pixel helpers of GcPass.h (at, isNear, isWhite, countNonWhite) read
// the result. The page and everything on it go after each test.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "document/Diagram.h"
#include "document/WebDocumentNode.h"
#include "render/WebRenderer.h"
#include "tests/support/GcPass.h"

// Where a drawing looks at the page: the zoom and the page point at the bitmap's
// top-left corner (the canvas's scroll position).
struct PageView {
    kel::f32 zoom = 1.f;
    int scrollX = 0;
    int scrollY = 0;
};

class PagePixels : public gcfixture::GcPass {
protected:
    void SetUp() override
    {
        previousRenderer = getCurrentRenderer();
        setCurrentRenderer(&renderer);
        page = new Diagram(nullptr, nullptr);
    }
    void TearDown() override
    {
        page->drop();
        page = nullptr;
        setCurrentRenderer(previousRenderer);
    }

    // Lays the page out, then draws it into a white bitmap of width x height pixels at
    // the view; the pixels drawn. Given a node, it lays out the node's own page (which
    // may be another document's) and draws the node alone.
    wxImage drawPage(int width, int height, WebDocumentNode* only = nullptr, const PageView& view = PageView())
    {
        begin(width, height, view.zoom, view.scrollX, view.scrollY);
        Diagram* drawn = only ? static_cast<Diagram*>(only->getPage(false)) : page;
        if (drawn)
            drawn->layoutPage(&renderer);
        if (only)
            only->draw(&renderer);
        else
            page->draw(&renderer);
        return finish();
    }

    Diagram* page = nullptr;

private:
    WebRenderer* previousRenderer = nullptr;
};
