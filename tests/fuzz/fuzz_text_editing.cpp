// A text node edited by arbitrary keys, clicks, pasted text, pasted runs and
// toolbar values, laid out and drawn after every step. Nothing may crash, and
// undoing every step must bring the original text back (redoing, the edited one).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "nodes/NativeTextInput.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/FuzzInput.h"

using kel::s32;
using kel::core::stringw;

namespace {

// Turns the fuzz bytes into a text node and up to 45 edits of it, then checks undo and redo
// against its text. Reader draws numbers, text and fonts from the input; edit picks one operation
// per step, and settle lays out and draws the page after it. The text is taken before the first
// edit and after the last: undoing to the end must give the former, redoing to the end the latter.
// The undo history and the current renderer are global, so each run sets them up and clears them
// again.
struct Reader : FuzzInput {
    using FuzzInput::FuzzInput;
    // Small numbers mostly, any number now and then.
    s32 position() { return (byte() & 0x80) ? int32() : static_cast<s32>(byte()) - 20; }
    wchar_t unit()
    {
        static const wchar_t common[] = L"ab c\t\nxyz \u00e9\u0301 ";
        const uint8_t b = byte();
        // The literal holds 13 units before its terminator, which the -1 leaves out: b = 198 gives
        // index 3, the 'c'. From 200 up, two more bytes give a value up to 0xFFFF, so NUL and
        // surrogate halves can come out too.
        if (b < 200)
            return common[b % (sizeof common / sizeof common[0] - 1)];
        // Read in a statement of its own, because C++ leaves open which operand of | is evaluated
        // first.
        const uint32_t high = byte();
        return static_cast<wchar_t>((high << 8 | byte()) % 0x110000);
    }
    // Text that may hold a NUL unit, as pasted text can; runs never hold one, since
    // attribute sets and files end text there (noNul).
    stringw text(size_t most, bool noNul = false)
    {
        std::wstring out;
        const size_t n = byte() % (most + 1);
        for (size_t i = 0; i < n; ++i) {
            // A NUL that is left out still counts towards n, so the text may be shorter than n.
            const wchar_t c = unit();
            if (c || !noNul)
                out += c;
        }
        return stringw(out.c_str(), static_cast<kel::u32>(out.size()));
    }
    SFontStyle font()
    {
        SFontStyle f;
        f.flags = static_cast<kel::u32>(int32());
        // Either any integer, zero and negatives included, or an everyday size from 4 to 33.
        f.size = flag() ? int32() : 4 + byte() % 30;
        return f;
    }
};

std::wstring textOf(WebDocumentTextNode* node)
{
    const stringw t = node->getText();
    // The size is passed along so that a NUL inside the text doesn't cut the comparison short.
    return std::wstring(t.c_str(), t.size());
}

void settle(Diagram* page, WebDocumentTextNode* node, RecordingRenderer& renderer)
{
    page->layoutPage(&renderer);
    renderer.setEditedTextNode(node);
    page->draw(&renderer);
    // Nothing here reads the recording; emptying it keeps it from growing with every step.
    renderer.calls.clear();
    renderer.lines.clear();
}

void format(Reader& in, WebDocumentTextNode* node, UndoManager* undo)
{
    char name[6] = {};
    // A raw byte, taken when the byte before it is a multiple of 5, may be zero and end the name
    // early; name[5] stays zero, so the name is terminated in any case.
    for (int i = 0; i < 5; ++i)
        name[i] = static_cast<char>(in.byte() % 5 ? 'A' + in.byte() % 26 : in.byte());
    const bool whole = in.flag();
    const char* fontName = in.flag() ? name : nullptr;
    const bool setName = in.flag();
    const s32 size = in.position();
    const bool setSize = in.flag();
    const bool bold = in.flag(), setBold = in.flag();
    const bool italic = in.flag(), setItalic = in.flag();
    const bool underline = in.flag(), setUnderline = in.flag();
    const s32 alignment = in.position();
    const bool setAlignment = in.flag();
    const kel::video::SColor colour(static_cast<kel::u32>(in.int32()));
    const bool setColour = in.flag();
    const bool setLink = in.flag();
    UndoScope scope;
    node->changeTextAttributes(undo, whole, fontName, setName, size, setSize, bold, setBold, italic, setItalic,
                               underline, setUnderline, alignment, setAlignment, colour, setColour, nullptr, setLink);
}

// Where a call needs several reads, the earlier ones go through locals: C++ doesn't fix the order
// in which arguments are evaluated, and the same input must give the same edit with every
// compiler.
void edit(Reader& in, WebDocumentTextNode* node, UndoManager* undo)
{
    switch (in.byte() % 14) {
    case 0: {
        const wchar_t ch = in.unit();
        const bool ctrl = in.flag();
        node->handleCharacter(ch, ctrl, in.flag());
        break;
    }
    case 1: {
        const s32 command = in.byte() % 11;
        const bool ctrl = in.flag();
        node->handleKeyCommand(command, ctrl, in.flag());
        break;
    }
    case 2: node->setCaretPosition(in.position()); break;
    case 3: {
        const s32 start = in.position();
        node->setSelection(start, in.position());
        break;
    }
    case 4: node->insertTextAtCaret(in.text(12)); break;
    case 5: {
        const s32 x = in.position();
        node->beginTextEditing(x, in.position());
        break;
    }
    case 6: {
        const s32 x = in.position();
        const s32 y = in.position();
        node->dragSelectionTo(x, y, in.flag());
        break;
    }
    case 7: {
        const s32 x = in.position();
        node->selectWordAt(x, in.position());
        break;
    }
    case 8: format(in, node, undo); break;
    case 9: {
        WebTextSpan* run = new WebTextSpan(nullptr, nullptr);
        run->setText(in.text(8, true));
        run->setFont(in.font(), nullptr);
        UndoScope scope;
        node->insertElementAtCharIndex(run, in.position(), undo);
        run->drop();
        break;
    }
    case 10: {
        UndoScope scope;
        const s32 start = in.position();
        node->deleteText(start, in.position(), undo);
        break;
    }
    // Moves the fake clock on by 0 to 5100, so edits fall at varying distances in time.
    case 11: FakeClock::advance(in.byte() * 20u); break;
    case 12: useNativeTextInput = !useNativeTextInput; break;
    default: node->endMouseSelection(); break;
    }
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
    // A history left by an earlier input would give the undo loop steps that aren't this node's.
    UndoManager::destroyInstance();
    UndoManager* undo = UndoManager::getInstance(true);
    useNativeTextInput = false;
    RecordingRenderer renderer;
    renderer.setTextMetrics(in.byte() % 3 == 0 ? 0 : 10, 12);
    setCurrentRenderer(&renderer);

    Diagram* page = new Diagram(nullptr, nullptr);
    WebDocumentTextNode* node = new WebDocumentTextNode(page, nullptr);
    node->setSize(in.byte(), 40);
    for (int runs = in.byte() % 4; runs > 0; --runs) {
        WebTextSpan* run = new WebTextSpan(node, nullptr);
        run->setText(in.text(20, true));
        run->setFont(in.font(), nullptr);
        run->drop();
        if (in.byte() % 4 == 0) {
            WebDocumentNode* inlineNode = new WebDocumentNode(node, nullptr);
            inlineNode->setPositionType(WebDocumentNode::POSITION_FLOW);
            inlineNode->drop();
        }
    }
    settle(page, node, renderer);
    const std::wstring original = textOf(node);

    // The history keeps 50 steps and every edit makes at most one.
    for (int step = 0; step < 45 && in.more(); ++step) {
        edit(in, node, undo);
        settle(page, node, renderer);
    }
    // Case 12 of edit may have left this switched on.
    useNativeTextInput = false;
    const std::wstring edited = textOf(node);
    while (undo->canUndo())
        undo->undo();
    settle(page, node, renderer);
    if (textOf(node) != original)
        __builtin_trap(); // undo must bring every character back
    while (undo->canRedo())
        undo->redo();
    settle(page, node, renderer);
    if (textOf(node) != edited)
        __builtin_trap(); // and redo must repeat every edit

    node->drop();
    page->drop();
    UndoManager::destroyInstance();
    // The renderer is a local of this function, so the global pointer must not outlive it.
    setCurrentRenderer(nullptr);
    return 0;
}
