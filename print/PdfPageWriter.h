#pragma once
// A one-page PDF file, drawn through a toolkit device context. The page has the paper's
// size in points; the device context is a graphics context on cairo's PDF surface in
// the toolkit's graphics device context, so shapes, lines and text stay vector and
// images are embedded.
//
// What is drawn goes into a rectangle of the page (the printable area) at a scale:
// CairoPageContent places it there and cuts it to that rectangle, on any cairo
// context, so the same drawing can be checked on an image surface.
//
// The file is written beside its target and replaces it only when cairo reports the
// whole document written: a failed or abandoned export leaves an existing file as it
// was, and one that cannot start creates nothing.
#include <memory>
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/rect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class wxDC;

// Drawing placed into a rectangle of a cairo context: the device context's point (0, 0)
// is the rectangle's upper-left corner, one of its units is scale units of the cairo
// context, and nothing shows outside the rectangle (rounded out to whole units).
class CairoPageContent {
public:
    CairoPageContent(cairo_t* cairo, const kel::core::rect<kel::s32>& area, double scale);
    // Ends the drawing when end was not called.
    ~CairoPageContent();
    CairoPageContent(const CairoPageContent&) = delete;
    CairoPageContent& operator=(const CairoPageContent&) = delete;

    // Null after end.
    wxDC* getDC() const;
    // Ends the drawing: the device context goes and the cairo context's state is back.
    void end();

private:
    class ContentDC;

    cairo_t* cairo;
    std::unique_ptr<ContentDC> dc;
};

class PdfPageWriter {
public:
    // Millimetres to points (1/72 inch), the PDF page's unit.
    static constexpr double kPointsPerMillimetre = 72.0 / 25.4;

    // A page of widthPoints x heightPoints for the file at path, its document title
    // title. isOk is false when the file cannot be written there (a missing folder, a
    // protected folder or file, a folder of that name) or the page cannot be made.
    PdfPageWriter(const kel::core::stringw& path, double widthPoints, double heightPoints,
                  const kel::core::stringw& title);
    // Without finish, abandons the file: the target keeps its old bytes.
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    bool isOk() const { return cairo != nullptr; }
    // Why the file could not be started, written or put in place: the system's
    // error number (errno); 0 while nothing failed or when no reason is known.
    int getErrorNumber() const { return errorNumber; }
    // Starts drawing into area of the page (points) at scale points per unit; the
    // device context of that drawing, or null when the writer is not ok or a drawing
    // is in progress.
    wxDC* beginContent(const kel::core::rect<kel::s32>& area, double scale);
    // Lays the drawing onto the page.
    void endContent();
    // Ends the page and the document. True when cairo wrote the whole document and it
    // replaced the target; false leaves the target as it was. Once only.
    bool finish();

    // Whether a file at path could be written, without creating, truncating or
    // removing anything there; when not, *error (when given) holds why (errno).
    static bool canWrite(const kel::core::stringw& path, int* error = nullptr);

private:
    // Where cairo's output goes: the file beside the target, and whether a write failed.
    struct Sink;

    std::unique_ptr<Sink> sink;
    int errorNumber = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    std::unique_ptr<CairoPageContent> content;
};
