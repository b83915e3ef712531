#include "app/panes/PropertyGridModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>

#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "document/ElementTypeId.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocumentNode.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "texts/labelLists.h"
#include "texts/loadedTranslation.h"
#include "texts/uiTexts.h"

using kel::core::stringw;
using kel::io::IAttributes;

namespace {

// The label of the category that opens before the attribute name, or null.
const wchar_t* categoryBefore(const char* name)
{
    if (name && std::strcmp(name, "BackgroundMode") == 0)
        return sPropertyWindowBackgroundAndBorder;
    return nullptr;
}

PropertyGridModel::AttributesRef newAttributes()
{
    return PropertyGridModel::AttributesRef::adopt(kel::io::createAttributes());
}

// The attributes of element in the property-window form, read without
// recording anything.
PropertyGridModel::AttributesRef windowFormOf(WebHierarchicalElement* element)
{
    PropertyGridModel::AttributesRef set = newAttributes();
    AttributeOptions options(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    element->serializeAttributes(set.get(), &options);
    return set;
}

bool isMultiPolygon(WebHierarchicalElement* element)
{
    return element && element->isType(ETI_MULTI_POLY);
}

// Both sets hold the same attributes with the same values (compared in their
// text form): writing one over the other would change nothing.
bool sameValues(const IAttributes* a, const IAttributes* b)
{
    const kel::u32 count = a->getAttributeCount();
    if (count != b->getAttributeCount())
        return false;
    for (kel::u32 i = 0; i < count; ++i) {
        const kel::s32 at = static_cast<kel::s32>(i);
        const char* nameA = a->getAttributeName(at);
        const char* nameB = b->getAttributeName(at);
        if ((nameA == nullptr) != (nameB == nullptr) || (nameA && std::strcmp(nameA, nameB) != 0))
            return false;
        if (a->getStringWAt(at) != b->getStringWAt(at))
            return false;
    }
    return true;
}

// A typed colour switches a multi-polygon that still shows its shape set's colours.
bool switchesToUserColours(WebHierarchicalElement* element, bool colourTyped)
{
    return colourTyped && isMultiPolygon(element) &&
           !static_cast<WebDocumentMultiPolyNode*>(element)->getUseUserColors();
}

// How many numbers the text form of an attribute type of several holds.
kel::u32 numbersOfType(kel::s32 type)
{
    switch (type) {
    case kel::io::EAT_POSITION2D:
        return 2;
    case kel::io::EAT_VECTOR3D:
        return 3;
    case kel::io::EAT_RECT:
        return 4;
    default:
        return 0;
    }
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Reads one number at text[at]: an optional sign, digits, and unless whole a
// fraction and an exponent. False when there is none; a "." needs a digit
// before it, as the attribute would read ".5" as 5.
bool readNumber(const stringw& text, kel::u32& at, bool whole, kel::f64& value)
{
    const kel::u32 size = text.size();
    const kel::u32 begin = at;
    if (at < size && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    kel::u32 digits = 0;
    for (; at < size && isDigit(text[at]); ++at)
        ++digits;
    if (digits == 0)
        return false;
    if (!whole && at < size && text[at] == L'.') {
        for (++at; at < size && isDigit(text[at]); ++at) {
        }
    }
    if (!whole && at < size && (text[at] == L'e' || text[at] == L'E')) {
        ++at;
        if (at < size && (text[at] == L'-' || text[at] == L'+'))
            ++at;
        if (at >= size || !isDigit(text[at]))
            return false;
        while (at < size && isDigit(text[at]))
            ++at;
    }
    // Only signs, digits, "." and "e" are read: they are ASCII.
    std::string ascii;
    for (kel::u32 i = begin; i < at; ++i)
        ascii += static_cast<char>(text[i]);
    value = std::strtod(ascii.c_str(), nullptr);
    return true;
}

void skipSpaces(const stringw& text, kel::u32& at)
{
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t'))
        ++at;
}

// The numbers of text typed into a row of several, as many as the row holds,
// apart by commas or spaces; false when the text is not that.
bool readTypedNumbers(const SPropertyRow& row, const stringw& text, std::vector<kel::f64>& numbers)
{
    numbers.clear();
    kel::u32 at = 0;
    for (kel::u32 n = 0; n < row.numbers; ++n) {
        const kel::u32 end = at;
        skipSpaces(text, at);
        if (n > 0 && at < text.size() && text[at] == L',') {
            ++at;
            skipSpaces(text, at);
        }
        // Numbers stand apart: "1-2" is no pair.
        if (n > 0 && at == end)
            return false;
        kel::f64 value = 0.0;
        if (!readNumber(text, at, row.wholeNumbers, value))
            return false;
        numbers.push_back(value);
    }
    skipSpaces(text, at);
    return at == text.size();
}

// A whole number alone: a sign and digits, as a number row shows it.
bool readWholeNumber(const stringw& text, kel::f64& value)
{
    kel::u32 at = 0;
    return readNumber(text, at, true, value) && at == text.size();
}

bool withinRange(const SPropertyRow& row, kel::f64 value)
{
    return value >= row.lowest && value <= row.highest;
}

// Every number is one the attribute stores as typed: a whole one within the
// row's range, a fraction within a float's.
bool storedAsTyped(const SPropertyRow& row, const std::vector<kel::f64>& numbers)
{
    for (kel::f64 value : numbers)
        if (row.wholeNumbers ? !withinRange(row, value) : !(std::fabs(value) <= FLT_MAX))
            return false;
    return true;
}

bool isHexDigit(wchar_t c)
{
    return isDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// The form a colour row shows its colour in, red, green and blue as six
// hexadecimal digits, in either case, with spaces around.
bool readsAsColour(const stringw& text)
{
    kel::u32 at = 0;
    skipSpaces(text, at);
    constexpr kel::u32 kDigits = 6;
    for (kel::u32 n = 0; n < kDigits; ++n, ++at)
        if (at >= text.size() || !isHexDigit(text[at]))
            return false;
    skipSpaces(text, at);
    return at == text.size();
}

// A number repeated once for each number of the row: "5" or "5, 5".
stringw eachNumber(const SPropertyRow& row, kel::s32 value)
{
    stringw text;
    const kel::u32 count = row.numbers > 0 ? row.numbers : 1;
    for (kel::u32 n = 0; n < count; ++n) {
        if (n > 0)
            text += L", ";
        text += stringw(value);
    }
    return text;
}

// A node's Size typed smaller than the node takes.
bool belowMinimumSize(const SPropertyRow& row, const std::vector<kel::f64>& numbers)
{
    return row.nodeSize && numbers.size() == 2 &&
           (numbers[0] < row.minimumSize.width || numbers[1] < row.minimumSize.height);
}

// A node's rows of whole numbers learn the range the node keeps, and its
// Size row the smallest size it takes; its rows follow its attributes from
// the second row on.
void markWhatTheNodeTakes(WebHierarchicalElement* target, IAttributes* attributes, std::vector<SPropertyRow>& rows)
{
    if (!target->isType(ETI_NODE))
        return;
    auto* node = static_cast<WebDocumentNode*>(target);
    const kel::s32 count = static_cast<kel::s32>(attributes->getAttributeCount());
    for (kel::s32 i = 0; i < count && static_cast<std::size_t>(i) + 1 < rows.size(); ++i) {
        const char* name = attributes->getAttributeName(i);
        SPropertyRow& row = rows[static_cast<std::size_t>(i) + 1];
        kel::s32 lowest = 0;
        kel::s32 highest = 0;
        const bool wholeNumbers = row.kind == PropertyRowKind::Int || (row.numbers > 0 && row.wholeNumbers);
        if (wholeNumbers && node->getAttributeRange(name, lowest, highest)) {
            row.lowest = std::max(row.lowest, lowest);
            row.highest = std::min(row.highest, highest);
        }
        if (node->hasPositionAndSize() && name && std::strcmp(name, "Size") == 0 &&
            attributes->getAttributeTypeAt(i) == kel::io::EAT_POSITION2D) {
            row.nodeSize = true;
            row.minimumSize = node->getMinimumSize();
        }
    }
}

SPropertyRow makeAttributeRow(IAttributes* attributes, kel::s32 index)
{
    using namespace kel::io;
    const char* name = attributes->getAttributeName(index);
    SPropertyRow row;
    row.label = PropertyGridModel::propertyLabel(name);
    if (const wchar_t* category = categoryBefore(name))
        row.category = category;
    switch (attributes->getAttributeTypeAt(index)) {
    case EAT_INT:
        row.kind = PropertyRowKind::Int;
        row.number = attributes->getIntAt(index);
        break;
    case EAT_FLOAT:
        row.kind = PropertyRowKind::Float;
        row.real = attributes->getFloatAt(index);
        break;
    case EAT_STRING:
        if (name && std::strcmp(name, "Text") == 0)
            row.kind = PropertyRowKind::LongText;
        else if (PropertyGridModel::isFileAttribute(name))
            row.kind = PropertyRowKind::FileName;
        else
            row.kind = PropertyRowKind::Text;
        row.text = attributes->getStringWAt(index);
        break;
    case EAT_BOOL:
        row.kind = PropertyRowKind::Bool;
        row.flag = attributes->getBoolAt(index);
        break;
    case EAT_ENUM: {
        row.kind = PropertyRowKind::Enum;
        attributes->getEnumLiteralsAt(index, row.choices);
        const wchar_t* current = attributes->getEnumAt(index);
        row.number = -1;
        for (kel::u32 i = 0; current && i < row.choices.size(); ++i) {
            if (std::wcscmp(row.choices[i].c_str(), current) == 0) {
                row.number = static_cast<kel::s32>(i);
                break;
            }
        }
        break;
    }
    case EAT_COLOR:
    case EAT_COLORF:
        row.kind = PropertyRowKind::Color;
        row.colour = attributes->getColorAt(index);
        break;
    case EAT_VECTOR3D:
    case EAT_POSITION2D:
    case EAT_RECT:
        row.kind = PropertyRowKind::Text;
        row.text = attributes->getStringWAt(index);
        row.numbers = numbersOfType(attributes->getAttributeTypeAt(index));
        row.wholeNumbers = attributes->getAttributeTypeAt(index) != EAT_VECTOR3D;
        row.lowest = -PropertyGridModel::kLargestWholeNumber;
        row.highest = PropertyGridModel::kLargestWholeNumber;
        break;
    case EAT_BINARY:
        row.kind = PropertyRowKind::Text;
        row.text = attributes->getStringWAt(index);
        break;
    default:
        row.kind = PropertyRowKind::None;
        break;
    }
    return row;
}

// Writes an edited property-window set into element and records the change
// once. What the element keeps outside its attributes (the runs that hold its
// text, a line's waypoints, a cell's alignment) its setters record as they go;
// the rest is held by a snapshot around them in the form undo reads back. A
// snapshot of the property-window form would hold the text as well, and undo
// would then give it back twice.
void writeRecorded(WebHierarchicalElement* element, IAttributes* edited, bool colourTyped, UndoManager* undo)
{
    IAttributes* snapshot = nullptr;
    element->beginAttributeChange(snapshot, undo);
    AttributeOptions options(ATTRIBUTE_OPTION_PROPERTY_WINDOW, undo);
    element->deserializeAttributes(edited, &options);
    // Recorded, so that undo gives the node its shape set's colours back.
    if (colourTyped && isMultiPolygon(element))
        static_cast<WebDocumentMultiPolyNode*>(element)->setUseUserColors(1, undo);
    element->endAttributeChange(snapshot, undo);
}

} // namespace

PropertyGridModel::PropertyGridModel(const SelectionModel& selection) : selection(selection) {}

WebHierarchicalElement* PropertyGridModel::getTarget() const
{
    WebHierarchicalElement* target = selection.GetSelectedElement();
    if (target && target->isType(ETI_NODE)) {
        WebDocumentNode* node = static_cast<WebDocumentNode*>(target);
        if (node->redirectsPropertyEditing())
            return node->getSelectionProxy();
    }
    return target;
}

PropertyGridModel::AttributesRef PropertyGridModel::getElementAttributes() const
{
    WebHierarchicalElement* target = getTarget();
    return target ? windowFormOf(target) : AttributesRef();
}

SPropertyRow PropertyGridModel::makeTypeRow(WebHierarchicalElement* target)
{
    SPropertyRow row;
    row.kind = PropertyRowKind::Type;
    row.label = propertyLabel("Type");
    if (!target)
        return row;
    // Only a plain text node is shown as the container it was made as.
    if (target->getType() == ETI_TEXT && target->acceptsDraggedLayoutChildren())
        row.text = sToolNameBorderedArea;
    else
        row.text = getElementTypeLabel(target->getType());
    return row;
}

void PropertyGridModel::appendAttributeRows(IAttributes* attributes, std::vector<SPropertyRow>& rows)
{
    if (!attributes)
        return;
    const kel::s32 count = static_cast<kel::s32>(attributes->getAttributeCount());
    // Room for every row at once: a row cannot move without a copy of its text (its
    // choices copy), and a pasted text may be megabytes.
    rows.reserve(rows.size() + static_cast<std::size_t>(count));
    for (kel::s32 i = 0; i < count; ++i)
        rows.push_back(makeAttributeRow(attributes, i));
}

std::vector<SPropertyRow> PropertyGridModel::buildRows() const
{
    std::vector<SPropertyRow> rows;
    WebHierarchicalElement* target = getTarget();
    if (!target)
        return rows;
    rows.push_back(makeTypeRow(target));
    AttributesRef attributes = windowFormOf(target);
    appendAttributeRows(attributes.get(), rows);
    markWhatTheNodeTakes(target, attributes.get(), rows);
    return rows;
}

bool PropertyGridModel::sameRowLayout(const std::vector<SPropertyRow>& a, const std::vector<SPropertyRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SPropertyRow& x = a[i];
        const SPropertyRow& y = b[i];
        if (x.kind != y.kind || x.label != y.label || x.category != y.category || x.numbers != y.numbers ||
            x.wholeNumbers != y.wholeNumbers || x.choices.size() != y.choices.size())
            return false;
        for (kel::u32 c = 0; c < x.choices.size(); ++c) {
            if (x.choices[c] != y.choices[c])
                return false;
        }
    }
    return true;
}

template <class Write>
SEditOutcome PropertyGridModel::edit(kel::s32 index, std::initializer_list<kel::s32> types, bool colourTyped,
                                     Write write)
{
    AttributesRef attributes = getElementAttributes();
    if (!attributes || index < 0 || index >= static_cast<kel::s32>(attributes->getAttributeCount()))
        return SEditOutcome();
    const kel::s32 type = attributes->getAttributeTypeAt(index);
    bool accepted = false;
    for (kel::s32 t : types)
        accepted = accepted || t == type;
    if (!accepted || !write(attributes.get()))
        return SEditOutcome();
    if (type == kel::io::EAT_ENUM)
        applyLineStyleRule(attributes.get(), index);
    applyAttributes(attributes.get(), index, colourTyped, false);
    // A name shows in the trees and on a tab, any value on the pages and, for
    // the edited text, in the native text control.
    return refreshOutcome(RefreshFlags::Structure | RefreshFlags::Content | RefreshFlags::TextControl);
}

SEditOutcome PropertyGridModel::editInt(kel::s32 index, kel::s32 value)
{
    return edit(index, {kel::io::EAT_INT}, false, [&](IAttributes* set) {
        set->setIntAt(index, value);
        return true;
    });
}

SEditOutcome PropertyGridModel::editFloat(kel::s32 index, kel::f64 value)
{
    return edit(index, {kel::io::EAT_FLOAT}, false, [&](IAttributes* set) {
        set->setFloatAt(index, static_cast<kel::f32>(value));
        return true;
    });
}

SEditOutcome PropertyGridModel::editBool(kel::s32 index, bool value)
{
    return edit(index, {kel::io::EAT_BOOL}, false, [&](IAttributes* set) {
        set->setBoolAt(index, value);
        return true;
    });
}

SEditOutcome PropertyGridModel::editChoice(kel::s32 index, kel::s32 position)
{
    return edit(index, {kel::io::EAT_ENUM}, false, [&](IAttributes* set) {
        IAttributes::stringw_list literals;
        set->getEnumLiteralsAt(index, literals);
        if (position < 0 || position >= static_cast<kel::s32>(literals.size()))
            return false;
        set->setIntAt(index, position);
        return true;
    });
}

SEditOutcome PropertyGridModel::editColour(kel::s32 index, kel::video::SColor colour)
{
    return edit(index, {kel::io::EAT_COLOR, kel::io::EAT_COLORF}, true, [&](IAttributes* set) {
        const kel::video::SColor opaque(255, colour.getRed(), colour.getGreen(), colour.getBlue());
        set->setColorfAt(index, kel::video::SColorf(opaque));
        return true;
    });
}

SEditOutcome PropertyGridModel::editText(kel::s32 index, const stringw& text)
{
    using namespace kel::io;
    return edit(index, {EAT_STRING, EAT_VECTOR3D, EAT_POSITION2D, EAT_RECT, EAT_BINARY}, false,
                [&](IAttributes* set) {
                    set->setStringWAt(index, text.c_str());
                    return true;
                });
}

SEditOutcome PropertyGridModel::pickColour(kel::s32 index, const char* name, kel::video::SColor colour)
{
    AttributesRef attributes = getElementAttributes();
    if (!attributes || !name)
        return SEditOutcome();
    attributes->setColor(name, colour);
    applyAttributes(attributes.get(), index, false, true);
    SEditOutcome outcome;
    outcome.redraw = true;
    return outcome;
}

void PropertyGridModel::applyLineStyleRule(IAttributes* attributes, kel::s32 index)
{
    const char* name = attributes->getAttributeName(index);
    if (!name || std::strcmp(name, "LineStyle") != 0 || !UndoManager::isRecordingAllowed())
        return;
    const wchar_t* direct = getLineStyleLabels()[0];
    if (!direct || attributes->getStringWAt(index) != stringw(direct))
        return;
    WebHierarchicalElement* selected = selection.GetSelectedElement();
    if (!selected || !selected->isType(ETI_LINE))
        return;
    UndoScope scope;
    static_cast<WebDocumentLineNode*>(selected)->removeAllWaypoints(scope.getUndoManager());
}

void PropertyGridModel::applyAttributes(IAttributes* edited, kel::s32 index, bool colourTyped, bool merge)
{
    WebHierarchicalElement* target = getTarget();
    if (!target || !edited)
        return;
    AttributesRef before = windowFormOf(target);
    UndoScope scope;
    // An edit that reaches us while a step is being undone or redone would
    // change the document outside the history.
    if (!UndoManager::isRecordingAllowed())
        return;
    UndoManager* undo = scope.getUndoManager();
    // A value written again (the same text, a colour typed in other case)
    // records nothing: an undo step that undoes nothing looks broken.
    bool changed = false;
    if (!sameValues(before.get(), edited) || switchesToUserColours(target, colourTyped)) {
        writeRecorded(target, edited, colourTyped, undo);
        changed = true;
    }
    before.reset();
    if (index < 0 || index >= static_cast<kel::s32>(edited->getAttributeCount()))
        return;
    const char* name = edited->getAttributeName(index);
    if (!name)
        return;
    changed = copyToSelectedNodes(target, name, edited->getStringWAt(index), colourTyped, undo) || changed;
    // Merging without a change of our own would fold two earlier steps.
    if (merge && changed)
        undo->mergeLastAttributeSteps(name, kMergeMilliseconds);
}

bool PropertyGridModel::copyToSelectedNodes(WebHierarchicalElement* target, const char* name, const stringw& value,
                                            bool colourTyped, UndoManager* undo)
{
    bool changedAny = false;
    const SelectionModel::NodeList& nodes = selection.GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i) {
        WebHierarchicalElement* node = nodes[i];
        if (!node || node == target)
            continue;
        AttributesRef changed = windowFormOf(node);
        if (!changed->existsAttribute(name))
            continue;
        AttributesRef unchanged = windowFormOf(node);
        changed->setStringW(name, value.c_str());
        if (sameValues(unchanged.get(), changed.get()) && !switchesToUserColours(node, colourTyped))
            continue;
        changedAny = true;
        writeRecorded(node, changed.get(), colourTyped, undo);
    }
    return changedAny;
}

std::vector<stringw> PropertyGridModel::everyRowLabel()
{
    // The attributes of every element kind in their property-window form; the
    // language files give each a label ("p" entries).
    // clang-format off
    static const char* const kShownAttributes[] = {
        "Type", "Position", "Size", "BackgroundMode", "BackgroundColor", "BackgroundImage", "BackgroundRepeat",
        "BackgroundVAlignment", "BackgroundHAlignment", "GradientBegin", "GradientEnd", "GradientDirection",
        "BorderWidth", "BorderColor", "Text", "FontName", "FontSize", "FontColor", "FontBold", "FontItalic",
        "FontUnderline", "ShapeType", "BorderRadius", "EdgeCount", "Spikes", "EdgeDepth", "UseShadow", "LineStyle",
        "Width", "Color", "DrawMode", "ArrowHead", "ArrowHeadSize", "StartArrowHead", "StartArrowHeadSize",
        "ImageName", "Image", "Name", "CellPadding", "CellSpacing", "TextVAlignment", "Expanded",
        "UseOverrideLineStyle", "OverriddenConnectionLineColor", "OverriddenConnectionLineWidth", "DefaultLineColor",
        "DefaultLineWidth", "UseUserColors"};
    // clang-format on
    std::vector<stringw> labels;
    for (const char* name : kShownAttributes)
        labels.push_back(propertyLabel(name));
    return labels;
}

stringw PropertyGridModel::propertyLabel(const char* name)
{
    if (!name)
        return stringw();
    if (const wchar_t* translated = translatePropertyName(name))
        return stringw(translated);
    return stringw(name);
}

std::string PropertyGridModel::attributeNameOfLabel(const stringw& label)
{
    if (const char* name = untranslatePropertyName(label.c_str()))
        return name;
    std::string ascii;
    ascii.reserve(label.size());
    for (kel::u32 i = 0; i < label.size(); ++i) {
        const wchar_t c = label[i];
        ascii += c >= 0 && c < 128 ? static_cast<char>(c) : '_';
    }
    return ascii;
}

bool PropertyGridModel::isFileAttribute(const char* name)
{
    if (!name)
        return false;
    return std::strcmp(name, "Image") == 0 || std::strcmp(name, "ImageName") == 0 ||
           std::strcmp(name, "BackgroundImage") == 0;
}

bool PropertyGridModel::takesTypedText(const SPropertyRow& row, const stringw& text)
{
    if (row.kind == PropertyRowKind::Color)
        return readsAsColour(text);
    if (row.kind == PropertyRowKind::Int) {
        kel::f64 value = 0.0;
        return readWholeNumber(text, value) && withinRange(row, value);
    }
    if (row.kind != PropertyRowKind::Text || row.numbers == 0)
        return true;
    std::vector<kel::f64> numbers;
    return readTypedNumbers(row, text, numbers) && storedAsTyped(row, numbers) && !belowMinimumSize(row, numbers);
}

namespace {

// A pasted text may be long: its beginning tells which it was.
stringw shownTypedText(const stringw& typed)
{
    constexpr kel::u32 kShownCharacters = 40;
    return typed.size() > kShownCharacters ? typed.subString(0, kShownCharacters) + L"..." : typed;
}

} // namespace

stringw PropertyGridModel::droppedValueMessage(const stringw& label, const stringw& typed)
{
    stringw message = sPropertyValueDroppedPart1;
    message += shownTypedText(typed);
    message += sPropertyValueDroppedPart2;
    message += label;
    message += sPropertyValueDroppedPart3;
    return message;
}

stringw PropertyGridModel::refusedValueMessage(const stringw& label, const stringw& typed)
{
    const stringw shown = shownTypedText(typed);
    stringw message = sPropertyValueRefusedPart1;
    message += shown;
    message += sPropertyValueRefusedPart2;
    message += label;
    message += sPropertyValueRefusedPart3;
    return message;
}

stringw PropertyGridModel::refusedValueMessage(const SPropertyRow& row, const stringw& typed)
{
    stringw message = refusedValueMessage(row.label, typed);
    if (row.kind == PropertyRowKind::Color) {
        message += sPropertyColourForm;
        return message;
    }
    std::vector<kel::f64> numbers;
    if (row.kind == PropertyRowKind::Int) {
        kel::f64 value = 0.0;
        if (readWholeNumber(typed, value))
            numbers.push_back(value);
    } else if (row.kind != PropertyRowKind::Text || !row.wholeNumbers || !readTypedNumbers(row, typed, numbers)) {
        return message;
    }
    bool beyond = false;
    for (kel::f64 value : numbers)
        beyond = beyond || !withinRange(row, value);
    const bool belowMinimum = belowMinimumSize(row, numbers);
    if (!belowMinimum && !beyond)
        return message;
    // A row bounded above alone (a width whose negative numbers mean "none of
    // its own") names its largest only: its smallest would be what an int holds.
    if (!row.nodeSize && row.lowest == std::numeric_limits<kel::s32>::min() &&
        row.highest != std::numeric_limits<kel::s32>::max()) {
        message += sPropertyLargestOnlyPart;
        message += row.label;
        message += sPropertySmallestSizePart2;
        message += eachNumber(row, row.highest);
        message += L".";
        return message;
    }
    message += sPropertySmallestSizePart1;
    message += row.label;
    message += sPropertySmallestSizePart2;
    if (row.nodeSize) {
        message += stringw(row.minimumSize.width);
        message += L", ";
        message += stringw(row.minimumSize.height);
    } else {
        message += eachNumber(row, row.lowest);
    }
    // Below a node's smallest size, the smallest is what was missed.
    if (!belowMinimum) {
        message += sPropertyLargestPart;
        message += eachNumber(row, row.highest);
    }
    message += L".";
    return message;
}
