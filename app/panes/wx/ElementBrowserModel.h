#pragma once
// The element browser's rows as its data view control asks for them: a
// flat list by row index, the tree's shown rows (VisibleTreeRows) over the
// items of the ExplorerTreeModel it holds. The toolkit keeps nothing per
// tree node and finds a row by its index, so neither a rebuild nor opening a
// branch costs more than a pass over the rows.
//
// A row's value is its own index: the renderer reads depth, state, icon and
// label from here, and only for the rows it draws.
//
// After every rebuild of the tree model the caller calls showTree, which
// tells the control every row changed.
#include <cstddef>

#include <wx/dataview.h>

#include "app/panes/ExplorerTreeModel.h"
#include "app/panes/VisibleTreeRows.h"

class ElementBrowserModel : public wxDataViewVirtualListModel {
public:
    ExplorerTreeModel& getTree() { return tree; }
    const ExplorerTreeModel& getTree() const { return tree; }
    const VisibleTreeRows& getRows() const { return rows; }

    // Lists the rows of the tree's last rebuild anew.
    void showTree();
    // The same items as before: the rows whose label or icon differ from
    // before's are drawn anew.
    void showChangedRows(const std::vector<ExplorerTreeModel::SItem>& before);
    // Open or close an item; false when nothing changed. The toolkit hears
    // of the rows added or removed (of a long run, of the whole list anew).
    bool openItem(int item);
    bool closeItem(int item);
    // Opens the closed ancestors of item; false when none was closed.
    bool openAncestors(int item);

    // The control's item of a tree item while it is shown, else invalid.
    wxDataViewItem itemOf(int treeItem) const;
    // The tree item of a control's item, or -1.
    int treeItemOf(const wxDataViewItem& item) const;

    // wxDataViewVirtualListModel
    unsigned int GetColumnCount() const override { return 1; }
    wxString GetColumnType(unsigned int) const override { return "long"; }
    void GetValueByRow(wxVariant& value, unsigned int row, unsigned int column) const override;
    bool SetValueByRow(const wxVariant&, unsigned int, unsigned int) override { return false; }

private:
    void tellInserted(VisibleTreeRows::SRowRange range);
    void tellDeleted(VisibleTreeRows::SRowRange range);

    ExplorerTreeModel tree;
    VisibleTreeRows rows;
};
