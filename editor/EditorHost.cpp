#include "editor/EditorHost.h"

namespace {
IEditorHost* installedHost = nullptr;
}

IEditorHost* getEditorHost()
{
    return installedHost;
}

void setEditorHost(IEditorHost* host)
{
    installedHost = host;
}
