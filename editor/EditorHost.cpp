#include "editor/EditorHost.h"

#include "editor/SelectionModel.h"

namespace {

IEditorHost* installedHost = nullptr;

class NoEditorHost final : public IEditorHost {
public:
    WebDocument* GetDocument() override { return nullptr; }
    WebHierarchicalElement* GetCurrentPage() override { return nullptr; }
    // Empty whenever it is asked for: what a caller put into it is gone by
    // the next question.
    SelectionModel& GetSelection() override
    {
        selection.Clear();
        return selection;
    }
    bool SetSelectedElement(WebHierarchicalElement*, bool, bool) override { return false; }
    ElementTypeId GetCurrentToolType() override { return ETI_UNKNOWN; }
    void SelectTool(ElementTypeId) override {}
    void OnToolSelected(int) override {}
    const SViewFlags& GetViewFlags() override { return viewFlags; }
    void RefreshViews(RefreshFlags) override {}
    WebDocumentView* OpenPage(WebHierarchicalElement*, bool) override { return nullptr; }
    bool IsPropertyWindowShown() override { return true; }
    ToolSetPalette* GetToolSetPalette() override { return nullptr; }
    kel::video::SColor PickColorNearWindow(wxWindow*, kel::video::SColor initial, wxWindow*, bool*) override
    {
        return initial;
    }
    void OpenDocumentLink(const kel::core::stringw&) override {}
    void RunDeleteCommand() override {}
    bool EnterTypedValues() override { return true; }

private:
    SelectionModel selection;
    SViewFlags viewFlags;
};

} // namespace

IEditorHost* getEditorHost()
{
    return installedHost;
}

IEditorHost& editorHost()
{
    if (installedHost)
        return *installedHost;
    // Never destroyed: a window closing after the program's statics are gone
    // may still ask it.
    static NoEditorHost* none = new NoEditorHost;
    return *none;
}

void setEditorHost(IEditorHost* host)
{
    installedHost = host;
}
