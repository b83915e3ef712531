// The peak memory of opening a document that carries one large picture: one the
// renderer can show (a small PNG whose file runs on past its end, read to its
// end and no further) and one it cannot (a header past the pixel cap, refused
// at once). Each open runs in a child process of its own, as the program opens
// a document: pictures decoded in the background, put out to a data folder of
// its own. The figure is the rise of the child's peak resident memory
// (ru_maxrss) from just before the open to after every picture was decoded.
// SKEMIO_BENCH_PICTURE_MB sets the picture's size (500 by default).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <wx/image.h>
#include <wx/mstream.h>

#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentImageNode.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/support/BenchToolkit.h"

using namespace kel;

namespace {

long pictureMegabytes()
{
    const char* set = std::getenv("SKEMIO_BENCH_PICTURE_MB");
    const long megabytes = set ? std::atol(set) : 500;
    return megabytes > 0 ? megabytes : 500;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

core::string<wchar_t> widePicturePath(const std::string& path)
{
    return core::UTF8ToWide(core::string<char>(path.c_str()));
}

void putBigEndian32(std::string& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A 64 x 64 PNG; with tooManyPixels its header announces 9000 x 9000 instead.
std::string smallPng(bool tooManyPixels)
{
    wxImage image(64, 64);
    image.SetRGB(wxRect(0, 0, 64, 64), 30, 120, 200);
    wxMemoryOutputStream stream;
    image.SaveFile(stream, wxBITMAP_TYPE_PNG);
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(&bytes[0], bytes.size());
    if (tooManyPixels) {
        std::string size;
        putBigEndian32(size, 9000);
        putBigEndian32(size, 9000);
        bytes.replace(16, 8, size);
    }
    return bytes;
}

// Writes the picture (the PNG, then filler up to megabytes) in pieces, so that
// writing it raises no peak of its own.
bool writePicture(const std::string& path, const std::string& png, long megabytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    std::string piece(1 << 20, '\0');
    for (size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<char>(i * 2654435761u >> 13);
    const long long total = static_cast<long long>(megabytes) * 1000000;
    for (long long written = static_cast<long long>(png.size()); ok && written < total;) {
        const size_t count = static_cast<size_t>(std::min<long long>(total - written, piece.size()));
        ok = std::fwrite(piece.data(), 1, count, file) == count;
        written += static_cast<long long>(count);
    }
    return std::fclose(file) == 0 && ok;
}

struct OpenFigures {
    long riseKilobytes = -1;
    long unshown = -1;
    long documentMegabytes = -1;
};

// In the child: writes the document, opens it as the program does and reports
// the rise of the peak over the open.
OpenFigures openInThisProcess(const std::string& folder, bool tooManyPixels, long megabytes)
{
    OpenFigures figures;
    if (!startBenchToolkit())
        return figures;
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    registerNodeTypes();
    WebRendererWxWidgets renderer;
    setCurrentRenderer(&renderer);
    renderer.decodeInBackground(nullptr);

    const std::string picture = folder + "/picture.png";
    const std::string document = folder + "/document.skmd";
    // The node takes in the picture that shows; the document carries what the
    // file holds when it is saved.
    if (!writePicture(picture, smallPng(false), megabytes))
        return figures;
    {
        WebDocument* written = new WebDocument();
        Diagram* page = written->createPage(nullptr);
        written->setActivePageId(page->getId());
        WebDocumentImageNode* node = new WebDocumentImageNode(page, nullptr);
        node->setImageName(widePicturePath(picture), nullptr);
        node->drop();
        if (tooManyPixels && !writePicture(picture, smallPng(true), megabytes))
            return figures;
        const bool saved = written->saveToFile(widePicturePath(document), DOCUMENT_WRITE_EMBEDDED_FILES);
        written->drop();
        renderer.clearImageCache();
        std::remove(picture.c_str());
        if (!saved)
            return figures;
    }

    std::error_code sized;
    figures.documentMegabytes = static_cast<long>(std::filesystem::file_size(document, sized) / 1000000);
    const long before = peakKilobytes();
    renderer.setBackgroundDecoding(true);
    WebDocument* opened = new WebDocument();
    if (opened->loadFromFile(widePicturePath(document)) != DOCUMENT_LOAD_OK) {
        opened->drop();
        return figures;
    }
    renderer.setBackgroundDecoding(false);
    renderer.finishPendingDecodes();
    figures.riseKilobytes = peakKilobytes() - before;
    figures.unshown = static_cast<long>(opened->getUnshownImages().size());
    opened->drop();
    setCurrentRenderer(nullptr);
    return figures;
}

// Runs the open in a child, whose peak is its own.
OpenFigures openInAChild(bool tooManyPixels, long megabytes)
{
    char pattern[] = "/tmp/skemio_bench_picture_XXXXXX";
    const char* made = mkdtemp(pattern);
    OpenFigures figures;
    if (!made)
        return figures;
    const std::string folder = made;
    int channel[2];
    if (pipe(channel) != 0)
        return figures;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const OpenFigures measured = openInThisProcess(folder, tooManyPixels, megabytes);
        const ssize_t sent = write(channel[1], &measured, sizeof(measured));
        _exit(sent == static_cast<ssize_t>(sizeof(measured)) ? 0 : 1);
    }
    close(channel[1]);
    if (child > 0) {
        if (read(channel[0], &figures, sizeof(figures)) != static_cast<ssize_t>(sizeof(figures)))
            figures = OpenFigures();
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(channel[0]);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return figures;
}

void OpenDocumentWithLargePicture(benchmark::State& state)
{
    const bool tooManyPixels = state.range(0) != 0;
    const long megabytes = pictureMegabytes();
    OpenFigures figures;
    for (auto _ : state)
        figures = openInAChild(tooManyPixels, megabytes);
    if (figures.riseKilobytes < 0) {
        state.SkipWithError("the document could not be made or opened");
        return;
    }
    state.SetLabel(tooManyPixels ? "cannot be shown (past the pixel cap)" : "can be shown");
    state.counters["picture_MB"] = static_cast<double>(megabytes);
    state.counters["peak_rise_MB"] = static_cast<double>(figures.riseKilobytes) / 1024.0;
    state.counters["unshown"] = static_cast<double>(figures.unshown);
    state.counters["document_MB"] = static_cast<double>(figures.documentMegabytes);
}
BENCHMARK(OpenDocumentWithLargePicture)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
