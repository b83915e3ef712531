#pragma once
// The text a PDF's pages show, read from the file itself: every content stream
// inflated, and the strings its text operators paint, in the order drawn. A reader's
// text extraction is no judge of a page of tens of thousands of tiny labels (poppler
// stops taking characters a few points small after the first 50,000), the content
// is. Callers link zlib.
//
// Strings shown within one text positioning run together; a new position (Td, TD, Tm,
// T*), a new text object or a wide move within a TJ array starts a new word. Literal strings only, as cairo writes
// the text of a font subset that maps to single bytes.
#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <string>

namespace pdftext {

// The bytes of a Flate stream, or an empty string when they are not one.
inline std::string inflateStream(const char* data, std::size_t size)
{
    std::string out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        out.clear();
    return out;
}

// A literal string starting at content[at] == '(' appended to text; the index after it.
inline std::size_t readLiteral(const std::string& content, std::size_t at, std::string& text)
{
    int depth = 0;
    for (std::size_t i = at; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\\' && i + 1 < content.size()) {
            const char next = content[++i];
            if (next >= '0' && next <= '7') {
                int value = 0;
                for (int digits = 0; digits < 3 && i < content.size() && content[i] >= '0' && content[i] <= '7';
                     ++digits, ++i)
                    value = value * 8 + (content[i] - '0');
                --i;
                text += static_cast<char>(value);
            } else {
                text += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
            }
        } else if (c == '(') {
            if (depth++ > 0)
                text += c;
        } else if (c == ')') {
            if (--depth == 0)
                return i + 1;
            text += c;
        } else {
            text += c;
        }
    }
    return content.size();
}

// The strings painted by one content stream's text objects.
inline std::string textOfContent(const std::string& content)
{
    std::string text;
    bool inText = false;
    std::string word;
    for (std::size_t i = 0; i < content.size();) {
        const char c = content[i];
        if (inText && c == '(') {
            i = readLiteral(content, i, text);
            continue;
        }
        // An operator or operand: letters and what follows them up to a delimiter.
        std::size_t end = i;
        while (end < content.size() && !std::isspace(static_cast<unsigned char>(content[end])) &&
               std::string("()[]<>/").find(content[end]) == std::string::npos)
            ++end;
        if (end == i) {
            ++i;
            continue;
        }
        word.assign(content, i, end - i);
        // Within a TJ array a number moves the next string: a small one kerns a word, a
        // move of a quarter of the font's size or more leaves a gap between words.
        if (inText && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '.') &&
            std::fabs(std::atof(word.c_str())) >= 250.0)
            text += ' ';
        if (word == "BT") {
            inText = true;
            text += ' ';
        } else if (word == "ET") {
            inText = false;
            text += ' ';
        } else if (inText && (word == "Td" || word == "TD" || word == "Tm" || word == "T*")) {
            text += ' ';
        }
        i = end;
    }
    return text;
}

// Whether the stream whose keyword is at pdf[at] is a font, a picture or another
// stream of data rather than drawing: its dictionary names a subtype or a font's lengths.
inline bool isDataStream(const std::string& pdf, std::size_t at)
{
    const std::size_t open = pdf.rfind("<<", at);
    if (open == std::string::npos)
        return false;
    const std::string dictionary = pdf.substr(open, at - open);
    return dictionary.find("/Subtype") != std::string::npos || dictionary.find("/Length1") != std::string::npos ||
           dictionary.find("/Length2") != std::string::npos;
}

// Every content stream of the file pdf inflated, one after another.
inline std::string contentOf(const std::string& pdf)
{
    std::string content;
    for (std::size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at)) {
        // "endstream" ends a stream; a stream's data starts after the keyword's line end.
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) {
            at += 6;
            continue;
        }
        std::size_t start = at + 6;
        if (start < pdf.size() && pdf[start] == '\r')
            ++start;
        if (start < pdf.size() && pdf[start] == '\n')
            ++start;
        const std::size_t end = pdf.find("endstream", start);
        if (end == std::string::npos)
            break;
        if (!isDataStream(pdf, at))
            content += inflateStream(pdf.data() + start, end - start) + "\n";
        at = end + 9;
    }
    return content;
}

// The text of every content stream of the file pdf, one after another.
inline std::string textOf(const std::string& pdf)
{
    return textOfContent(contentOf(pdf));
}

} // namespace pdftext
