#pragma once
// The element browser's rows as its data view control asks for them. The
// rows are the items of the ExplorerTreeModel it holds, found by position:
// the item at index i is the row whose id is i + 1 (id 0 is the control's
// invisible root), so nothing is copied, measured or allocated per row when
// the list changes, and the control asks only for the rows it shows.
//
// After every rebuild of the tree model the caller indexes the children
// again (indexChildren) before it tells the control what changed.
#include <vector>

#include <wx/bmpbndl.h>
#include <wx/dataview.h>

#include "app/ExplorerTreeModel.h"

class ElementBrowserModel : public wxDataViewModel {
public:
    // icons: one per icon index of the tree model.
    explicit ElementBrowserModel(std::vector<wxBitmapBundle> icons);

    ExplorerTreeModel& getTree() { return tree; }
    const ExplorerTreeModel& getTree() const { return tree; }
    // Reads which items are whose children from the last rebuild.
    void indexChildren();

    static wxDataViewItem itemOf(int index);
    // The index of a row of the last rebuild, or -1.
    int indexOf(const wxDataViewItem& item) const;
    bool hasListedChildren(int index) const;

    // wxDataViewModel
    unsigned int GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned int) const override { return "wxDataViewIconText"; }
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int column) const override;
    bool SetValue(const wxVariant&, const wxDataViewItem&, unsigned int) override { return false; }
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

private:
    ExplorerTreeModel tree;
    std::vector<wxBitmapBundle> icons;
    // Children of item i are children[childStart[i] .. childStart[i + 1]);
    // the items without parent come first, before any item's children.
    std::vector<int> childStart;
    std::vector<int> children;
    int topLevelCount = 0;
};
