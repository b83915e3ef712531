#pragma once
// The tools of one canvas event, and which of them handles it: the host's
// current tool names the Select tool ('unkn'), a line tool or an insertion
// tool. Made afresh for every event, like the tools themselves.
#include "editor/CanvasTool.h"
#include "editor/InsertTool.h"
#include "editor/LineTool.h"
#include "editor/SelectTool.h"

class CanvasToolSet {
public:
    explicit CanvasToolSet(const SCanvasToolContext& context);

    // The tool the host's current tool names.
    CanvasTool& current();
    // The tool that finishes what the left press started: a line being drawn
    // is the line tool's, even when a right press went back to Select since.
    CanvasTool& releasing();
    SelectTool& select() { return selectTool; }
    InsertTool& insert() { return insertTool; }

private:
    CanvasState& state;
    IEditorHost& host;
    SelectTool selectTool;
    LineTool lineTool;
    InsertTool insertTool;
};
