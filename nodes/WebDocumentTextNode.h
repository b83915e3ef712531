#pragma once
// Rich text on a page: a visual node whose children are runs (WebTextSpan), each
// with one font, and inline nodes placed in the text flow. Characters count the
// runs' characters in child order, an inline node counting as one character
// without text. Every layout cuts the runs into blocks (pieces that are never
// broken), places them on lines, aligns the lines and places the caret; drawing,
// hit tests and the caret read those blocks, which point into the tree without
// holding it and are valid only until the tree changes and is laid out again.
//
// The node is also the base of the shape node, the table cell, the mind-map topic
// and the multi-polygon node, which change its behaviour only through the hooks
// at the end of the virtual interface.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "document/WebDocumentNode.h"
#include "render/SFontStyle.h"
#include "render/TextPieceMemo.h"
#include "render/WebTextAttributesChangeAccess.h"

class WebTextSpan;
class WebHyperlinkData;

class WebDocumentTextNode : public WebDocumentNode, public WebTextAttributesChangeAccess {
public:
    // Values a block reads from its run as the last flow left it (see SFlowedRun). Blocks
    // hold no copies: a page laid out the first time would make two buffers per block,
    // a fifth of its layout.
    template <typename T>
    class SPiece {
    public:
        SPiece() = default;
        SPiece(const T* first, kel::u32 count) : values(first), count(count) {}
        kel::u32 size() const { return count; }
        bool empty() const { return count == 0; }
        const T& operator[](kel::u32 i) const { return values[i]; }
        const T* begin() const { return values; }
        const T* end() const { return values + count; }

    private:
        const T* values = nullptr;
        kel::u32 count = 0;
    };

    // One laid-out piece of text, or one inline node. Positions are relative to
    // the node's layout position. Valid until the node flows its text again.
    struct SUnbreakableTextBlock {
        WebDocumentNode* element = nullptr; // the inline node; null for text
        WebTextSpan* span = nullptr;        // the run of a text block; null for an inline block
        SPiece<wchar_t> text;               // a separator that ends the piece belongs to it
        kel::core::position2d<kel::s32> position{0, 0};
        kel::core::dimension2d<kel::s32> size{0, 0};
        SPiece<kel::s32> widths; // per character; may be empty
        kel::s32 firstChar = -1;
        kel::s32 line = 0;
        bool hyperlink = false; // drawn with the run's link look
        bool wrapped = false;   // starts a line broken because the text did not fit
        kel::u32 sourceStart = 0; // where the piece starts in its run's text
        kel::u32 run = 0;         // its run's place in flow order
        // What the renderer keeps of the drawn piece (its glyphs as measuring shaped them).
        mutable STextPieceMemo memo;
        // Continues the block before it: a word (or a run that stays on one line) too
        // long for one block goes in pieces of paragraphStretches::kMaxLength at most,
        // with no line break and no justified gap between them.
        bool joined = false;

        kel::s32 getCharCount() const { return span ? static_cast<kel::s32>(text.size()) : 1; }
    };

    // Caret keys handed to handleKeyCommand.
    enum EKeyCommand : kel::s32 {
        KEY_LEFT = 1,
        KEY_RIGHT = 2,
        KEY_UP = 3,
        KEY_DOWN = 4,
        KEY_DELETE = 5,
        KEY_BACKSPACE = 6,
        KEY_RETURN = 7,
        KEY_HOME = 8,
        KEY_END = 9
    };

    // 150 x 40, no border, no background.
    WebDocumentTextNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentTextNode() override;

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // In the property-window form the whole text comes first as "Text"; reading a
    // different "Text" replaces all text as one undoable change.
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    // Attributes and internal state; the runs are copied by the caller.
    WebHierarchicalElement* clone() override;
    void copyInternalStateTo(WebHierarchicalElement* target) override;

    void layout(WebRenderer* renderer, kel::s32* pass, WebDocumentNode* parent) override;
    void draw(WebRenderer* renderer) override;
    bool beginTextEditing(kel::s32 x, kel::s32 y) override;
    bool endTextEditing() override;
    bool placeCaretAt(kel::s32 x, kel::s32 y) override;
    WebTextAttributesChangeAccess* getTextAttributesChangeAccess() override;

