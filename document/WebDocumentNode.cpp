/*
 * Supplies the default behaviour of a visual node, which derived kinds change by overriding the
 * virtual hooks. A layout pass fills LayoutPosition and LayoutSize, and drawing, hit tests and
 * visibility checks then read those, not the stored Position and Size. The setters change stored
 * state only, so the laid-out rectangle follows at the next layout. Those that take an UndoManager
 * record the change only when one is passed.
 */
#include "document/WebDocumentNode.h"

#include <cstring>

#include "document/UndoManager.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using namespace kel;

WebDocumentNode::WebDocumentNode(WebHierarchicalElement* parent, UndoManager* undo)
    : WebHierarchicalElement(parent, undo)
{
}

WebDocumentNode::~WebDocumentNode() = default;

ElementTypeId WebDocumentNode::getType() const { return ETI_NODE; }

bool WebDocumentNode::isType(ElementTypeId type) const
{
    return type == ETI_NODE || WebHierarchicalElement::isType(type);
}

// The node lays itself out only when pass points to 0, and before its children, because they are
// placed from its rectangle. Later passes, or a null pass, go straight to the children.
void WebDocumentNode::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    if (pass && *pass == 0)
        layoutSelf(renderer, parent);
    layoutChildren(renderer, pass);
}

void WebDocumentNode::draw(WebRenderer* renderer)
{
    // Painted before the children so that they appear on top of it.
    if (supportsBackground())
        drawBackgroundAndBorder(renderer);
    drawChildren(renderer);
}

namespace {
u64 layoutRun = 0;
}

// Leaves the rectangle unwritten; false tells the caller to visit the branch itself.
bool WebDocumentNode::getLaidOutSubtreeBounds(core::rect<s32>&) const { return false; }
u64 WebDocumentNode::getLayoutRun() { return layoutRun; }
// The counter is shared by all nodes and starts at 0, so the first run is number 1 and 0 can stand
// for a time before any layout.
void WebDocumentNode::beginLayoutRun() { ++layoutRun; }

bool WebDocumentNode::isVisible() const { return visible; }
void WebDocumentNode::setVisible(bool v) { visible = v; }
bool WebDocumentNode::redirectsSelection() const { return false; }
// Follows the virtual redirectsSelection, as isHitTestable does, so a kind that overrides that one
// hook changes all three answers.
bool WebDocumentNode::redirectsPropertyEditing() const { return redirectsSelection(); }
WebDocumentNode* WebDocumentNode::getSelectionProxy() { return nullptr; }
bool WebDocumentNode::isResizable() const { return true; }
void WebDocumentNode::setPositionType(s32 type) { PositionType = type; }
void WebDocumentNode::copyInternalStateTo(WebHierarchicalElement* target)
{
    WebHierarchicalElement::copyInternalStateTo(target);
    if (WebDocumentNode* to = dynamic_cast<WebDocumentNode*>(target))
        to->PositionType = PositionType;
}

void WebDocumentNode::offsetForPaste()
{
    // Set unrecorded: the pasted node is undone as a whole.
    if (hasPositionAndSize())
        Position = movedForPaste(Position);
}

bool WebDocumentNode::isFlowPositioned() const { return PositionType == POSITION_FLOW; }
bool WebDocumentNode::isFillPositioned() const { return PositionType == POSITION_FILL; }
// Tests the field instead of negating isFlowPositioned, so a kind that overrides one must override
// the other to keep them opposite.
bool WebDocumentNode::isNotFlowPositioned() const { return PositionType != POSITION_FLOW; }
bool WebDocumentNode::hasOwnContentArea() const { return true; }
bool WebDocumentNode::hasPositionAndSize() const { return true; }
bool WebDocumentNode::beginTextEditing(s32, s32) { return false; }
bool WebDocumentNode::endTextEditing() { return false; }
bool WebDocumentNode::placeCaretAt(s32, s32) { return false; }
WebTextAttributesChangeAccess* WebDocumentNode::getTextAttributesChangeAccess() { return nullptr; }
bool WebDocumentNode::isDirectlyClickable() const { return false; }
// No output is written, so callers may read them only after a true result.
bool WebDocumentNode::hitTestResizeBorder(s32, s32, s32*, bool*, bool*, core::rect<s32>*, s32*) { return false; }
bool WebDocumentNode::dragResizeBorder(s32, s32, s32, UndoManager*) { return false; }
bool WebDocumentNode::showsEditorFrame(bool) const { return true; }
bool WebDocumentNode::isHitTestable() const { return !redirectsSelection(); }
bool WebDocumentNode::keepsAspectRatio() const { return false; }

bool WebDocumentNode::containsPoint(s32 x, s32 y)
{
    // Half-open: the right and bottom edges belong to the neighbour.
    const s64 x1 = LayoutPosition.x, y1 = LayoutPosition.y;
    // The s64 operands keep the sums from overflowing. With x1 = 10 and a width of 20, x from 10
    // to 29 hits and 30 misses; a zero width or height contains no point.
    return x1 <= x && x < x1 + LayoutSize.width && y1 <= y && y < y1 + LayoutSize.height;
}

bool WebDocumentNode::acceptsDraggedNode(WebDocumentNode*) { return true; }
bool WebDocumentNode::isReorderedByDragging() const { return false; }
void WebDocumentNode::dropAt(s32, s32, UndoManager*) {}
void WebDocumentNode::findDropSlot(s32, s32, core::position2d<s32>*, core::position2d<s32>*) {}

bool WebDocumentNode::intersectsRect(WebRenderer* renderer)
{
    if (!renderer)
        return false;
    core::rect<s32> r = getLayoutRect();
    return renderer->isRectVisible(r);
}

