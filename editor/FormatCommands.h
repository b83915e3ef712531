#pragma once
// The commands of a page tab's two formatting toolbars, without a window: text
// attributes (alignment, bold, italic, underline, size, face, colour) of the
// selected text or the selected nodes, background colours, the topics' line
// colour, the preset styles, and routing, width, dash, heads, head size and
// colour of the selected lines. The tab's handlers read their controls and
// call these; tests call them directly on real nodes.
//
// Targets. Node commands act on the primary selection on the tab's page
// followed by every node of the multi-selection, in that order. Text commands
// act on the text interfaces of those nodes: only on the primary node's
// selected characters while the node being edited has a selection, else on
// the whole text of the primary node and of every selected text node on its
// page. Line commands skip every target that is not a line.
//
// Every command that changes something is one undo step (its own UndoScope,
// joined into a caller's open step). Colours picked live in the popup merge
// with the step before when both are at most 1000 ms apart, so dragging in
// the colour field is one step. A command without a target, or with bad
// input, changes nothing and records nothing. A command answers with what
// the views show again after it (an empty outcome when it did not run): the
// page laid out, the toolbars and the property window.
//
// The tables of the toolbars (line style <-> tool, width and dash <-> dash
// list entry, head size <-> entry) and what the controls show for the
// primary selection are here too, so the tab only copies them to its
// controls.
#include <string>
#include <vector>

#include "core/SColor.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "editor/EditOutcome.h"
#include "render/SFontStyle.h"
#include "render/WebTextAttributesChangeAccess.h"

class SelectionModel;
class WebDocumentNode;
class WebDocumentTextNode;
class WebHierarchicalElement;
struct SStyleEntry;

// The text interfaces a text command changes, the primary's first.
struct STextTargets {
    WebTextAttributesChangeAccess* primary = nullptr;
    std::vector<WebTextAttributesChangeAccess*> targets;
    // Each target changes its whole text (and default font); false: only the
    // selected characters of the node being edited.
    bool wholeText = true;
};

// Width and dash mode (0 solid, 1 dotted, 2 dashed) of a dash list entry.
struct SLineDash {
    kel::s32 width;
    kel::s32 mode;
};

// What the text toolbar shows for the primary selection.
struct STextToolbarState {
    // The primary node has text attributes: the text controls are enabled and
    // show font.
    bool hasText = false;
    SFontStyle font;
    // There is a primary node: the background button is enabled and shows
    // background (alpha 255).
    bool hasNode = false;
    kel::video::SColor background{0xFF000000};
    // On a mind-map page, the primary is a root or topic: the add-topic tool
    // is enabled; the line colour button when topicLineEnabled, showing
    // topicLineColour (alpha 255).
    bool isTopic = false;
    bool topicLineEnabled = false;
    kel::video::SColor topicLineColour{0xFF000000};
};

// What the line toolbar shows for the primary line.
struct SLineToolbarState {
    bool isLine = false;
    int styleTool = 0; // the checked tool's command id
    int dashEntry = 0;
    kel::s32 endHead = 0;
    kel::s32 startHead = 0;
    kel::video::SColor colour{0xFF000000};
    // Either head is drawn: the size box is enabled and selects headSizeEntry
    // (-1 when the size is not listed).
    bool headSizeEnabled = false;
    int headSizeEntry = -1;
};

class FormatCommands {
public:
    // Colour popup targets.
    static constexpr int kTargetTextColour = 0;
    static constexpr int kTargetBackground = 1;
    static constexpr int kTargetLineColour = 2;
    // Live picks at most this far apart are one undo step.
    static constexpr kel::s32 kMergeMs = 1000;

    // page: the tab's page (null makes every command do nothing); selection:
    // the main window's; editedTextNode: the node being edited in place, or null.
    FormatCommands(WebHierarchicalElement* page, const SelectionModel& selection,
                   WebDocumentTextNode* editedTextNode = nullptr);

    // ---- Targets
    // The primary selection when it is a node of the page (the page itself
    // counts), or null.
    WebDocumentNode* getPrimaryNode() const;
    // The primary node, then the multi-selection; empty without a primary node.
    std::vector<WebDocumentNode*> collectNodeTargets() const;
    // faceShown: the toolbar's face list shows a face. Without one, or
    // without a primary node with text attributes, there is no target.
    STextTargets collectTextTargets(bool faceShown) const;

    // ---- Text
    // One attribute (or more) applied to the text targets; with native text
    // input the whole text always changes.
    SEditOutcome applyTextChange(const STextAttributeChanges& change, bool faceShown, bool nativeTextInput);
    // The size typed or chosen in the size list; see parseFontSize.
    SEditOutcome applyFontSizeText(const kel::core::stringw& text, bool faceShown, bool nativeTextInput);
    // A picked text colour (alpha forced to 255), merged with a pick just before.
    SEditOutcome applyTextColour(kel::video::SColor colour, bool faceShown);

