/*
 * Puts new elements on the page, either by a click with the current tool or by dropping a picture
 * file. A press first checks that a container lies under the point, then collects what the tool
 * needs (a picture, a table size or a palette shape) into an SInsertContent and hands it to
 * insert, which creates, places and fills the node inside one undo scope. A dropped file takes a
 * shorter path through dropFile, without dialogs. Both paths reset the shared drag state before
 * changing the document, and answer with an outcome asking for layout or redraw. While the pointer
 * moves, the same container lookup drives the drop highlight kept in that state.
 */
#include "editor/InsertTool.h"

#include "document/Diagram.h"
#include "document/UndoScope.h"
#include "document/WebElementFactory.h"
#include "dialogs/UserPrompt.h"
#include "editor/CanvasHandles.h"
#include "editor/CanvasState.h"
#include "editor/EditorHost.h"
#include "editor/inputRefusals.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentTextNode.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "texts/uiTexts.h"

using kel::f32;
using kel::s32;
using kel::s64;
using kel::core::stringw;

namespace {

bool isPresetShapeTag(ElementTypeId tool)
{
    // True for a tag built on ETI_SHAPE but not for ETI_SHAPE itself, so fill puts starting text
    // into presets and leaves the plain shape empty.
    return tool != ETI_SHAPE && getPresetBaseType(tool) == ETI_SHAPE;
}

// Digits after optional blanks and a sign, as the C library reads an int,
// but held at a bound instead of running past the int range.
s64 readLeadingNumber(const stringw& text)
{
    // Digits stop being added once the value reaches 2^40, so the last multiplication stays far
    // inside s64. Twenty nines stop at 9999999999999, the thirteenth digit, and the rest are read
    // without effect.
    constexpr s64 kBound = s64(1) << 40;
    const wchar_t* c = text.c_str();
    while (*c == L' ' || (*c >= L'\t' && *c <= L'\r'))
        ++c;
    bool negative = false;
    if (*c == L'+' || *c == L'-')
        negative = *c++ == L'-';
    s64 value = 0;
    for (; *c >= L'0' && *c <= L'9'; ++c)
        if (value < kBound)
            value = value * 10 + (*c - L'0');
    return negative ? -value : value;
}

s32 heldTo(s64 v, s32 low, s32 high)
{
    // The range is applied while the value is still 64 bits wide, so the narrowing cast cannot
    // wrap.
    return static_cast<s32>(v < low ? low : (v > high ? high : v));
}

bool endsWithLower(const stringw& lower, const wchar_t* tail)
{
    // The length test must come first: a name shorter than the tail would otherwise be compared
    // from before its first character.
    const size_t n = std::char_traits<wchar_t>::length(tail);
    return lower.size() >= n && std::char_traits<wchar_t>::compare(lower.c_str() + lower.size() - n, tail, n) == 0;
}

} // namespace

InsertTool::InsertTool(const SCanvasToolContext& context) : CanvasTool(context), visible(site.GetVisibleSize()) {}

SEditOutcome InsertTool::press(const SPointer& p)
{
    // Before the dialogs: once they close, the keyboard comes back to the canvas.
    site.TakeKeyboard();
    state.pressPoint = state.currentPoint = p.at;
    // A press with a modifier passes false for resetTool, so after most insertions the tool stays
    // chosen and the next press inserts another. The picture tool is put away regardless.
    const SEditOutcome outcome = insertObjectWithTool(host.GetCurrentToolType(), p.at, !p.modified());
    state.leftButtonDown = false;
    return outcome;
}

SEditOutcome InsertTool::move(const SPointer& p)
{
    state.currentPoint = p.at;
    return showTargetAt(p.at);
}

SEditOutcome InsertTool::release(const SPointer&)
{
    state.leftButtonDown = false;
    return SEditOutcome();
}

SCursorChoice InsertTool::cursor(const point&) const
{
    return SCursorChoice{CanvasCursor::Hand, EditorHandle::None};
}

// Remembers the container under the point and its rectangle for the highlight. The page counts as
// no target, so nothing is framed over its empty area. A redraw is asked for only when the
// rectangle differs from the previous one, which keeps moves inside one container cheap.
SEditOutcome InsertTool::showTargetAt(const point& p)
{
    WebDocumentNode* target = findContainer(p.x, p.y);
    if (target == page)
        target = nullptr;
    const kel::core::rect<s32> before = state.dropTargetHighlight;
    state.dropTarget = target;
    state.dropTargetHighlight = target ? target->getLayoutRect() : kel::core::rect<s32>();
    SEditOutcome outcome;
    outcome.redraw = state.dropTargetHighlight != before;
    return outcome;
}

SEditOutcome InsertTool::clearTarget()
{
    SEditOutcome outcome;
    // Has to be worked out before the two fields are cleared, or it would always be false.
    outcome.redraw = state.dropTarget || state.dropTargetHighlight.getWidth() != 0;
    state.dropTarget = nullptr;
    state.dropTargetHighlight = kel::core::rect<s32>();
    return outcome;
}

