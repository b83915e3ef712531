#include "app/paste/wx/clipboardFetch.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/paste/PasteIntake.h"
#include "app/paste/wx/X11ClipboardReader.h"
#include "document/WebDocument.h"

namespace {

// Text as its bytes where the toolkit hands them over, judged there: a text
// too long to paste is only counted, never copied or converted. It asks for
// UTF-8 text (the desktop's Unicode text) first, else Latin-1 text (X's plain
// STRING); the form that arrived says how its bytes read. The toolkit answers
// that Unicode text is offered when only STRING is, so the choice is left to
// the fetch, which tries the forms in this order.
class PastedTextBytes : public wxDataObject {
public:
    wxDataFormat GetPreferredFormat(Direction) const override { return wxDataFormat(wxDF_UNICODETEXT); }
    size_t GetFormatCount(Direction dir) const override { return dir == Set ? 2 : 0; }
    void GetAllFormats(wxDataFormat* formats, Direction dir) const override
    {
        if (dir != Set)
            return;
        formats[0] = wxDataFormat(wxDF_UNICODETEXT);
        formats[1] = wxDataFormat(wxDF_TEXT);
    }
    // Only ever received, never offered.
    size_t GetDataSize(const wxDataFormat&) const override { return 0; }
    bool GetDataHere(const wxDataFormat&, void*) const override { return false; }
    bool SetData(const wxDataFormat& format, size_t len, const void* buf) override
    {
        const bool latin1 = format == wxDataFormat(wxDF_TEXT);
        read = ClipboardTransfer::readPastedText(static_cast<const char*>(buf), len, latin1);
        return true;
    }

    SPastedText read;
};

// Elements read into their document where the toolkit hands the bytes over.
class PastedElementBytes : public wxDataObjectSimple {
public:
    PastedElementBytes() : wxDataObjectSimple(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT)) {}
    size_t GetDataSize() const override { return 0; }
    bool GetDataHere(void*) const override { return false; }
    bool SetData(size_t len, const void* buf) override
    {
        loaded = ClipboardTransfer::readPastedElements(buf, len);
        return true;
    }

    kel::RefPtr<WebDocument> loaded;
};

} // namespace

