#pragma once
// One cell of a table: a full text node whose place comes from its table. The
// cell keeps its row number, the size fractions of its row and column and its
// spans; its column is its position among the cells of its row. A click on a
// cell selects the table, and the cell's rectangle is whatever the table's
// layout gave it.
#include "core/dimension2d.h"
#include "nodes/WebDocumentTextNode.h"

class WebDocumentNodeTable;

class WebDocumentNodeTableCell : public WebDocumentTextNode {
public:
    // No border of its own (the table draws the cell borders).
    WebDocumentNodeTableCell(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNodeTableCell() override;

    // The element as a cell, or null when it is none (or null).
    static WebDocumentNodeTableCell* fromElement(WebHierarchicalElement* element)
    {
        return element && element->isType(ETI_TABLE_CELL) ? static_cast<WebDocumentNodeTableCell*>(element) : nullptr;
    }

    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    // Persistent and in-memory forms: the six cell keys (spans only above 1);
    // property window: the vertical alignment by its label. Fractions read are
    // kept inside 0..1 (anything else, not-a-number too, cannot be a share).
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    bool redirectsSelection() const override;
    bool redirectsPropertyEditing() const override;
    // The nearest table above the cell, or null.
    WebDocumentNode* getSelectionProxy() override;
    bool hasOwnContentArea() const override;
    bool hasPositionAndSize() const override;
    bool isDirectlyClickable() const override;
    bool showsEditorFrame(bool selected) const override;
    // Keeps the rectangle the table assigned.
    void layoutSelf(WebRenderer* renderer, WebDocumentNode* parent) override;
    bool supportsBorder() const override;
    // The background reaches out to the middle of the table's border line.
    void drawBackgroundAndBorder(WebRenderer* renderer) override;
    kel::s32 getTextVerticalAlignment() const override;

    WebDocumentNodeTable* getTable() const;

    kel::s32 getRowNumber() const { return rowNumber; }
    void setRowNumber(kel::s32 row, UndoManager* undo);
    kel::s32 getColSpan() const { return colSpan; }
    void setColSpan(kel::s32 span, UndoManager* undo);
    kel::s32 getRowSpan() const { return rowSpan; }
    void setRowSpan(kel::s32 span, UndoManager* undo);
    kel::s32 getTextVAlignment() const { return textVAlignment; }
    void setTextVAlignment(kel::s32 alignment, UndoManager* undo);
    const kel::core::dimension2d<kel::f32>& getSizePercent() const { return sizePercent; }
    void setSizePercent(const kel::core::dimension2d<kel::f32>& fractions) { sizePercent = fractions; }
    void setSizePercentX(UndoManager* undo, kel::f32 fraction);
    void setSizePercentY(UndoManager* undo, kel::f32 fraction);

private:
    friend class WebDocumentNodeTable;

    kel::s32 textVAlignment = 0;
    kel::s32 rowNumber = 0;
    kel::core::dimension2d<kel::f32> sizePercent{0.f, 0.f};
    kel::s32 colSpan = 1;
    kel::s32 rowSpan = 1;
    // The table's layout count when it last laid this cell out, so each cell's
    // text is laid out once per layout pass.
    kel::u32 tableLayoutStamp = 0;
};

// Visits the cells among table's children in child order with each cell's column: its
// place among the cells of its row, counted afresh wherever the row number changes.
// visit(cell, column) returns false to end the walk. The children must not change
// during the walk.
template <class Visit>
void forEachTableCell(const WebHierarchicalElement* table, Visit&& visit)
{
    kel::s32 column = -1, row = -1;
    for (WebHierarchicalElement* child : table->getChildren()) {
        WebDocumentNodeTableCell* cell = WebDocumentNodeTableCell::fromElement(child);
        if (!cell)
            continue;
        column = cell->getRowNumber() != row ? 0 : column + 1;
        row = cell->getRowNumber();
        if (!visit(cell, column))
            return;
    }
}
