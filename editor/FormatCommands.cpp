/*
 * Applies the formatting of text, nodes and lines to the current selection, works out what the
 * toolbars show for it, and holds the small tables, parsers and placement rules they share. A
 * change first collects its targets from the primary node and the multi-selection, returns an
 * empty outcome when there are none, then writes through an UndoScope and reports through
 * formatChanged what the caller has to refresh. The describe methods read the same primary node
 * back and map stored values to toolbar entries, so the tables must agree in both directions. Font
 * face lookup and colour popup placement at the end work on their arguments and the face list
 * alone.
 */
#include "editor/FormatCommands.h"

#include <cwctype>
#include <utility>

#include "core/kelMath.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/stylePalette.h"

using kel::s32;
using kel::core::stringw;
using kel::video::SColor;
using kel::video::SColorf;

namespace {

// Routing tools in the order of the line style values 0..5.
constexpr int kToolOfStyle[] = {ID_TAB_LINE_STYLE_DIRECT,      ID_TAB_LINE_STYLE_POLYGONAL,
                                ID_TAB_LINE_STYLE_HANDDRAWN,   ID_TAB_LINE_STYLE_CURVED,
                                ID_TAB_LINE_STYLE_RECTANGULAR, ID_TAB_LINE_STYLE_ROUND_RECTANGULAR};

// Width and draw mode of each dash entry. The position is the entry number, so kDashLabels and the
// numbers returned by dashEntryOf have to change together with this order.
constexpr SLineDash kDashEntries[FormatCommands::kDashEntryCount] = {{1, 0}, {2, 0}, {2, 1}, {2, 2},
                                                                     {3, 0}, {5, 0}, {7, 0}};
const wchar_t* const kDashLabels[FormatCommands::kDashEntryCount] = {L"1", L"2", L"2dot", L"2dash",
                                                                     L"3", L"5", L"7"};
// Runs parallel to kHeadSizes: entry 2 is labelled 15 here and has the size 15 there.
const wchar_t* const kHeadSizeLabels[FormatCommands::kHeadSizeCount] = {L"8",  L"10", L"15", L"20",
                                                                        L"25", L"30", L"40", L"50"};
constexpr s32 kHeadSizes[FormatCommands::kHeadSizeCount] = {8, 10, 15, 20, 25, 30, 40, 50};

// A whole decimal number, optionally signed, with nothing around it, that fits an s32.
bool parseWholeNumber(const stringw& text, s32& value)
{
    const s32 length = static_cast<s32>(text.size());
    s32 i = 0;
    bool negative = false;
    if (i < length && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // Refuses an empty text and a lone sign. As on every failure, value keeps what the caller had
    // in it.
    if (i == length)
        return false;
    long long number = 0;
    for (; i < length; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        number = number * 10 + (text[i] - L'0');
        // The limit is one above the largest s32, so that -2147483648 still gets through. Testing
        // after each digit also keeps a long run of digits from overflowing number.
        if (number > 2147483648LL)
            return false;
    }
    if (negative)
        number = -number;
    // Only an unsigned or plus-signed 2147483648 is caught here, as the loop let it pass for the
    // sake of its negative.
    if (number > 2147483647LL)
        return false;
    value = static_cast<s32>(number);
    return true;
}

// Replaces the alpha with 255 and keeps the three colour channels, so a pick never makes something
// transparent and the toolbars show full colours.
SColor opaque(SColor colour)
{
    return SColor(255, colour.getRed(), colour.getGreen(), colour.getBlue());
}

// Compares character by character after lowering each one, which is why texts of different length
// can be refused at once.
bool equalIgnoringCase(const stringw& a, const stringw& b)
{
    if (a.size() != b.size())
        return false;
    for (kel::u32 i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// A text shorter than the prefix does not match; an empty prefix matches every text.
bool startsWith(const stringw& text, const wchar_t* prefix)
{
    kel::u32 i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || text[i] != prefix[i])
            return false;
    return true;
}

// The gradient picked as colour: both ends keep their difference around it.
void pickGradient(WebDocumentNode* node, SColor colour, UndoManager* undo)
{
    // Half the distance between the ends is kept on either side of the picked colour. With a red
    // of 0.8 and 0.4 the half is 0.2, so picking 0.5 gives 0.7 and 0.3. Near a limit the clamp
    // narrows the gradient: picking 0.9 gives 1.0 and 0.7. Both old colours must be read before
    // either setter runs.
    const SColorf background(node->getBackgroundColor());
    const SColorf begin(node->getGradientBeginColor());
    const SColorf picked(colour);
    auto channel = [](float mean, float half) { return kel::core::clamp(mean + half, 0.f, 1.f); };
    const float dr = (background.r - begin.r) / 2, dg = (background.g - begin.g) / 2;
    const float db = (background.b - begin.b) / 2, da = (background.a - begin.a) / 2;
    const SColorf newBackground(channel(picked.r, dr), channel(picked.g, dg), channel(picked.b, db),
                                channel(picked.a, da));
    const SColorf newBegin(channel(picked.r, -dr), channel(picked.g, -dg), channel(picked.b, -db),
                           channel(picked.a, -da));
    node->setBackgroundColor(newBackground.toSColor(), undo);
    node->setGradientBeginColor(newBegin.toSColor(), undo);
}

// What the views show again after a change of the selection's format: the
// page laid out, the tab's toolbars and the property window (refresh asks
// the host for more).
SEditOutcome formatChanged(RefreshFlags refresh = RefreshFlags::Properties)
{
    SEditOutcome outcome;
    outcome.relayout = true;
    outcome.toolbars = true;
    outcome.refresh = refresh;
    return outcome;
}

} // namespace

FormatCommands::FormatCommands(WebHierarchicalElement* page_, const SelectionModel& selection_,
                               WebDocumentTextNode* editedTextNode_)
    : page(page_), selection(selection_), editedTextNode(editedTextNode_)
{
}

// ---- Targets

WebDocumentNode* FormatCommands::getPrimaryNode() const
{
    return selection.GetSelectedNodeOnPage(page, true, false);
}

// The primary node comes first, followed by the multi-selection. Without a primary node the list
// is empty even if the multi-selection holds nodes, and callers take that as nothing to do. Unlike
// collectTextTargets, this does not compare the nodes' pages.
std::vector<WebDocumentNode*> FormatCommands::collectNodeTargets() const
{
    std::vector<WebDocumentNode*> targets;
    WebDocumentNode* primary = getPrimaryNode();
    if (!primary)
        return targets;
    targets.push_back(primary);
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i)
        if (nodes[i])
            targets.push_back(nodes[i]);
    return targets;
}

// Finds whose text attributes a change reaches, and whether it covers the whole text or just the
// selected range. A hidden face control or a primary node without text attributes yields no
// targets.
STextTargets FormatCommands::collectTextTargets(bool faceShown) const
{
    STextTargets result;
    if (!faceShown)
        return result;
    WebDocumentNode* primary = getPrimaryNode();
    WebTextAttributesChangeAccess* access = primary ? primary->getTextAttributesChangeAccess() : nullptr;
    if (!access)
        return result;
    // A text node is changed as a whole unless a range is selected in the node being edited. Other
    // kinds of node keep the default of STextTargets.
    if (primary->isType(ETI_TEXT))
        result.wholeText = !(editedTextNode && editedTextNode->hasSelection());
    result.primary = access;
    result.targets.push_back(access);
    // A selected range belongs to one node, so the rest of the multi-selection joins in only when
    // whole texts change.
    if (!result.wholeText)
        return result;
    WebHierarchicalElement* primaryPage = primary->getPage(false);
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i) {
        WebDocumentNode* node = nodes[i];
        // The primary node is already in the list and must not be added twice; nodes on another
        // page than the primary's are passed over.
        if (!node || node == primary || node->getPage(false) != primaryPage)
            continue;
        if (WebTextAttributesChangeAccess* other = node->getTextAttributesChangeAccess())
            result.targets.push_back(other);
    }
    return result;
}

