/*
 * Builds all three tools on one context and picks among them by the host's current type, with
 * insertion as the fallback. A release looks at the shared creatingLine flag first.
 */
#include "editor/CanvasToolSet.h"

#include "editor/CanvasState.h"
#include "editor/EditorHost.h"

CanvasToolSet::CanvasToolSet(const SCanvasToolContext& context)
    : state(context.state), host(context.host), selectTool(context), lineTool(context), insertTool(context)
{
}

CanvasTool& CanvasToolSet::current()
{
    const ElementTypeId tool = host.GetCurrentToolType();
    if (tool == ETI_UNKNOWN)
        return selectTool;
    if (LineTool::isLineTool(tool))
        return lineTool;
    return insertTool;
}

CanvasTool& CanvasToolSet::releasing()
{
    if (state.creatingLine)
        return lineTool;
    return current();
}
