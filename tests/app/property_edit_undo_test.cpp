// Every editable row of every element kind, edited the way the property window
// edits it: one undo step (two for Direct on a bent line, its waypoints first);
// undo gives back the whole document as it was (every element's attributes, its
// children, their text and formats), redo the whole document as the edit left
// it, and a save and reopen keeps what redo gave.
// The text of a node lives in its runs, not in its attributes, so a Properties
// edit that restored it twice on undo shows here as doubled text.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/panes/PropertyGridModel.h"
#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebLinePoint.h"
#include "nodes/WebTextSpan.h"
#include "render/SFontStyle.h"
#include "render/WebRenderer.h"
#include "tests/support/MemoryDocument.h"
#include "tests/support/PageFixture.h"
#include "tests/support/UndoContract.h"

using kel::core::stringw;
using kel::io::IAttributes;

namespace {

using ElementRef = kel::RefPtr<WebHierarchicalElement>;

std::string narrow(const stringw& text)
{
    return kel::core::wideToUTF8(text).c_str();
}

std::string tagOf(ElementTypeId tag)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += static_cast<char>((tag >> (8 * i)) & 0xFF);
    return name;
}

// One element's attributes in a form, "name = value; ..." in their order.
std::string attributesOf(WebHierarchicalElement* element, const AttributeOptions* options)
{
    const PropertyGridModel::AttributesRef set = PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
    element->serializeAttributes(set.get(), options);
    std::string out;
    for (kel::u32 i = 0; i < set->getAttributeCount(); ++i) {
        const kel::s32 at = static_cast<kel::s32>(i);
        const char* name = set->getAttributeName(at);
        out += std::string(name ? name : "?") + " = " + narrow(set->getStringWAt(at)) + "; ";
    }
    return out;
}

// The whole tree of a document, an element a line in pre-order: its depth and
// kind, its attributes as saved and, unless only the saved form is asked for,
// as kept in memory.
struct DocumentState {
    std::vector<std::string> elements;
    bool operator==(const DocumentState& other) const { return elements == other.elements; }
};

void PrintTo(const DocumentState& state, std::ostream* os)
{
    for (const std::string& line : state.elements)
        *os << "\n    " << line;
}

void collect(WebHierarchicalElement* element, int depth, bool savedOnly, DocumentState& state)
{
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    std::string line = std::string(static_cast<std::size_t>(depth), '.') + tagOf(element->getType()) +
                       " saved: " + attributesOf(element, &persistent);
    if (!savedOnly)
        line += " in memory: " + attributesOf(element, nullptr);
    state.elements.push_back(line);
    for (WebHierarchicalElement* child : element->getChildren())
        collect(child, depth + 1, savedOnly, state);
}

DocumentState wholeDocument(WebDocument* document, bool savedOnly = false)
{
    DocumentState state;
    collect(document, 0, savedOnly, state);
    return state;
}

void addRun(WebHierarchicalElement* node, const wchar_t* text, bool bold)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    SFontStyle font;
    font.fontName = bold ? L"DejaVu Serif" : L"DejaVu Sans";
    font.size = bold ? 14 : 11;
    font.setBold(bold);
    span->setFont(font, nullptr);
    span->drop();
}

// A text of two runs in two fonts, so that an edit of the text that comes back
// flattened, doubled or in one font differs from the original.
void giveTwoRuns(WebHierarchicalElement* element)
{
    if (!element->isType(ETI_TEXT))
        return;
    static_cast<WebDocumentTextNode*>(element)->deleteAllText(nullptr);
    addRun(element, L"Edit text ", false);
    addRun(element, L"here", true);
}

// A document of one page holding the element of tag where a user finds one,
// and a twin of it where a multi-selection can hold two.
struct KindDocument {
    kel::RefPtr<WebDocument> document;
    WebHierarchicalElement* element = nullptr;
    WebHierarchicalElement* twin = nullptr;
};

WebHierarchicalElement* make(ElementTypeId tag, WebHierarchicalElement* parent)
{
    const ElementRef made = ElementRef::adopt(createElement(tag, parent, nullptr));
    if (!made)
        return nullptr;
    if (!made->getParent())
        parent->addChild(made.get(), nullptr);
    made->assignUniqueId();
    giveTwoRuns(made.get());
    return made.get();
}