// ---- Text

SEditOutcome FormatCommands::applyTextChange(const STextAttributeChanges& change, bool faceShown, bool nativeTextInput)
{
    STextTargets targets = collectTextTargets(faceShown);
    if (targets.targets.empty())
        return SEditOutcome();
    // The native control edits its own copy of the text: only whole-text
    // changes reach it.
    if (nativeTextInput)
        targets.wholeText = true;
    // Opened only after the target check, so a change without targets opens no undo step. All
    // targets share this one.
    UndoScope scope;
    for (WebTextAttributesChangeAccess* target : targets.targets)
        target->changeTextAttributes(scope.getUndoManager(), targets.wholeText, change);
    return formatChanged();
}

// A text that parseFontSize refuses changes nothing and gives an empty outcome, which is how a
// half-typed size is ignored.
SEditOutcome FormatCommands::applyFontSizeText(const stringw& text, bool faceShown, bool nativeTextInput)
{
    s32 size = 0;
    if (!parseFontSize(text, size))
        return SEditOutcome();
    STextAttributeChanges change;
    change.size = size;
    return applyTextChange(change, faceShown, nativeTextInput);
}

SEditOutcome FormatCommands::applyTextColour(SColor colour, bool faceShown)
{
    const STextTargets targets = collectTextTargets(faceShown);
    if (targets.targets.empty())
        return SEditOutcome();
    STextAttributeChanges change;
    change.colour = opaque(colour);
    UndoScope scope;
    UndoManager* undo = scope.getUndoManager();
    for (WebTextAttributesChangeAccess* target : targets.targets)
        target->changeTextAttributes(undo, targets.wholeText, change);
    // Runs after all targets are written, so that the steps just recorded are there to be merged.
    // The undo manager may be null, in which case the colours are set without it.
    if (undo)
        undo->mergeLastAttributeSteps("fnt_FontColor", kMergeMs);
    return formatChanged();
}

