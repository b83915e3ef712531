#pragma once
// The rules of the document commands that need no window: the window title,
// the texts of their messages, the name Save As writes to, which paths count
// as templates, and who is asked what before the open document is replaced.
// The main window applies them; they are tested without a display. A path
// in a message is shown as kel::io::shownInMessage shows it: a long one cut
// in its middle, so that the box fits the screen.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/kelString.h"
#include "core/kelTypes.h"

class IUserPrompt;

// "Skemio - plan.skmd" for a saved document (the part of the path after its
// last '/', the whole path without one), "Skemio - Unsaved Document" for an
// untitled one; "*" follows directly when modified.
kel::core::stringw makeWindowTitle(const kel::core::stringw& filePath, bool modified);

// "Error loading document '" + path + the reason of a load result.
kel::core::stringw makeLoadFailureMessage(const kel::core::stringw& path, kel::s32 loadResult);

// A document that could not be opened: its path as given, and the load result.
struct SLoadFailure {
    kel::core::stringw path;
    kel::s32 result;
};
// How many documents the one message of several failures names.
constexpr std::size_t kNamedLoadFailures = 5;
// The one message for every document of an open that could not be opened: for
// one, makeLoadFailureMessage; for more, "These documents could not be
// opened:" and a line each, "'" + path + the reason, for the first
// kNamedLoadFailures, then "And " + how many more + " more.". Empty for none.
kel::core::stringw makeLoadFailuresMessage(const std::vector<SLoadFailure>& failed);
// A file name as the system gives it (bytes), as far as it can be shown: each
// byte that is no part of well-formed UTF-8 stands as U+FFFD.
kel::core::stringw shownFileName(const std::string& bytes);
// The same name as a text that keeps every name apart: each such byte b
// stands as the unit 0xDC00 + b, which no character is. Not a path the
// system takes; it names what is kept for the file (its pictures' folder).
kel::core::stringw distinctFileName(const std::string& bytes);
// The message for a document whose name is not UTF-8, opened by its bytes:
// the name cannot be the document's, so it opens as an unsaved copy.
kel::core::stringw makeNameNotKeptMessage(const kel::core::stringw& shownPath);
// The message of the progress of reading the document at path: its file name.
kel::core::stringw makeReadingDocumentMessage(const kel::core::stringw& path);
// The message for pictures a document carries that could not be put out into
// folder (empty: there is no data folder) for the system's reason.
kel::core::stringw makePicturesNotPutOutMessage(const kel::core::stringw& folder, int reason);
// The message for a document that loaded only in part.
kel::core::stringw makeDamagedDocumentMessage(const kel::core::stringw& path);
// The question before a file is replaced.
kel::core::stringw makeReplaceFileQuestion(const kel::core::stringw& path);
// The question before Save writes over the document's file that changed, or was
// replaced, since it was opened or last saved.
kel::core::stringw makeChangedFileQuestion(const kel::core::stringw& path);

// Why a file could not be written, in plain words, from the system's error number
// (errno): no permission (EACCES, EPERM), no space left (ENOSPC), a folder in the way
// (EISDIR), a missing folder (ENOENT), a file in a folder's place (ENOTDIR); any other reason in the system's own
// words. Empty for 0 (no reason known).
kel::core::stringw describeWriteError(int errorNumber);
// "Could not write the file '" + path + "'." and the reason, when one is known.
kel::core::stringw makeWriteFailureMessage(const kel::core::stringw& path, int errorNumber);
// "Could not write the file '" + path + "'." and why: the picture of that stored
// name was no longer whole anywhere, so the file was left as it was.
kel::core::stringw makePictureNotSavedMessage(const kel::core::stringw& path, const kel::core::stringw& picture);

// For a name the program extended after the chooser asked about the name as
// typed: the replace question when a file of the extended name exists (a
// folder of the name is left to the write, which says it is in the way).
// True when the command may go on.
bool confirmReplaceOfExtendedName(IUserPrompt& prompt, const kel::core::stringw& path, bool appended);

// The name Save As writes: the name as typed when it ends (in any letter
// case) with ".skmd" or ".skmt"; otherwise with the extension of the filter
// chosen in the chooser appended: ".skmt" for the templates' filter, ".skmd"
// for any other; a name ending in a dot takes the extension after that dot,
// and one ending in ".skmd." or ".skmt." loses that last dot.
// chosenFilter counts the pairs of sDocumentFileSaveDialogExtensions from 0.
// *appended tells whether the name written differs from the name typed.
kel::core::stringw applySaveAsExtension(const kel::core::stringw& name, int chosenFilter, bool* appended = nullptr);
// Whether the file part of a name Save As would write is nothing but the
// extension (".skmd", ".skmt" in any case): a hidden file with no name, which
// Save As refuses with makeOnlyAnExtensionMessage.
bool isOnlyAnExtension(const kel::core::stringw& path);
kel::core::stringw makeOnlyAnExtensionMessage(const kel::core::stringw& path);

// The folder part of a path, without the last '/': "" for a bare name, "/"
// for a file at the root.
kel::core::stringw folderOfPath(const kel::core::stringw& path);

// Whether the path, lower-cased, contains the templates folder, lower-cased,
// anywhere in it. An empty templates folder (no data folder) matches nothing.
bool isInTemplatesFolder(const kel::core::stringw& path, const kel::core::stringw& templatesFolder);

// The question for a modified document: Save runs save and goes on only when
// it succeeded, Discard goes on, Cancel (or closing the box) stops.
bool askToSaveChanges(IUserPrompt& prompt, const std::function<bool()>& save);

// Whether a command (New, Open, Open Recent, a document handed over by the
// desktop) may replace the open document. Only unsaved changes are at stake:
// a modified document gets askToSaveChanges, an unmodified one is replaced
// without a question, whatever undo history it has.
bool confirmDocumentReplace(IUserPrompt& prompt, bool modified, const std::function<bool()>& save);
