/*
 * Turns paths, load results and error numbers into the titles and messages the user reads, and
 * decides what a save writes to and whether a command may go on. The message builders put a path
 * between two fixed halves of text, with the opening quote in the first half and the closing one
 * in the second. For Save As, applySaveAsExtension gives the final name and the flag that
 * confirmReplaceOfExtendedName takes, while isOnlyAnExtension judges that final name. Questions go
 * through IUserPrompt and saving through a callback, so no window is touched here. No state is
 * kept between calls.
 */
#include "app/documentCommandRules.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <string>

#include "core/filePathText.h"
#include "core/kelStringUtils.h"
#include "core/utfConvert.h"
#include "dialogs/UserPrompt.h"
#include "document/WebDocument.h"
#include "texts/uiTexts.h"

using kel::core::stringw;

namespace {

// Lowers unit by unit with towlower, so the result has the same length as the text. Letters
// outside ASCII follow the program's current locale.
stringw lowerCased(const stringw& text)
{
    stringw lower(text);
    for (kel::u32 i = 0; i < lower.size(); ++i)
        lower[i] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(lower[i])));
    return lower;
}

// Compares case exactly: callers pass text already lowered and a lower-case suffix. The length is
// tested first because the sizes are unsigned, and a text shorter than the suffix would wrap to a
// huge start position.
bool endsWith(const stringw& text, const wchar_t* suffix)
{
    const stringw tail(suffix);
    return text.size() >= tail.size() && text.subString(static_cast<kel::s32>(text.size() - tail.size()),
                                                        static_cast<kel::s32>(tail.size())) == tail;
}

// The patterns of the index-th "description|patterns" pair of a chooser's
// filters; empty when there is no such pair.
stringw filterPatterns(const wchar_t* filters, int index)
{
    // Fields are counted from 0 and descriptions take the even ones, so pair 0 has its patterns in
    // field 1 and pair 1 in field 3. With "A|*.x|B|*.y" and index 1, the third bar raises field to
    // 3 and "*.y" is collected.
    const int wanted = 2 * index + 1;
    int field = 0;
    stringw patterns;
    // A negative index never enters the loop, and an index past the last pair runs to the end
    // without collecting; both give empty patterns. The scan stops at the bar that closes the
    // wanted field.
    for (const wchar_t* c = filters; index >= 0 && *c && field <= wanted; ++c) {
        if (*c == L'|')
            ++field;
        else if (field == wanted)
            patterns.append(*c);
    }
    return patterns;
}

} // namespace

stringw makeWindowTitle(const stringw& filePath, bool modified)
{
    stringw title;
    if (!filePath.empty()) {
        const kel::s32 slash = filePath.findLast(L'/');
        title = sAppTitleShort;
        title += L" - ";
        // The count given is the length of the whole path, more than is left after the slash, so
        // subString has to stop at the end of the text.
        title += slash < 0 ? filePath : filePath.subString(slash + 1, static_cast<kel::s32>(filePath.size()));
    } else {
        title = sAppTitle;
        title += L" - ";
        title += sUntitledDocument;
    }
    if (modified)
        title += L"*";
    return title;
}

namespace {

// The end of a load error after the path: "', " and why.
const wchar_t* loadFailureReason(kel::s32 loadResult)
{
    switch (loadResult) {
    case DOCUMENT_LOAD_NO_FILE:
        return sSceneFileLoadFailedPart2Reason4;
    case DOCUMENT_LOAD_NOT_A_DOCUMENT:
        return sSceneFileLoadFailedPart2Reason3;
    case DOCUMENT_LOAD_NEWER_VERSION:
        return sSceneFileLoadFailedPart2Reason2;
    // Any load result without a reason of its own gets the general one, so a new result code still
    // gives a complete sentence.
    default:
        return sSceneFileLoadFailedPart2Reason0;
    }
}

} // namespace

stringw makeLoadFailureMessage(const stringw& path, kel::s32 loadResult)
{
    stringw message(sSceneFileLoadFailedPart1);
    message += kel::io::shownInMessage(path);
    message += loadFailureReason(loadResult);
    return message;
}

