// The XML reader against Expat on a large real document: the shared MIME
// database of the system, three times over inside one root (about 7 MB).
// Both sides visit every element, attribute and text. The "ratio" benchmark
// times both in one run and reports ours / Expat.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/IKelXMLReader.h"

namespace {

std::string buildDocument()
{
    std::ifstream in("/usr/share/mime/packages/freedesktop.org.xml", std::ios::binary);
    std::stringstream text;
    // When the file cannot be opened, this inserts nothing and body stays empty, so the search
    // below finds no root and the generated document is used.
    text << in.rdbuf();
    std::string body = text.str();
    const size_t root = body.find("<mime-info");
    if (root != std::string::npos) {
        // Drops whatever stands before the root. An XML declaration or DOCTYPE is not allowed
        // inside another element, and the body is about to be nested in one.
        body = body.substr(root);
    } else {
        // No MIME database on this system: a generated document of the same kind.
        body = "<mime-info>";
        // Each pass adds three elements with three attributes between them, so one generated body
        // holds 60,001 elements and the finished document 180,004.
        for (int i = 0; i < 20000; ++i)
            body += "\n  <mime-type type=\"application/x-" + std::to_string(i) +
                    "\">\n    <comment>Document &amp; type</comment>\n    <glob pattern=\"*.x" + std::to_string(i) +
                    "\" weight=\"50\"/>\n  </mime-type>";
        body += "\n</mime-info>\n";
    }
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<all>\n";
    for (int i = 0; i < 3; ++i)
        document += body;
    document += "</all>\n";
    return document;
}

const std::string& document()
{
    // Built on the first call and kept. The benchmarks call this before their loops, so reading
    // and assembling the text stays out of the measured time.
    static const std::string text = buildDocument();
    return text;
}

struct Tally {
    size_t elements = 0;
    size_t attributeBytes = 0;
    size_t textBytes = 0;
};

Tally readWithOurs(const std::string& text)
{
    Tally tally;
    // A fresh copy for each run, so its cost counts towards our side of the timing. The extra byte
    // takes the terminating null, which the length passed to the reader leaves out.
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.data(), text.size() + 1);
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromMemory(block, static_cast<int>(text.size()));
    while (reader->read()) {
        switch (reader->getNodeType()) {
        case kel::io::EXN_ELEMENT:
            ++tally.elements;
            for (int i = 0; i < reader->getAttributeCount(); ++i)
                tally.attributeBytes += std::strlen(reader->getAttributeValue(i));
            break;
        case kel::io::EXN_TEXT:
            tally.textBytes += std::strlen(reader->getNodeData());
            break;
        default:
            break;
        }
    }
    delete reader;
    return tally;
}

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char** attributes)
{
    Tally& tally = *static_cast<Tally*>(data);
    ++tally.elements;
    // Expat passes names and values alternately, ended by a null: for type="a/b" the value sits at
    // index 1 and adds 3 bytes.
    for (int i = 0; attributes[i]; i += 2)
        tally.attributeBytes += std::strlen(attributes[i + 1]);
}

void XMLCALL onEnd(void*, const XML_Char*) {}

void XMLCALL onText(void* data, const XML_Char*, int length)
{
    // Expat's text is not null-terminated and one text may arrive in several pieces, so the given
    // lengths are summed.
    static_cast<Tally*>(data)->textBytes += static_cast<size_t>(length);
}

Tally readWithExpat(const std::string& text)
{
    Tally tally;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &tally);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    // The final 1 marks this as the last piece of input. The handlers run inside this call, so the
    // local tally is still alive whenever they write to it.
    XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1);
    XML_ParserFree(parser);
    return tally;
}

void BM_XmlReaderOurs(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWithOurs(text).elements);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlReaderOurs)->Unit(benchmark::kMillisecond);

void BM_XmlReaderExpat(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWithExpat(text).elements);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlReaderExpat)->Unit(benchmark::kMillisecond);

// Both readers in one run; the counter "ours/expat" is the time ratio (target: at most 2).
void BM_XmlReaderRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string& text = document();
    Clock::duration ours{}, expat{};
    size_t elements = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        elements += readWithOurs(text).elements;
        // One reading both ends our span and starts Expat's, leaving no gap between them.
        const auto middle = Clock::now();
        elements += readWithExpat(text).elements;
        ours += middle - start;
        expat += Clock::now() - middle;
    }
    benchmark::DoNotOptimize(elements);
    // Uses the times summed over all iterations: 30 ms against 20 ms gives 1.5, and a value below
    // 1 means our reader was faster.
    state.counters["ours/expat"] = static_cast<double>(ours.count()) / static_cast<double>(expat.count());
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_XmlReaderRatio)->Unit(benchmark::kMillisecond);

} // namespace
