// New pages, mind maps, folders and page templates with unique default names.
#include "core/RefPtr.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "document/WebMindMap.h"
#include "document/WebStylePage.h"
#include "texts/uiTexts.h"

namespace {

// The tree keeps the element; the creator's reference is given back. Null
// when parent lies too deep to take it.
template <typename T>
T* createNamed(WebHierarchicalElement* parent, UndoManager* undo, const wchar_t* prefix)
{
    const kel::RefPtr<T> element = kel::RefPtr<T>::adopt(new T(parent, undo));
    if (element->getParent() != parent)
        return nullptr;
    element->makeUniqueNameOfOwnType(prefix, L"");
    return element.get();
}

} // namespace

Diagram* WebDocument::createPage(UndoManager* undo, WebHierarchicalElement* parent)
{
    return createNamed<Diagram>(parent ? parent : this, undo, sUntitledPage);
}

WebMindMap* WebDocument::createMindMap(UndoManager* undo, WebHierarchicalElement* parent)
{
    return createNamed<WebMindMap>(parent ? parent : this, undo, sUntitledMindMap);
}

WebFolder* WebDocument::createFolder(UndoManager* undo, WebHierarchicalElement* parent)
{
    WebFolder* folder = createNamed<WebFolder>(parent ? parent : this, undo, sUntitledFolder);
    // The first folder is plainly "Folder", as the first page is "New Diagram"
    // (the Add Diagram command names it so); numbers start with the second.
    if (folder && !findByName(ETI_FOLDER, sUntitledFolder, false))
        folder->setName(sUntitledFolder);
    return folder;
}

WebStylePage* WebDocument::createStylePage(UndoManager* undo)
{
    return createNamed<WebStylePage>(this, undo, sUntitledStylePage);
}