stringw makeLoadFailuresMessage(const std::vector<SLoadFailure>& failed)
{
    if (failed.empty())
        return stringw();
    if (failed.size() == 1)
        return makeLoadFailureMessage(failed[0].path, failed[0].result);
    stringw message(sDocumentsNotOpened);
    for (std::size_t i = 0; i < failed.size() && i < kNamedLoadFailures; ++i) {
        // The quote is opened here because the text from loadFailureReason begins by closing it.
        message += L"\n'";
        message += kel::io::shownInMessage(failed[i].path);
        message += loadFailureReason(failed[i].result);
    }
    // With 7 failures, five are listed and the last line counts the other 2; with exactly 5 there
    // is no such line.
    if (failed.size() > kNamedLoadFailures) {
        message += L"\n";
        message += sDocumentsNotOpenedMorePart1;
        message += std::to_wstring(failed.size() - kNamedLoadFailures).c_str();
        message += sDocumentsNotOpenedMorePart2;
    }
    return message;
}

stringw shownFileName(const std::string& bytes)
{
    // Different bad bytes all become the same character, so two names can look alike; this text is
    // for showing, not for telling files apart.
    return kel::io::decodeNameBytes(bytes, [](kel::u8) { return L'\uFFFD'; });
}

stringw distinctFileName(const std::string& bytes)
{
    // Byte 0xE9 becomes 0xDCE9. These units lie in the low surrogate range, which well-formed
    // UTF-8 cannot encode, so a replaced byte cannot be confused with a character decoded from the
    // name.
    return kel::io::decodeNameBytes(bytes, [](kel::u8 byte) { return static_cast<wchar_t>(0xDC00 + byte); });
}

stringw makeNameNotKeptMessage(const stringw& shownPath)
{
    stringw message(sDocumentNameNotKeptPart1);
    message += kel::io::shownInMessage(shownPath);
    message += sDocumentNameNotKeptPart2;
    return message;
}

stringw makeReadingDocumentMessage(const stringw& path)
{
    const kel::s32 slash = path.findLast(L'/');
    const stringw name = slash < 0 ? path : path.subString(slash + 1, static_cast<kel::s32>(path.size()));
    stringw message(sReadingDocumentPart1);
    message += kel::io::shownInMessage(name);
    message += sReadingDocumentPart2;
    return message;
}

stringw makeDamagedDocumentMessage(const stringw& path)
{
    stringw message(sDocumentDamagedPart1);
    message += kel::io::shownInMessage(path);
    message += sDocumentDamagedPart2;
    return message;
}

stringw makeReplaceFileQuestion(const stringw& path)
{
    stringw message(sFileExistsPart1);
    message += kel::io::shownInMessage(path);
    message += sFileExistsPart2;
    return message;
}

stringw makeChangedFileQuestion(const stringw& path)
{
    stringw message(sFileChangedPart1);
    message += kel::io::shownInMessage(path);
    message += sFileChangedPart2;
    return message;
}

stringw describeWriteError(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        // The callers test for this empty text and then leave out both the reason and the space
        // before it.
        return stringw();
    case EACCES:
    case EPERM:
        return sFileErrorNoPermission;
    case ENOSPC:
    case EDQUOT: // the user's share of the disk is used up: to them the disk is full
        return sFileErrorNoSpace;
    case EISDIR:
        return sFileErrorIsFolder;
    case ENOENT:
        return sFileErrorNoFolder;
    case ENOTDIR:
        return sFileErrorFileInTheWay;
    default:
        break;
    }
    // The system's words come in the user's language where the system has them.
    stringw said(sFileErrorSystemSays);
    said += kel::core::UTF8ToWide(kel::core::string<char>(std::strerror(errorNumber)));
    said += L".";
    return said;
}

stringw makeWriteFailureMessage(const stringw& path, int errorNumber)
{
    stringw message(sFileNotWrittenPart1);
    message += kel::io::shownInMessage(path);
    message += sFileNotWrittenPart2;
    const stringw reason = describeWriteError(errorNumber);
    if (!reason.empty()) {
        message += L" ";
        message += reason;
    }
    return message;
}

stringw makePictureNotSavedMessage(const stringw& path, const stringw& picture)
{
    stringw message(sFileNotWrittenPart1);
    message += kel::io::shownInMessage(path);
    message += sFileNotWrittenPart2;
    message += L" ";
    message += sPictureNotWholePart1;
    message += kel::io::shownInMessage(picture);
    message += sPictureNotWholePart2;
    return message;
}

stringw makePicturesNotPutOutMessage(const stringw& folder, int reason)
{
    stringw message(sPicturesNotPutOutPart1);
    // Without a folder the message shows this location literally; the variable is not expanded.
    message += folder.empty() ? stringw(L"$XDG_DATA_HOME/Skemio/templatedata") : kel::io::shownInMessage(folder);
    message += sPicturesNotPutOutPart2;
    const stringw said = describeWriteError(reason);
    if (!said.empty()) {
        message += L" ";
        message += said;
    }
    message += sPicturesNotPutOutPart3;
    return message;
}

