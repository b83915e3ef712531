// Text from the native text control (typed, pasted, any length, any units)
// written back into a text node with runs and inline nodes. Nothing may crash;
// after each change the node's runs hold the control's text (line feeds for
// vertical tabs, without NUL units, which runs never hold); undoing every
// change brings the original text back and redoing repeats them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "editor/NativeTextSync.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingRenderer.h"

using kel::core::stringw;

namespace {

struct Reader : FuzzInput {
    using FuzzInput::FuzzInput;
    wchar_t unit()
    {
        static const wchar_t common[] = L"ab c\v\nxyz\u00e9 \0";
        const uint8_t b = byte();
        if (b < 200)
            return common[b % (sizeof common / sizeof common[0])];
        const uint32_t high = byte();
        return static_cast<wchar_t>((high << 8 | byte()) % 0x110000);
    }
    std::wstring text(size_t most)
    {
        std::wstring out;
        const size_t n = byte() % (most + 1);
        for (size_t i = 0; i < n; ++i)
            out += unit();
        return out;
    }
};

std::wstring plain(WebDocumentTextNode* node)
{
    const stringw t = NativeTextSync::plainText(node);
    return std::wstring(t.c_str(), t.size());
}

// What the node keeps of the control's text.
std::wstring kept(const std::wstring& control)
{
    std::wstring out;
    for (wchar_t c : control)
        if (c != L'\0')
            out += c == L'\v' ? L'\n' : c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FakeClock::install(100000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    UndoManager::destroyInstance();
    UndoManager* undo = UndoManager::getInstance(true);
    RecordingRenderer renderer;
    setCurrentRenderer(&renderer);
    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
    for (int runs = in.byte() % 4; runs > 0; --runs) {
        WebTextSpan* run = new WebTextSpan(node, nullptr);
        std::wstring t;
        for (wchar_t c : in.text(12))
            if (c)
                t += c;
        run->setText(stringw(t.c_str(), static_cast<kel::u32>(t.size())));
        run->drop();
        if (in.byte() % 3 == 0) {
            WebDocumentNode* inlineNode = new WebDocumentNode(node, nullptr);
            inlineNode->setPositionType(WebDocumentNode::POSITION_FLOW);
            inlineNode->drop();
        }
    }
    page->layoutPage(&renderer);
    const std::wstring original = plain(node);

    for (int step = 0; step < 45 && in.more(); ++step) {
        // The control's text: the node's with a stretch replaced, as one
        // typed key, a deletion or a paste changes it.
        std::wstring control = plain(node);
        const size_t from = control.empty() ? 0 : in.byte() % (control.size() + 1);
        const size_t count = in.byte() % (control.size() - from + 1);
        control.replace(from, count, in.text(in.flag() ? 4 : 40));
        {
            UndoScope scope;
            NativeTextSync::apply(node, stringw(control.c_str(), static_cast<kel::u32>(control.size())),
                                  scope.getUndoManager());
        }
        if (plain(node) != kept(control))
            __builtin_trap(); // the node holds what the control shows // the node holds what the control shows
        FakeClock::advance(in.byte() * 20u);
        page->layoutPage(&renderer);
    }
    const std::wstring edited = plain(node);
    while (undo->canUndo())
        undo->undo();
    if (plain(node) != original)
        __builtin_trap();
    while (undo->canRedo())
        undo->redo();
    if (plain(node) != edited)
        __builtin_trap();

    node->drop();
    page->drop();
    UndoManager::destroyInstance();
    setCurrentRenderer(nullptr);
    return 0;
}