    // ---- Nodes
    // A picked background colour (alpha forced to 255) for every node target:
    // none, colour and image backgrounds become that colour; a gradient keeps
    // the difference of its two colours around it. Merged with a pick just before.
    SEditOutcome applyBackgroundColour(kel::video::SColor colour);
    // The connection line colour of the selected mind-map root (its default)
    // and topics (an override with their current width).
    SEditOutcome applyTopicLineColour(kel::video::SColor colour);
    // Entry index of the palette applied to every node target; bold is left alone.
    SEditOutcome applyStyleEntry(const kel::core::dynarray<SStyleEntry>& palette, int index);

    // ---- Lines
    // style: 0 direct .. 5 round rectangular; direct drops the waypoints, a
    // bent style gives a line without waypoints one bend.
    SEditOutcome setLineStyle(kel::s32 style);
    // A dash list entry; out of range gives width 2, solid.
    SEditOutcome setLineDash(int entry);
    SEditOutcome setEndArrowHead(kel::s32 kind);
    SEditOutcome setStartArrowHead(kel::s32 kind);
    // Both head sizes of every line from the head size box's text; see parseHeadSize.
    SEditOutcome setArrowHeadSizeText(const kel::core::stringw& text);
    // A picked line colour (alpha forced to 255), merged with a pick just before.
    SEditOutcome setLineColour(kel::video::SColor colour);

    // ---- What the toolbars show
    STextToolbarState describeTextToolbar(bool mindMapPage) const;
    SLineToolbarState describeLineToolbar() const;

    // ---- Tables and rules
    // The line style of a routing tool's id, or -1.
    static kel::s32 lineStyleOfTool(int toolId);
    // The routing tool of a line style (the direct tool for unknown styles).
    static int toolOfLineStyle(kel::s32 style);
    static SLineDash dashOfEntry(int entry);
    // The dash list entry that shows a line of this width and mode.
    static int dashEntryOf(kel::s32 width, kel::s32 mode);
    static constexpr int kDashEntryCount = 7;
    static const wchar_t* dashLabel(int entry);
    // The head size box's choices.
    static constexpr int kHeadSizeCount = 8;
    static const wchar_t* headSizeLabel(int entry);
    // The head size entry of a size, or -1.
    static int headSizeEntryOf(kel::s32 size);
    // A whole number from 1 to 1000 and nothing else ("12pt", "", "0" fail).
    static bool parseFontSize(const kel::core::stringw& text, kel::s32& size);
    // The text with every "%" removed, a whole number and nothing else.
    static bool parseHeadSize(const kel::core::stringw& text, kel::s32& size);
    // The colour a background button shows for a node: the stored colour, the
    // mean of a gradient's two colours, white for an unknown mode; alpha 255.
    static kel::video::SColor backgroundShownFor(const WebDocumentNode& node);

private:
    template <class Setter>
    SEditOutcome forEachLine(Setter&& setter);

    WebHierarchicalElement* page;
    const SelectionModel& selection;
    WebDocumentTextNode* editedTextNode;
};

// The face list of the text toolbar: the installed families in sorted order,
// and which entry to show for a font name.
class FontFaceList {
public:
    FontFaceList() = default;
    // faces: sorted; arialMatch: the family the system draws "Arial" with
    // (empty when unknown).
    FontFaceList(std::vector<kel::core::stringw> faces, const kel::core::stringw& arialMatch);

    const std::vector<kel::core::stringw>& getFaces() const { return faces; }
    // arialMatch when listed, else the first "Arial", else the first name
    // starting with "Arial", else 0; -1 for an empty list.
    int getDefaultIndex() const { return defaultIndex; }
    // The entry of a name (exact, else ignoring case), or -1.
    int find(const kel::core::stringw& name) const;
    // The entry to show for a font: the default for an empty name; the name's
    // own entry; else the entry of resolved (the face the system picks for a
    // family list); else the default, so a text command always has a face.
    int indexForFont(const kel::core::stringw& name, const kel::core::stringw& resolved) const;

private:
    std::vector<kel::core::stringw> faces;
    int defaultIndex = -1;
};

// Where the colour popup opens, in screen pixels: centred under its button,
// moved aside (at most half its width) when it would cover the avoided point
// (the caret or the selected node's centre), kept over the tab, then on the
// display. The y position is never adjusted.
struct SColorPopupPlacement {
    kel::s32 buttonX = 0, buttonY = 0, buttonWidth = 0, buttonHeight = 0;
    kel::s32 popupWidth = 0, popupHeight = 0;
    bool hasAvoidedPoint = false;
    kel::s32 avoidedX = 0, avoidedY = 0;
    kel::s32 tabX = 0, tabWidth = 0;
    // An empty display (a side not positive) is not kept to.
    kel::s32 displayX = 0, displayY = 0, displayWidth = 0, displayHeight = 0;
};
void placeColorPopup(const SColorPopupPlacement& in, kel::s32& x, kel::s32& y);
