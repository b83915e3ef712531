#pragma once
// An element browser on a shown frame of its own, over a document the test
// builds, for tests that read what the browser draws: helpers that add text
// nodes and groups, let the browser draw, and read its pixels.
#include <gtest/gtest.h>

#include <string>

#include "app/panes/wx/ElementBrowser.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/app/wx/element_browser_test_support.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/WindowDriving.h"

// Pixels within rect whose three channels add up to less than limit: text,
// or an expander's triangle with a lighter limit.
inline int darkPixels(const wxImage& image, const wxRect& rect, int limit)
{
    int dark = 0;
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.y; y < inside.GetBottom(); ++y)
        for (int x = inside.x; x < inside.GetRight(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < limit;
    return dark;
}

class ElementBrowserWindowFixture : public ::testing::Test {
protected:
    ElementBrowserWindowFixture() : frame(wxSize(320, 420))
    {
        UndoManager::destroyInstance();
        document = new WebDocument();
        page = document->createPage(nullptr);
        host.document = document;
        host.currentPage = page;
    }
    ~ElementBrowserWindowFixture() override
    {
        host.browser = nullptr;
        host.selection.Clear();
        if (browser)
            browser->Destroy();
        document->drop();
        UndoManager::destroyInstance();
    }

    // The browser over the document as the test has built it, drawn.
    void showBrowser()
    {
        browser = new ElementBrowser(frame.get());
        host.browser = browser;
        frame->SendSizeEvent();
        frame->Raise();
        settle();
    }
    static WebDocumentTextNode* addText(WebHierarchicalElement* on, const std::wstring& text)
    {
        auto* node = new WebDocumentTextNode(on, nullptr);
        node->insertText(text.c_str(), 0, nullptr);
        node->drop();
        return node;
    }
    // A text that holds other nodes, as a layout container does.
    static WebDocumentTextNode* addGroup(WebHierarchicalElement* on, const std::wstring& text)
    {
        auto* group = new WebDocumentTextNode(on, nullptr);
        group->setAcceptsDraggedLayoutChildren(true);
        group->insertText(text.c_str(), 0, nullptr);
        group->drop();
        return group;
    }
    void settle()
    {
        browser->Refresh();
        browser->Update();
        dialog_test::pump(300);
    }
    wxRect rowOf(const WebHierarchicalElement* element) const
    {
        return browser->GetItemRect(browser->GetItemOfElement(element));
    }

    dialog_test::ShownFrame frame;
    RebuildingHost host;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    ElementBrowser* browser = nullptr;
};
