#pragma once
// The icons of the document explorer and the element browser, in the order
// of ExplorerTreeModel's icon indices: the tree's own four, then one per row
// of the component catalogue. Each is exactly 16 pixels square; a missing
// icon keeps its place, blank, so every later index stays right.
#include <vector>

#include <wx/bitmap.h>

namespace explorerIcons {

constexpr int kIconSize = 16;

std::vector<wxBitmap> load();

} // namespace explorerIcons