core::dimension2d<s32> WebDocumentNode::getMinimumSize() { return core::dimension2d<s32>(5, 5); }

// On false both outputs keep their old values. The limits must stay equal to those applied when
// attributes are read, or callers would be told a range that reading then cuts.
bool WebDocumentNode::getAttributeRange(const char* name, s32& lowest, s32& highest) const
{
    if (!name)
        return false;
    // As deserializeAttributes keeps them.
    if (supportsBackground() && supportsBorder() && std::strcmp(name, "BorderWidth") == 0) {
        lowest = 0;
        highest = kMaxBorderWidth;
        return true;
    }
    if (hasPositionAndSize() && std::strcmp(name, "Position") == 0) {
        lowest = -kMaxStoredCoordinate;
        highest = kMaxStoredCoordinate;
        return true;
    }
    if (hasPositionAndSize() && std::strcmp(name, "Size") == 0) {
        lowest = 0;
        highest = kMaxStoredCoordinate;
        return true;
    }
    return false;
}
bool WebDocumentNode::usesPlaceholderOutline() const { return true; }
bool WebDocumentNode::supportsBackground() const { return true; }
bool WebDocumentNode::supportsBorder() const { return true; }

void WebDocumentNode::drawBackgroundAndBorder(WebRenderer* renderer)
{
    drawBackground(renderer, nullptr, false);
    drawBorder(renderer, nullptr);
}

core::rect<s32> WebDocumentNode::getBackgroundArea() const { return getLayoutRect(); }

core::rect<s32> WebDocumentNode::getLayoutRect() const
{
    // These sums are 32-bit and rely on layouts holding position and extent within
    // kMaxLayoutCoordinate: at most 2,000,000,000, below the s32 limit of 2,147,483,647.
    return core::rect<s32>(LayoutPosition.x, LayoutPosition.y, LayoutPosition.x + LayoutSize.width,
                           LayoutPosition.y + LayoutSize.height);
}

void WebDocumentNode::setBackgroundMode(s32 mode, UndoManager* undo)
{
    // Recorded before the assignment, while the field still holds the old value that undo has to
    // restore. The other single-value setters keep the same order.
    if (undo)
        undo->recordIntChange(this, BackgroundMode, mode, &BackgroundMode);
    BackgroundMode = mode;
}

void WebDocumentNode::setBackgroundColor(video::SColor color, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, BackgroundColor, color, &BackgroundColor);
    BackgroundColor = color;
}

void WebDocumentNode::setGradientBeginColor(video::SColor color, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, GradientBegin, color, &GradientBegin);
    GradientBegin = color;
}

void WebDocumentNode::setGradientDirection(s32 direction, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, GradientDirection, direction, &GradientDirection);
    GradientDirection = direction;
}

void WebDocumentNode::setBorderColor(video::SColor color, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, BorderColor, color, &BorderColor);
    BorderColor = color;
}

void WebDocumentNode::setBorderWidth(s32 width, UndoManager* undo)
{
    // Limited first so that the undo record and the field get the same number: 500 becomes 200 in
    // both, -3 becomes 0.
    width = keepBorderWidthInRange(width);
    if (undo)
        undo->recordIntChange(this, BorderWidth, width, &BorderWidth);
    BorderWidth = width;
}

void WebDocumentNode::setPosition(s32 x, s32 y, UndoManager* undo)
{
    x = keepInStoredRange(x, -kMaxStoredCoordinate);
    y = keepInStoredRange(y, -kMaxStoredCoordinate);
    // Compared after limiting, so a request beyond the range on a node already at the limit counts
    // as no change and opens no undo step.
    if (Position.x == x && Position.y == y)
        return;
    io::IAttributes* snapshot = nullptr;
    // The two calls must enclose the assignment, with the same snapshot variable passed to both,
    // so that the states before and after can be told apart.
    beginAttributeChange(snapshot, undo);
    Position = core::position2d<s32>(x, y);
    endAttributeChange(snapshot, undo);
}

void WebDocumentNode::setSize(s32 width, s32 height, UndoManager* undo)
{
    // Sizes stop at 0, where positions may go negative.
    width = keepInStoredRange(width, 0);
    height = keepInStoredRange(height, 0);
    if (Size.width == width && Size.height == height)
        return;
    io::IAttributes* snapshot = nullptr;
    beginAttributeChange(snapshot, undo);
    Size = core::dimension2d<s32>(width, height);
    endAttributeChange(snapshot, undo);
}

void WebDocumentNode::setBackgroundImage(WebImage* image)
{
    // Compares pointers, not names. Passing the image already held, or null when none is held,
    // also leaves the stored name as it is.
    if (image == BackgroundImagePtr.get())
        return;
    // The node shares ownership of the image, and the name is updated along with it because saving
    // writes the name. The background mode is not touched.
    BackgroundImagePtr = RefPtr<WebImage>::share(image);
    if (image)
        BackgroundImage = image->getName();
    else
        BackgroundImage = L"";
}

core::string<wchar_t> WebDocumentNode::getHtmlElementId() const
{
    static const wchar_t digits[] = L"0123456789abcdef";
    wchar_t buffer[16];
    int n = 0;
    // Unsigned, so the right shift brings in zeros and the loop ends after at most eight digits,
    // well within the buffer.
    u32 v = static_cast<u32>(getId());
    // Digits come out lowest first and are appended in reverse: 300 is stored as c, 2, 1 and
    // yields "skm_12c". Testing at the end gives id 0 one digit, "skm_0".
    do {
        buffer[n++] = digits[v & 15u];
        v >>= 4;
    } while (v);
    core::string<wchar_t> result(L"skm_");
    while (n > 0)
        result.append(buffer[--n]);
    return result;
}
