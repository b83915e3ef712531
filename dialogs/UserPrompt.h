#pragma once
// The one way the program talks to the user outside its windows: questions,
// messages, file choosers and modal dialogs. Commands ask through the prompt
// installed here instead of calling the toolkit, so every command runs in a
// test without a person: the tests install a scripted prompt that answers and
// records. The default prompt shows the toolkit's own boxes and choosers.
//
// A timer, a finished process or a posted call asks or tells through
// getHeldPrompts().whenFree (dialogs/HeldPrompts.h), never straight away: it
// may come due inside another wait, where a box would not answer.
//
// The interface uses core strings only, so window-free code may call it; the
// toolkit appears only as the dialog a caller hands to runModal and the page
// setup and printout the printing calls take.
#include "core/kelString.h"

class wxDialog;
class wxPageSetupDialogData;
class wxPrintDialogData;
class wxPrintout;

// The icon a message carries.
enum class PromptMessageKind { Information, Warning, Error };

// The three answers to "save the changes first?".
enum class SaveChangesAnswer { Save, Discard, Cancel };

// The three answers to "the file changed since: overwrite it?".
enum class OverwriteAnswer { Overwrite, SaveElsewhere, Cancel };

// What a file chooser shows. Empty fields take the toolkit's default.
struct SFileChoice {
    kel::core::stringw message;     // the chooser's title
    kel::core::stringw folder;      // the folder it starts in
    kel::core::stringw defaultName; // the name it proposes
    kel::core::stringw wildcard;    // "description|patterns|..." pairs
};

class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;

    // A question with OK and Cancel; true for OK. Closing the box is Cancel.
    virtual bool askOkCancel(const kel::core::stringw& message, const kel::core::stringw& caption) = 0;
    // A question with Save, Discard and Cancel. Closing the box is Cancel.
    virtual SaveChangesAnswer askSaveDiscardCancel(const kel::core::stringw& message,
                                                   const kel::core::stringw& caption) = 0;
    // A question with Overwrite, Save Elsewhere and Cancel. Closing the box is Cancel.
    virtual OverwriteAnswer askOverwriteOrSaveElsewhere(const kel::core::stringw& message,
                                                        const kel::core::stringw& caption) = 0;
    // A message with an OK button.
    virtual void tell(const kel::core::stringw& message, const kel::core::stringw& caption,
                      PromptMessageKind kind) = 0;
    // The full path of an existing file the user chose, empty when cancelled.
    virtual kel::core::stringw chooseFileToOpen(const SFileChoice& choice) = 0;
    // The full path the user chose to write, empty when cancelled. When the
    // chosen file exists, the chooser itself asks before it is replaced.
    // chosenFilter, when given, gets the index of the filter (the pair of the
    // wildcard, from 0) the user had chosen: the kind of file meant.
    virtual kel::core::stringw chooseFileToSave(const SFileChoice& choice, int* chosenFilter = nullptr) = 0;
    // Shows the dialog modally and returns how it ended (wxID_OK ...).
    virtual int runModal(wxDialog& dialog) = 0;
    // The page setup dialog on data: true when confirmed, data then holding
    // the paper, orientation and margins chosen; false leaves data alone.
    virtual bool choosePageSetup(wxPageSetupDialogData& data) = 0;
    // Prints the printout after the system's print dialog, set up from data.
    // True when it was printed; false when it was cancelled or failed.
    virtual bool print(wxPrintout& printout, wxPrintDialogData& data) = 0;

    // Progress of long work that the caller does itself, on this thread, in
    // steps: shown from beginProgress until endProgress, in front of every
    // window, which take no input meanwhile. updateProgress sets how far the
    // work has come (0 to 1) and lets the windows repaint and their timers
    // and posted calls run, so call it at least every tenth of a second; it
    // answers false once the user cancelled (only a cancellable progress
    // can be). A prompt that shows no progress keeps going.
    virtual void beginProgress(const kel::core::stringw& /*caption*/, const kel::core::stringw& /*message*/,
                               bool /*cancellable*/)
    {
    }
    virtual bool updateProgress(float /*fraction*/) { return true; }
    virtual void endProgress() {}
};

// The wildcard with every letter of its file patterns matching either case
// ("*.jpg" becomes "*.[jJ][pP][gG]"); descriptions and patterns that hold a
// bracket already stay as they are. The desktop's file chooser matches
// patterns case-sensitively, so without this "PHOTO.JPG" would not be
// offered under "*.jpg".
kel::core::stringw caseInsensitiveWildcard(const kel::core::stringw& wildcard);

// The prompt in use: the default one unless another is installed. Never null.
IUserPrompt& getUserPrompt();
// Installs a prompt (not owned) and returns the one it replaces; null
// restores the default.
IUserPrompt* setUserPrompt(IUserPrompt* prompt);
