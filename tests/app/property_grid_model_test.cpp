/*
 * Exercises the model that turns the selected element's attributes into property rows and writes
 * edits back to the selected nodes as undo steps. The fixture builds the model on a
 * SelectionModel, so a test first sets the selection, then looks an attribute up by name, edits it
 * by its index and reads the row again. Row 0 of a target is its Type row, which puts attribute i
 * at row i + 1; rows appended straight from an attribute set have no such offset. Rules for typed
 * texts, refusal messages, labels and row layouts are static functions, so several tests call them
 * on sets or rows made by hand, without a selection.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/panes/PropertyGridModel.h"
#include "core/IAttributes.h"
#include "core/IKelXMLReader.h"
#include "dialogs/colorModel.h"
#include "document/IUndoHost.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebElementFactory.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PageFixture.h"
#include "tests/support/UndoContract.h"

using kel::core::stringw;
using kel::video::SColor;

namespace {

// Gives gtest a type that it compares by content and can print; two bare wide pointers would be
// compared by address.
std::wstring wide(const stringw& text)
{
    return text.c_str();
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// new row kind; a value outside the named kinds falls through to "?".
const char* kindName(PropertyRowKind kind)
{
    switch (kind) {
    case PropertyRowKind::None: return "none";
    case PropertyRowKind::Type: return "type";
    case PropertyRowKind::Int: return "int";
    case PropertyRowKind::Float: return "float";
    case PropertyRowKind::Bool: return "bool";
    case PropertyRowKind::Enum: return "enum";
    case PropertyRowKind::Color: return "colour";
    case PropertyRowKind::Text: return "text";
    case PropertyRowKind::LongText: return "long text";
    case PropertyRowKind::FileName: return "file";
    }
    return "?";
}

// An ASCII text as a narrow string ('?' for anything else).
std::string ascii(const stringw& text)
{
    std::string out;
    // The lower bound matters where wchar_t is signed: a negative value would otherwise pass the
    // test against 128. A zero character becomes '?' too, so the result has one char for each
    // character of the input.
    for (kel::u32 i = 0; i < text.size(); ++i)
        out += text[i] > 0 && text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return out;
}

// "[category] label: kind" per row.
std::vector<std::string> describe(const std::vector<SPropertyRow>& rows)
{
    std::vector<std::string> lines;
    for (const SPropertyRow& row : rows) {
        // A row with an empty category gets no bracket at all. In the expected lists the prefix
        // therefore marks just the row that carries the category text, as BackgroundMode does,
        // while the rows after it stay bare.
        const std::string category = row.category.empty() ? "" : "[" + ascii(row.category) + "] ";
        lines.push_back(category + ascii(row.label) + ": " + kindName(row.kind));
    }
    return lines;
}

// Adds a selection, a model reading it and lookups by attribute name to the page and undo manager
// of PageFixture.
class PropertyGridModelTest : public PageFixture {
protected:
    PropertyGridModelTest() : model(selection) {}
    // A derived destructor body runs before the members and the base fixture are destroyed, so the
    // selection no longer refers to any node by then.
    ~PropertyGridModelTest() override { selection.Clear(); }

    // Creates a node under the fixture's page; args follow the parent and a null second argument.
    template <class Node, class... Args>
    Node* make(Args... args)
    {
        Node* node = new Node(page, nullptr, args...);
        // Gives up the reference that came with new. The tests go on using the raw pointer, so
        // they rely on the page holding the node from its construction on.
        node->drop();
        return node;
    }

    // The attribute index of name in the target's property-window set.
    kel::s32 indexOf(const char* name) const
    {
        // The set is fetched anew at each call, so the index fits the element selected now. An
        // index kept across a change of selection may name a different attribute. Without a target
        // the result is -1, which the edit methods refuse.
        PropertyGridModel::AttributesRef set = model.getElementAttributes();
        return set ? set->findAttribute(name) : -1;
    }

    // The row of the attribute called name (the "Type" row is row 0).
    SPropertyRow rowOf(const char* name) const
    {
        const kel::s32 index = indexOf(name);
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing name is
        // recorded as a failure and the last line returns a default row instead of reading outside
        // the vector.
        EXPECT_GE(index, 0) << name;
        const std::vector<SPropertyRow> rows = model.buildRows();
        // Skips the Type row: attribute 0 is found in row 1. The rows are rebuilt for each call,
        // so a value read after an edit or an undo is the current one.
        return index >= 0 ? rows[static_cast<std::size_t>(index) + 1] : SPropertyRow();
    }

    kel::u32 steps() const { return undo->getUndoStepCount(); }

    // Must stay declared before model: members are initialised in declaration order, and the
    // model's constructor is given the selection.
    SelectionModel selection;
    PropertyGridModel model;
};

} // namespace

// Checks the complete row list of one shape, then picks single rows of a line and the page. The
// same model serves all three, since it follows the selection rather than being built for one
// element.
TEST_F(PropertyGridModelTest, RowsOfAShapeALineAndAPage)
{
    WebDocumentShapeNode* shape = make<WebDocumentShapeNode>(ETI_SHAPE);
    shape->insertText(L"Hello", 0, nullptr);
    selection.SetSelectedElement(shape, true);
    const std::vector<SPropertyRow> rows = model.buildRows();
    // Compares order, labels, kinds and categories in one go; a row added, dropped or moved for a
    // plain shape fails here with both lists printed.
    EXPECT_EQ(describe(rows), (std::vector<std::string>{
                                  "Type: type", "ShapeType: enum", "BorderRadius: int", "UseShadow: bool",
                                  "Text: long text",
                                  "[Background & Border] BackgroundMode: enum", "BackgroundColor: colour",
                                  "BorderWidth: int", "BorderColor: colour", "Position: text", "Size: text"}));
    EXPECT_EQ(wide(rows[0].text), L"Shape");
    EXPECT_EQ(wide(rowOf("Text").text), L"Hello");
    EXPECT_EQ(rowOf("ShapeType").choices.size(), 5u);
    // Its Size row knows the smallest size the shape takes; Position has no
    // smallest.
    EXPECT_TRUE(rowOf("Size").nodeSize);
    // The limit comes from the node itself and not from a constant, so the expected value is asked
    // from the shape too.
    EXPECT_EQ(rowOf("Size").minimumSize, shape->getMinimumSize());
    EXPECT_FALSE(rowOf("Position").nodeSize);

    WebDocumentLineNode* line = make<WebDocumentLineNode>(ETI_LINE);
    line->setWidth(3, nullptr);
    selection.SetSelectedElement(line, true);
    EXPECT_EQ(wide(model.buildRows()[0].text), L"Line");
    const SPropertyRow style = rowOf("LineStyle");
    EXPECT_EQ(style.kind, PropertyRowKind::Enum);
    // For an enum row the number is an index into choices: 0 here, and choices[0] is "Direct".
    EXPECT_EQ(style.number, 0);
    ASSERT_FALSE(style.choices.empty());
    EXPECT_EQ(wide(style.choices[0]), L"Direct");
    EXPECT_EQ(rowOf("Width").number, 3);
    EXPECT_EQ(rowOf("Color").kind, PropertyRowKind::Color);

    page->setName(L"Plan");
    selection.SetSelectedElement(page, true);
    const std::vector<SPropertyRow> pageRows = model.buildRows();
    EXPECT_EQ(wide(pageRows[0].text), L"Diagram");
    EXPECT_EQ(wide(rowOf("Name").text), L"Plan");
    EXPECT_EQ(wide(rowOf("BackgroundMode").category), L"Background & Border");

    // A text node that holds other nodes is named so; a shape that does stays a shape.
    WebDocumentTextNode* container = make<WebDocumentTextNode>();
    container->setAcceptsDraggedLayoutChildren(true);
    // makeTypeRow is given the element directly, so the container need not be selected.
    EXPECT_EQ(wide(PropertyGridModel::makeTypeRow(container).text), L"Layout Container");
    shape->setAcceptsDraggedLayoutChildren(true);
    EXPECT_EQ(wide(PropertyGridModel::makeTypeRow(shape).text), L"Shape");

    // With nothing selected there is no target, and not even the Type row is built.
    selection.SetSelectedElement(nullptr, true);
    EXPECT_TRUE(model.buildRows().empty());
}

// Feeds one attribute of each sort into appendAttributeRows to pin which row kind it maps to,
// including the cases where no editor or no valid choice exists.
TEST_F(PropertyGridModelTest, RowsByAttributeType)
{
    PropertyGridModel::AttributesRef set = PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
    // The list carries no count; the null pointer ends it.
    const wchar_t* literals[] = {L"One", L"Two", nullptr};
    // "Three" is not among the literals, so its row reads -1, while "Two" in the next set is found
    // at index 1.
    set->addEnum("Missing", L"Three", literals);
    set->addEnum("Known", L"Two", literals);
    set->addColorf("Tint", kel::video::SColorf(1.0f, 0.0f, 0.0f, 0.5f));
    // ImageName and Caption are both wide strings. The name alone makes the first a file row and
    // leaves the second a text row.
    set->addStringW("ImageName", L"/tmp/a.png");
    set->addStringW("Caption", L"c");
    set->addRect("Area", kel::core::rect<kel::s32>(1, 2, 3, 4));
    set->addFloat("Scale", 1.5f);
    set->addMatrix("Transform", kel::core::matrix4());
    std::vector<SPropertyRow> rows;
    // No Type row is put in front here, so row i belongs to attribute i of the set and eight
    // attributes make eight rows.
    PropertyGridModel::appendAttributeRows(set.get(), rows);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].kind, PropertyRowKind::Enum);
    EXPECT_EQ(rows[0].number, -1); // no choice shown
    EXPECT_EQ(rows[1].number, 1);
    EXPECT_EQ(rows[2].kind, PropertyRowKind::Color);
    // The float colour's red of 1.0 arrives as 255 in the row's 8-bit colour.
    EXPECT_EQ(rows[2].colour.getRed(), 255u);
    EXPECT_EQ(rows[3].kind, PropertyRowKind::FileName);
    EXPECT_EQ(rows[4].kind, PropertyRowKind::Text);
    EXPECT_EQ(rows[5].kind, PropertyRowKind::Text);
    // A rectangle has no kind of its own and is shown in the text form the attribute gives, the
    // same text that a typed edit is written back from.
    EXPECT_EQ(wide(rows[5].text), wide(set->getStringWAt(5)));
    EXPECT_EQ(rows[6].kind, PropertyRowKind::Float);
    EXPECT_DOUBLE_EQ(rows[6].real, 1.5);
    // No editor, but the row keeps the later rows at their attribute's index.
    EXPECT_EQ(rows[7].kind, PropertyRowKind::None);
}

// Edits reach the whole selection, but as one undo step with a part for each node that was
// changed. Nodes without the attribute and edits that change nothing must leave no trace in the
// undo history.
TEST_F(PropertyGridModelTest, AnEditChangesEverySelectedNodeThatHasTheAttributeInOneStep)
{
    WebDocumentShapeNode* primary = make<WebDocumentShapeNode>(ETI_SHAPE);
    WebDocumentShapeNode* second = make<WebDocumentShapeNode>(ETI_SHAPE);
    WebDocumentTextNode* third = make<WebDocumentTextNode>();
    WebDocumentNodeNamedAnchor* anchor = make<WebDocumentNodeNamedAnchor>(); // has no border
    selection.SetSelectedElement(primary, true);
    selection.AddSelectedNode(second);
    selection.AddSelectedNode(third);
    selection.AddSelectedNode(anchor);
    // As after a toggle-click: the primary node is listed too, and is still written once.
    selection.AddSelectedNode(primary);
    // Gives one node a width set apart from the others, so an undo has to bring back the value of
    // each node and not one common value.
    third->setBorderWidth(2, nullptr);
    // If the width were 5 already, the edit would have nothing to record for this node and the
    // part count below would not hold.
    ASSERT_NE(primary->getBorderWidth(), 5);
    // The index passed to an edit belongs to the primary node's attributes. The anchor has no
    // BorderWidth, so its name is kept to show that the edit did not write into it.
    const std::wstring anchorName = wide(stringw(anchor->getName()));
    // Reads the nodes afresh at each call, which lets the contract check compare the state at
    // different moments.
    auto widths = [&] {
        return std::make_tuple(primary->getBorderWidth(), second->getBorderWidth(), third->getBorderWidth());
    };
    // The ASSERT inside returns from the lambda alone, so a refused edit is reported but does not
    // end the test by itself.
    EXPECT_TRUE(keepsUndoContract(undo, widths, [&](UndoManager*) { ASSERT_TRUE(model.editInt(indexOf("BorderWidth"), 5)); }))
        << "a new width";
    // Three parts for primary, second and third: the primary's second entry in the selection adds
    // none, and neither does the anchor.
    EXPECT_EQ(undo->getLastClosedStep()->getPartCount(), 3);
    EXPECT_EQ(widths(), std::make_tuple(5, 5, 5));
    EXPECT_EQ(wide(stringw(anchor->getName())), anchorName);

    // The text form carries values to the others: a position.
    auto positions = [&] { return std::make_tuple(second->getPosition().x, third->getPosition().y); };
    EXPECT_TRUE(keepsUndoContract(undo, positions, [&](UndoManager*) { ASSERT_TRUE(model.editText(indexOf("Position"), L"30, 40")); }))
        << "a position";
    EXPECT_EQ(positions(), std::make_tuple(30, 40));

    // Edits that cannot be made, or make nothing new, leave no step.
    struct Case {
        const char* what;
        // A callable instead of a plain value, because the cases call different edit methods and
        // look up their index only when run.
        std::function<void()> edit;
    };
    // The first four edits must be refused with false. The last one leaves its return value open,
    // since what counts there is that writing 5 over 5 records no step.
    const Case none[] = {
        {"no attribute", [&] { EXPECT_FALSE(model.editInt(-1, 3)); }},
        {"past the last attribute", [&] { EXPECT_FALSE(model.editInt(999, 3)); }},
        {"a number into a position", [&] { EXPECT_FALSE(model.editInt(indexOf("Position"), 3)); }},
        {"a choice past the literals", [&] { EXPECT_FALSE(model.editChoice(indexOf("ShapeType"), 99)); }},
        {"the same width again", [&] { model.editInt(indexOf("BorderWidth"), 5); }},
    };
    for (const Case& c : none)
        EXPECT_TRUE(keepsUndoContract(undo, widths, [&](UndoManager*) { c.edit(); }, UndoStep::None)) << c.what;
}

// The edit itself succeeds with 100000; the line's own reading of the attribute cuts it to 200.
// Refusing such a number is left to the check of typed text, which editInt does not go through.
TEST_F(PropertyGridModelTest, ValuesOutOfRangeAreClampedByTheElement)
{
    WebDocumentLineNode* line = make<WebDocumentLineNode>(ETI_LINE);
    selection.SetSelectedElement(line, true);
    ASSERT_TRUE(model.editInt(indexOf("Width"), 100000));
    EXPECT_EQ(rowOf("Width").number, 200);
}

// Runs the same edit on two styles that differ in the number of undo steps it takes, then walks
// back through these steps.
TEST_F(PropertyGridModelTest, DirectOnALineWithWaypointsRemovesThemAsAStepOfItsOwnFirst)
{
    // The waypoints go first, in a step of their own; then the style changes
    // in a second step. A polygonal line without waypoints already reads
    // Direct, so its style has nothing left to record, and one undo gives
    // the waypoints and the old style back: no step that undoes nothing.
    struct Case {
        const char* what;
        kel::s32 style;
        // Undo steps the edit to Direct is expected to add: one for removing the waypoints, and
        // one more if the style then still has to change.
        kel::u32 steps;
        // The choice the LineStyle row shows before the edit and again after the undo.
        const wchar_t* label;
    };
    const Case cases[] = {
        {"polygonal", WebDocumentLineNode::LINE_POLYGONAL, 1, L"Polygonal"},
        {"round corners", WebDocumentLineNode::LINE_ROUND_CORNERS, 2, L"Direct with round edges"},
    };
    // Turns the row's number into its choice text. Both are read anew, so the lambda shows the
    // line selected at the time of the call.
    auto style = [this] { return wide(rowOf("LineStyle").choices[static_cast<std::size_t>(rowOf("LineStyle").number)]); };
    for (const Case& c : cases) {
        WebDocumentLineNode* line = make<WebDocumentLineNode>(ETI_LINE);
        line->setFrom(0, 0, nullptr, nullptr);
        line->setTo(200, 0, nullptr, nullptr);
        line->addWaypoint(100, 50, nullptr);
        line->addWaypoint(150, 80, nullptr);
        line->setLineStyle(c.style, false, nullptr);
        layoutPage();
        selection.SetSelectedElement(line, true);
        ASSERT_EQ(line->countWaypoints(), 2) << c.what;
        ASSERT_EQ(style(), c.label) << c.what;
        // Counted per case, because the edit at the end of the first case stays in the undo
        // history when the second one starts.
        const kel::u32 before = steps();

        // Choice 0 is Direct, as the label check after the edit confirms.
        ASSERT_TRUE(model.editChoice(indexOf("LineStyle"), 0)) << c.what;
        EXPECT_EQ(steps(), before + c.steps) << c.what;
        EXPECT_EQ(line->countWaypoints(), 0) << c.what;
        EXPECT_EQ(style(), L"Direct") << c.what;
        // With round corners the last step holds the style alone, so the first undo brings the
        // label back while the waypoints are still gone. The polygonal line skips this: its single
        // step restores both, because its label depends on having waypoints.
        if (c.steps == 2) {
            undo->undo(); // the style
            EXPECT_EQ(line->countWaypoints(), 0) << c.what;
            EXPECT_EQ(style(), c.label) << c.what;
        }
        undo->undo(); // the waypoints
        EXPECT_EQ(line->countWaypoints(), 2) << c.what;
        EXPECT_EQ(style(), c.label) << c.what;

        // Another style keeps the waypoints.
        ASSERT_TRUE(model.editChoice(indexOf("LineStyle"), 3)) << c.what;
        EXPECT_EQ(line->countWaypoints(), 2) << c.what;
    }
}

// Contrasts the two ways a colour reaches the model: pickColour leaves the user colour setting
// alone, editColour turns it on for every selected multi polygon in the same step.
TEST_F(PropertyGridModelTest, TypedColoursAreOpaqueAndSwitchAMultiPolygonToUserColours)
{
    WebDocumentMultiPolyNode* poly = make<WebDocumentMultiPolyNode>();
    WebDocumentMultiPolyNode* other = make<WebDocumentMultiPolyNode>();
    selection.SetSelectedElement(poly, true);
    selection.AddSelectedNode(other);
    // The switch must start at 0, or the later checks for 1 would prove nothing.
    ASSERT_EQ(poly->getUseUserColors(), 0);

    // A popup pick does not switch.
    ASSERT_TRUE(model.pickColour(indexOf("BackgroundColor"), "BackgroundColor", SColor(255, 0, 0, 255)));
    EXPECT_EQ(poly->getUseUserColors(), 0);
    EXPECT_EQ(other->getUseUserColors(), 0);

    // The typed colour comes with alpha 0 and red 255 and is stored as 0xFFFF0000: red is kept and
    // alpha is forced to 255, on the primary and on the other node.
    ASSERT_TRUE(model.editColour(indexOf("BackgroundColor"), SColor(0, 255, 0, 0)));
    EXPECT_EQ(rowOf("BackgroundColor").colour.color, 0xFFFF0000u);
    EXPECT_EQ(other->getBackgroundColor().color, 0xFFFF0000u);
    EXPECT_EQ(poly->getUseUserColors(), 1);
    EXPECT_EQ(other->getUseUserColors(), 1);
    // Undo gives both their shape set's colours back.
    undo->undo();
    EXPECT_EQ(poly->getUseUserColors(), 0);
    EXPECT_EQ(other->getUseUserColors(), 0);
}

// Time comes from FakeClock, so the merging of picks is tested without waiting.
TEST_F(PropertyGridModelTest, PopupPicksWithinASecondUndoAsOneStep)
{
    WebDocumentShapeNode* shape = make<WebDocumentShapeNode>(ETI_SHAPE);
    selection.SetSelectedElement(shape, true);
    const kel::s32 index = indexOf("BackgroundColor");
    // A copy taken before the first pick; the final undo must come back to it and not to one of
    // the merged picks.
    const SColor start = shape->getBackgroundColor();
    const SColor picks[] = {SColor(255, 10, 0, 0), SColor(255, 20, 0, 0), SColor(255, 30, 0, 0)};
    for (const SColor& pick : picks) {
        // The three picks come 400 ms apart, the last 800 ms after the first, so they fall within
        // one second however it is measured and share a step.
        FakeClock::advance(400);
        ASSERT_TRUE(model.pickColour(index, "BackgroundColor", pick));
    }
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(shape->getBackgroundColor().color, picks[2].color);
    // One millisecond more than a second since the last pick, so the next pick opens a second
    // step.
    FakeClock::advance(1001);
    ASSERT_TRUE(model.pickColour(index, "BackgroundColor", SColor(255, 40, 0, 0)));
    EXPECT_EQ(steps(), 2u);
    undo->undo();
    // The first undo takes back just the late pick and lands on the last merged colour, red 30.
    // The second one jumps over 20 and 10 straight to the start colour.
    EXPECT_EQ(shape->getBackgroundColor().color, picks[2].color);
    undo->undo();
    EXPECT_EQ(shape->getBackgroundColor().color, start.color);
}

// The model must take the proxy as its target for showing rows as well as for writing edits, and
// have no target when the proxy is missing.
TEST_F(PropertyGridModelTest, ANodeThatHandsOnPropertyEditingShowsItsProxy)
{
    // A node kind that edits another element's properties in its place.
    struct ProxiedNode : WebDocumentNode {
        using WebDocumentNode::WebDocumentNode;
        bool redirectsPropertyEditing() const override { return true; }
        WebDocumentNode* getSelectionProxy() override { return proxy; }
        // A plain pointer that owns nothing; the test sets and clears it to switch between the two
        // situations.
        WebDocumentNode* proxy = nullptr;
    };
    WebDocumentNodeTable* table = make<WebDocumentNodeTable>();
    ProxiedNode* node = make<ProxiedNode>();
    node->proxy = table;
    selection.SetSelectedElement(node, true);
    EXPECT_EQ(model.getTarget(), table);
    EXPECT_EQ(wide(model.buildRows()[0].text), L"Table");
    // The index is looked up in the table's attributes, and the edit given to the model must
    // arrive there too.
    ASSERT_TRUE(model.editInt(indexOf("BorderWidth"), 7));
    EXPECT_EQ(table->getBorderWidth(), 7);

    // A null proxy does not fall back to the node itself: there are no rows, and an edit at index
    // 0 is refused.
    node->proxy = nullptr;
    EXPECT_TRUE(model.buildRows().empty());
    EXPECT_FALSE(model.editInt(0, 1));
}

// Calls back into the model in the middle of an undo. If that edit were carried out, it would put
// a new value over the one being restored and add a step while the manager is still at work.
TEST_F(PropertyGridModelTest, AnEditArrivingWhileAStepIsUndoneIsDropped)
{
    WebDocumentShapeNode* shape = make<WebDocumentShapeNode>(ETI_SHAPE);
    selection.SetSelectedElement(shape, true);
    // The main window restores the selection while the step is applied, and
    // a refresh there could send the grid's pending edit.
    struct EditingHost : IUndoHost {
        PropertyGridModel* model = nullptr;
        kel::s32 index = -1;
        WebHierarchicalElement* GetCurrentPage() override { return nullptr; }
        WebHierarchicalElement* GetSelectedElement() override { return nullptr; }
        void ShowPageIfInDocument(WebHierarchicalElement*) override {}
        // The result is ignored here; whether the edit was dropped is judged from the shape and
        // the step counts afterwards.
        void RestoreSelectedElement(WebHierarchicalElement*) override { model->editInt(index, 9); }
        void UpdateTitleOnly() override {}
    } host;
    host.model = &model;
    host.index = indexOf("BorderWidth");
    const kel::s32 width = shape->getBorderWidth();
    // Made before the host is installed, so the host's own edit can only come in during the undo.
    ASSERT_TRUE(model.editInt(host.index, 4));
    UndoManager::setHost(&host);
    undo->undo();
    // The host is registered statically but lives on this test's stack, so it has to be taken out
    // before the function ends, or later tests would call a dead object.
    UndoManager::setHost(nullptr);
    // The width is the one from before the edit, neither the undone 4 nor the host's 9. No undo
    // step and one redo step remain, so the dropped edit left nothing in the history either.
    EXPECT_EQ(shape->getBorderWidth(), width);
    EXPECT_EQ(undo->getUndoStepCount(), 0u);
    EXPECT_EQ(undo->getRedoStepCount(), 1u);
}

// The label column is made wide enough for every label a row may carry: each
// row of every kind of element, and of the page kinds, is among them.
TEST_F(PropertyGridModelTest, EveryRowLabelCoversTheRowsOfEveryKind)
{
    const std::vector<stringw> labels = PropertyGridModel::everyRowLabel();
    auto known = [&labels](const stringw& label) {
        for (const stringw& each : labels)
            if (each == label)
                return true;
        return false;
    };
    // Without a translation the labels are the attribute names, exactly those
    // the language files give labels to.
    std::set<std::string> named;
    FILE* file = std::fopen(SKEMIO_SOURCE_DIR "/resources/language/skemio_language_en.xml", "rb");
    ASSERT_NE(file, nullptr);
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromFile(file);
    // A null reader leaves the set empty, so the comparison below fails with a readable message
    // instead of a crash here.
    while (reader && reader->read()) {
        // Attributes are asked for on opening elements alone; other node types give a null name
        // and are skipped.
        const char* name = reader->getNodeType() == kel::io::EXN_ELEMENT ? reader->getAttributeValue("name") : nullptr;
        if (name && name[0] == 'p')
            named.insert(name + 1);
    }
    // The reader was made from the open file, so it goes first and the file is closed after it.
    delete reader;
    std::fclose(file);
    // Sets make the comparison independent of order and of repeated labels, while a label missing
    // on either side still fails.
    std::set<std::string> listed;
    for (const stringw& label : labels)
        listed.insert(ascii(label));
    EXPECT_EQ(listed, named);

    // Has to come before createElement, which makes the elements from their type ids.
    registerNodeTypes();
    std::vector<WebHierarchicalElement*> elements = {page};
    for (ElementTypeId tag :
         {ETI_TEXT, ETI_SHAPE, ETI_IMAGE, ETI_LINE, ETI_NAMED_ANCHOR, ETI_TABLE, ETI_MULTI_POLY, ETI_MIND_MAP_ROOT}) {
        WebHierarchicalElement* element = createElement(tag, page, nullptr);
        ASSERT_NE(element, nullptr);
        element->drop();
        elements.push_back(element);
    }
    // The new topic's parent is the last element of the list. That is the mind map root only
    // because its id stands last in the loop's list above, so a type added there must go before
    // it.
    WebHierarchicalElement* topic = createElement(ETI_MIND_MAP_NODE, elements.back(), nullptr);
    topic->drop();
    elements.push_back(topic);
    for (WebHierarchicalElement* element : elements) {
        selection.SetSelectedElement(element, true);
        const std::vector<SPropertyRow> rows = model.buildRows();
        // Fatal, because the failure message below reads rows[0] to name the element.
        ASSERT_FALSE(rows.empty());
        for (const SPropertyRow& row : rows)
            EXPECT_TRUE(known(row.label)) << ascii(row.label) << " of " << ascii(rows[0].text);
    }
}

// A row of several numbers takes a typed text only when it is its numbers,
// apart by commas or spaces, whole where the attribute's are, each stored as
// typed, a node's Size no smaller than the node takes; a plain text row takes
// anything. The attribute itself still reads any text leniently.
TEST_F(PropertyGridModelTest, ARowOfSeveralNumbersTakesOnlyItsNumbers)
{
    PropertyGridModel::AttributesRef set = PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
    set->addPosition("Size", kel::core::position2d<kel::s32>(120, 60));
    set->addRect("Area", kel::core::rect<kel::s32>(1, 2, 3, 4));
    set->addVector3d("Offset", kel::core::vector3d<kel::f32>(1.5f, 0.0f, -2.0f));
    set->addStringW("Caption", L"c");
    std::vector<SPropertyRow> rows;
    PropertyGridModel::appendAttributeRows(set.get(), rows);
    ASSERT_EQ(rows.size(), 4u);
    // References into the vector; it must not grow after this point.
    const SPropertyRow& size = rows[0];
    const SPropertyRow& area = rows[1];
    const SPropertyRow& offset = rows[2];
    const SPropertyRow& caption = rows[3];
    // A row built from a bare attribute set knows no smallest size, so the limit of a node is put
    // onto a copy by hand. The same text can then be tried with and without it: "-3,+4" passes for
    // size, "-3, 4" fails for nodeSize.
    SPropertyRow nodeSize = size;
    nodeSize.nodeSize = true;
    nodeSize.minimumSize = kel::core::dimension2d<kel::s32>(5, 5);
    // The count of numbers the row's text must consist of: two for a position, four for a
    // rectangle, three for a vector. Zero means a plain text row, which takes even an empty text.
    EXPECT_EQ(size.numbers, 2u);
    EXPECT_EQ(area.numbers, 4u);
    EXPECT_EQ(offset.numbers, 3u);
    EXPECT_EQ(caption.numbers, 0u);
    // As each row shows its value, it takes it back.
    for (const SPropertyRow& row : rows)
        EXPECT_TRUE(PropertyGridModel::takesTypedText(row, row.text)) << wide(row.text);
    // Pairs with one cause of refusal each: "1-2" lacks a separator, "120,, 60" has an empty
    // place, "120x60" a foreign character. 16777216 is 2 to the power of 24; the next whole
    // number, 16777217, has no exact float and would be stored as its neighbour.
    const struct {
        const SPropertyRow& row;
        const wchar_t* typed;
        bool taken;
    } cases[] = {
        {size, L"120, 60", true},     {size, L" 7 8 ", true},     {size, L"-3,+4", true},
        {size, L"abc", false},        {size, L"", false},         {size, L"120", false},
        {size, L"120, 60, 5", false}, {size, L"120x60", false},   {size, L"1-2", false},
        {size, L"1.5, 2", false},     {size, L"12a, 60", false},  {size, L"120,, 60", false},
        {area, L"1, 2, 3, 4", true},  {area, L"1, 2, 3", false},  {offset, L"1.5, 0, -2e1", true},
        {offset, L"0.5, 1., 2", true}, {offset, L"1, 2, x", false}, {caption, L"abc", true},
        {caption, L"", true},
        // What the attribute would store otherwise: ".5" as 5, a whole number
        // beyond what a float holds exactly as another, a float's overflow as
        // its largest.
        {offset, L".5, 1, 2", false}, {offset, L"1, -.5, 2", false}, {offset, L"1e39, 0, 0", false},
        {size, L"99999999999, 60", false}, {size, L"16777217, 60", false}, {size, L"16777216, -16777216", true},
        // A node's Size from its minimum on; its Position and other rows of
        // whole numbers take negative ones.
        {nodeSize, L"0 0", false}, {nodeSize, L"-5, -5", false}, {nodeSize, L"-3, 4", false},
        {nodeSize, L"5, 4", false}, {nodeSize, L"5, 5", true}, {nodeSize, L"120, 60", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropertyGridModel::takesTypedText(c.row, c.typed), c.taken) << wide(c.row.label) << ": " << c.typed;
    // What the rule takes, the attribute stores as typed.
    set->setStringWAt(0, L"16777216, -16777216");
    EXPECT_EQ(set->getPositionAt(0), kel::core::position2d<kel::s32>(16777216, -16777216));
    set->setStringWAt(2, L"0.5, 1., -2e1");
    EXPECT_EQ(set->getVector3dAt(2), kel::core::vector3d<kel::f32>(0.5f, 1.0f, -20.0f));
    // A Size too small is told with the smallest the node takes; a text that
    // is no size at all is not.
    const std::wstring tooSmall = wide(PropertyGridModel::refusedValueMessage(nodeSize, L"-5, -5"));
    EXPECT_NE(tooSmall.find(L"'-5, -5'"), std::wstring::npos) << tooSmall;
    EXPECT_NE(tooSmall.find(L"5, 5."), std::wstring::npos) << tooSmall;
    // For a text that is not two numbers, the row's message equals the one built from the label
    // alone, without any limit.
    EXPECT_EQ(wide(PropertyGridModel::refusedValueMessage(nodeSize, L"abc")),
              wide(PropertyGridModel::refusedValueMessage(nodeSize.label, L"abc")));
    // The attribute's own reading, as files and the clipboard need it.
    set->setStringWAt(0, L"abc");
    // The lenient reading finds no number in "abc" and stores 0, 0, but picks 5 and 6 out of
    // "w=5;h=6". This is why the strict rule sits in front of the grid and not in the attribute.
    EXPECT_EQ(set->getPositionAt(0), kel::core::position2d<kel::s32>(0, 0));
    set->setStringWAt(0, L"w=5;h=6");
    EXPECT_EQ(set->getPositionAt(0), kel::core::position2d<kel::s32>(5, 6));
}

// A colour row takes only the form it shows a colour in: six hexadecimal
// digits, red, green and blue, in either case, spaces around allowed; what
// the row's own reading would turn into another colour or black is refused,
// and told with the form.
TEST_F(PropertyGridModelTest, AColourRowTakesOnlyTheFormItShows)
{
    PropertyGridModel::AttributesRef set = PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
    set->addColor("BackgroundColor", SColor(0xFF336699));
    std::vector<SPropertyRow> rows;
    PropertyGridModel::appendAttributeRows(set.get(), rows);
    ASSERT_EQ(rows.size(), 1u);
    const SPropertyRow& colour = rows[0];
    ASSERT_EQ(colour.kind, PropertyRowKind::Color);
    const struct {
        const wchar_t* typed;
        bool taken;
        kel::u32 rgb; // what the row reads a taken text as
    } cases[] = {
        {L"336699", true, 0x336699}, {L"FF8000", true, 0xFF8000}, {L"ff8000", true, 0xFF8000},
        {L"01abCD", true, 0x01ABCD}, {L" FF8000 ", true, 0xFF8000}, {L"000000", true, 0x000000},
        // What the row's reading would take as another colour, or as black.
        {L"zzz", false, 0}, {L"12345G", false, 0}, {L"", false, 0}, {L"   ", false, 0},
        {L"FF800", false, 0}, {L"FF80000", false, 0}, {L"FF8000FF", false, 0}, {L"#FF8000", false, 0},
        {L"0xFF8000", false, 0}, {L"+FF8000", false, 0}, {L"FF 8000", false, 0}, {L"FF8000zz", false, 0},
        {L"FF80\u00e90", false, 0}, {L"\uff26\uff26\uff18\uff10\uff10\uff10", false, 0}, // é, fullwidth digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << ascii(c.typed) << "'");
        EXPECT_EQ(PropertyGridModel::takesTypedText(colour, c.typed), c.taken);
        // A refused text has no colour to compare, so the 0 in its rgb column is never looked at.
        if (!c.taken)
            continue;
        // Starts from a colour that no case expects, so a parser that reports success without
        // writing its result is caught.
        SColor read(0x12345678);
        ASSERT_TRUE(parseHtmlColorText(wxString(c.typed), read));
        // The text has no alpha, and the reading must add full opacity: "FF8000" becomes
        // 0xFFFF8000.
        EXPECT_EQ(read.getValue(), 0xFF000000u | c.rgb);
    }
    // Told with the form a colour takes.
    const std::wstring told = wide(PropertyGridModel::refusedValueMessage(colour, L"zzz"));
    // Position 0 means the row's message starts with the general one for the label and adds the
    // description of the form after it.
    EXPECT_EQ(told.find(wide(PropertyGridModel::refusedValueMessage(colour.label, L"zzz"))), 0u) << told;
    EXPECT_NE(told.find(L"'zzz'"), std::wstring::npos) << told;
    EXPECT_NE(told.find(L"BackgroundColor"), std::wstring::npos) << told;
    EXPECT_NE(told.find(L"six hexadecimal digits"), std::wstring::npos) << told;
}

// A number row of a node takes only the numbers the node keeps as they are,
// and is told with the smallest and the largest; the node's own reading (of
// files, the clipboard, an edit) still cuts a number beyond them to the
// nearer end, exactly there.
TEST_F(PropertyGridModelTest, ANumberRowTakesOnlyTheRangeItsNodeKeeps)
{
    WebDocumentShapeNode* rectangle = make<WebDocumentShapeNode>(ETI_SHAPE);
    WebDocumentShapeNode* polygon = make<WebDocumentShapeNode>(ETI_SHAPE);
    // EdgeCount is looked up on the polygon, Spikes and EdgeDepth on the star, so the types are
    // set before any row is asked for.
    polygon->setShapeType(WebDocumentShapeNode::SHAPE_POLYGON);
    WebDocumentShapeNode* star = make<WebDocumentShapeNode>(ETI_SHAPE);
    star->setShapeType(WebDocumentShapeNode::SHAPE_STAR);
    WebDocumentLineNode* line = make<WebDocumentLineNode>(ETI_LINE);
    line->setStartArrowHead(WebDocumentLineNode::ARROW_MODERN, nullptr);
    registerNodeTypes();
    WebHierarchicalElement* root = createElement(ETI_MIND_MAP_ROOT, page, nullptr);
    root->drop();
    auto* topic = static_cast<WebDocumentMindMapNode*>(createElement(ETI_MIND_MAP_NODE, root, nullptr));
    topic->drop();
    topic->setUseOverrideLineStyle(true, nullptr);
    // The two ends of the 32-bit range mark a side without a limit, as for BorderRadius on both
    // sides and DefaultLineWidth below.
    const kel::s32 least = std::numeric_limits<kel::s32>::min();
    const kel::s32 most = std::numeric_limits<kel::s32>::max();
    const struct {
        WebHierarchicalElement* element;
        const char* name;
        kel::s32 lowest, highest;
    } ranges[] = {
        {rectangle, "BorderWidth", 0, 200},     {rectangle, "Position", -10000000, 10000000},
        {rectangle, "Size", 0, 10000000},       {rectangle, "BorderRadius", least, most},
        {polygon, "EdgeCount", 3, 32},          {star, "Spikes", 4, 32},
        {star, "EdgeDepth", 5, 90},             {line, "Width", 1, 200},
        {line, "ArrowHeadSize", 2, 400},        {line, "StartArrowHeadSize", 2, 400},
        {root, "DefaultLineWidth", least, 200}, {topic, "OverriddenConnectionLineWidth", least, 200},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.name);
        selection.SetSelectedElement(r.element, true);
        const SPropertyRow row = rowOf(r.name);
        EXPECT_EQ(row.lowest, r.lowest);
        EXPECT_EQ(row.highest, r.highest);
        // Position and Size are text rows whose limits hold for each of their numbers. editInt
        // refuses such a row, so the storing check is for Int rows alone.
        if (row.kind != PropertyRowKind::Int)
            continue;
        // Exactly the range the node's reading keeps.
        const kel::s32 index = indexOf(r.name);
        // Goes one past the end and expects the end back: BorderWidth 201 is stored as 200. The
        // guard also keeps highest + 1 from overflowing a signed integer where there is no upper
        // limit.
        if (r.highest < most) {
            ASSERT_TRUE(model.editInt(index, r.highest + 1));
            EXPECT_EQ(rowOf(r.name).number, r.highest);
        }
        // The same at the lower end: EdgeCount 2 is stored as 3. Rows without a lower limit are
        // left out, as lowest - 1 would overflow.
        if (r.lowest > least) {
            ASSERT_TRUE(model.editInt(index, r.lowest - 1));
            EXPECT_EQ(rowOf(r.name).number, r.lowest);
        }
    }
    // Covers both sides of the limits, numbers just past 32 bits and one too long for 64 bits. A
    // sign is fine, but "7 " is refused: a row of one number allows no space after it, unlike the
    // rows of several numbers.
    const struct {
        WebHierarchicalElement* element;
        const char* name;
        const wchar_t* typed;
        bool taken;
    } cases[] = {
        {rectangle, "BorderWidth", L"0", true},         {rectangle, "BorderWidth", L"200", true},
        {rectangle, "BorderWidth", L"+7", true},        {rectangle, "BorderWidth", L"300", false},
        {rectangle, "BorderWidth", L"201", false},      {rectangle, "BorderWidth", L"16777216", false},
        {rectangle, "BorderWidth", L"-1", false},       {rectangle, "BorderWidth", L"99999999999999999999", false},
        {rectangle, "BorderWidth", L"", false},         {rectangle, "BorderWidth", L"7 ", false},
        {rectangle, "BorderWidth", L"1.5", false},      {rectangle, "BorderWidth", L"abc", false},
        {rectangle, "BorderRadius", L"-2147483648", true}, {rectangle, "BorderRadius", L"2147483647", true},
        {rectangle, "BorderRadius", L"2147483648", false}, {rectangle, "BorderRadius", L"-2147483649", false},
        {polygon, "EdgeCount", L"3", true},             {polygon, "EdgeCount", L"2", false},
        {polygon, "EdgeCount", L"33", false},           {star, "Spikes", L"33", false},
        {star, "EdgeDepth", L"4", false},               {star, "EdgeDepth", L"90", true},
        {line, "Width", L"0", false},                   {line, "Width", L"1", true},
        {line, "ArrowHeadSize", L"401", false},         {line, "StartArrowHeadSize", L"1", false},
        {root, "DefaultLineWidth", L"201", false},      {root, "DefaultLineWidth", L"-5", true},
        {topic, "OverriddenConnectionLineWidth", L"300", false},
        {rectangle, "Position", L"-10000000, 10000000", true}, {rectangle, "Position", L"10000001, 0", false},
        {rectangle, "Position", L"0, -10000001", false}, {rectangle, "Size", L"10000000, 10000000", true},
        {rectangle, "Size", L"10000001, 50", false},
    };
    for (const auto& c : cases) {
        // The row is built from the selected element, so the selection has to follow the case.
        selection.SetSelectedElement(c.element, true);
        EXPECT_EQ(PropertyGridModel::takesTypedText(rowOf(c.name), c.typed), c.taken) << c.name << ": " << ascii(c.typed);
    }
    // Told naming the range, for each number of the row; below a node's
    // smallest size, the smallest it takes.
    selection.SetSelectedElement(rectangle, true);
    // Put together the way a Size row writes its two numbers, so it can be compared with the
    // message text.
    const stringw minimum = stringw(rectangle->getMinimumSize().width) + L", " +
                            stringw(rectangle->getMinimumSize().height);
    struct Told {
        const char* name;
        const wchar_t* typed;
        // What must follow the general refusal message for this text, to the letter.
        std::wstring ending;
    };
    // The Size row's lowest is 0, yet its message names the node's own minimum size. "1, 1" lies
    // within the number range and fails on that minimum alone, so the largest is not mentioned.
    std::vector<Told> told = {
        {"BorderWidth", L"300", L" The smallest BorderWidth it takes is 0, the largest 200."},
        {"BorderWidth", L"-1", L" The smallest BorderWidth it takes is 0, the largest 200."},
        {"Position", L"10000001, 0",
         L" The smallest Position it takes is -10000000, -10000000, the largest 10000000, 10000000."},
        {"Size", L"10000001, 50",
         L" The smallest Size it takes is " + wide(minimum) + L", the largest 10000000, 10000000."},
        {"Size", L"1, 1", L" The smallest Size it takes is " + wide(minimum) + L"."},
    };
    // A width bounded above alone is told its largest only.
    told.push_back({"DefaultLineWidth", L"201", L" The largest DefaultLineWidth it takes is 200."});
    for (const auto& t : told) {
        // This attribute belongs to the mind map root, the others to the rectangle. Its entry is
        // the last one, so the loop has no need to select the rectangle again; that happens right
        // after it.
        if (std::strcmp(t.name, "DefaultLineWidth") == 0)
            selection.SetSelectedElement(root, true);
        const SPropertyRow row = rowOf(t.name);
        const std::wstring message = wide(PropertyGridModel::refusedValueMessage(row, t.typed));
        const std::wstring plain = wide(PropertyGridModel::refusedValueMessage(row.label, t.typed));
        EXPECT_EQ(message, plain + t.ending);
    }
    selection.SetSelectedElement(rectangle, true);
    // A text that is no number is told without a range.
    EXPECT_EQ(wide(PropertyGridModel::refusedValueMessage(rowOf("BorderWidth"), L"abc")),
              wide(PropertyGridModel::refusedValueMessage(rowOf("BorderWidth").label, L"abc")));
    // Files and the clipboard read a number beyond as before.
    PropertyGridModel::AttributesRef stored = PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
    // Writes out the complete attributes and changes one, so reading them back alters nothing
    // else. The 300 that a typed text could not bring in is accepted here and cut to 200.
    rectangle->serializeAttributes(stored.get(), nullptr);
    stored->setInt("BorderWidth", 300);
    rectangle->deserializeAttributes(stored.get(), nullptr);
    EXPECT_EQ(rowOf("BorderWidth").number, 200);
}

// Needs no page and no selection, as the functions tested are static and work on names alone.
TEST(PropertyGridNames, LabelsFileAttributesAndNamesBehindLabels)
{
    EXPECT_EQ(std::wstring(PropertyGridModel::propertyLabel("BorderWidth").c_str()), L"BorderWidth");
    EXPECT_TRUE(PropertyGridModel::propertyLabel(nullptr).empty());
    EXPECT_EQ(PropertyGridModel::attributeNameOfLabel(L"BorderWidth"), "BorderWidth");
    // Characters outside ASCII become an underscore each, so the two in the middle give two.
    EXPECT_EQ(PropertyGridModel::attributeNameOfLabel(L"Gr\u00f6\u00dfe"), "Gr__e");
    struct Case {
        const char* name;
        bool file;
    };
    // The test for a file attribute minds the case, as "Image" and "image" show, and a null name
    // is simply no file.
    const Case cases[] = {{"Image", true},   {"ImageName", true}, {"BackgroundImage", true},
                          {"image", false},  {"Text", false},     {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PropertyGridModel::isFileAttribute(c.name), c.file) << (c.name ? c.name : "null");
}

// sameRowLayout tells whether two row lists differ in nothing but their values. Starting from one
// list, each case makes a single change and states whether the layout still counts as the same.
TEST(PropertyGridLayout, RowListsAlikeButForTheirValues)
{
    // Builds a fresh list on each call, so a change made by one case cannot reach the next or the
    // list it is compared with.
    auto rows = [] {
        std::vector<SPropertyRow> list(3);
        list[0].kind = PropertyRowKind::Type;
        list[0].label = L"Type";
        list[0].text = L"Shape";
        list[1].kind = PropertyRowKind::Int;
        list[1].label = L"BorderWidth";
        list[1].number = 1;
        list[2].kind = PropertyRowKind::Enum;
        list[2].label = L"BackgroundMode";
        list[2].category = L"Background & Border";
        list[2].choices.pushBack(L"None");
        list[2].choices.pushBack(L"Solid");
        return list;
    };
    const struct {
        const char* change;
        std::function<void(std::vector<SPropertyRow>&)> make;
        bool alike;
    } cases[] = {
        {"nothing", [](std::vector<SPropertyRow>&) {}, true},
        {"values only",
         [](std::vector<SPropertyRow>& r) {
             // The Type row's text, the numbers and the colours are values: a shape replaced by a
             // diagram or another choice picked keeps the layout.
             r[0].text = L"Diagram";
             r[1].number = 9;
             r[2].number = 1;
             r[2].colour = SColor(0xFF00FF00);
         },
         true},
        {"a row more", [](std::vector<SPropertyRow>& r) { r.push_back(r[1]); }, false},
        {"a row less", [](std::vector<SPropertyRow>& r) { r.pop_back(); }, false},
        {"a kind", [](std::vector<SPropertyRow>& r) { r[1].kind = PropertyRowKind::Float; }, false},
        {"a label", [](std::vector<SPropertyRow>& r) { r[1].label = L"Width"; }, false},
        {"a category", [](std::vector<SPropertyRow>& r) { r[2].category = L""; }, false},
        {"a category opened", [](std::vector<SPropertyRow>& r) { r[1].category = L"More"; }, false},
        {"a choice", [](std::vector<SPropertyRow>& r) { r[2].choices[1] = L"Gradient"; }, false},
        {"a choice more", [](std::vector<SPropertyRow>& r) { r[2].choices.pushBack(L"Image"); }, false},
        {"two rows swapped", [](std::vector<SPropertyRow>& r) { std::swap(r[1], r[2]); }, false},
    };
    for (const auto& c : cases) {
        std::vector<SPropertyRow> changed = rows();
        c.make(changed);
        // Compared in both directions, as a check that walks one list only could miss an extra row
        // at the end of the other.
        EXPECT_EQ(PropertyGridModel::sameRowLayout(rows(), changed), c.alike) << c.change;
        EXPECT_EQ(PropertyGridModel::sameRowLayout(changed, rows()), c.alike) << c.change;
    }
    // Two empty lists, as for no selection before and after, count as the same layout.
    EXPECT_TRUE(PropertyGridModel::sameRowLayout({}, {}));
}
