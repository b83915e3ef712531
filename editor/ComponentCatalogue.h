#pragma once
// The component catalogue: the one fixed table of the tools a user can pick,
// the Select tool and the 19 kinds of component a click can insert (text,
// image, line, table, nine preset shapes, five line styles, a new mind map).
// The tool palette draws its first cells from it, the Insert menus list it,
// the main window turns a tool command back into its row and type tag, and
// the explorer takes its icons from it.
//
// Row n carries the command id ID_TOOL_FIRST + n (CommandIds.h). The table is
// filled on the first call of either function below, with each label read
// from the text table at that moment (translations load at start-up, before
// any window asks), and never changes afterwards. Row 20 is all zero, so
// callers may walk the rows until the null label.
#include "core/kelTypes.h"
#include "document/ElementTypeId.h"

struct SToolbarPaletteEntry {
    const wchar_t* label;  // the display text; null only in the last row
    const char* icon;      // resource name of the icon (render/resourceBitmaps.h)
    kel::s32 group;        // Insert-menu group: 0 everywhere (all items at the top level)
    kel::s32 reserved;     // 0; not consulted
    kel::s32 category;     // 0 basic tools, 1 preset shapes, 2 line styles, 3 mind map
    ElementTypeId typeTag; // what the tool inserts; ETI_UNKNOWN for Select, 0 in the last row
};

// Catalogue categories, also the palette's group numbers.
constexpr kel::s32 kCatalogueBasicTools = 0;
constexpr kel::s32 kCataloguePresetShapes = 1;
constexpr kel::s32 kCatalogueLineStyles = 2;
constexpr kel::s32 kCatalogueMindMap = 3;

// Row 0; the rows lie one after the other.
const SToolbarPaletteEntry* getComponentCatalogue();
// Rows including the terminating one: 21.
int getComponentCatalogueSize();

// The row of a tool command id, or null for an id outside the catalogue's
// rows (a palette shape, or the last row's id).
const SToolbarPaletteEntry* findCatalogueEntry(int commandId);

// The tool a tool command selects: the row's type tag for a catalogue row;
// for any other id (a palette shape, or a click beside every cell, which
// sends -1) the multi-polygon tool "mply". Row 0 gives ETI_UNKNOWN, the
// Select tool.
ElementTypeId toolTypeForCommand(int commandId);
// The first catalogue row whose type tag is tag, or -1.
int findCatalogueRowOfType(ElementTypeId tag);