// ---- Nodes

SEditOutcome FormatCommands::applyBackgroundColour(SColor colour)
{
    const std::vector<WebDocumentNode*> targets = collectNodeTargets();
    if (targets.empty())
        return SEditOutcome();
    const SColor picked = opaque(colour);
    UndoScope scope;
    UndoManager* undo = scope.getUndoManager();
    bool coloured = false;
    for (WebDocumentNode* node : targets) {
        if (node->isType(ETI_MULTI_POLY))
            static_cast<WebDocumentMultiPolyNode*>(node)->setUseUserColors(1, undo);
        const s32 mode = node->getBackgroundMode();
        // Modes 0, 1 and 3 take the picked colour, and 0 and 3 are switched to 1. Mode 2 is the
        // gradient, which keeps its mode and moves both ends. A node in any other mode keeps its
        // background colour and mode.
        if (mode == 0 || mode == 1 || mode == 3) {
            node->setBackgroundColor(picked, undo);
            if (mode != 1)
                node->setBackgroundMode(1, undo);
            coloured = true;
        } else if (mode == 2) {
            pickGradient(node, picked, undo);
            coloured = true;
        }
    }
    // Skipped when no node took the colour, since there is then no new colour step to merge.
    if (coloured && undo)
        undo->mergeLastIntSteps(kMergeMs);
    return formatChanged();
}

// A mind map root gets the colour as its default, a topic gets it as its own override, and other
// nodes are left alone.
SEditOutcome FormatCommands::applyTopicLineColour(SColor colour)
{
    const std::vector<WebDocumentNode*> targets = collectNodeTargets();
    if (targets.empty())
        return SEditOutcome();
    const SColor picked = opaque(colour);
    UndoScope scope;
    UndoManager* undo = scope.getUndoManager();
    for (WebDocumentNode* node : targets) {
        if (node->isType(ETI_MIND_MAP_ROOT)) {
            static_cast<WebDocumentMindMapRoot*>(node)->setDefaultLineColor(picked, undo);
        } else if (node->isType(ETI_MIND_MAP_NODE)) {
            auto* topic = static_cast<WebDocumentMindMapNode*>(node);
            topic->setOverriddenLineColor(picked, undo);
            // The width in force is copied before the override is switched on, so the override
            // starts out with the topic's present width and not with whatever was stored there
            // earlier.
            topic->setOverriddenLineWidth(topic->getEffectiveLineWidth(), undo);
            topic->setUseOverrideLineStyle(true, undo);
        }
    }
    return formatChanged(RefreshFlags::Content);
}

