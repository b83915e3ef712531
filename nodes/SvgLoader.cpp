/*
 * Turns SVG text into a list of coloured polygons scaled to a unit box. A load clears the old
 * state, walks the XML elements in document order and rescales all points at the end, since the
 * box is known only then. Each path copies the current colours into a template, and PathDataReader
 * appends polygons made from it. The colours live in the loader and carry over from one path to
 * the next, so a path without a readable fill takes the last one set. Gradients must come before
 * the paths that name them, while group translations live in a ParseState that lasts for one
 * parse.
 */
#include "nodes/SvgLoader.h"
#include <cfloat>
#include <cmath>
#include <cstring>
#include "core/IKelXMLReader.h"
#include "core/fastAtof.h"

using kel::f32;
using kel::s32;
using kel::u32;
using kel::core::dynarray;
using kel::core::position2d;
using kel::video::SColor;

namespace {

// What a fresh loader starts from and every polygon's border.
const SColor kDefaultFill(255, 200, 200, 200);
const SColor kBorder(255, 100, 100, 100);
// Gradient ids longer than this are cut, as the one that names them is.
const u32 kMaxGradientId = 255;

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that passed isHexDigit. Setting bit 0x20 turns capitals into small letters,
// so 'C' and 'c' both give 12.
u32 hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<u32>(c - '0');
    return static_cast<u32>((c | 0x20) - 'a' + 10);
}

bool samePoint(const position2d<f32>& a, const position2d<f32>& b)
{
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f;
}

position2d<f32> finitePointSum(const position2d<f32>& a, const position2d<f32>& b)
{
    return position2d<f32>(svgPathText::finiteSum(a.x, b.x), svgPathText::finiteSum(a.y, b.y));
}

// One decimal integer as a scanf "%d" would take it (leading blanks, a sign),
// but saturating instead of overflowing. False when no digit follows.
bool readBoundedInt(const char*& cursor, s32& value)
{
    const char* p = cursor;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    long long magnitude = 0;
    // Digits beyond the limit are still consumed, so the cursor ends after the whole number, but
    // magnitude stops growing and cannot overflow.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (magnitude < 2147483647LL)
            magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > 2147483647LL)
        magnitude = 2147483647LL;
    value = static_cast<s32>(negative ? -magnitude : magnitude);
    cursor = p;
    return true;
}

// Walks the "d" data of one path, appending polygons made from the template:
// lines and the end points of curves, a new polygon after every close.
class PathDataReader {
public:
    // Keeps references to the list and the template, so both must outlive the reader, and the
    // template must not be an element of the list, which grows during the run.
    PathDataReader(const char* data, dynarray<SPolyData>& polygons, const SPolyData& polygonTemplate)
        : cursor(data), polygons(polygons), polygonTemplate(polygonTemplate)
    {
    }

    void run()
    {
        // Gives currentPolygon() an element from the start. It may stay without points; parsePath
        // removes such polygons.
        polygons.pushBack(polygonTemplate);
        while (*cursor) {
            const char command = *cursor;
            const bool relative = command >= 'a' && command <= 'z';
            // Only the letter is passed over: "M10,20" and "l-5,3" keep their numbers.
            ++cursor;
            // Setting bit 0x20 folds both cases together, since relative already holds the
            // difference. Characters that are no known command are passed over one at a time.
            switch (command | 0x20) {
            case 'm': moveTo(relative); break;
            case 'z': close(); break;
            case 'l': lineTo(relative); break;
            case 'h': straightTo(relative, true); break;
            case 'v': straightTo(relative, false); break;
            case 'c': curveTo(relative, 3); break;
            case 's':
            case 'q': curveTo(relative, 2); break;
            case 't': curveTo(relative, 1); break;
            case 'a': skipArc(); break;
            default: break;
            }
        }
    }

private:
    SPolyData& currentPolygon() { return polygons.getLast(); }

    bool readPoint(position2d<f32>& p)
    {
        // The x must be read first, as both calls move the same cursor. An x without a y is
        // consumed and lost.
        return svgPathText::readNumber(cursor, p.x) && svgPathText::readNumber(cursor, p.y);
    }

    void addLineTo(const position2d<f32>& target, bool relative)
    {
        dynarray<position2d<f32>>& points = currentPolygon().points;
        // The start point is added only when the polygon does not already end there, so a moveto
        // alone leaves no point behind. "M0,0 L10,0 L10,10" gives three points, not four.
        if (points.empty() || !samePoint(points.getLast(), point))
            points.pushBack(point);
        point = relative ? finitePointSum(point, target) : target;
        points.pushBack(point);
    }

