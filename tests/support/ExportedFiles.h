#pragma once
// Reading back what an export wrote: a file's bytes, a picture's pixels
// compared with a model colour, ink in a region, and the facts of a PDF a
// reader checks first (its header, how many pages, the first page's
// MediaBox in points).
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "core/SColor.h"

namespace exported {

// The whole file, or an empty string when it cannot be read.
inline std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the pixel at (x, y) is colour within tolerance on each channel.
inline bool pixelNear(const wxImage& image, int x, int y, kel::video::SColor colour, int tolerance = 3)
{
    return std::abs(image.GetRed(x, y) - static_cast<int>(colour.getRed())) <= tolerance &&
           std::abs(image.GetGreen(x, y) - static_cast<int>(colour.getGreen())) <= tolerance &&
           std::abs(image.GetBlue(x, y) - static_cast<int>(colour.getBlue())) <= tolerance;
}

// Whether the pixel is dark, as text and line ink on a light page is.
inline bool isInk(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
}

// How many dark pixels the rectangle [x0, x1) x [y0, y1) holds, clipped to the image.
inline int inkWithin(const wxImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.GetHeight()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.GetWidth()); ++x)
            count += isInk(image, x, y) ? 1 : 0;
    return count;
}

struct SPdfFacts {
    bool header = false;    // starts with "%PDF-"
    long pages = 0;         // page objects ("/Type /Page", not "/Pages")
    bool mediaBox = false;  // a MediaBox starting at 0 0 was found
    double width = 0.;      // its width and height in points
    double height = 0.;
};

inline SPdfFacts pdfFacts(const std::string& pdf)
{
    SPdfFacts facts;
    facts.header = pdf.compare(0, 5, "%PDF-") == 0;
    const std::regex pageObject("/Type\\s*/Page\\b");
    facts.pages = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pageObject), std::sregex_iterator());
    std::smatch box;
    if (std::regex_search(pdf, box, std::regex("/MediaBox\\s*\\[\\s*0 0 ([0-9.]+) ([0-9.]+)"))) {
        facts.mediaBox = true;
        facts.width = std::stod(box[1]);
        facts.height = std::stod(box[2]);
    }
    return facts;
}

// A4 in points.
constexpr double kA4WidthPoints = 595.28;
constexpr double kA4HeightPoints = 841.89;

} // namespace exported