bool confirmReplaceOfExtendedName(IUserPrompt& prompt, const stringw& path, bool appended)
{
    kel::core::string<char> utf8;
    struct stat status;
    // A path that cannot be converted, or for which stat fails for whatever reason, counts as not
    // existing and raises no question. status is filled only when stat succeeds, so it may be read
    // only behind exists. stat follows links, so a link to a folder counts as a folder.
    const bool exists = kel::io::widePathToUtf8(path.c_str(), utf8) && ::stat(utf8.c_str(), &status) == 0;
    // A folder of the name is no file to replace: the question would offer
    // what cannot happen. The write that follows says the folder is in the way.
    if (!appended || (exists && S_ISDIR(status.st_mode)))
        return true;
    // Reached only for an extended name, which the chooser has not asked about; declining the
    // question returns false and stops the command.
    return !exists || prompt.askOkCancel(makeReplaceFileQuestion(path), sAppTitleShort);
}

stringw applySaveAsExtension(const stringw& name, int chosenFilter, bool* appended)
{
    const stringw lower = lowerCased(name);
    const bool keep = endsWith(lower, L".skmd") || endsWith(lower, L".skmt");
    // "plan.skmt." already has its extension: the last dot is one typed too
    // many, not a request for another.
    const bool extendedThenDot = endsWith(lower, L".skmd.") || endsWith(lower, L".skmt.");
    // Set before the branches, so it is also true when a name is shortened: "plan.skmt." becomes
    // "plan.skmt", a name the chooser did not ask about either.
    if (appended)
        *appended = !keep;
    if (keep)
        return name;
    if (extendedThenDot)
        return name.subString(0, static_cast<kel::s32>(name.size()) - 1);
    // The whole pattern field must equal "*.skmt". A filter index out of range yields empty
    // patterns and so falls to ".skmd".
    const bool templateFilter =
        lowerCased(filterPatterns(sDocumentFileSaveDialogExtensions, chosenFilter)) == L"*.skmt";
    stringw withExtension(name);
    // "plan." asks for the extension after its dot, not for a second one.
    const bool endsInDot = !name.empty() && name[name.size() - 1] == L'.';
    // Adding 1 to the pointer skips the extension's own dot: "plan." takes "skmd" and becomes
    // "plan.skmd", while "plan" takes ".skmd". An empty name becomes ".skmd", which
    // isOnlyAnExtension recognises.
    withExtension += (templateFilter ? L".skmt" : L".skmd") + (endsInDot ? 1 : 0);
    return withExtension;
}

bool isOnlyAnExtension(const stringw& path)
{
    const stringw lower = lowerCased(path);
    const kel::s32 slash = lower.findLast(L'/');
    const stringw file = slash < 0 ? lower : lower.subString(slash + 1, lower.size() - slash - 1);
    return file == stringw(L".skmd") || file == stringw(L".skmt");
}

stringw makeOnlyAnExtensionMessage(const stringw& path)
{
    stringw message(sSaveNameOnlyExtensionPart1);
    message += kel::io::shownInMessage(path);
    message += sSaveNameOnlyExtensionPart2;
    return message;
}

stringw folderOfPath(const stringw& path)
{
    const kel::s32 slash = path.findLast(L'/');
    if (slash < 0)
        return stringw();
    // Cutting before the slash would leave an empty text here, the same answer as for a bare name,
    // so the root is returned explicitly.
    if (slash == 0)
        return stringw(L"/");
    return path.subString(0, slash);
}

bool isInTemplatesFolder(const stringw& path, const stringw& templatesFolder)
{
    if (templatesFolder.empty())
        return false;
    return lowerCased(path).find(lowerCased(templatesFolder).c_str()) >= 0;
}

bool askToSaveChanges(IUserPrompt& prompt, const std::function<bool()>& save)
{
    switch (prompt.askSaveDiscardCancel(sAskSaveChanges, sAppTitleShort)) {
    case SaveChangesAnswer::Save:
        // The result of save is the answer: a save that fails or is given up keeps the document
        // open with its changes.
        return save();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool confirmDocumentReplace(IUserPrompt& prompt, bool modified, const std::function<bool()>& save)
{
    // The order matters: for an unmodified document the test ends at once, and neither the prompt
    // nor save is called.
    return !modified || askToSaveChanges(prompt, save);
}
