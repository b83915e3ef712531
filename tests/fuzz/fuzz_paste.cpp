// Paste of arbitrary bytes, as any program may offer them in our clipboard
// format: the bytes go through the same path as a real paste (a temporary
// document, the parent choice, ids, names, offsets, reference remapping, the
// selection) into a page that holds a shape, a text node in edit mode and a
// line between them, with the pasted bytes also tried in text mode. Whatever
// was pasted must undo away to the page as it was and redo again, and the
// page must still lay out and draw; bytes that do not read are told about
// once. The same bytes are read as another program's plain text too, whole
// and in the pieces a transfer brings them in (at the paste's limit of
// characters and at a small one, so that the limit and a text's end mark of
// NULs beside it are reached), and pasted at the caret of the text being
// edited.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/paste/ClipboardTransfer.h"
#include "app/paste/PasteIntake.h"
#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebTextSpan.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/CountingPrompt.h"
#include "tests/support/RecordingRenderer.h"

using namespace kel;

namespace {

RecordingRenderer* renderer = nullptr;

CountingPrompt* prompt = nullptr;

// The page's tree as ids and types in pre-order: what undo must give back.
void describe(const WebHierarchicalElement* e, std::vector<s64>& out)
{
    out.push_back((s64(e->getId()) << 32) | s64(e->getType()));
    for (const WebHierarchicalElement* child : e->getChildren())
        describe(child, out);
    out.push_back(-1);
}

std::vector<s64> stateOf(const WebHierarchicalElement* page)
{
    std::vector<s64> out;
    describe(page, out);
    return out;
}

struct Scene {
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    WebDocumentShapeNode* shape = nullptr;
    WebDocumentTextNode* text = nullptr;
};

Scene buildScene()
{
    Scene s;
    s.document = new WebDocument();
    s.page = s.document->createPage(nullptr);
    s.shape = new WebDocumentShapeNode(s.page, nullptr);
    s.shape->setPosition(20, 20);
    s.text = new WebDocumentTextNode(s.page, nullptr);
    WebTextSpan* span = new WebTextSpan(s.text, nullptr);
    span->setText(L"Hello world");
    span->drop();
    WebDocumentLineNode* line = new WebDocumentLineNode(s.page, nullptr, ETI_LINE);
    line->setFrom(0, 0, s.shape, nullptr);
    line->setTo(0, 0, s.text, nullptr);
    line->drop();
    s.page->layoutPage(renderer);
    s.text->setSelection(2, 5);
    return s;
}

void release(Scene& s)
{
    s.shape->drop();
    s.text->drop();
    s.document->drop();
}

// One paste through the same entry as the main window, then undo and redo.
void pasteUndoRedo(FakeEditorHost& host, const SEditFocus& focus, Diagram* page, const uint8_t* data, size_t size)
{
    UndoManager* undo = UndoManager::getInstance(true);
    const std::vector<s64> before = stateOf(page);
    const u32 steps = undo->getUndoStepCount();
    u32 pasted = 0;
    prompt->told = 0;
    ClipboardTransfer::pasteElements(host, focus, data, size, &pasted);
    if (undo->getUndoStepCount() != steps + (pasted ? 1 : 0))
        __builtin_trap(); // a paste is one undo step, nothing is none
    if (prompt->told > (pasted ? 0 : 1))
        __builtin_trap(); // unreadable bytes are told about once, a paste without a word
    page->layoutPage(renderer);
    page->draw(renderer);
    if (!pasted) {
        if (stateOf(page) != before)
            __builtin_trap(); // nothing pasted, nothing changed
        return;
    }
    const std::vector<s64> after = stateOf(page);
    host.selection.Clear();
    undo->undo();
    if (stateOf(page) != before)
        __builtin_trap(); // undo gives the page back
    undo->redo();
    if (stateOf(page) != after)
        __builtin_trap(); // redo brings the paste back
    page->layoutPage(renderer);
    page->draw(renderer);
    host.selection.Clear();
}

// The bytes read in pieces as they are read whole, at a limit of characters.
// Too long in pieces may know only a lower bound of the length.
void compareInPieces(const uint8_t* data, size_t size, bool latin1, size_t limit)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const SPastedText read = ClipboardTransfer::readPastedText(bytes, size, latin1, limit);
    if (read.state == SPastedText::State::TEXT ? read.text.size() != read.characters : !read.text.empty())
        __builtin_trap(); // only text a paste takes is decoded, every character of it
    PasteIntake intake(latin1 ? PasteIntake::Kind::LATIN1_TEXT : PasteIntake::Kind::UTF8_TEXT, limit);
    const size_t piece = 1 + (size > 0 ? data[0] % 61 : 0);
    bool taking = intake.announce(size);
    for (size_t at = 0; taking && at < size; at += piece)
        taking = intake.admits(std::min(piece, size - at)) && intake.take(bytes + at, std::min(piece, size - at));
    const SPastedText pieced = intake.text();
    if (pieced.state != read.state || pieced.text != read.text)
        __builtin_trap(); // text read in pieces reads as the whole does
    if (pieced.atLeast ? pieced.characters > read.characters : pieced.characters != read.characters)
        __builtin_trap(); // and is as long, or at least no longer than it is
}

// The bytes as another program's text, read as UTF-8 and as Latin-1, then
// pasted at the caret of the text being edited and undone. Read in pieces
// too, at the paste's limit and at one the input can reach.
void pasteAsText(const SEditFocus& editing, const uint8_t* data, size_t size)
{
    UndoManager* undo = UndoManager::getInstance(true);
    for (const bool latin1 : {false, true}) {
        compareInPieces(data, size, latin1, CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS);
        compareInPieces(data, size, latin1, 1 + (size > 1 ? data[1] % 200 : 0));
        const SPastedText read = ClipboardTransfer::readPastedText(reinterpret_cast<const char*>(data), size, latin1);
        const core::stringw before = editing.editedTextNode->getText();
        const u32 steps = undo->getUndoStepCount();
        if (ClipboardTransfer::pastePlainText(editing, read).any()) {
            undo->undo();
            if (undo->getUndoStepCount() != steps || editing.editedTextNode->getText() != before)
                __builtin_trap(); // the pasted text undoes away
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerNodeTypes();
    renderer = new RecordingRenderer();
    renderer->fromMemory = true;
    renderer->keepMemoryLoads = false;
    renderer->setTextMetrics(8, 16);
    setCurrentRenderer(renderer);
    // Counts the messages a paste tells; asks nothing else of anyone.
    prompt = new CountingPrompt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    // A copy of exactly the input, so reading one byte past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    UndoManager::destroyInstance();
    UndoManager::setHost(nullptr);
    Scene scene = buildScene();
    {
        FakeEditorHost host;
        host.document = scene.document;
        host.currentPage = scene.page;
        SEditFocus canvas;
        canvas.onCanvas = true;
        canvas.canvasPage = scene.page;
        // A shape selected: the paste goes beside it, onto the page.
        host.selection.SetSelectedElement(scene.shape, true);
        pasteUndoRedo(host, canvas, scene.page, bytes.data(), bytes.size());
        // Text in edit mode: inline content goes in at the caret.
        SEditFocus editing = canvas;
        editing.editedTextNode = scene.text;
        pasteUndoRedo(host, editing, scene.page, bytes.data(), bytes.size());
        host.selection.Clear();
        pasteAsText(editing, bytes.data(), bytes.size());
    }
    UndoManager::destroyInstance();
    release(scene);
    renderer->calls.clear();
    renderer->lines.clear();
    renderer->clearImageCache();
    return 0;
}
