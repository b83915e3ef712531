#pragma once
// The insertion tools on the page canvas (every tool but Select and the line
// tools), without the toolkit: while the pointer moves, the node that would
// take the tool's component lights up; a press puts the component there
// after its dialog and selects it; files dropped on the page become pictures.
// The same rule lights up the node that would take files dragged over the
// canvas.
//
// The new node goes into the topmost visible node under the point that takes
// dragged children, else into the page, at the point relative to that
// container (snapped to the 10-unit grid when the host's snap flag is on; a
// drop is never snapped). The picture tool asks for its file through the user
// prompt; the table size and the palette's shape come through the canvas
// (ICanvasToolSite). An insertion is one undo step and selects the new node;
// each dropped file is a step of its own and selects nothing.
//
// Pictures reach the disk only through the current renderer's image cache,
// which reads regular files alone and refuses sizes past its caps.
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "dialogs/UserPrompt.h"
#include "document/ElementTypeId.h"
#include "editor/CanvasTool.h"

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
    WebImage* image = nullptr; // the picture tool's image (borrowed from the cache)
    kel::s32 rows = 3;         // the table tool's size
    kel::s32 columns = 3;
    const SPaletteShape* shape = nullptr; // the shape tool's shape; null when it cannot be read
};

class InsertTool : public CanvasTool {
public:
    using size = kel::core::dimension2d<kel::s32>;

    static constexpr kel::s32 kGrid = 10;
    static constexpr kel::s32 kMaxTableRows = 200;
    static constexpr kel::s32 kMaxTableColumns = 40;
    static constexpr kel::f32 kMaxPaletteShapeHeight = 160.f;

    // Pictures are fitted into what the site says the canvas shows.
    explicit InsertTool(const SCanvasToolContext& context);

    // A press inserts the host's current tool's component there
    // (insertObjectWithTool); the tool stays current while Shift or control
    // is held. The canvas takes the keyboard, so the keys that follow are
    // for the new node. The button counts as up again at once.
    SEditOutcome press(const SPointer& p) override;
    // The node that would take the component lights up.
    SEditOutcome move(const SPointer& p) override;
    // Nothing: the press did the work.
    SEditOutcome release(const SPointer& p) override;
    // The hand, as over every tool but Select.
    SCursorChoice cursor(const point& p) const override;

    // ---- The drop target, for the tool's hover and for dragged files
    // The container at the point lights up (the state's drop target and its
    // highlight), unless it is the page. A repaint when the light moved.
    SEditOutcome showTargetAt(const point& p);
    // The light goes out; a repaint when one was on.
    SEditOutcome clearTarget();

    // The tool's component at the page point, after its dialog, in one undo
    // step; with resetTool the tool goes back to Select afterwards (the
    // picture tool goes back as soon as its chooser closes, a cancelled
    // table prompt or a missing palette shape at once). A new layout when
    // something was inserted.
    SEditOutcome insertObjectWithTool(ElementTypeId tool, const point& p, bool resetTool);
    // One file dropped at the page point, as dropFile; the highlight goes.
    // A new layout when it became a picture, else a repaint.
    SEditOutcome dropFileAt(const point& p, const kel::core::stringw& path);
    // The picture chooser, proposing a file name.
    static SFileChoice pictureChoice(const kel::core::stringw& proposedName);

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
    // renderer; null, after a message naming the file and why, when it cannot be.
    static WebImage* loadChosenImage(const kel::core::stringw& path);

    // The node sized to its image's pixels, scaled down to fit the visible area.
    void fitImageNode(WebDocumentImageNode* node) const;

    // ---- The rules, for the canvas and tests
    // The name ends in .png, .jpg, .jpeg, .webp, .bmp, .gif or .svg, any case.
    static bool isDroppableImageName(const kel::core::stringw& path);
    // The table prompt's two answers as a size within 1..200 rows and 1..40
    // columns: leading blanks and a sign, then digits; anything else reads 0.
    static void readTableSize(const kel::core::stringw& rowsText, const kel::core::stringw& columnsText, kel::s32& rows,
                              kel::s32& columns);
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

    size visible;
};
