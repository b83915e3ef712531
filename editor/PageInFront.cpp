#include "editor/PageInFront.h"

#include "document/WebDocument.h"
#include "document/WebHierarchicalElement.h"
#include "editor/SelectionModel.h"

WebHierarchicalElement* PageInFront::ofDocument(WebDocument* document, WebHierarchicalElement* page)
{
    return page && document && page->isDescendantOf(document) ? page : nullptr;
}

PageInFront::SFollowed PageInFront::follow(SelectionModel& selection, WebHierarchicalElement* page)
{
    SFollowed done;
    WebHierarchicalElement* selected = selection.GetSelectedElement();
    bool giveWay = !selected && page;
    if (page != followed) {
        followed = page;
        done.pageChanged = true;
        // A folder or another page chosen in the "Diagrams" pane gives way
        // as the highlight there does; with no page in front, everything.
        giveWay = selected != page && !(selected && selected->isType(ETI_NODE) && selected->getPage(true) == page);
    }
    if (!giveWay)
        return done;
    if (selected && selected->isType(ETI_NODE) && !selected->isType(ETI_PAGE))
        done.pageLeft = selected->getPage(true);
    done.selectionChanged = selection.SetSelectedElement(page, true);
    return done;
}