// backgroundMode: for a node, the background it shows (-1: as made), since the
// rows of a picture or a gradient background show only with it.
KindDocument buildKind(ElementTypeId tag, kel::s32 backgroundMode)
{
    KindDocument kind;
    kind.document = kel::RefPtr<WebDocument>::adopt(new WebDocument());
    WebDocument* document = kind.document.get();
    Diagram* page = document->createPage(nullptr);
    WebHierarchicalElement* text = make(ETI_TEXT, page);
    static_cast<WebDocumentNode*>(text)->setPosition(300, 300);
    if (tag == ETI_DOCUMENT) {
        kind.element = document;
    } else if (tag == ETI_PAGE) {
        kind.element = page;
    } else if (tag == ETI_FOLDER || tag == ETI_MIND_MAP || tag == ETI_STYLE_PAGE || tag == ETI_LINK_STYLE) {
        kind.element = make(tag, document);
    } else if (tag == ETI_TEXT_SPAN || tag == ETI_HYPERLINK) {
        kind.element = make(tag, text);
    } else if (tag == ETI_LINE_POINT) {
        WebHierarchicalElement* line = make(ETI_LINE, page);
        kind.element = make(tag, line);
    } else if (tag == ETI_MIND_MAP_NODE) {
        WebHierarchicalElement* root = make(ETI_MIND_MAP_ROOT, page);
        kind.element = make(tag, root);
        kind.twin = make(tag, root);
    } else if (tag == ETI_TABLE_CELL) {
        auto* table = static_cast<WebDocumentNodeTable*>(make(ETI_TABLE, page));
        table->createCells(2, 2);
        std::vector<WebHierarchicalElement*> cells;
        for (WebHierarchicalElement* child : table->getChildren())
            if (child->isType(ETI_TABLE_CELL)) {
                giveTwoRuns(child);
                cells.push_back(child);
            }
        kind.element = cells.at(0);
        kind.twin = cells.at(3);
    } else {
        kind.element = make(tag, page);
        kind.twin = make(tag, page);
    }
    if (tag == ETI_LINE) {
        // A bent line, so that the style rows reach its waypoints.
        for (WebHierarchicalElement* line : {kind.element, kind.twin}) {
            WebLinePoint* bend = new WebLinePoint(nullptr, nullptr);
            bend->setPos(kel::core::position2d<kel::s32>(40, 70), nullptr);
            static_cast<WebDocumentLineNode*>(line)->insertWaypoint(bend, 0, nullptr);
            bend->assignUniqueId();
            bend->drop();
        }
    }
    for (WebHierarchicalElement* node : {kind.element, kind.twin})
        if (backgroundMode >= 0 && node && node->isType(ETI_NODE))
            static_cast<WebDocumentNode*>(node)->setBackgroundMode(backgroundMode);
    // Laid out, as on screen: a node counts its text as it lays it out.
    page->layoutPage(getCurrentRenderer());
    return kind;
}

// A value of the row's attribute that differs from the one it has, in the form the
// grid hands over. Values stay inside every attribute's range, so none is clamped
// back to what it was. An edit makes one undo step, but for Direct chosen as the
// style of a bent line: the line-style rule takes its waypoints away in a step of
// their own first.
enum class Steps { One, WaypointsThenStyle };

struct Edit {
    std::string what;
    std::function<SEditOutcome(PropertyGridModel&)> apply;
    Steps steps = Steps::One;
    // What the document is given before the edit, beyond what buildKind gives it.
    std::function<void(KindDocument&)> prepare;
};

// The lines of the kind given round corners: a bend of a line of the first
// style reads as the second style (Polygonal), which Direct then shows by
// itself once the waypoints are gone, with no style left to change.
void roundTheCorners(KindDocument& kind)
{
    for (WebHierarchicalElement* line : {kind.element, kind.twin})
        static_cast<WebDocumentLineNode*>(line)->setLineStyle(WebDocumentLineNode::LINE_ROUND_CORNERS, false, nullptr);
    static_cast<Diagram*>(kind.element->getParent())->layoutPage(getCurrentRenderer());
}

