#include "app/paste/wx/clipboardFetch.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <utility>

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

Outcome outcomeOf(X11ClipboardReader::Result result)
{
    switch (result) {
    case X11ClipboardReader::Result::READ:
    case X11ClipboardReader::Result::STOPPED:
        return Outcome::FETCHED;
    case X11ClipboardReader::Result::CANCELLED:
        return Outcome::CANCELLED;
    case X11ClipboardReader::Result::NOT_OFFERED:
    case X11ClipboardReader::Result::FAILED:
        break;
    }
    return Outcome::FAILED;
}

} // namespace

Outcome text(SPastedText& out)
{
    out = SPastedText();
    out.state = SPastedText::State::NOT_RECEIVED;
    if (X11ClipboardReader::applies()) {
        const struct {
            const char* target;
            PasteIntake::Kind kind;
        } forms[] = {{"UTF8_STRING", PasteIntake::Kind::UTF8_TEXT}, {"STRING", PasteIntake::Kind::LATIN1_TEXT}};
        for (const auto& form : forms) {
            PasteIntake intake(form.kind);
            const X11ClipboardReader::Result result = X11ClipboardReader::read(form.target, intake);
            if (result == X11ClipboardReader::Result::NOT_OFFERED)
                continue;
            const Outcome outcome = outcomeOf(result);
            if (outcome == Outcome::FETCHED)
                out = intake.text();
            return outcome;
        }
        return Outcome::FAILED;
    }
    PastedTextBytes text;
    if (!wxTheClipboard->GetData(text))
        return Outcome::FAILED;
    out = std::move(text.read);
    return Outcome::FETCHED;
}

Outcome elements(kel::RefPtr<WebDocument>& out)
{
    out = kel::RefPtr<WebDocument>();
    if (X11ClipboardReader::applies()) {
        PasteIntake intake(PasteIntake::Kind::ELEMENTS);
        const Outcome outcome = outcomeOf(X11ClipboardReader::read(CLIPBOARD_ELEMENTS_FORMAT, intake));
        if (outcome == Outcome::FETCHED && !intake.stopped())
            out = ClipboardTransfer::readPastedElements(intake.bytes().data(), intake.bytes().size());
        return outcome;
    }
    PastedElementBytes elements;
    if (!wxTheClipboard->GetData(elements))
        return Outcome::FAILED;
    out = elements.loaded;
    return Outcome::FETCHED;
}

} // namespace clipboardFetch
