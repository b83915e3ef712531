#include "print/PdfPageWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include "core/atomicFileReplace.h"
#include "core/kelMath.h"
#include "core/kelStringUtils.h"

using kel::s32;
using kel::core::rect;

namespace {

// The toolkit's device context over a graphics context, knowing the size of what it
// draws. A graphics context made on a cairo context has no size of its own, and the
// toolkit's device context then clips everything away whenever its clip is reset.
class SizedGraphicsDCImpl : public wxGCDCImpl {
public:
    SizedGraphicsDCImpl(wxDC* owner, wxGraphicsContext* context, const wxSize& size)
        : wxGCDCImpl(owner, context), size(size)
    {
    }
    void DoGetSize(int* width, int* height) const override
    {
        if (width)
            *width = size.x;
        if (height)
            *height = size.y;
    }

private:
    wxSize size;
};

} // namespace

class CairoPageContent::ContentDC : public wxDC {
public:
    ContentDC(wxGraphicsContext* context, const wxSize& size) : wxDC(new SizedGraphicsDCImpl(this, context, size)) {}
};

// ---- CairoPageContent ----

CairoPageContent::CairoPageContent(cairo_t* cairo, const rect<s32>& area, double scale) : cairo(cairo)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    cairo_save(cairo);
    cairo_translate(cairo, area.upperLeftCorner.x, area.upperLeftCorner.y);
    cairo_scale(cairo, scale, scale);
    // The graphics context takes the transform set so far as its own origin and unit,
    // and holds a reference on the cairo context until it goes.
    wxGraphicsContext* context = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo);
    const wxSize size(kel::core::saturatingToS32(std::ceil(area.getWidth() / scale)),
                      kel::core::saturatingToS32(std::ceil(area.getHeight() / scale)));
    dc = std::make_unique<ContentDC>(context, size);
    // The toolkit clips to the device context's size whenever a clip is reset, the
    // drawing's own resets included; this first reset cuts the drawing to the area.
    dc->DestroyClippingRegion();
}

CairoPageContent::~CairoPageContent()
{
    end();
}

wxDC* CairoPageContent::getDC() const
{
    return dc.get();
}

void CairoPageContent::end()
{
    if (!dc)
        return;
    dc.reset();
    cairo_restore(cairo);
}

// ---- PdfPageWriter ----

struct PdfPageWriter::Sink {
    kel::io::CAtomicWriteFile* file = nullptr;
    bool failed = false;
    // An abandoned document still flushes on its way out; none of it is kept.
    bool discard = false;

    ~Sink()
    {
        if (file)
            file->drop();
    }

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        Sink* sink = static_cast<Sink*>(closure);
        if (sink->discard)
            return CAIRO_STATUS_SUCCESS;
        if (sink->failed || length > 0x7fffffffu
            || sink->file->write(data, length) != static_cast<kel::s32>(length)) {
            sink->failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }
};

PdfPageWriter::PdfPageWriter(const kel::core::stringw& path, double widthPoints, double heightPoints,
                             const kel::core::stringw& title)
{
    if (!(widthPoints > 0.0) || !(heightPoints > 0.0) || !std::isfinite(widthPoints) || !std::isfinite(heightPoints))
        return;
    kel::io::CAtomicWriteFile* target = kel::io::createAtomicWriteFile(path.c_str(), &errorNumber);
    if (!target)
        return;
    sink = std::make_unique<Sink>();
    sink->file = target;
    surface = cairo_pdf_surface_create_for_stream(&Sink::write, sink.get(), widthPoints, heightPoints);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
        sink.reset();
        return;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, kel::core::wideToUTF8(title).c_str());
    cairo = cairo_create(surface);
    if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo);
        cairo = nullptr;
        sink->discard = true;
        cairo_surface_destroy(surface);
        surface = nullptr;
        sink.reset();
    }
}

PdfPageWriter::~PdfPageWriter()
{
    content.reset();
    if (sink)
        sink->discard = true;
    if (cairo)
        cairo_destroy(cairo);
    if (surface)
        cairo_surface_destroy(surface);
}

wxDC* PdfPageWriter::beginContent(const rect<s32>& area, double scale)
{
    if (!cairo || content)
        return nullptr;
    content = std::make_unique<CairoPageContent>(cairo, area, scale);
    return content->getDC();
}

void PdfPageWriter::endContent()
{
    content.reset();
}

bool PdfPageWriter::finish()
{
    if (!cairo)
        return false;
    endContent();
    const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cairo);
    cairo = nullptr;
    // Finishing writes the page and the rest of the document.
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    surface = nullptr;
    const bool ok = drawn && written && !sink->failed && sink->file->commit();
    if (!ok)
        errorNumber = sink->file->getErrorNumber();
    sink.reset();
    return ok;
}

bool PdfPageWriter::canWrite(const kel::core::stringw& path, int* error)
{
    // The atomic file is made beside the target and removed again unused: the target
    // itself is not touched.
    kel::io::CAtomicWriteFile* probe = kel::io::createAtomicWriteFile(path.c_str(), error);
    if (!probe)
        return false;
    probe->drop();
    return true;
}