    // A moveto sets the current point; further points draw lines, and a second
    // moveto joins the same polygon.
    void moveTo(bool relative)
    {
        position2d<f32> p;
        if (!readPoint(p))
            return;
        // The first pair only places the current point; later pairs of the same command are lines,
        // so "m5,5 10,0" from (0, 0) moves to (5, 5) and draws to (15, 5).
        point = relative ? finitePointSum(point, p) : p;
        while (readPoint(p))
            addLineTo(p, relative);
    }

    void close()
    {
        dynarray<position2d<f32>>& points = currentPolygon().points;
        // Without points there is nothing to close, so a repeated "z" does not pile up empty
        // polygons.
        if (points.empty())
            return;
        // Repeats the first point at the end, so a closed triangle holds four points.
        points.pushBack(points[0]);
        polygons.pushBack(polygonTemplate);
    }

    void lineTo(bool relative)
    {
        position2d<f32> p;
        while (readPoint(p))
            addLineTo(p, relative);
    }

    void straightTo(bool relative, bool horizontal)
    {
        f32 value = 0.f;
        while (svgPathText::readNumber(cursor, value)) {
            // Starts from the current point so that the other coordinate is kept, and is made
            // absolute here, which is why addLineTo gets false. From (10, 20), "h5" leads to (15,
            // 20) and "V5" to (10, 5).
            position2d<f32> target = point;
            f32& coordinate = horizontal ? target.x : target.y;
            coordinate = relative ? svgPathText::finiteSum(coordinate, value) : value;
            addLineTo(target, false);
        }
    }

    // Each complete segment of pointsPerSegment points becomes a line to its
    // last point; control points are dropped.
    void curveTo(bool relative, int pointsPerSegment)
    {
        for (;;) {
            position2d<f32> end;
            // Each read overwrites end, so the last point of the segment remains. Relative points
            // all count from the segment's start, so that one alone is added to the current point.
            // A segment cut short draws nothing.
            for (int i = 0; i < pointsPerSegment; ++i)
                if (!readPoint(end))
                    return;
            addLineTo(end, relative);
        }
    }

    void skipArc()
    {
        // Consumes the arc's numbers without drawing; the current point stays, and the next line
        // starts from it.
        position2d<f32> p;
        while (readPoint(p)) {
        }
    }

    const char* cursor;
    dynarray<SPolyData>& polygons;
    const SPolyData& polygonTemplate;
    position2d<f32> point;
};

} // namespace

namespace svgPathText {

bool readNumber(const char*& cursor, f32& value)
{
    while (*cursor == ' ' || *cursor == ',')
        ++cursor;
    // A letter is left for the command loop in run(), which is how a list of numbers ends and the
    // next command begins.
    if (*cursor == 0 || isAsciiLetter(*cursor))
        return false;
    const char* end = kel::core::fastAtof(cursor, value);
    if (end == cursor) {
        value = 0.f;
        ++cursor;
    } else {
        cursor = end;
    }
    return true;
}

position2d<f32> parseTranslate(const char* transform)
{
    position2d<f32> translation;
    // Only the first "translate(" counts; other transforms in the text have no effect. A null
    // transform, from a group without the attribute, gives no movement.
    const char* found = transform ? std::strstr(transform, "translate(") : nullptr;
    if (!found)
        return translation;
    const char* cursor = found + std::strlen("translate(");
    f32* coordinates[2] = {&translation.x, &translation.y};
    for (f32* coordinate : coordinates) {
        while (*cursor == ' ' || *cursor == ',')
            ++cursor;
        cursor = kel::core::fastAtof(cursor, *coordinate);
    }
    return translation;
}

f32 finiteSum(f32 a, f32 b)
{
    // Two large finite values can add up to infinity: 3e38 + 3e38 does, and comes back as FLT_MAX.
    // The rescaling in normalisePoints needs finite points.
    const f32 sum = a + b;
    if (sum > FLT_MAX)
        return FLT_MAX;
    if (sum < -FLT_MAX)
        return -FLT_MAX;
    return sum;
}

} // namespace svgPathText

SvgLoader::SvgLoader()
{
    reset();
}

SvgLoader::~SvgLoader() = default;

void SvgLoader::reset()
{
    polygons.clear();
    gradients.clear();
    loaded = false;
    width = 0.f;
    height = 0.f;
    currentFill = kDefaultFill;
    currentBorder = kBorder;
    // Copies the fill, so it must come after currentFill has been set.
    currentGradient = currentFill;
    currentUseGradient = false;
}

bool SvgLoader::load(char* text, u32 length)
{
    reset();
    parse(text, length);
    normalisePoints();
    return isValid();
}