namespace clipboardFetch {

namespace {

using X11ClipboardReader::Result;

bool listed(const std::vector<std::string>& targets, const char* target)
{
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

bool listsPicture(const std::vector<std::string>& targets)
{
    return std::any_of(targets.begin(), targets.end(),
                       [](const std::string& target) { return target.rfind("image/", 0) == 0; });
}

// A list that names no form to convert to: nothing but the selection
// protocol's own requests, or nothing at all.
bool namesNoForm(const std::vector<std::string>& targets)
{
    static const char* const protocol[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"};
    return std::all_of(targets.begin(), targets.end(), [](const std::string& target) {
        return std::any_of(std::begin(protocol), std::end(protocol),
                           [&target](const char* own) { return target == own; });
    });
}

// A paste that could not be read: the paste tells about it.
SReceivedPaste notReceived(bool textWanted)
{
    SReceivedPaste out;
    if (textWanted) {
        out.kind = SReceivedPaste::Kind::TEXT;
        out.text.state = SPastedText::State::NOT_RECEIVED;
    } else {
        out.kind = SReceivedPaste::Kind::ELEMENTS;
    }
    return out;
}

SReceivedPaste cancelled()
{
    return SReceivedPaste();
}

// Elements from the owner; NOT_OFFERED when it refused the format after all.
Result readElements(X11ClipboardReader::Receive& receive, SReceivedPaste& out)
{
    PasteIntake intake(PasteIntake::Kind::ELEMENTS);
    const Result result = receive.read(CLIPBOARD_ELEMENTS_FORMAT, intake);
    if (result == Result::NOT_OFFERED || result == Result::CANCELLED)
        return result;
    out.kind = SReceivedPaste::Kind::ELEMENTS;
    if (result == Result::READ)
        out.elements = ClipboardTransfer::readPastedElements(intake.bytes().data(), intake.bytes().size());
    return result;
}

// Text from the owner, in the first form that arrives: READ or STOPPED with
// the text in out; UNUSABLE when a form came that no paste reads and no other
// arrived; NOT_OFFERED when every form asked for was refused, or none was
// asked for (*asked false: the list names none).
Result readText(X11ClipboardReader::Receive& receive, const std::vector<std::string>* targets, SReceivedPaste& out,
                bool* asked)
{
    const struct {
        const char* target;
        PasteIntake::Kind kind;
    } forms[] = {{"UTF8_STRING", PasteIntake::Kind::UTF8_TEXT}, {"STRING", PasteIntake::Kind::LATIN1_TEXT}};
    *asked = false;
    Result last = Result::NOT_OFFERED;
    for (const auto& form : forms) {
        if (targets && !listed(*targets, form.target))
            continue;
        *asked = true;
        PasteIntake intake(form.kind);
        const Result result = receive.read(form.target, intake);
        if (result == Result::READ || result == Result::STOPPED) {
            out.kind = SReceivedPaste::Kind::TEXT;
            out.text = intake.text();
            return result;
        }
        if (result == Result::CANCELLED || result == Result::FAILED)
            return result;
        // A form refused or unusable leaves the next one what is left of the bound.
        if (result == Result::UNUSABLE)
            last = result;
    }
    return last;
}

SReceivedPaste receiveFromAnotherProgram(bool textWanted, const PasteInputHold* hold,
                                         const SPasteReceiveBounds& bounds)
{
    X11ClipboardReader::Receive receive(bounds, hold);
    std::vector<std::string> targets;
    const Result asked = receive.offers(targets);
    if (asked == Result::CANCELLED)
        return cancelled();
    if (asked == Result::FAILED)
        return notReceived(textWanted);
    // An owner that gives no list is asked for each form in turn.
    const std::vector<std::string>* list = asked == Result::READ ? &targets : nullptr;
    // One that lists no form offers nothing usable, as one whose forms were
    // all refused: the paste tells so.
    if (list && namesNoForm(targets))
        return notReceived(textWanted);

    SReceivedPaste out;
    if (!list || listed(targets, CLIPBOARD_ELEMENTS_FORMAT)) {
        const Result elements = readElements(receive, out);
        if (elements == Result::CANCELLED)
            return cancelled();
        if (elements != Result::NOT_OFFERED)
            return out;
        if (list)
            return notReceived(textWanted);
    }
    if (textWanted) {
        bool asked = false;
        const Result text = readText(receive, list, out, &asked);
        if (text == Result::CANCELLED)
            return cancelled();
        if (out.kind == SReceivedPaste::Kind::TEXT)
            return out;
        // Listed and not delivered, or delivered in no form a paste reads.
        if (text == Result::FAILED || text == Result::UNUSABLE || (list && asked))
            return notReceived(true);
    }
    if (list && listsPicture(targets))
        out.kind = SReceivedPaste::Kind::PICTURE;
    // Without a list, every form a paste takes was asked for, and none came.
    if (!list)
        return notReceived(textWanted);
    return out;
}

// This program's own copy, answered by the toolkit at once.
SReceivedPaste receiveFromToolkit(bool textWanted)
{
    SReceivedPaste out;
    if (wxTheClipboard->IsSupported(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT))) {
        PastedElementBytes elements;
        out.kind = SReceivedPaste::Kind::ELEMENTS;
        if (wxTheClipboard->GetData(elements))
            out.elements = elements.loaded;
        return out;
    }
    // Asked for Unicode text, the toolkit answers for X's plain STRING too.
    if (!textWanted || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        if (wxTheClipboard->IsSupported(wxDF_BITMAP))
            out.kind = SReceivedPaste::Kind::PICTURE;
        return out;
    }
    PastedTextBytes text;
    out.kind = SReceivedPaste::Kind::TEXT;
    if (wxTheClipboard->GetData(text))
        out.text = std::move(text.read);
    else
        out.text.state = SPastedText::State::NOT_RECEIVED;
    return out;
}

} // namespace

SReceivedPaste receive(bool textWanted, const PasteInputHold* hold, const SPasteReceiveBounds& bounds)
{
    if (X11ClipboardReader::applies())
        return receiveFromAnotherProgram(textWanted, hold, bounds);
    return receiveFromToolkit(textWanted);
}

} // namespace clipboardFetch