    // --- operations ---
    virtual bool handleCharacter(wchar_t ch, bool ctrl, bool shift);
    // Always true.
    virtual bool handleKeyCommand(kel::s32 command, bool ctrl, bool shift);
    virtual void endMouseSelection();
    virtual bool selectWordAt(kel::s32 x, kel::s32 y);
    virtual bool dragSelectionTo(kel::s32 x, kel::s32 y, bool buttonDown);
    virtual bool isMouseSelecting() const;
    // The caret on the page, one unit wide.
    virtual kel::core::rect<kel::s32> getCaretRect() const;
    virtual kel::s32 getCaretPosition() const;
    // Clamped to 0 .. text length.
    virtual void setCaretPosition(kel::s32 index);
    virtual bool hasSelection() const;
    void getSelectionFont(SFontStyle& out) override;
    using WebTextAttributesChangeAccess::changeTextAttributes;
    void changeTextAttributes(UndoManager* undoManager, bool wholeText, const char* fontName, bool setFontName,
                              kel::s32 size, bool setSize, bool bold, bool setBold, bool italic, bool setItalic,
                              bool underline, bool setUnderline, kel::s32 alignment, bool setAlignment,
                              kel::video::SColor colour, bool setColour, WebHyperlinkData* hyperlink,
                              bool setHyperlink) override;

    // --- hooks ---
    // Enter inserts a line break and layout may break lines.
    virtual bool allowsLineBreaks() const;
    // Lines wrap at the node's layout width.
    virtual bool wrapsAtNodeWidth() const;
    // Paragraph alignment of the first run typed into the node (SFontStyle::ALIGN_LEFT).
    virtual kel::u32 getDefaultAlignment() const;
    virtual bool supportsAlignment() const;
    // Text is clipped to the node while not edited.
    virtual bool clipsText() const;
    // Called after every text layout.
    virtual void onTextLaidOut();
    // Called after background and border are drawn.
    virtual void drawDecorations(WebRenderer* renderer);
    // 0 top, 1 centre, 2 bottom.
    virtual kel::s32 getTextVerticalAlignment() const;

    // --- text and characters ---
    kel::core::stringw getText();
    // Characters start <= i < end; an inline node counts one and adds nothing.
    kel::core::stringw getTextRange(kel::s32 start, kel::s32 end);
    kel::s32 getTextLength() const { return textLength; }
    // A child that stands in the text as one character: a node placed in the flow.
    static bool isFlowNode(WebHierarchicalElement* child);
    kel::core::stringw getSelectedText();
    kel::core::stringw getSelectedTextRange();
    WebHyperlinkData* getHyperlinkAtCaret();
    const SFontStyle& getDefaultFont() const { return defaultFont; }
    void setDefaultFont(const SFontStyle& font) { defaultFont = font; }
    // The child at a character index. For removal a run covers its characters and
    // an inline node its one index; for insertion a run also covers its end, and an
    // inline node is found up to one after it (with the following run, at its start,
    // when there is one). Every output is written: null, null, 0 when nothing matches.
    void findChildAtCharIndex(kel::s32 index, WebTextSpan** span, WebDocumentNode** flowNode, kel::s32* offset,
                              bool forInsert);
    void clearSelection();
    void restartCaretBlink();
    kel::s32 getSelectionStart() const { return selectionStart; }
    kel::s32 getSelectionEnd() const { return selectionEnd; }
    void setSelection(kel::s32 start, kel::s32 end);