SFileChoice InsertTool::pictureChoice(const stringw& proposedName)
{
    SFileChoice choice;
    choice.message = sDocumentFileLoadDialogCaption;
    choice.defaultName = proposedName;
    choice.wildcard = sImageFileLoadDialogExtensions;
    return choice;
}

SEditOutcome InsertTool::insertObjectWithTool(ElementTypeId tool, const point& p, bool resetTool)
{
    // Tested before any chooser opens, so a click outside every container asks the user nothing
    // and leaves the tool as it is.
    if (!findContainer(p.x, p.y))
        return SEditOutcome();
    state.resetDrag();
    SInsertContent content;
    SPaletteShape shape;
    if (tool == ETI_IMAGE) {
        const stringw path = getUserPrompt().chooseFileToOpen(pictureChoice(stringw()));
        // The picture tool is done with once its chooser closes, whatever follows.
        host.SelectTool(ETI_UNKNOWN);
        content.image = loadChosenImage(path);
        if (!content.image)
            return SEditOutcome();
    } else if (tool == ETI_TABLE) {
        stringw rows, columns;
        if (!site.AskTableSize(rows, columns)) {
            host.SelectTool(ETI_UNKNOWN);
            return SEditOutcome();
        }
        readTableSize(rows, columns, content.rows, content.columns);
    } else if (tool == ETI_MULTI_POLY) {
        // The pointer refers to the local shape above, so content must not outlive this call. Null
        // makes insert refuse and put the tool away.
        content.shape = site.GetPaletteShape(shape) ? &shape : nullptr;
    }
    SEditOutcome outcome;
    outcome.relayout = insert(tool, p.x, p.y, resetTool, content);
    return outcome;
}

SEditOutcome InsertTool::dropFileAt(const point& p, const stringw& path)
{
    SEditOutcome outcome;
    if (!findContainer(p.x, p.y))
        return outcome;
    state.resetDrag();
    outcome.relayout = dropFile(p.x, p.y, path);
    // A drop that inserts nothing still needs a repaint, because the drag state was reset just
    // above.
    outcome.redraw = !outcome.relayout;
    return outcome;
}

WebDocumentNode* InsertTool::findContainer(s32 x, s32 y) const
{
    return findCanvasNodeAt(page, point(x, y), NodeAtPoint::Container);
}

bool InsertTool::isDroppableImageName(const stringw& path)
{
    // Works on a lowered copy, so "A.PNG" passes. Only the name is judged here; whether the file
    // holds a picture shows when the renderer loads it.
    stringw lower = path;
    lower.make_lower();
    for (const wchar_t* extension : {L".png", L".jpg", L".jpeg", L".webp", L".bmp", L".gif", L".svg"})
        if (endsWithLower(lower, extension))
            return true;
    return false;
}

void InsertTool::readTableSize(const stringw& rowsText, const stringw& columnsText, s32& rows, s32& columns)
{
    // Text without leading digits reads as 0 and becomes 1, as do negative numbers; "3x" gives 3.
    rows = heldTo(readLeadingNumber(rowsText), 1, kMaxTableRows);
    columns = heldTo(readLeadingNumber(columnsText), 1, kMaxTableColumns);
}

// Shrinks a picture in proportion and does not enlarge it. Width is looked at first, height only
// when the width already fits: 800 x 600 in an area of 400 x 500 becomes 400 x 300, and 200 x 600
// in 400 x 300 becomes 100 x 300. Sizes that are not positive come back unchanged, which also
// avoids dividing by zero.
InsertTool::size InsertTool::fittedImageSize(const size& image, const size& area)
{
    if (image.width <= 0 || image.height <= 0)
        return image;
    if (area.width < image.width)
        return size(area.width,
                    kel::core::saturatingToS32(area.width * (static_cast<double>(image.height) / image.width)));
    if (area.height < image.height)
        return size(kel::core::saturatingToS32(area.height * (static_cast<double>(image.width) / image.height)),
                    area.height);
    return image;
}

InsertTool::size InsertTool::paletteShapeSize(f32 width, f32 height)
{
    if (height > kMaxPaletteShapeHeight) {
        // The width must be scaled while height still holds the old value; a shape twice as high
        // as the limit gets half its width.
        width *= kMaxPaletteShapeHeight / height;
        height = kMaxPaletteShapeHeight;
    }
    return size(heldTo(kel::core::saturatingCast<s64>(width), 0, WebDocumentNode::kMaxStoredCoordinate),
                heldTo(kel::core::saturatingCast<s64>(height), 0, WebDocumentNode::kMaxStoredCoordinate));
}

void InsertTool::fitImageNode(WebDocumentImageNode* node) const
{
    WebImage* image = node ? node->getImage() : nullptr;
    if (!image || image->getWidth() == 0 || image->getHeight() == 0)
        return;
    const size fitted = fittedImageSize(size(image->getWidth(), image->getHeight()), visible);
    node->setSize(fitted.width, fitted.height);
}

