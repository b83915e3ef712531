#pragma once
// The document half of Cut, Copy and Paste, without the clipboard or a window:
// what Copy takes from the document and how it writes it, and how pasted bytes
// go into the document. The main window finds the focus, opens the toolkit's
// clipboard and moves the bytes; everything decided in between is here.
//
// Copied elements travel as a stream of the document format without embedded
// files, under a private clipboard format; a copied text selection travels as
// plain text too. Pasted bytes may come from any program: they are read by the
// file reader from a block of bounded size, into a temporary document, and
// whatever did not load whole pastes nothing. Each paste is one undo step,
// and says what the views must show again in its outcome, which the main
// window applies.
#include <cstddef>
#include <vector>

#include "core/kelString.h"
#include "core/RefPtr.h"
#include "core/kelTypes.h"
#include "document/WebHierarchicalElement.h"
#include "editor/EditOutcome.h"

class IEditorHost;
class SelectionModel;
class WebDocument;
class WebDocumentTextNode;

// The name of the clipboard format that carries copied elements.
constexpr const char* CLIPBOARD_ELEMENTS_FORMAT = "application/x-skemio-elements";
// Pasted element streams larger than this paste nothing.
constexpr std::size_t CLIPBOARD_MAX_PASTE_BYTES = std::size_t(256) << 20;
// Pasted plain text longer than this (in characters) pastes nothing: text up to
// it is inserted and laid out within a second, longer text would leave the
// window unanswering for as long as it takes and its memory growing with it.
constexpr std::size_t CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS = 2000000;
// A character takes at most this many bytes of UTF-8: a transfer of text is
// stopped once it has more bytes than the limit of characters times this.
constexpr std::size_t CLIPBOARD_MAX_UTF8_CHARACTER_BYTES = 4;
// NULs a sender may end its text with (its end mark, or padding) beyond the
// bytes of the longest text: they are no characters, so they make no text too
// long, but a text with more bytes than that is too long, whatever they hold.
constexpr std::size_t CLIPBOARD_MAX_END_MARK_BYTES = 4096;

// Where the keyboard focus is, for the Edit commands that act on the
// document (a focused text field or combo box takes the command before).
struct SEditFocus {
    // The focus is on a page canvas.
    bool onCanvas = false;
    // The page of the canvas concerned (the focused one, else the current
    // tab's), and its text node in edit mode; null when there is none.
    WebHierarchicalElement* canvasPage = nullptr;
    WebDocumentTextNode* editedTextNode = nullptr;
    // The document explorer is the active pane.
    bool explorerActive = false;
};

// What Copy hands to the clipboard.
struct SClipboardContent {
    // Plain text, only for a copied text selection.
    bool hasText = false;
    kel::core::stringw text;
    // The element stream for the private format; empty when only text goes.
    std::vector<char> elements;

    bool isEmpty() const { return !hasText && elements.empty(); }
};

// Plain text from another program as its bytes told about it, judged before
// anything is built from them: only a text a paste takes is decoded.
struct SPastedText {
    // NOT_RECEIVED: the other program offered text, but it did not arrive
    // (the program went away, fell silent, sent it in a form no paste reads).
    enum class State { NONE, TEXT, TOO_LONG, UNREADABLE, NOT_RECEIVED };
    State state = State::NONE;
    // Its length in characters: TEXT and TOO_LONG.
    std::size_t characters = 0;
    // TOO_LONG read only in part: the text has more characters than that.
    bool atLeast = false;
    // The characters: TEXT only.
    kel::core::stringw text;
};

class ClipboardTransfer {
public:
    using ElementList = WebHierarchicalElement::ChildList;

