#include "app/wx/clipboardFetch.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "app/PasteIntake.h"
#include "app/wx/X11ClipboardReader.h"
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

bool text(SPastedText& out)
{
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
            if (result == X11ClipboardReader::Result::FAILED)
                return false;
            out = intake.text();
            return true;
        }
        return false;
    }
    PastedTextBytes text;
    if (!wxTheClipboard->GetData(text))
        return false;
    out = text.read;
    return true;
}

kel::RefPtr<WebDocument> elements()
{
    if (X11ClipboardReader::applies()) {
        PasteIntake intake(PasteIntake::Kind::ELEMENTS);
        if (X11ClipboardReader::read(CLIPBOARD_ELEMENTS_FORMAT, intake) != X11ClipboardReader::Result::READ)
            return kel::RefPtr<WebDocument>();
        return ClipboardTransfer::readPastedElements(intake.bytes().data(), intake.bytes().size());
    }
    PastedElementBytes elements;
    if (!wxTheClipboard->GetData(elements))
        return kel::RefPtr<WebDocument>();
    return elements.loaded;
}

} // namespace clipboardFetch
