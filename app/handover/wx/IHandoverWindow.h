#pragma once
// What the hand-over needs of the window it opens documents in, and no more:
// the window itself (to bring it to the front and to see it go), whether a
// close is under way, a call when the user refuses a close, what the user is
// typing entered first, and its document session. The main window implements it; the hand-over knows nothing else of
// the main window.
#include <functional>

class DocumentSession;
class wxTopLevelWindow;

class IHandoverWindow {
public:
    virtual ~IHandoverWindow() = default;

    virtual wxTopLevelWindow& GetHandoverWindow() = 0;
    // From the start of a close, before its questions, until the user refuses it.
    virtual bool IsClosing() const = 0;
    // Called after the user refused a close; null: nothing is called.
    virtual void SetCloseRefusedHandler(std::function<void()> handler) = 0;
    virtual DocumentSession& GetDocumentSession() = 0;
    // What the user is typing into the window's panes and has not entered
    // is entered (one undo step), before a document replaces the open one;
    // false when a text was refused, which the window then told.
    virtual bool EnterTypedValues() = 0;
};