bool SvgLoader::isValid() const
{
    // loaded turns true after any parse, whatever the text was like, so it is the polygon count
    // that tells an unusable file.
    return loaded && !polygons.empty();
}

// Where the reading stands: the translation of the groups open around the
// current element, and whether stop colours go to the last gradient.
struct SvgLoader::ParseState {
    dynarray<Point> outerTranslations;
    Point translation;
    // May start as true because stops are also refused while there is no gradient to receive them.
    bool gradientOpen = true;
};

void SvgLoader::parse(char* text, u32 length)
{
    // The cap keeps the size within s32 for the cast below; a larger length would turn negative
    // there. Null text counts as size 0.
    const std::size_t size = text ? strnlen(text, length < 0x7fffffffu ? length : 0x7fffffffu) : 0;
    kel::io::IKelXMLReader* reader = kel::io::createXMLReaderFromMemory(text, static_cast<s32>(size));
    ParseState state;
    while (reader->read()) {
        // The handlers compare names with strcmp, which needs a string, so nodes without a name
        // are left out first.
        if (!reader->getNodeName())
            continue;
        if (reader->getNodeType() == kel::io::EXN_ELEMENT)
            startElement(*reader, state);
        else if (reader->getNodeType() == kel::io::EXN_ELEMENT_END)
            endElement(reader->getNodeName(), state);
    }
    delete reader;
    loaded = true;
}

void SvgLoader::startElement(const kel::io::IKelXMLReader& reader, ParseState& state)
{
    const char* name = reader.getNodeName();
    if (std::strcmp(name, "g") == 0) {
        // A group closed in its start tag holds nothing to move.
        if (reader.isEmptyElement())
            return;
        // Saves the outer translation so that the end tag can restore it exactly; subtracting
        // would suffer from rounding and from sums held at the float limit. Nested groups add up:
        // (10, 0) and (5, 5) move a path by (15, 5).
        state.outerTranslations.pushBack(state.translation);
        state.translation = finitePointSum(state.translation, svgPathText::parseTranslate(reader.getAttributeValue("transform")));
    } else if (std::strcmp(name, "path") == 0) {
        parsePath(reader.getAttributeValue("style"), reader.getAttributeValue("d"), state.translation);
    } else if (std::strcmp(name, "linearGradient") == 0) {
        state.gradientOpen = true;
        SGradientDefs gradient;
        const char* id = reader.getAttributeValue("id");
        gradient.id = id ? id : "";
        gradients.pushBack(gradient);
    } else if (std::strcmp(name, "stop") == 0) {
        const char* style = reader.getAttributeValue("style");
        if (state.gradientOpen && !gradients.empty() && style)
            parseStopColor(style, gradients.getLast());
    }
}

void SvgLoader::endElement(const char* name, ParseState& state)
{
    if (std::strcmp(name, "linearGradient") == 0) {
        state.gradientOpen = false;
    } else if (std::strcmp(name, "g") == 0 && !state.outerTranslations.empty()) {
        state.translation = state.outerTranslations.getLast();
        state.outerTranslations.erase(state.outerTranslations.size() - 1);
    }
}

void SvgLoader::parsePath(const char* style, const char* data, const Point& translation)
{
    // The style comes first because the template below copies the current colours. It takes effect
    // for later paths even when this one has no data.
    if (style)
        parseFillStyle(style);
    if (!data)
        return;
    // Marks where this path's polygons begin, so that the clean-up and the translation leave those
    // of earlier paths alone.
    const u32 first = polygons.size();
    const SPolyData polygonTemplate = makeTemplatePolygon();
    PathDataReader(data, polygons, polygonTemplate).run();
    // Runs backwards so that an erase does not shift entries still to be visited; the test before
    // the decrement keeps the unsigned index from wrapping at 0. A path ending in "z" typically
    // leaves one empty polygon here.
    for (u32 i = polygons.size(); i-- > first;)
        if (polygons[i].points.empty())
            polygons.erase(i);
    for (u32 i = first; i < polygons.size(); ++i)
        for (u32 k = 0; k < polygons[i].points.size(); ++k)
            polygons[i].points[k] = finitePointSum(polygons[i].points[k], translation);
}

SPolyData SvgLoader::makeTemplatePolygon() const
{
    SPolyData polygon;
    polygon.fillColor = currentFill;
    polygon.gradientColor = currentGradient;
    polygon.borderColor = currentBorder;
    polygon.borderWidth = 1;
    polygon.useGradient = currentUseGradient;
    polygon.verticalGradient = false;
    return polygon;
}