WebImage* InsertTool::loadChosenImage(const stringw& path)
{
    WebRenderer* renderer = getCurrentRenderer();
    // An empty path ends quietly, without the message that a failed load gives.
    if (!renderer || path.size() == 0)
        return nullptr;
    WebImage* image = renderer->getImage(path, true, false);
    if (!image)
        inputRefusals::tellPictureNotLoaded(path);
    return image;
}

// Gives a freshly created node its starting content. Each branch tests the node's real type as
// well as the tool, because the casts are unchecked.
void InsertTool::fill(ElementTypeId tool, WebDocumentNode* node, const SInsertContent& content) const
{
    if (tool == ETI_TEXT || tool == ETI_MIND_MAP_NODE || tool == ETI_MIND_MAP_ROOT || isPresetShapeTag(tool)) {
        if (!node->isType(ETI_TEXT))
            return;
        stringw text = tool == ETI_MIND_MAP_ROOT ? stringw(sUntitledMindMap) : stringw(sWebInitialTextAreaContent);
        // The triangle's point leaves no room for text on its first line.
        if (tool == makeElementTypeId("sha4"))
            text = stringw(L"\n") + text;
        static_cast<WebDocumentTextNode*>(node)->insertText(text, 0, nullptr);
    } else if (tool == ETI_IMAGE && node->isType(ETI_IMAGE)) {
        if (!content.image)
            return;
        auto* picture = static_cast<WebDocumentImageNode*>(node);
        // The picture has to be set before fitImageNode, which reads the size from the node's own
        // image.
        picture->setImage(content.image);
        if (content.image->isVector())
            picture->setBorderWidth(0);
        fitImageNode(picture);
    } else if (tool == ETI_TABLE && node->isType(ETI_TABLE)) {
        // Columns come first here, while readTableSize and SInsertContent put rows first.
        static_cast<WebDocumentNodeTable*>(node)->createCells(content.columns, content.rows);
    } else if (tool == ETI_MULTI_POLY && node->isType(ETI_MULTI_POLY)) {
        const SPaletteShape* shape = content.shape;
        if (!shape || !shape->polygons)
            return;
        auto* poly = static_cast<WebDocumentMultiPolyNode*>(node);
        poly->setPolygons(*shape->polygons);
        poly->setShapeName(shape->name);
        const size s = paletteShapeSize(shape->width, shape->height);
        poly->setSize(s.width, s.height);
        if (!shape->keepColors) {
            poly->setUseUserColors(1, nullptr);
            poly->setBackgroundMode(WebDocumentNode::BACKGROUND_COLOR);
            poly->setBackgroundColor(kel::video::SColor(255, 255, 255, 255));
        }
    }
}

bool InsertTool::insert(ElementTypeId tool, s32 x, s32 y, bool resetTool, const SInsertContent& content)
{
    WebDocumentNode* container = findContainer(x, y);
    if (!container)
        return false;
    // Refused before the undo scope opens, so no empty node is created for a missing shape.
    if (tool == ETI_MULTI_POLY && (!content.shape || !content.shape->polygons)) {
        host.SelectTool(ETI_UNKNOWN);
        return false;
    }
    {
        // The inner braces end the undo scope before the tool is switched below.
        UndoScope scope;
        WebHierarchicalElement* element = createElement(tool, container, scope.getUndoManager());
        if (element && element->isType(ETI_NODE)) {
            auto* node = static_cast<WebDocumentNode*>(element);
            // Positions are stored relative to the container: a click at 130 in a container
            // starting at 100 gives 30. Snapping comes after this, so the grid counts from the
            // container's corner.
            s32 px = x - container->getLayoutPosition().x;
            s32 py = y - container->getLayoutPosition().y;
            if (host.GetViewFlags().snapToGrid) {
                px = snapToGrid(px);
                py = snapToGrid(py);
            }
            // The new node is undone as a whole: its own setters record nothing.
            node->setPosition(px, py);
            fill(tool, node, content);
            host.SetSelectedElement(node, true, true);
        }
        if (element)
            element->drop();
    }
    if (resetTool)
        host.SelectTool(ETI_UNKNOWN);
    return true;
}

// Unlike insert, this neither snaps to the grid, selects the new node nor touches the current
// tool, and a picture that fails to load is refused without a message. Loading comes before the
// undo scope and createElement, so a failure leaves the document unchanged.
bool InsertTool::dropFile(s32 x, s32 y, const stringw& path)
{
    WebDocumentNode* container = findContainer(x, y);
    WebRenderer* renderer = getCurrentRenderer();
    if (!container || !renderer || !isDroppableImageName(path))
        return false;
    WebImage* image = renderer->getImage(path, true, false);
    if (!image)
        return false;
    UndoScope scope;
    WebHierarchicalElement* element = createElement(ETI_IMAGE, container, scope.getUndoManager());
    if (!element)
        return false;
    if (element->isType(ETI_IMAGE)) {
        auto* picture = static_cast<WebDocumentImageNode*>(element);
        picture->setPosition(x - container->getLayoutPosition().x, y - container->getLayoutPosition().y);
        picture->setImage(image);
        if (image->isVector())
            picture->setBorderWidth(0);
        fitImageNode(picture);
    }
    element->drop();
    return true;
}