    // --- layout and geometry ---
    void layoutTextFlow(WebRenderer* renderer);
    void alignLines();
    // Alignment of the block's run's own font; SFontStyle::ALIGN_LEFT for an inline block.
    kel::u32 getBlockAlignment(const SUnbreakableTextBlock& block) const;
    kel::s32 getTextBlockHeight() const;
    void updateCaretGeometry();
    void getEndCaretPosition(kel::core::position2d<kel::s32>& top, kel::core::position2d<kel::s32>& bottom,
                             kel::s32& line) const;
    void placeCaretAtEnd();
    kel::core::rect<kel::s32> getTextBounds() const;
    // Where a press counts as one on the text (to edit it) rather than on
    // the node's margin (to move it): the text bounds, and for an empty text
    // also the middle half of the node each way, as there is nothing to aim at.
    kel::core::rect<kel::s32> getTextPressBounds() const;
    // Page coordinates. False above the text (index unchanged).
    bool charIndexFromPoint(kel::s32 x, kel::s32 y, kel::s32& index) const;
    bool isPointInSelection(kel::s32 x, kel::s32 y) const;
    const kel::core::dynarray<SUnbreakableTextBlock>& getBlocks() const { return blocks; }
    kel::s32 getCaretLine() const { return caretLine; }
    const kel::core::position2d<kel::s32>& getCaretTop() const { return caretTop; }
    const kel::core::position2d<kel::s32>& getCaretBottom() const { return caretBottom; }
    bool hasNodeLink() const { return nodeLink; }

    // --- editing ---
    // The text put in at index, in the run there (NUL units left out). The caret
    // and the selection stay where they were, at the same indices, whatever text
    // now lies behind them: a caller that types moves them itself
    // (insertCharacter, insertTextAtCaret). False when nothing could go in.
    bool insertText(const kel::core::stringw& text, kel::s32 index, UndoManager* undo);
    // One character put in at index as typing puts it: a caret at or after
    // index stays behind the same text, so it ends up past the character.
    bool insertCharacter(wchar_t ch, kel::s32 index, UndoManager* undo);
    // Moves the runs and inline nodes of source, formatting and all, to the
    // end of this text, on a line of their own when this text is not empty;
    // source keeps no text. Nothing happens when source has none.
    void appendTextOf(WebDocumentTextNode& source, UndoManager* undo);
    // True when all count characters were removed.
    bool deleteText(kel::s32 start, kel::s32 count, UndoManager* undo);
    void deleteAllText(UndoManager* undo);
    void deleteSelection(UndoManager* undo);
    bool insertTextAtCaret(const kel::core::stringw& text);
    // Characters inserted: a run's length, 1 for anything else, 0 for null.
    kel::s32 insertElementAtCharIndex(WebHierarchicalElement* element, kel::s32 index, UndoManager* undo);
    void removeNonFlowChildNodes(UndoManager* undo);
    void getSelectionOrCaretRange(kel::s32& start, kel::s32& end, bool forStyle) const;
    // The selection's ends in order, kept inside 0 .. text length.
    void getClampedSelection(kel::s32& lo, kel::s32& hi) const;
    void selectAll();
    bool setCaretFromPoint(kel::s32 x, kel::s32 y);
    void extendSelection(kel::s32 anchor, kel::s32 newCaret);
    void moveCaretByLines(kel::s32 delta);
    void getLineCharRange(kel::s32 line, kel::s32& start, kel::s32& end) const;

    // --- formatting ---
    void applyFontChanges(SFontStyle& font, const char* fontName, bool setFontName, kel::s32 size, bool setSize,
                          bool bold, bool setBold, bool italic, bool setItalic, bool underline, bool setUnderline,
                          kel::s32 alignment, bool setAlignment, kel::video::SColor colour, bool setColour) const;
    // The same with the changes named; a hyperlink among them is not a font change and is left out.
    void applyFontChanges(SFontStyle& font, const STextAttributeChanges& changes) const;
    void getFirstSpanFont(SFontStyle& out) const;
    static kel::core::stringw clippedSubstring(const kel::core::stringw& text, kel::s32 start, kel::s32 count);

protected:
    // Drops the laid-out blocks, which point into the runs, for a node that
    // stops being laid out for a while; the next text flow makes them again.
    void discardTextBlocks()
    {
        blocks.clear();
        flowedRuns.clear();
        lastFlow.valid = false;
    }