// "fill:#rrggbb" sets a plain fill; "fill:url(#id)" picks a gradient defined
// earlier. Other fills (none, colour names) keep the current colours.
void SvgLoader::parseFillStyle(const char* style)
{
    if (const char* hex = std::strstr(style, "fill:#")) {
        hex += std::strlen("fill:#");
        u32 value = 0;
        // Stops at eight digits, which is all that 32 bits hold. "fill:#ff8000" gives 0xff8000,
        // and the line after the loop makes it opaque: 0xffff8000.
        for (int i = 0; i < 8 && isHexDigit(hex[i]); ++i)
            value = (value << 4) | hexValue(hex[i]);
        currentFill = SColor(value | 0xff000000u);
        currentUseGradient = false;
        return;
    }
    const char* url = std::strstr(style, "fill:url(#");
    if (!url)
        return;
    url += std::strlen("fill:url(#");
    const char* close = std::strchr(url, ')');
    // Without the closing bracket the id has no known end, so the current colours stay. An id that
    // matches no gradient has the same result.
    if (!close)
        return;
    const u32 idLength = static_cast<u32>(close - url) < kMaxGradientId ? static_cast<u32>(close - url) : kMaxGradientId;
    const kel::core::string<char> id = kel::core::string<char>(url).subString(0, static_cast<s32>(idLength));
    for (u32 i = 0; i < gradients.size(); ++i) {
        if (!(gradients[i].id == id))
            continue;
        currentUseGradient = true;
        // The first stop becomes the start colour and the second the end; further stops are not
        // used. With fewer than two, the gradient is switched on but keeps the colours already
        // current.
        if (gradients[i].stopColors.size() >= 2) {
            currentGradient = gradients[i].stopColors[0];
            currentFill = gradients[i].stopColors[1];
        }
        return;
    }
}

// "stop-color:rgb(r,g,b)"; a value that cannot be read counts as 0 and ends
// the reading, and each value keeps its low eight bits.
void SvgLoader::parseStopColor(const char* style, SGradientDefs& gradient)
{
    const char* cursor = std::strstr(style, "stop-color:rgb(");
    if (!cursor)
        return;
    cursor += std::strlen("stop-color:rgb(");
    s32 channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The comma must follow the number directly, while blanks after it are skipped by
        // readBoundedInt. "rgb(10, 20, 30)" is read in full, but "rgb(10 ,20,30)" gives 10, 0, 0.
        if (i > 0 && *cursor++ != ',')
            break;
        if (!readBoundedInt(cursor, channels[i]))
            break;
    }
    // Added even when the values could not be read, so the later stops keep their place in the
    // order that parseFillStyle relies on.
    gradient.stopColors.pushBack(SColor(255, static_cast<u32>(channels[0]), static_cast<u32>(channels[1]), static_cast<u32>(channels[2])));
}

// Maps every point into 0..1 of the box around all points and keeps the box's
// size; a box without width or height counts that side as 1.
void SvgLoader::normalisePoints()
{
    // The box starts from the first point rather than from (0, 0); otherwise a drawing lying at
    // 100 to 200 would get an empty strip on its left and top.
    bool first = true;
    f32 left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    for (u32 i = 0; i < polygons.size(); ++i) {
        const dynarray<Point>& points = polygons[i].points;
        for (u32 k = 0; k < points.size(); ++k) {
            const Point& p = points[k];
            if (first) {
                left = right = p.x;
                top = bottom = p.y;
                first = false;
            }
            left = p.x < left ? p.x : left;
            right = p.x > right ? p.x : right;
            top = p.y < top ? p.y : top;
            bottom = p.y > bottom ? p.y : bottom;
        }
    }
    // In double the span of two floats never overflows.
    double w = static_cast<double>(right) - left;
    double h = static_cast<double>(bottom) - top;
    // Prevents a division by zero: in an upright line every x then becomes 0.
    if (std::fabs(w) <= 1e-6)
        w = 1.0;
    if (std::fabs(h) <= 1e-6)
        h = 1.0;
    // The span can be twice the largest float, so the stored size is capped. The scaling below
    // divides by the uncapped w and h, which keeps the far edge at 1. With x from 10 to 30, w is
    // 20 and x = 15 becomes 0.25.
    width = static_cast<f32>(w < FLT_MAX ? w : FLT_MAX);
    height = static_cast<f32>(h < FLT_MAX ? h : FLT_MAX);
    for (u32 i = 0; i < polygons.size(); ++i) {
        dynarray<Point>& points = polygons[i].points;
        for (u32 k = 0; k < points.size(); ++k)
            points[k] = Point(static_cast<f32>((points[k].x - static_cast<double>(left)) / w),
                              static_cast<f32>((points[k].y - static_cast<double>(top)) / h));
    }
}
