#pragma once
// Reads the SVG file of a palette shape into coloured polygons for a
// multi-polygon node. It understands the small subset of SVG our shape sets are
// written in: "path" elements with "d" data and a fill in "style", "g" groups
// moved by "translate(x,y)", and "linearGradient" definitions with "stop"
// colours given as rgb(r,g,b). Curves become straight lines to their end
// points and arcs are passed over. Everything else is passed over quietly.
//
// After loading, all points lie in 0..1 of the drawing's bounding box, and the
// box's width and height are kept so that a new node can take the drawing's
// proportions. Every point and size is finite whatever the input. A file that
// yields no polygon (not XML, no usable path) leaves the loader invalid, and
// the caller leaves that shape out.
#include "core/SColor.h"
#include "core/dynarray.h"
#include "core/kelString.h"
#include "core/kelTypes.h"
#include "core/position2d.h"
#include "nodes/SPolyData.h"

namespace kel {
namespace io {
class IKelXMLReader;
}
} // namespace kel

class SvgLoader {
public:
    struct SGradientDefs {
        kel::core::string<char> id;
        kel::core::dynarray<kel::video::SColor> stopColors;
    };

    SvgLoader();
    ~SvgLoader();
    SvgLoader(const SvgLoader&) = delete;
    SvgLoader& operator=(const SvgLoader&) = delete;

    // Takes over text, a block made with new[], and frees it. The text ends at
    // its first zero byte and never goes beyond length bytes. Each load starts
    // afresh. Returns isValid().
    bool load(char* text, kel::u32 length);

    // Loaded, with at least one polygon.
    bool isValid() const;
    const kel::core::dynarray<SPolyData>& getPolygons() const { return polygons; }
    kel::f32 getWidth() const { return width; }
    kel::f32 getHeight() const { return height; }

private:
    using Point = kel::core::position2d<kel::f32>;
    struct ParseState;

    void reset();
    void parse(char* text, kel::u32 length);
    void startElement(const kel::io::IKelXMLReader& reader, ParseState& state);
    void endElement(const char* name, ParseState& state);
    void parsePath(const char* style, const char* data, const Point& translation);
    void parsePathData(const char* data);
    void parseFillStyle(const char* style);
    void parseStopColor(const char* style, SGradientDefs& gradient);
    void normalisePoints();
    SPolyData makeTemplatePolygon() const;

    kel::core::dynarray<SPolyData> polygons;
    kel::core::dynarray<SGradientDefs> gradients;
    bool loaded = false;
    kel::f32 width = 0.f;
    kel::f32 height = 0.f;
    kel::video::SColor currentFill;
    kel::video::SColor currentBorder;
    kel::video::SColor currentGradient;
    bool currentUseGradient = false;
};

// Pieces of the path and style reading, free so that tests can reach them.
namespace svgPathText {

// Passes over blanks and commas, then reads one number into value. False at
// the end of the text or at a letter (the cursor stays there). Text that holds
// no number there gives 0 and moves the cursor on by one character, so a
// reading loop always advances.
bool readNumber(const char*& cursor, kel::f32& value);

// The translation of a transform holding "translate(x,y)" (blanks and a comma
// may separate the numbers); (0, 0) when it holds none.
kel::core::position2d<kel::f32> parseTranslate(const char* transform);

// a + b, kept finite: a sum beyond the float range stops at its largest value.
kel::f32 finiteSum(kel::f32 a, kel::f32 b);

} // namespace svgPathText
