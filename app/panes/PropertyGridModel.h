#pragma once
// What the property window shows and writes, without the grid: the rows made
// from the attribute set of the primary selected element (or of the element
// it hands property editing to), and the write-back of an edited value.
//
// Rows: a read-only "Type" row first, then one row per attribute in the
// set's order, each with the kind of editor its attribute type gets; an
// attribute type without an editor still has a row of kind None, so a row's
// position is always its attribute's index. A row may open a category.
//
// Write-back: every edit is one undo step, whose undo and redo give back the
// whole element: what its setters record while reading the edited set (the
// runs of its text, a line's waypoints), and a snapshot around them of the
// attributes it keeps besides. The edited attribute is then copied, by name and through
// its text form, to every other selected node that has one, in the same step.
// An edit that arrives while an undo or redo is applied is dropped (the grid
// is rebuilt from the element afterwards). Colours picked live in the popup
// fold into the previous step when they follow within a second.
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "editor/EditOutcome.h"

namespace kel {
namespace io {
class IAttributes;
}
} // namespace kel

class SelectionModel;
class UndoManager;
class WebHierarchicalElement;

enum class PropertyRowKind {
    None,     // an attribute type without an editor
    Type,     // the read-only "Type" row
    Int,
    Float,
    Bool,     // shown as a check box
    Enum,     // choices in literal order
    Color,    // six hexadecimal digits (red, green, blue) with a swatch and the colour popup
    Text,     // one line of text: strings and the text forms of points, rectangles, binaries
    LongText, // the node's "Text", with a multi-line editor
    FileName, // an image file name, with a file chooser
};

struct SPropertyRow {
    PropertyRowKind kind = PropertyRowKind::None;
    kel::core::stringw label;
    // Not empty: a category row with this label goes right before this row,
    // and the rows after it belong to it.
    kel::core::stringw category;
    kel::s32 number = 0;   // Int; Enum: the position of the current literal, -1 when it is not in the list
    kel::f64 real = 0.0;   // Float
    bool flag = false;     // Bool
    kel::core::stringw text; // Text, LongText, FileName, Type
    // A Text row of several numbers (a position, a size, a rectangle, a
    // vector): how many, and whether they are whole. 0 for any other row.
    kel::u32 numbers = 0;
    bool wholeNumbers = false;
    // A node's Size row: the smallest width and height the node takes. The
    // whole numbers of every other row may be negative.
    bool nodeSize = false;
    kel::core::dimension2d<kel::s32> minimumSize{0, 0};
    // An Int row, or a Text row of several whole numbers: the smallest and
    // largest number it takes, for each of its numbers. Its attribute cuts a
    // number beyond them to the nearer end as it reads it. Without a range of
    // the element's own, what an int holds, and for a row of several the
    // whole numbers stored as typed.
    kel::s32 lowest = std::numeric_limits<kel::s32>::min();
    kel::s32 highest = std::numeric_limits<kel::s32>::max();
    kel::video::SColor colour{0xFF000000}; // Color
    kel::core::dynarray<kel::core::stringw> choices; // Enum
};

class PropertyGridModel {
public:
    using AttributesRef = kel::RefPtr<kel::io::IAttributes>;

    // Reads the selection at every call; it must outlive the model.
    explicit PropertyGridModel(const SelectionModel& selection);

    // The primary selected element, or its selection proxy when it hands
    // property editing on; null when there is none.
    WebHierarchicalElement* getTarget() const;
    // A new set with the target's attributes in the property-window form;
    // null without a target.
    AttributesRef getElementAttributes() const;

    // The "Type" row of the target, then one row per attribute; empty
    // without a target.
    std::vector<SPropertyRow> buildRows() const;
    static SPropertyRow makeTypeRow(WebHierarchicalElement* target);
    // One row per attribute of the set, in order.
    static void appendAttributeRows(kel::io::IAttributes* attributes, std::vector<SPropertyRow>& rows);
    // True when two row lists differ at most in their values: the same rows
    // of the same kinds, labels, categories and choices, in the same order.
    // A grid showing one then needs only its values changed to show the other.
    static bool sameRowLayout(const std::vector<SPropertyRow>& a, const std::vector<SPropertyRow>& b);