// Direct chosen for the selected line as the property window chooses it, with
// no step around the edit: its waypoints go in a step of their own, then its
// style changes in a second. The first undo gives back the old style with the
// waypoints still gone, the second the waypoints and the document as it was,
// saved byte for byte as before; redo brings both back in that order.
::testing::AssertionResult removesWaypointsThenChangesStyle(UndoManager* undo, PropertyGridModel& model,
                                                            const Edit& edit, WebDocument* document,
                                                            WebDocumentLineNode* line)
{
    using ::testing::AssertionFailure;
    using ::testing::PrintToString;
    FakeClock::advance(60000);
    const DocumentState before = wholeDocument(document);
    const std::vector<char> saved = saveToMemory(document);
    const kel::s32 style = line->getEffectiveLineStyle();
    const kel::u32 steps = undo->getUndoStepCount();
    edit.apply(model);
    const DocumentState after = wholeDocument(document);
    if (undo->getUndoStepCount() != steps + 2)
        return AssertionFailure() << "the edit made " << undo->getUndoStepCount() - steps << " step(s), not two";
    if (line->countWaypoints() != 0 || line->getEffectiveLineStyle() != WebDocumentLineNode::LINE_DIRECT)
        return AssertionFailure() << "the line is not Direct without waypoints but of style "
                                  << line->getEffectiveLineStyle() << " with " << line->countWaypoints();
    undo->undo();
    const DocumentState withoutWaypoints = wholeDocument(document);
    if (line->countWaypoints() != 0 || line->getEffectiveLineStyle() != style)
        return AssertionFailure() << "the first undo gave style " << line->getEffectiveLineStyle() << " with "
                                  << line->countWaypoints() << " waypoints, not style " << style << " with none";
    undo->undo();
    if (!(wholeDocument(document) == before))
        return AssertionFailure() << "two undos gave " << PrintToString(wholeDocument(document)) << " instead of "
                                  << PrintToString(before);
    if (saveToMemory(document) != saved)
        return AssertionFailure() << "after two undos the document saves otherwise than before";
    undo->redo();
    if (!(wholeDocument(document) == withoutWaypoints))
        return AssertionFailure() << "the first redo gave " << PrintToString(wholeDocument(document))
                                  << " instead of the line without waypoints " << PrintToString(withoutWaypoints);
    undo->redo();
    if (!(wholeDocument(document) == after) || undo->getUndoStepCount() != steps + 2)
        return AssertionFailure() << "the second redo gave " << PrintToString(wholeDocument(document)) << " instead of "
                                  << PrintToString(after);
    return ::testing::AssertionSuccess();
}

std::vector<Edit> editsOfRow(IAttributes* set, kel::s32 index, const SPropertyRow& row)
{
    const std::string name = set->getAttributeName(index) ? set->getAttributeName(index) : "?";
    std::vector<Edit> edits;
    auto add = [&](const std::string& how, std::function<SEditOutcome(PropertyGridModel&)> apply) {
        edits.push_back({name + " (" + how + ")", std::move(apply), Steps::One, nullptr});
    };
    switch (row.kind) {
    case PropertyRowKind::Int: {
        const kel::s32 value = row.number > 1 ? row.number - 1 : row.number + 1;
        add("int", [=](PropertyGridModel& m) { return m.editInt(index, value); });
        break;
    }
    case PropertyRowKind::Float: {
        const kel::f64 value = row.real > 1.0 ? row.real - 0.5 : row.real + 0.5;
        add("float", [=](PropertyGridModel& m) { return m.editFloat(index, value); });
        break;
    }
    case PropertyRowKind::Bool: {
        const bool value = !row.flag;
        add("check box", [=](PropertyGridModel& m) { return m.editBool(index, value); });
        break;
    }
    case PropertyRowKind::Enum: {
        const kel::s32 count = static_cast<kel::s32>(row.choices.size());
        if (count < 2)
            break;
        const kel::s32 position = (row.number + 1) % count;
        add("choice", [=](PropertyGridModel& m) { return m.editChoice(index, position); });
        if (name == "LineStyle") {
            add("Direct on bent lines of round corners", [=](PropertyGridModel& m) { return m.editChoice(index, 0); });
            edits.back().steps = Steps::WaypointsThenStyle;
            edits.back().prepare = roundTheCorners;
        }
        break;
    }
    case PropertyRowKind::Color: {
        const kel::video::SColor colour(255, 255 - row.colour.getRed(), 255 - row.colour.getGreen(),
                                        255 - row.colour.getBlue());
        add("typed colour", [=](PropertyGridModel& m) { return m.editColour(index, colour); });
        add("picked colour", [=](PropertyGridModel& m) { return m.pickColour(index, name.c_str(), colour); });
        break;
    }
    case PropertyRowKind::LongText:
        add("text", [=](PropertyGridModel& m) { return m.editText(index, L"Alpha"); });
        break;
    case PropertyRowKind::FileName:
        add("file name", [=](PropertyGridModel& m) { return m.editText(index, L"/nowhere/picture.png"); });
        break;
    case PropertyRowKind::Text: {
        // A point, rectangle or vector moved a little, in its own text form.
        const PropertyGridModel::AttributesRef copy =
            PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
        stringw text;
        switch (set->getAttributeTypeAt(index)) {
        case kel::io::EAT_POSITION2D: {
            kel::core::position2d<kel::s32> p = set->getPositionAt(index);
            copy->addPosition("p", kel::core::position2d<kel::s32>(p.x + 3, p.y + 2));
            text = copy->getStringWAt(0);
            break;
        }
        case kel::io::EAT_RECT: {
            kel::core::rect<kel::s32> r = set->getRectAt(index);
            r.lowerRightCorner.x += 3;
            copy->addRect("r", r);
            text = copy->getStringWAt(0);
            break;
        }
        case kel::io::EAT_VECTOR3D: {
            kel::core::vector3d<kel::f32> v = set->getVector3dAt(index);
            v.x += 0.25f;
            copy->addVector3d("v", v);
            text = copy->getStringWAt(0);
            break;
        }
        default:
            text = row.text + L"2";
            break;
        }
        add("text", [=](PropertyGridModel& m) { return m.editText(index, text); });
        break;
    }
    default:
        break;
    }
    return edits;
}