    // Text bounds of an empty text are at least this wide (topics use 5).
    kel::s32 emptyMinimumWidth = 10;

private:
    // The pen, line and counters of one text flow.
    struct FlowState;
    // A run as the last flow placed it.
    struct SFlowedRun;
    // Inline (defined with the flow): these run for every block of every flow.
    inline SUnbreakableTextBlock& nextBlock(FlowState& state);
    // A new block after the last; placed counts it.
    inline SUnbreakableTextBlock& appendBlock(kel::u32& placed);
    // Room for more blocks, grown twofold as appending would.
    void growBlocks();
    // Room for the blocks the run text may still be cut into (cutCount stretch ends
    // inside paragraphs): a list grown block by block copies every block before at
    // each growth, and a node laid out the first time has no list yet.
    void reserveBlocks(const FlowState& state, const kel::core::stringw& text, kel::u32 cutCount);
    // Where the run's text is as in its last flow (keptPrefix, keptSuffix, shift).
    void compareWithLastFlow(FlowState& state, const WebTextSpan* span, const kel::core::stringw& text);
    // Takes the widths over, leaving the run's last widths in their place for their room.
    void rememberFlowedRun(FlowState& state, WebTextSpan* span, const kel::core::stringw& text,
                           kel::core::dynarray<kel::s32>& widths, kel::u64 revision, const SFontStyle& font,
                           kel::u32 alignment, bool link);
    // Places characters [start, start + count) of the run being flowed as one text block,
    // with widthCount of their widths.
    inline SUnbreakableTextBlock& placeTextBlock(FlowState& state, WebTextSpan* span, bool link, kel::u32 start,
                                                 kel::u32 count, kel::s32 width, kel::s32 height, kel::u32 widthCount);
    // Points the text blocks at their runs' text and widths, once the flow has remembered
    // every run: the runs do not move after that.
    void pointBlocksAtRuns();
    void flowSpan(FlowState& state, WebTextSpan* span, WebRenderer* renderer);
    void flowInlineNode(FlowState& state, WebDocumentNode* child);
    // One stretch of a run as measured: characters [from, to) and its height.
    struct SMeasuredStretch {
        kel::u32 from, to;
        kel::s32 height;
    };
    // The widths of a text paragraph by paragraph (a line break 0 wide), each long
    // paragraph in stretches; cuts receives the end of every stretch that ends inside
    // a paragraph, stretches every stretch. A stretch the last flow of the run
    // measured under the same revision and font, where the text has not changed,
    // takes its widths from that flow (keptFrom). The height of one line.
    kel::s32 measureParagraphs(WebRenderer* renderer, const kel::core::stringw& text, const SFontStyle& font,
                               kel::core::dynarray<kel::s32>& widths, kel::core::dynarray<kel::u32>& cuts,
                               std::vector<SMeasuredStretch>& stretches, const FlowState& state,
                               const SFlowedRun* keptFrom);
    // In its own undo step: deletes the selection (caret to its start), or else the one
    // character at start. True only when that one character was deleted.
    bool deleteSelectedOr(kel::s32 start, bool& deleted);
    // Replaces a run that reaches beyond [from, to) (offsets in its text) by up to three
    // runs: before, the changed middle, after.
    void splitRun(WebTextSpan* run, kel::s32 from, kel::s32 to, const SFontStyle& changedFont,
                  WebHyperlinkData* hyperlink, bool setHyperlink, UndoManager* undo);
    // Joins neighbouring runs that look the same.
    void mergeEqualRuns(UndoManager* undo);
    void drawSelection(WebRenderer* renderer, kel::s32 lo, kel::s32 hi);
    void drawBlocks(WebRenderer* renderer);
    // The block's rectangle on the page.
    kel::core::rect<kel::s32> blockArea(kel::u32 index) const;
    // Whether every piece of text lies within the node's rectangle, so that a clip to
    // it would cut nothing: its line box, or else its ink as the renderer draws it.
    bool textWithinBox(WebRenderer* renderer) const;
    // How drawBlocks draws a text block: the run's text, the font, and how many units
    // from the block's start (a line break at its end stays out); 0 units for none.
    struct SDrawnPiece {
        const kel::core::stringw* source = nullptr;
        SFontStyle font;
        kel::u32 length = 0;
    };
    SDrawnPiece drawnPieceOf(const SUnbreakableTextBlock& block) const;
    void drawCaret(WebRenderer* renderer);
    // Node-relative rectangles of the selected characters [lo, hi): one per block
    // that holds some (a whole inline block when it meets the range).
    void getSelectionRects(kel::s32 lo, kel::s32 hi, std::vector<kel::core::rect<kel::s32>>& out) const;

