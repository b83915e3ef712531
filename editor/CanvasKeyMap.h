#pragma once
// What one key event means to the page canvas, decided without the toolkit:
// the canvas hands over the key code, the Unicode character, the modifiers and
// whether a text node is in edit mode, and gets back one action. The canvas
// then runs it (a text node's key command or character, leaving edit mode, the
// Delete command, a topic key, a nudge) or lets the event go.
//
// Key codes are the toolkit's (wxKeyCode values; the canvas checks at compile
// time that they agree). The GTK forms are folded in here: Ctrl with a letter
// arrives as a control code 1 to 26 and becomes its letter again, the numeric
// keypad's navigation keys act as their main-keyboard twins, and control
// characters or keys without a character are never typed into a node.
#include "core/kelTypes.h"

namespace canvaskeys {
// The toolkit's key codes that the canvas looks at.
constexpr kel::s32 kNone = 0;
constexpr kel::s32 kBack = 8;
constexpr kel::s32 kTab = 9;
constexpr kel::s32 kReturn = 13;
constexpr kel::s32 kEscape = 27;
constexpr kel::s32 kSpace = 32;
constexpr kel::s32 kDelete = 127;
constexpr kel::s32 kClear = 305;
constexpr kel::s32 kShift = 306;
constexpr kel::s32 kAlt = 307;
constexpr kel::s32 kControl = 308;
constexpr kel::s32 kMenu = 309;
constexpr kel::s32 kPause = 310;
constexpr kel::s32 kCapital = 311;
constexpr kel::s32 kEnd = 312;
constexpr kel::s32 kHome = 313;
constexpr kel::s32 kLeft = 314;
constexpr kel::s32 kUp = 315;
constexpr kel::s32 kRight = 316;
constexpr kel::s32 kDown = 317;
constexpr kel::s32 kSelect = 318;
constexpr kel::s32 kPrint = 319;
constexpr kel::s32 kExecute = 320;
constexpr kel::s32 kSnapshot = 321;
constexpr kel::s32 kInsert = 322;
constexpr kel::s32 kHelp = 323;
constexpr kel::s32 kF1 = 340;
constexpr kel::s32 kF12 = 351;
constexpr kel::s32 kNumLock = 364;
constexpr kel::s32 kScroll = 365;
constexpr kel::s32 kPageUp = 366;
constexpr kel::s32 kPageDown = 367;
constexpr kel::s32 kNumpadSpace = 368;
constexpr kel::s32 kNumpadTab = 369;
constexpr kel::s32 kNumpadEnter = 370;
constexpr kel::s32 kNumpadHome = 375;
constexpr kel::s32 kNumpadLeft = 376;
constexpr kel::s32 kNumpadUp = 377;
constexpr kel::s32 kNumpadRight = 378;
constexpr kel::s32 kNumpadDown = 379;
constexpr kel::s32 kNumpadPageUp = 380;
constexpr kel::s32 kNumpadPageDown = 381;
constexpr kel::s32 kNumpadEnd = 382;
constexpr kel::s32 kNumpadInsert = 384;
constexpr kel::s32 kNumpadDelete = 385;
constexpr kel::s32 kWindowsLeft = 393;
constexpr kel::s32 kWindowsRight = 394;
constexpr kel::s32 kWindowsMenu = 395;
} // namespace canvaskeys

// One key event as the canvas receives it.
struct SCanvasKey {
    kel::s32 keyCode = 0;  // the toolkit's key code
    kel::u32 unicode = 0;  // the character, 0 (WXK_NONE) for a key without one
    bool control = false;  // Ctrl (the Command key on macOS)
    bool shift = false;
    bool editing = false;  // a text node is in edit mode
};

enum class CanvasKeyAction {
    Nothing,       // not the canvas's: pass it on (in edit mode) or drop it
    NodeCommand,   // the edited node's handleKeyCommand(command, control, shift)
    Character,     // the edited node's handleCharacter(character, control, shift)
    EndEditing,    // Escape: leave edit mode
    DeleteCommand, // the main window's Delete command
    TopicKey,      // add a topic (child or sibling) when the selection allows it
    Nudge,         // move the selection by (dx, dy) page units
};

struct SCanvasKeyResult {
    CanvasKeyAction action = CanvasKeyAction::Nothing;
    kel::s32 command = 0;       // NodeCommand: 1..9, or 0 for a key swallowed while editing
    wchar_t character = 0;      // Character
    bool asChild = false;       // TopicKey: a sub-topic (Tab) rather than a sibling
    kel::s32 dx = 0, dy = 0;    // Nudge
};

// The main-keyboard key for a key of the numeric keypad's navigation block
// (arrows, Home, End, Page Up/Down, Insert, Delete, Enter, Tab, Space); any
// other code unchanged.
kel::s32 mainKeyboardTwin(kel::s32 keyCode);

// The edited node's key command for a key code: 1..9, 0 for a key that is
// swallowed while editing, -1 for a key the table does not hold.
kel::s32 textKeyCommand(kel::s32 keyCode);

// The topic a key asks for: Tab a sub-topic, Ctrl+Enter or Shift+Enter a
// sibling. The native control offers its keys here too.
enum class TopicKey { None, Child, Sibling };
TopicKey topicKeyOf(const SCanvasKey& key);

// The action for one key event.
SCanvasKeyResult mapCanvasKey(const SCanvasKey& key);