// An index outside the palette gives an empty outcome. Otherwise the one entry is applied to all
// targets within a single undo step.
SEditOutcome FormatCommands::applyStyleEntry(const kel::core::dynarray<SStyleEntry>& palette, int index)
{
    if (index < 0 || static_cast<kel::u32>(index) >= palette.size())
        return SEditOutcome();
    const std::vector<WebDocumentNode*> targets = collectNodeTargets();
    if (targets.empty())
        return SEditOutcome();
    UndoScope scope;
    for (WebDocumentNode* node : targets)
        applyStyleEntryToNode(palette[static_cast<kel::u32>(index)], node, scope.getUndoManager(), false);
    return formatChanged(RefreshFlags::Content);
}

// ---- Lines

template <class Setter>
SEditOutcome FormatCommands::forEachLine(Setter&& setter)
{
    // Shared frame of the line commands: collects the targets, opens the undo step and hands each
    // line to the setter. Nodes of other kinds are skipped, and the type test is what makes the
    // cast valid.
    const std::vector<WebDocumentNode*> targets = collectNodeTargets();
    if (targets.empty())
        return SEditOutcome();
    UndoScope scope;
    for (WebDocumentNode* node : targets)
        if (node->isType(ETI_LINE))
            setter(static_cast<WebDocumentLineNode*>(node), scope.getUndoManager());
    return formatChanged();
}

SEditOutcome FormatCommands::setLineStyle(s32 style)
{
    return forEachLine([style](WebDocumentLineNode* line, UndoManager* undo) { line->setLineStyle(style, true, undo); });
}

SEditOutcome FormatCommands::setLineDash(int entry)
{
    // The entry stands for width and mode together, so both are written: entry 3 sets width 2 with
    // mode 2, entry 5 sets width 5 and resets the mode to 0.
    const SLineDash dash = dashOfEntry(entry);
    return forEachLine([dash](WebDocumentLineNode* line, UndoManager* undo) {
        line->setWidth(dash.width, undo);
        line->setDrawMode(dash.mode, undo);
    });
}

SEditOutcome FormatCommands::setEndArrowHead(s32 kind)
{
    return forEachLine([kind](WebDocumentLineNode* line, UndoManager* undo) { line->setArrowHead(kind, undo); });
}

SEditOutcome FormatCommands::setStartArrowHead(s32 kind)
{
    return forEachLine([kind](WebDocumentLineNode* line, UndoManager* undo) { line->setStartArrowHead(kind, undo); });
}

SEditOutcome FormatCommands::setArrowHeadSizeText(const stringw& text)
{
    s32 size = 0;
    if (!parseHeadSize(text, size))
        return SEditOutcome();
    // One typed size serves both ends of the line. It need not be one of the listed sizes: 12 is
    // stored, and the toolbar then has no matching entry.
    return forEachLine([size](WebDocumentLineNode* line, UndoManager* undo) {
        line->setArrowHeadSize(size, undo);
        line->setStartArrowHeadSize(size, undo);
    });
}

SEditOutcome FormatCommands::setLineColour(SColor colour)
{
    const SColor picked = opaque(colour);
    // This scope encloses the one forEachLine opens, so the merge below still happens inside the
    // same undo step as the colour changes.
    UndoScope scope;
    UndoManager* undo = scope.getUndoManager();
    const SEditOutcome outcome =
        forEachLine([picked](WebDocumentLineNode* line, UndoManager* u) { line->setBorderColor(picked, u); });
    if (outcome && undo)
        undo->mergeLastIntSteps(kMergeMs);
    return outcome;
}

// ---- What the toolbars show

STextToolbarState FormatCommands::describeTextToolbar(bool mindMapPage) const
{
    STextToolbarState state;
    WebDocumentNode* primary = getPrimaryNode();
    if (!primary)
        return state;
    if (WebTextAttributesChangeAccess* access = primary->getTextAttributesChangeAccess()) {
        state.hasText = true;
        access->getSelectionFont(state.font);
    }
    state.hasNode = true;
    // A page can be the primary node too, so the background is filled in whether or not the node
    // has text.
    state.background = backgroundShownFor(*primary);
    if (!mindMapPage)
        return state;
    if (primary->isType(ETI_MIND_MAP_ROOT)) {
        state.isTopic = true;
        auto* root = static_cast<WebDocumentMindMapRoot*>(primary);
        // A root's line colour is the default for its topics, so the control is enabled only once
        // the root has at least one topic as a child.
        state.topicLineEnabled = root->countChildrenOfType(ETI_MIND_MAP_NODE) != 0;
        state.topicLineColour = opaque(root->getDefaultLineColor());
    } else if (primary->isType(ETI_MIND_MAP_NODE)) {
        state.isTopic = true;
        state.topicLineEnabled = true;
        state.topicLineColour = opaque(static_cast<WebDocumentMindMapNode*>(primary)->getEffectiveLineColor());
    }
    return state;
}