class PropertyEditUndo : public PageFixture, public ::testing::WithParamInterface<ElementTypeId> {
protected:
    void TearDown() override
    {
        selection.Clear();
        PageFixture::TearDown();
    }

    void select(const KindDocument& kind)
    {
        selection.Clear();
        selection.SetSelectedElement(kind.element, true);
        if (kind.element->isType(ETI_NODE))
            selection.AddSelectedNode(static_cast<WebDocumentNode*>(kind.element));
        if (kind.twin && kind.twin->isType(ETI_NODE))
            selection.AddSelectedNode(static_cast<WebDocumentNode*>(kind.twin));
    }

    SelectionModel selection;
    PropertyGridModel model{selection};
};

TEST_P(PropertyEditUndo, EveryRowUndoesAndRedoesTheWholeDocumentExactly)
{
    const ElementTypeId tag = GetParam();
    // Every edit starts from a fresh document, so that none starts from what the
    // one before left.
    auto editsOfKind = [&](KindDocument& kind, std::size_t row) {
        select(kind);
        const std::vector<SPropertyRow> rows = model.buildRows();
        const PropertyGridModel::AttributesRef set = model.getElementAttributes();
        return row < rows.size() ? editsOfRow(set.get(), static_cast<kel::s32>(row) - 1, rows[row])
                                 : std::vector<Edit>();
    };
    for (const kel::s32 background : {-1, 2, 3}) {
        KindDocument probe = buildKind(tag, background);
        ASSERT_TRUE(probe.element) << tagOf(tag);
        if (background >= 0 && !probe.element->isType(ETI_NODE))
            continue;
        select(probe);
        const std::size_t rowCount = model.buildRows().size();
        for (std::size_t row = 1; row < rowCount; ++row) {
            const std::size_t editCount = editsOfKind(probe, row).size();
            for (std::size_t e = 0; e < editCount; ++e) {
                KindDocument kind = buildKind(tag, background);
                // A full history would drop its oldest step for the new one.
                undo->clear();
                const Edit edit = editsOfKind(kind, row).at(e);
                WebDocument* document = kind.document.get();
                SCOPED_TRACE(tagOf(tag) + " on background " + std::to_string(background) + ": " + edit.what);
                if (edit.prepare)
                    edit.prepare(kind);
                if (edit.steps == Steps::WaypointsThenStyle)
                    EXPECT_TRUE(removesWaypointsThenChangesStyle(undo, model, edit, document,
                                                                 static_cast<WebDocumentLineNode*>(kind.element)));
                else
                    EXPECT_TRUE(keepsUndoContract(
                        undo, [&] { return wholeDocument(document); }, [&](UndoManager*) { edit.apply(model); }));
                // Undone and redone: what a save writes is what reopens.
                const DocumentState redone = wholeDocument(document, true);
                WebDocument* reopened = loadFromMemory(saveToMemory(document));
                EXPECT_EQ(wholeDocument(reopened, true), redone);
                reopened->drop();
            }
        }
    }
}

std::string kindName(const ::testing::TestParamInfo<ElementTypeId>& info)
{
    std::string name;
    for (char c : tagOf(info.param))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<ElementTypeId> everyKind()
{
    registerNodeTypes();
    std::vector<ElementTypeId> kinds;
    const kel::core::dynarray<ElementTypeId>& required = getRequiredElementTypes();
    for (kel::u32 i = 0; i < required.size(); ++i)
        kinds.push_back(required[i]);
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PropertyEditUndo, ::testing::ValuesIn(everyKind()), kindName);

} // namespace