    // ---- Edits of the attribute at index (the row's position after the
    // "Type" row). Each is one undo step followed by the copy to the other
    // selected nodes, and answers with what the views show again: the trees,
    // the pages, the native text control and this window. Empty (and nothing
    // changed) without a target, for an index out of range or for a value the
    // attribute's type does not take.
    SEditOutcome editInt(kel::s32 index, kel::s32 value);
    SEditOutcome editFloat(kel::s32 index, kel::f64 value);
    SEditOutcome editBool(kel::s32 index, bool value);
    // The literal at position; choosing the first line style on a connector
    // first removes its waypoints, as a step of its own.
    SEditOutcome editChoice(kel::s32 index, kel::s32 position);
    // A colour typed into a colour row; a multi-polygon node switches to the
    // user's colours.
    SEditOutcome editColour(kel::s32 index, kel::video::SColor colour);
    // Strings, and the text forms of the other kinds.
    SEditOutcome editText(kel::s32 index, const kel::core::stringw& text);
    // A colour picked in the popup for the attribute called name (index may
    // be -1: then nothing is copied or merged). Steps of the same attribute
    // within 1000 ms merge. While the popup is open only the pages are drawn
    // again: the outcome asks for a redraw. Empty without a target.
    SEditOutcome pickColour(kel::s32 index, const char* name, kel::video::SColor colour);

    // The write-back itself: edited is the target's set with the change made
    // at index (-1 for none). colourTyped: a colour was typed into a colour
    // row. merge: fold into the previous step when only this attribute
    // differs and it is at most 1000 ms older.
    void applyAttributes(kel::io::IAttributes* edited, kel::s32 index, bool colourTyped, bool merge);

    // ---- Names and labels
    // The translated label of an attribute name, else the name itself.
    static kel::core::stringw propertyLabel(const char* name);
    // Every label a row may carry, in the language loaded: the "Type" row's
    // and those of the attributes the window shows, for the label column to
    // be wide enough from the start.
    static std::vector<kel::core::stringw> everyRowLabel();
    // The attribute name behind a row label: the untranslated name, else the
    // label with every non-ASCII character made "_".
    static std::string attributeNameOfLabel(const kel::core::stringw& label);
    // "Image", "ImageName" and "BackgroundImage" hold image file names.
    static bool isFileAttribute(const char* name);
    // Whether text typed into row is one the row takes as it stands: for a
    // row of several numbers, exactly that many numbers (whole ones where
    // they are whole), apart by commas or spaces, each one the attribute
    // stores as typed: a digit before any "."; a whole number within the
    // row's range, a fraction within the range of a float; a node's Size no
    // smaller than its minimum. For an Int row, a whole number (a sign and
    // digits) within its range. For a colour row, the form it shows: six
    // hexadecimal digits of either case, spaces around allowed. The
    // attribute itself reads such a text leniently (skipping what is not a
    // number, zero or black for what is missing, the nearest it holds for
    // what is beyond), as files and the clipboard need; a typed text must
    // say what it means. True for every other row.
    static bool takesTypedText(const SPropertyRow& row, const kel::core::stringw& text);
    // What the user is told of text typed into the row labelled label that
    // the row cannot take; a long text is shown by its beginning.
    static kel::core::stringw refusedValueMessage(const kel::core::stringw& label, const kel::core::stringw& typed);
    // What the user is told of text typed into the row labelled label that
    // could not be entered because the element it was typed for has gone
    // from the document.
    static kel::core::stringw droppedValueMessage(const kel::core::stringw& label, const kel::core::stringw& typed);
    // The refusal for row, followed by what the row takes where that can be
    // said: for a node's Size typed smaller than the node takes, the
    // smallest it takes as "width, height"; for a number beyond the row's
    // range, its smallest and largest; for a colour row, the form of a
    // colour.
    static kel::core::stringw refusedValueMessage(const SPropertyRow& row, const kel::core::stringw& typed);

    // The largest whole number a row takes, either sign: the attribute reads
    // every number through a float, which holds each whole number up to this
    // one exactly and rounds those beyond.
    static constexpr kel::s32 kLargestWholeNumber = 1 << 24;

    // How long two colour picks may lie apart and still undo as one step.
    static constexpr kel::s32 kMergeMilliseconds = 1000;

private:
    // The attributes of the target with the value at index replaced by
    // write(set); false when there is no target, the index is out of range
    // or the attribute's type is not one of types.
    template <class Write>
    SEditOutcome edit(kel::s32 index, std::initializer_list<kel::s32> types, bool colourTyped, Write write);
    // Waypoints of the selected connector go when its style becomes the
    // first one, in an undo step of their own.
    void applyLineStyleRule(kel::io::IAttributes* attributes, kel::s32 index);
    // True when some node changed.
    bool copyToSelectedNodes(WebHierarchicalElement* target, const char* name, const kel::core::stringw& value,
                             bool colourTyped, UndoManager* undo);

    const SelectionModel& selection;
};