SLineToolbarState FormatCommands::describeLineToolbar() const
{
    SLineToolbarState state;
    WebDocumentNode* primary = getPrimaryNode();
    if (!primary || !primary->isType(ETI_LINE))
        return state;
    auto* line = static_cast<WebDocumentLineNode*>(primary);
    state.isLine = true;
    state.styleTool = toolOfLineStyle(line->getEffectiveLineStyle());
    state.dashEntry = dashEntryOf(line->getWidth(), line->getDrawMode());
    state.endHead = line->getArrowHead();
    state.startHead = line->getStartArrowHead();
    state.colour = opaque(line->getBorderColor());
    state.headSizeEnabled = state.endHead != 0 || state.startHead != 0;
    // The size shown is the end head's. With neither head present the entry is -1, as for a size
    // that is not in the list.
    state.headSizeEntry = state.headSizeEnabled ? headSizeEntryOf(line->getArrowHeadSize()) : -1;
    return state;
}

// ---- Tables and rules

s32 FormatCommands::lineStyleOfTool(int toolId)
{
    // The position in kToolOfStyle is the stored style value; an id that is no routing tool gives
    // -1.
    for (s32 style = 0; style < 6; ++style)
        if (kToolOfStyle[style] == toolId)
            return style;
    return -1;
}

int FormatCommands::toolOfLineStyle(s32 style)
{
    // An unknown style shows the direct tool, so the toolbar always has one to mark.
    return style >= 0 && style < 6 ? kToolOfStyle[style] : ID_TAB_LINE_STYLE_DIRECT;
}

SLineDash FormatCommands::dashOfEntry(int entry)
{
    // An entry out of range counts as width 2 with mode 0, the same as entry 1.
    if (entry < 0 || entry >= kDashEntryCount)
        return {2, 0};
    return kDashEntries[entry];
}

// The way back from dashOfEntry for the listed pairs: width 2 with mode 1 gives entry 2, and any
// mode but 0 and 1 gives entry 3. Widths without an entry of their own, such as 4, share entry 4
// with width 3.
int FormatCommands::dashEntryOf(s32 width, s32 mode)
{
    // A dotted or dashed line of another width than 2 shows its width alone.
    switch (width) {
    case 1:
        return 0;
    case 2:
        return mode == 0 ? 1 : (mode == 1 ? 2 : 3);
    case 5:
        return 5;
    case 7:
        return 6;
    default:
        return 4;
    }
}

// Gives an empty label, never null, for an entry out of range; headSizeLabel does the same.
const wchar_t* FormatCommands::dashLabel(int entry)
{
    return entry >= 0 && entry < kDashEntryCount ? kDashLabels[entry] : L"";
}

const wchar_t* FormatCommands::headSizeLabel(int entry)
{
    return entry >= 0 && entry < kHeadSizeCount ? kHeadSizeLabels[entry] : L"";
}

int FormatCommands::headSizeEntryOf(s32 size)
{
    // Only an exact size matches; there is no rounding to the nearest entry.
    for (int i = 0; i < kHeadSizeCount; ++i)
        if (kHeadSizes[i] == size)
            return i;
    return -1;
}

// Accepts whole numbers from 1 to 1000. Texts such as "0", "1001", "12.5" or " 12" are refused and
// leave size untouched.
bool FormatCommands::parseFontSize(const stringw& text, s32& size)
{
    s32 value = 0;
    if (!parseWholeNumber(text, value) || value < 1 || value > 1000)
        return false;
    size = value;
    return true;
}

// Drops percent signs wherever they stand, so "20%" and "20" both give 20, while "%" alone leaves
// nothing to parse and is refused.
bool FormatCommands::parseHeadSize(const stringw& text, s32& size)
{
    stringw digits;
    for (kel::u32 i = 0; i < text.size(); ++i)
        if (text[i] != L'%')
            digits.append(text[i]);
    return parseWholeNumber(digits, size);
}

