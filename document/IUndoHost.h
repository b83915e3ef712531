#pragma once
// What the undo manager asks of the main window. The window registers itself
// with UndoManager::setHost while it exists; with no host registered the
// manager skips every call (tests, start-up, shut-down).
class WebHierarchicalElement;

class IUndoHost {
public:
    virtual ~IUndoHost() = default;

    // The page shown in the current page tab, or null. Kept by the manager
    // without a reference and only handed back to ShowPageIfInDocument.
    virtual WebHierarchicalElement* GetCurrentPage() = 0;
    // The primary selected element, or null. Kept without a reference and
    // only handed back to RestoreSelectedElement.
    virtual WebHierarchicalElement* GetSelectedElement() = 0;
    // Recomputes the window title (with its modified mark) and nothing else.
    virtual void UpdateTitleOnly() = 0;
    // The pointer may be stale or null: find it by identity in the open
    // document before touching it; show it when it is a page.
    virtual void ShowPageIfInDocument(WebHierarchicalElement* page) = 0;
    // The pointer may be stale or null: find it by identity before use.
    virtual void RestoreSelectedElement(WebHierarchicalElement* element) = 0;
};