    kel::core::dynarray<SUnbreakableTextBlock> blocks;
    // Widths and stretch ends of the run being flowed; kept for their room.
    kel::core::dynarray<kel::s32> flowWidths;
    kel::core::dynarray<kel::u32> flowCuts;
    // Each run's text and widths as the last flow placed them, in flow order: the
    // blocks read their pieces from here, so flowing a long text again copies no piece
    // (for a paragraph of a million characters that took most of every layout).
    // Under a measure revision other than 0 its stretches' widths serve again.
    struct SFlowedRun {
        // Written out, not defaulted: clang does not count a nested struct with member
        // defaults as default-constructible inside the enclosing class, which the
        // optional below needs.
        SFlowedRun() {}
        // Keeps the text and what of the font decides its measures.
        void remember(const SFontStyle& runFont, const wchar_t* runText, std::size_t length);
        const wchar_t* textData() const { return chars.const_pointer(); }
        kel::u32 textSize() const { return textLength; }
        bool sameText(const kel::core::stringw& now) const;
        // As the font compares with ==: size, style bits and name.
        bool sameFont(const SFontStyle& now) const;

        const WebTextSpan* span = nullptr;
        kel::core::dynarray<kel::s32> widths;
        kel::u64 revision = 0;
        kel::u32 alignment = 0;
        bool link = false;
        std::vector<SMeasuredStretch> stretches;

    private:
        // The text, and after it the font's name: one buffer for both, as every
        // node's first layout makes one run.
        kel::core::dynarray<wchar_t> chars;
        kel::u32 textLength = 0;
        kel::s32 fontSize = 0;
        kel::u32 fontStyle = 0;
    };
    // The runs in flow order. The first is held in place: most nodes have one run, and
    // a list of its own would cost every node a buffer more at its first layout.
    class FlowedRuns {
    public:
        std::size_t size() const { return first ? 1 + more.size() : 0; }
        SFlowedRun& operator[](std::size_t i) { return i == 0 ? *first : more[i - 1]; }
        const SFlowedRun& operator[](std::size_t i) const { return i == 0 ? *first : more[i - 1]; }
        // Room for count runs in all.
        void reserve(std::size_t count)
        {
            if (count > 1 && more.capacity() < count - 1)
                more.reserve(count - 1);
        }
        void append()
        {
            if (!first)
                first.emplace();
            else
                more.emplace_back();
        }
        // Keeps the first count runs.
        void keep(std::size_t count)
        {
            if (count == 0)
                clear();
            else if (count - 1 < more.size())
                more.resize(count - 1);
        }
        void clear()
        {
            first.reset();
            more.clear();
        }

    private:
        std::optional<SFlowedRun> first;
        std::vector<SFlowedRun> more;
    };
    FlowedRuns flowedRuns;
    std::vector<SMeasuredStretch> flowStretches;
    // What else the last flow went by, and the size it left the node with. When all
    // of it and every run hold, the blocks are what flowing again would make: a page
    // painted again with nothing changed lays a long text out without flowing it.
    struct SFlowInputs {
        bool valid = false;
        kel::core::dimension2d<kel::s32> size{0, 0};
        kel::core::dimension2d<kel::s32> sizeAfter{0, 0};
        bool breaks = false;
        bool wraps = false;
        kel::s32 verticalAlignment = 0;
    };
    SFlowInputs lastFlow;
    // Whether flowing again under renderer would give the blocks there are.
    bool lastFlowStillHolds(WebRenderer* renderer);
    kel::s32 caret = 0;
    kel::s32 selectionStart = -1;
    kel::s32 selectionEnd = -1;
    kel::u32 blinkStart = 0;
    kel::core::position2d<kel::s32> caretTop{0, 0};
    kel::core::position2d<kel::s32> caretBottom{0, 0};
    kel::s32 textLength = 0;
    kel::s32 caretLine = 0;
    SFontStyle defaultFont;
    bool nodeLink = false;
    bool mouseSelecting = false;
    bool runCreated = false;
};