SColor FormatCommands::backgroundShownFor(const WebDocumentNode& node)
{
    switch (node.getBackgroundMode()) {
    case 0:
    case 1:
    case 3:
        return opaque(node.getBackgroundColor());
    // Shows the middle of the two gradient ends, the counterpart of pickGradient: ends of 0.7 and
    // 0.3 show 0.5, the value that was picked.
    case 2: {
        const SColorf a(node.getBackgroundColor());
        const SColorf b(node.getGradientBeginColor());
        return opaque(SColorf((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1.f).toSColor());
    }
    // A mode without a colour of its own to show appears as white.
    default:
        return SColor(255, 255, 255, 255);
    }
}

// ---- Face list

FontFaceList::FontFaceList(std::vector<stringw> faces_, const stringw& arialMatch) : faces(std::move(faces_))
{
    if (faces.empty())
        return;
    // The default is the first hit of four attempts: the given match, a face named exactly Arial,
    // a face starting with Arial, then the first face. Each loop runs only while the index is
    // still negative. With the faces Courier and Arial Black and no match given, the third attempt
    // yields 1.
    defaultIndex = arialMatch.empty() ? -1 : find(arialMatch);
    for (int i = 0; defaultIndex < 0 && i < static_cast<int>(faces.size()); ++i)
        if (faces[static_cast<size_t>(i)] == stringw(L"Arial"))
            defaultIndex = i;
    for (int i = 0; defaultIndex < 0 && i < static_cast<int>(faces.size()); ++i)
        if (startsWith(faces[static_cast<size_t>(i)], L"Arial"))
            defaultIndex = i;
    if (defaultIndex < 0)
        defaultIndex = 0;
}

// The whole list is searched for an exact match before case is ignored, so an exact name further
// down wins over an earlier one that differs only in case.
int FontFaceList::find(const stringw& name) const
{
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i] == name)
            return static_cast<int>(i);
    for (size_t i = 0; i < faces.size(); ++i)
        if (equalIgnoringCase(faces[i], name))
            return static_cast<int>(i);
    return -1;
}

int FontFaceList::indexForFont(const stringw& name, const stringw& resolved) const
{
    if (name.empty())
        return defaultIndex;
    // The name asked for goes first, then the resolved name, and the default face last. The result
    // is therefore -1 only if defaultIndex itself is negative.
    int index = find(name);
    if (index < 0 && !resolved.empty())
        index = find(resolved);
    return index >= 0 ? index : defaultIndex;
}

// ---- Popup placement

void placeColorPopup(const SColorPopupPlacement& in, s32& x, s32& y)
{
    // The steps run in order of rising priority: below the button, away from the avoided point,
    // into the tab, onto the display. A later step may push the popup back over the avoided point.
    // Only x is adjusted; y stays at the button's lower edge.
    const s32 w = in.popupWidth;
    x = in.buttonX - (w + in.buttonWidth) / 2;
    y = in.buttonY + in.buttonHeight;
    // Keep the caret or the selected node in sight.
    if (in.hasAvoidedPoint && in.avoidedX >= x && in.avoidedX <= x + w && in.avoidedY >= y &&
        in.avoidedY <= y + in.popupHeight) {
        // Moves the popup by half its width, away from the half that holds the point. With x 100
        // and width 200, a point at 150 moves it to 200, and a point at 250 moves it to 0, where
        // it ends at 200.
        if (in.avoidedX < (x + x + w) / 2)
            x += kel::core::minOf(x + w - in.avoidedX, w / 2);
        else
            x -= kel::core::minOf(in.avoidedX - x, w / 2);
    }
    if (x < in.tabX)
        x = in.tabX;
    // Comes after the left edge test, so a popup wider than the tab is aligned to the tab's right
    // edge and sticks out on the left.
    if (x + w > in.tabX + in.tabWidth)
        x = in.tabX + in.tabWidth - w;
    // Without a known display size this step is skipped. Here the left edge is tested last, so a
    // popup wider than the display starts at its left edge. On a display from 0 with width 1920, a
    // popup 200 wide gets at most x 1719.
    if (in.displayWidth > 0 && in.displayHeight > 0) {
        if (x + w > in.displayX + in.displayWidth - 1)
            x = in.displayX + in.displayWidth - 1 - w;
        if (x < in.displayX)
            x = in.displayX;
    }
}
