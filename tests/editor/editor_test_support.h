#pragma once
// FakeEditorHost: a stand-in for the main window, so the canvas, the tab, the toolbars and
// the palette are tested without the shell. While it lives it is the
// installed editor host. It holds a real SelectionModel kept on the page in
// front (currentPage, while it belongs to document) as the main window keeps
// it, answers from its public fields and records what it was asked: refreshes, opened pages,
// links, tool commands, colour requests and delete commands. Later editor
// tests add fields here as the host interface grows.
#include <string>
#include <vector>

#include "document/ElementTypeId.h"
#include "editor/CommandIds.h"
#include "editor/CanvasTool.h"
#include "editor/ComponentCatalogue.h"
#include "editor/EditorHost.h"
#include "editor/InsertTool.h"
#include "editor/PageInFront.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentTextNode.h"

class FakeEditorHost : public IEditorHost {
public:
    FakeEditorHost() : previous(getEditorHost()) { setEditorHost(this); }
    ~FakeEditorHost() override
    {
        selection.Clear();
        setEditorHost(previous);
    }
    FakeEditorHost(const FakeEditorHost&) = delete;
    FakeEditorHost& operator=(const FakeEditorHost&) = delete;

    // One colour request of PickColorNearWindow.
    struct ColorRequest {
        wxWindow* parent;
        kel::video::SColor initial;
        wxWindow* anchor;
    };

    // Answers; the test sets them. Nothing here is owned.
    WebDocument* document = nullptr;
    WebHierarchicalElement* currentPage = nullptr;
    SelectionModel selection;
    ElementTypeId currentTool = ETI_UNKNOWN;
    SViewFlags viewFlags;
    bool propertyWindowShown = true;
    ToolSetPalette* palette = nullptr;
    WebDocumentView* pageView = nullptr; // what OpenPage answers
    // The colour the next requests pick with OK; without one they are cancelled.
    bool colorPicked = false;
    kel::video::SColor pickedColor{0xFF000000};

    // What was asked.
    std::vector<RefreshFlags> refreshes;
    std::vector<WebHierarchicalElement*> openedPages;
    std::vector<std::wstring> links;
    std::vector<int> toolCommands;
    std::vector<ColorRequest> colorRequests;
    int deleteCommands = 0;

    // IEditorHost
    WebDocument* GetDocument() override { return document; }
    WebHierarchicalElement* GetCurrentPage() override { return currentPage; }
    SelectionModel& GetSelection() override { return selection; }
    bool SetSelectedElement(WebHierarchicalElement* element, bool clearNodes, bool refresh) override
    {
        followPageInFront();
        const bool changed = selection.SetSelectedElement(PageInFront::toSelect(element, pageInFront()), clearNodes);
        if (changed && refresh)
            RefreshViews(RefreshFlags::Selection);
        return changed;
    }
    ElementTypeId GetCurrentToolType() override { return currentTool; }
    void SelectTool(ElementTypeId tag) override { currentTool = tag; }
    void OnToolSelected(int commandId) override
    {
        toolCommands.push_back(commandId);
        currentTool = toolTypeForCommand(commandId);
    }
    const SViewFlags& GetViewFlags() override { return viewFlags; }
    // Records the flags asked for, then keeps the selection on the page in
    // front as the main window does.
    void RefreshViews(RefreshFlags flags) override
    {
        refreshes.push_back(flags);
        followPageInFront();
    }
    WebDocumentView* OpenPage(WebHierarchicalElement* element, bool) override
    {
        openedPages.push_back(element);
        return pageView;
    }
    bool IsPropertyWindowShown() override { return propertyWindowShown; }
    ToolSetPalette* GetToolSetPalette() override { return palette; }
    kel::video::SColor PickColorNearWindow(wxWindow* parent, kel::video::SColor initial, wxWindow* anchor,
                                           bool* changed) override
    {
        colorRequests.push_back({parent, initial, anchor});
        if (!colorPicked)
            return initial;
        if (changed)
            *changed = true;
        return kel::video::SColor(0xFF000000 | (pickedColor.color & 0x00FFFFFF));
    }
    void OpenDocumentLink(const kel::core::stringw& url) override { links.push_back(url.c_str()); }
    void RunDeleteCommand() override { ++deleteCommands; }
    // Nothing is typed anywhere: every click goes on.
    bool EnterTypedValues() override { return true; }

private:
    // The current page while it belongs to the document, as the main window's tab in front.
    WebHierarchicalElement* pageInFront() { return PageInFront::ofDocument(document, currentPage); }
    // The main window has followed a page by the time anything is selected
    // on it (every tab change refreshes); a test sets currentPage directly,
    // so a page it set is followed before a selection is made too.
    void followPageInFront() { following.follow(selection, pageInFront()); }

    IEditorHost* previous;
    PageInFront following;
};

// FakeToolSite: the canvas's part for its tools, without a window. It keeps
// the edited node as the canvas would (no reference held) and records what
// the tools asked of it.
class FakeToolSite : public ICanvasToolSite {
public:
    // Answers; the test sets them.
    kel::core::dimension2d<kel::s32> visibleSize{800, 600};
    // The table prompt's answers; without them it is cancelled.
    bool tableAnswered = false;
    std::wstring tableRows = L"3", tableColumns = L"3";
    // The palette's shape; without one there is none.
    const SPaletteShape* paletteShape = nullptr;

    // What was asked.
    std::vector<WebHierarchicalElement*> editedNodes; // every SetEditedTextNode, in order
    int pointerHolds = 0;
    int keyboardTakes = 0;             // TakeKeyboard alone; a pointer hold takes it too
    std::vector<EditorHandle> markers; // every ActivateMarker, in order
    int tablePrompts = 0;

    WebDocumentTextNode* GetEditedTextNode() const override { return edited; }
    void SetEditedTextNode(WebHierarchicalElement* node) override
    {
        editedNodes.push_back(node);
        edited = node && node->isType(ETI_TEXT) ? static_cast<WebDocumentTextNode*>(node) : nullptr;
    }
    void HoldPointer() override { ++pointerHolds; }
    void TakeKeyboard() override { ++keyboardTakes; }
    void ActivateMarker(EditorHandle handle) override { markers.push_back(handle); }
    kel::core::dimension2d<kel::s32> GetVisibleSize() const override { return visibleSize; }
    bool AskTableSize(kel::core::stringw& rows, kel::core::stringw& columns) override
    {
        ++tablePrompts;
        rows = tableRows.c_str();
        columns = tableColumns.c_str();
        return tableAnswered;
    }
    bool GetPaletteShape(SPaletteShape& shape) override;

private:
    WebDocumentTextNode* edited = nullptr;
};

inline bool FakeToolSite::GetPaletteShape(SPaletteShape& shape)
{
    if (!paletteShape)
        return false;
    shape = *paletteShape;
    return true;
}
