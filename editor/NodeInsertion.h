#pragma once
// The model side of putting new content on a page with the mouse, without
// the toolkit: the component of an insertion tool at a click, a picture file
// dropped on the page, and a picture node sized to its image.
//
// The new node goes into the topmost visible node under the point that takes
// dragged children, else into the page, at the point relative to that
// container (snapped to the 10-unit grid when the host's snap flag is on; a
// drop is never snapped). What the tool's dialogs answered (the chosen
// picture, the table size, the palette shape) comes in as SInsertContent:
// the canvas asks them first. An insertion is one undo step and selects the
// new node; each dropped file is a step of its own and selects nothing.
//
// Pictures reach the disk only through the current renderer's image cache,
// which reads regular files alone and refuses sizes past its caps.
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "document/ElementTypeId.h"
#include "editor/EditorHost.h"

class Diagram;
class WebDocumentImageNode;
class WebDocumentNode;
class WebHierarchicalElement;
class WebImage;
struct SPolyData;

// The palette's selected shape-set shape, as the palette hands it out: its
// polygons (valid while the caller inserts), its size and whether it keeps
// the colours of its shape set.
struct SPaletteShape {
    const kel::core::dynarray<SPolyData>* polygons = nullptr;
    kel::f32 width = 0.f;
    kel::f32 height = 0.f;
    bool keepColors = false;
    kel::core::stringw name; // the palette's label, kept by the shape
};

// What the dialogs of an insertion tool answered.
struct SInsertContent {
    WebImage* image = nullptr;              // the picture tool's image (borrowed from the cache)
    kel::s32 rows = 3;                      // the table tool's size
    kel::s32 columns = 3;
    const SPaletteShape* shape = nullptr;   // the shape tool's shape; null when it cannot be read
};

class NodeInsertion {
public:
    using size = kel::core::dimension2d<kel::s32>;

    static constexpr kel::s32 kGrid = 10;
    static constexpr kel::s32 kMaxTableRows = 200;
    static constexpr kel::s32 kMaxTableColumns = 40;
    static constexpr kel::f32 kMaxPaletteShapeHeight = 160.f;

    // visibleArea: what the canvas shows, in page units; pictures are fitted into it.
    NodeInsertion(Diagram* page, IEditorHost& host, const size& visibleArea);

    // The node that receives a component put at the page point: the topmost
    // visible node there taking dragged children, else the page; null
    // without a page.
    WebDocumentNode* findContainer(kel::s32 x, kel::s32 y) const;

    // Puts the tool's component at the page point with the answered content,
    // in one undo step, and selects it. False when it stopped early: no
    // container, or a shape tool without a readable shape (the tool then goes
    // back to Select). With resetTool the tool goes back to Select after.
    bool insert(ElementTypeId tool, kel::s32 x, kel::s32 y, bool resetTool, const SInsertContent& content);

    // One dropped file at a page point: a picture by its name's extension
    // (any letter case) that the current renderer can read becomes a picture
    // node there, in one undo step, not selected. False for anything else.
    bool dropFile(kel::s32 x, kel::s32 y, const kel::core::stringw& path);

    // The picture chosen for the picture tool, read through the current
    // renderer; null, after "Could not load the image", when it cannot be.
    static WebImage* loadChosenImage(const kel::core::stringw& path);

    // The node sized to its image's pixels, scaled down to fit the visible area.
    void fitImageNode(WebDocumentImageNode* node) const;

    // ---- The rules, for the canvas and tests
    // The name ends in .png, .jpg, .jpeg, .webp, .bmp, .gif or .svg, any case.
    static bool isDroppableImageName(const kel::core::stringw& path);
    // The table prompt's two answers as a size within 1..200 rows and 1..40
    // columns: leading blanks and a sign, then digits; anything else reads 0.
    static void readTableSize(const kel::core::stringw& rowsText, const kel::core::stringw& columnsText,
                              kel::s32& rows, kel::s32& columns);
    // An image's size scaled into the visible area: the width checked first,
    // then the height; at most one of them scales.
    static size fittedImageSize(const size& image, const size& visible);
    // A palette shape's size with the height held to 160, the proportions kept.
    static size paletteShapeSize(kel::f32 width, kel::f32 height);
    // Rounded toward zero to a multiple of the grid.
    static kel::s32 snapToGrid(kel::s32 v) { return kGrid * (v / kGrid); }

private:
    // The content a tool puts in a new node.
    void fill(ElementTypeId tool, WebDocumentNode* node, const SInsertContent& content) const;

    Diagram* page;
    IEditorHost& host;
    size visible;
};