    // ---- Copy
    // The element copied: the edited text node or else the node selected on
    // the focused canvas (a cell standing for its table); away from the
    // canvas, a page or folder selected while the explorer is active. Null
    // when there is nothing to copy.
    static WebHierarchicalElement* findCopySource(IEditorHost& host, const SEditFocus& focus);
    // Fills out with what the focus and the selection give to copy; false
    // (out empty) when there is nothing. A text node in edit mode with a text
    // selection gives the text form, anything else the element form.
    static bool copy(IEditorHost& host, const SEditFocus& focus, SClipboardContent& out);
    // The element form's list: the source, then each multi-selected node
    // below the source's parent replaced by its ancestor among the source's
    // siblings, each element once, in the order of the document.
    static void collectElementsToCopy(WebHierarchicalElement* source, const SelectionModel& selection,
                                      ElementList& out);
    // Siblings by their place under the parent; elements of different
    // parents by depth (then in the order first met). Each child index is
    // found once, by one walk over each parent's children.
    static void sortElementsForClipboard(ElementList& elements);
    // The streams (flags 0: no embedded files). False when writing failed.
    static bool writeElementForm(const ElementList& elements, std::vector<char>& out);
    // Plain text of the node's selection, and a stream of just the selected
    // characters' spans and flow nodes (only the text when the node cannot
    // be copied).
    static bool writeTextForm(WebDocumentTextNode* node, SClipboardContent& out);

    // ---- Paste
    // Where pasted elements go before the parent choice: the edited text
    // node, else the primary selection, else the canvas's page.
    static WebHierarchicalElement* findPasteTarget(IEditorHost& host, const SEditFocus& focus);
    // Inserts the elements of a pasted stream, in one undo step, and selects
    // them. *pasted (when given) is how many top-level elements were pasted;
    // 0 when the stream is too large, does not load whole or holds nothing
    // the target can take, and then the document is as it was. Every view is
    // refreshed after a paste with a target, whatever it pasted. Bytes that
    // cannot be read (none, too many, not loading whole) are told about once
    // through the prompt; a stream that reads but holds nothing the target
    // takes pastes nothing without a word.
    static SEditOutcome pasteElements(IEditorHost& host, const SEditFocus& focus, const void* bytes, std::size_t size,
                                      kel::u32* pasted = nullptr);
    // The two halves of it: the bytes read into a document of their own
    // (null when there are none, too many, or they do not load whole), read
    // where they lie; then that document's elements pasted, or, when it is
    // null, the bytes told about as unreadable.
    static kel::RefPtr<WebDocument> readPastedElements(const void* bytes, std::size_t size);
    static SEditOutcome pasteElements(IEditorHost& host, const SEditFocus& focus, WebDocument* loaded,
                                      kel::u32* pasted = nullptr);
    // Text from other programs, only into the text node in edit mode, at its
    // caret in place of its selection (its own undo step). Empty when the
    // text did not change. Text beyond CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS is
    // refused with a message through the prompt, the node left as it was.
    static SEditOutcome pasteText(const SEditFocus& focus, const kel::core::stringw& text);
    // Reads the bytes of text another program offers, UTF-8 or else Latin-1
    // (each byte one character); the NULs ending them are its sender's end
    // mark, no characters. The characters are counted before any is decoded,
    // and only text within the limit is decoded: a longer text costs one pass
    // over its bytes. More bytes than maxPastedTextBytes is too long even
    // when they count fewer characters (the limit, at least, is told). A
    // PasteIntake given the same bytes in pieces reads them the same.
    static SPastedText readPastedText(const char* bytes, std::size_t size, bool latin1,
                                      std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS);
    // The most bytes a text of at most limit characters arrives in, its end
    // mark included.
    static std::size_t maxPastedTextBytes(bool latin1, std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS)
    {
        return limit * (latin1 ? 1 : CLIPBOARD_MAX_UTF8_CHARACTER_BYTES) + CLIPBOARD_MAX_END_MARK_BYTES;
    }
    // Pastes text read by readPastedText as pasteText does, or tells why it
    // was refused (too long, not UTF-8, not received) when a text node is
    // being edited.
    static SEditOutcome pastePlainText(const SEditFocus& focus, const SPastedText& text);
    // Text from the clipboard that does not read as text (bytes that are not
    // UTF-8): a message through the prompt when a text node is being edited;
    // nothing changes.
    static void refuseUnreadableText(const SEditFocus& focus);
    // The refusal's message: the text's length and the limit, in characters;
    // "more than" the length when it is only a lower bound.
    static kel::core::stringw makePasteTextTooLongMessage(std::size_t length, std::size_t limit, bool atLeast = false);
};
