// A program that leaks on purpose where a leak check most easily loses sight of our
// code: inside a window's paint handler and a posted call, which the toolkit's main
// loop runs, and inside the write callback of a cairo PDF stream, which cairo calls
// while it finishes the document. Every frame below our function there belongs to the
// desktop libraries, so a suppression naming one of those libraries, or a frame of
// theirs between the loop or cairo and our code, hides our leak. leak_probe.cmake runs
// this program under LeakSanitizer with tests/lsan.supp.
//   leak_probe leak    each of the three callbacks leaks a block: each must be reported
//   leak_probe clean   the same work, nothing leaked: no leak may be reported
// The window shows text and the PDF holds text, so the libraries fill the caches of
// fonts, types and themes they keep for the process lifetime.
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace {

bool leaking = false;

// A leaked block's address passes through here, so the allocation is not left out
// as unused, and is cleared at once, so nothing points at the block any more.
void* volatile lastBlock = nullptr;

void leakBlock(size_t size)
{
    lastBlock = new char[size];
    lastBlock = nullptr;
}

// The stream's write callback, as cairo calls it from cairo_surface_finish.
cairo_status_t writePdfStream(void* closure, const unsigned char*, unsigned int length)
{
    if (leaking)
        leakBlock(48);
    *static_cast<size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

size_t writePdf()
{
    size_t written = 0;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&writePdfStream, &written, 200, 100);
    cairo_t* cairo = cairo_create(surface);
    cairo_move_to(cairo, 10, 50);
    cairo_show_text(cairo, "Probe");
    cairo_destroy(cairo);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return written;
}

// How long the window may take to be painted on a busy machine before the probe gives up.
const int kPaintBoundMs = 60000;

bool painted = false;
bool postedCallRan = false;

class ProbeFrame : public wxFrame {
public:
    ProbeFrame() : wxFrame(nullptr, wxID_ANY, "leak probe", wxDefaultPosition, wxSize(200, 100)), bound(this)
    {
        Bind(wxEVT_PAINT, &ProbeFrame::OnPaint, this);
        Bind(wxEVT_TIMER, &ProbeFrame::OnNoPaint, this);
        bound.StartOnce(kPaintBoundMs);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.DrawText("Probe", 10, 10);
        if (painted)
            return;
        painted = true;
        if (leaking)
            leakBlock(40);
        CallAfter(&ProbeFrame::OnPostedCall);
    }

    // A posted call runs from the main loop's idle dispatch, a shallower stack than a
    // paint's: the loop's own frames lie within the frames a leak report keeps.
    void OnPostedCall()
    {
        postedCallRan = true;
        if (leaking)
            leakBlock(44);
        Close(true);
    }

    void OnNoPaint(wxTimerEvent&)
    {
        std::fprintf(stderr, "leak probe: the window was not painted within %d ms\n", kPaintBoundMs);
        Close(true);
    }

    wxTimer bound;
};

class ProbeApp : public wxApp {
public:
    bool OnInit() override
    {
        (new ProbeFrame)->Show();
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "leak") != 0 && std::strcmp(argv[1], "clean") != 0)) {
        std::fprintf(stderr, "usage: leak_probe leak|clean\n");
        return 2;
    }
    leaking = std::strcmp(argv[1], "leak") == 0;
    wxApp::SetInstance(new ProbeApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "leak probe: cannot start the toolkit (is there a display?)\n");
        return 1;
    }
    wxTheApp->OnRun();
    wxTheApp->OnExit();
    wxEntryCleanup();
    const size_t written = writePdf();
    // On stderr, unbuffered: a leak found at exit ends the program without flushing stdout.
    std::fprintf(stderr, "leak probe: painted %s, posted call run %s, %zu bytes of PDF written\n",
                 painted ? "yes" : "no", postedCallRan ? "yes" : "no", written);
    return painted && postedCallRan && written > 0 ? 0 : 1;
}
