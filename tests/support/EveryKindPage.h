#pragma once
// One page holding every kind of node, for tests that draw a whole page several ways
// and compare the pictures: text with two runs, each shape figure with a label, a
// multi-polygon drawing, lines of every style with arrow heads (curves among them), a
// picture node, a named anchor, a table, a mind map, backgrounds of a picture (plain and
// tiled) and of a gradient, and a mind map whose topic shows a picture. No node sits at
// the page's origin. The picture is a file of four coloured squares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>
#include <wx/image.h>

#include "core/kelStringUtils.h"
#include "document/Diagram.h"
#include "document/WebElementFactory.h"
#include "nodes/SPolyData.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentNodeNamedAnchor.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
#include "nodes/WebLinePoint.h"
#include "nodes/WebTextSpan.h"
#include "render/SFontStyle.h"
#include "render/WebRenderer.h"

namespace everykind {

using kel::f32;
using kel::s32;
using kel::core::position2d;
using kel::core::rect;
using kel::video::SColor;

// A font whose pixel size is a whole number at every zoom of the test, so that text is
// as wide at zoom 0.5 and 2 as at zoom 1.
inline SFontStyle font(const wchar_t* name, bool bold = false, SColor color = SColor(255, 0, 0, 0))
{
    SFontStyle f;
    f.fontName = name;
    f.size = 16;
    f.setBold(bold);
    f.color = color;
    return f;
}

inline void addRun(WebDocumentTextNode* node, const wchar_t* text, const SFontStyle& style)
{
    WebTextSpan* span = new WebTextSpan(node, nullptr);
    span->setText(text);
    span->setFont(style, nullptr);
    span->drop();
}

template <typename Node>
Node* place(Node* node, s32 x, s32 y, s32 w = 0, s32 h = 0)
{
    node->setPosition(x, y);
    if (w > 0)
        node->setSize(w, h);
    node->drop();
    return node;
}

// The picture of the page: kQuadrantsSide pixels square in four squares, red, green /
// blue, black.
constexpr int kQuadrantsSide = 40;
const SColor kQuadrantColours[4] = {SColor(255, 255, 0, 0), SColor(255, 0, 255, 0), SColor(255, 0, 0, 255),
                                    SColor(255, 0, 0, 0)};

inline void writeQuadrantsPng(const std::string& path)
{
    const int half = kQuadrantsSide / 2;
    wxImage image(kQuadrantsSide, kQuadrantsSide);
    for (int i = 0; i < 4; ++i)
        image.SetRGB(wxRect((i % 2) * half, (i / 2) * half, half, half), kQuadrantColours[i].getRed(),
                     kQuadrantColours[i].getGreen(), kQuadrantColours[i].getBlue());
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

// The same four squares as an SVG drawing.
inline void writeQuadrantsSvg(const std::string& path)
{
    const int half = kQuadrantsSide / 2;
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(kQuadrantsSide) +
                      "' height='" + std::to_string(kQuadrantsSide) + "'>";
    for (int i = 0; i < 4; ++i) {
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", kQuadrantColours[i].getRed(), kQuadrantColours[i].getGreen(),
                      kQuadrantColours[i].getBlue());
        svg += "<rect x='" + std::to_string((i % 2) * half) + "' y='" + std::to_string((i / 2) * half) + "' width='" +
               std::to_string(half) + "' height='" + std::to_string(half) + "' fill='" + fill + "'/>";
    }
    svg += "</svg>";
    std::ofstream(path, std::ios::binary) << svg;
}

inline SPolyData polygon(std::initializer_list<position2d<f32>> points, SColor fill)
{
    SPolyData p;
    p.fillColor = fill;
    p.borderColor = SColor(255, 0, 0, 0);
    p.borderWidth = 1;
    for (const position2d<f32>& point : points)
        p.points.pushBack(point);
    return p;
}

// The nodes of one kind, whose laid-out rectangles (grown a little) are where faults
// are counted for it.
struct Kind {
    std::string name;
    std::vector<WebDocumentNode*> nodes;
    rect<s32> area() const
    {
        rect<s32> out;
        for (size_t i = 0; i < nodes.size(); ++i) {
            rect<s32> r = nodes[i]->getLayoutRect();
            if (nodes[i]->isType(ETI_MIND_MAP_ROOT))
                r.addInternalRect(static_cast<WebDocumentMindMapRoot*>(nodes[i])->getMapBounds());
            if (i == 0)
                out = r;
            else
                out.addInternalRect(r);
        }
        const s32 margin = 8;
        return rect<s32>(out.upperLeftCorner.x - margin, out.upperLeftCorner.y - margin,
                         out.lowerRightCorner.x + margin, out.lowerRightCorner.y + margin);
    }
};

// Every kind of node on one page, none of them at the page's origin.
// A part of the page that shows the picture, and where.
struct PictureArea {
    std::string name;
    WebDocumentNode* node;
    bool topicImage; // the topic's image box, else the node's rectangle
    rect<s32> area() const
    {
        return topicImage ? static_cast<WebDocumentMindMapNode*>(node)->getImageBox() : node->getLayoutRect();
    }
};

// A node with the picture as its background, plain or tiled.
inline WebDocumentTextNode* pictureBackground(Diagram* page, WebImage* image, s32 x, s32 y, s32 w, s32 h, s32 repeat)
{
    auto* node = place(new WebDocumentTextNode(page, nullptr), x, y, w, h);
    node->setBackgroundMode(3);
    node->setBackgroundImage(image);
    node->setBackgroundRepeat(repeat);
    return node;
}

inline std::vector<Kind> buildPage(Diagram* page, const std::string& imagePath,
                                   std::vector<PictureArea>* pictures = nullptr)
{
    std::vector<Kind> kinds;

    WebDocumentTextNode* text = place(new WebDocumentTextNode(page, nullptr), 53, 41, 230, 40);
    addRun(text, L"Two ", font(L"DejaVu Sans"));
    addRun(text, L"runs of text", font(L"DejaVu Serif", true, SColor(255, 200, 0, 0)));
    kinds.push_back({"text node with two runs", {text}});

    // Each figure with a label; the ellipse's fill is solid, and without a shadow a
    // lost fill shows as missing ink rather than as the faint shadow beneath it.
    Kind shapes{"shapes with labels", {}};
    const char* const figures[] = {"sha3", "shap", "sha1", "sha6", "sha9"};
    s32 x = 53;
    for (const char* figure : figures) {
        char tag[5] = {figure[0], figure[1], figure[2], figure[3], 0};
        auto* shape = place(new WebDocumentShapeNode(page, nullptr, makeElementTypeId(tag)), x, 110, 112, 76);
        addRun(shape, L"Label", font(L"DejaVu Sans"));
        if (shape->getShapeType() == WebDocumentShapeNode::SHAPE_ELLIPSE) {
            shape->setUseShadow(false);
            shape->setBackgroundMode(1);
            shape->setBackgroundColor(SColor(255, 70, 130, 220));
        }
        shapes.nodes.push_back(shape);
        x += 131;
    }
    kinds.push_back(shapes);

    auto* drawing = place(new WebDocumentMultiPolyNode(page, nullptr), 53, 225, 110, 70);
    kel::core::dynarray<SPolyData> parts;
    parts.pushBack(polygon({{0.f, 0.f}, {0.6f, 0.f}, {0.6f, 1.f}, {0.f, 1.f}}, SColor(255, 40, 160, 60)));
    parts.pushBack(polygon({{0.5f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}}, SColor(255, 230, 120, 20)));
    drawing->setPolygons(parts);
    kinds.push_back({"multi-polygon drawing", {drawing}});

    // A line of each style, each bent by a waypoint, with heads at both ends.
    Kind lines{"lines of every style", {}};
    const s32 styles[] = {WebDocumentLineNode::LINE_DIRECT,      WebDocumentLineNode::LINE_POLYGONAL,
                          WebDocumentLineNode::LINE_HAND_DRAWN,  WebDocumentLineNode::LINE_ROUND_CORNERS,
                          WebDocumentLineNode::LINE_RECTANGULAR, WebDocumentLineNode::LINE_ROUND_RECTANGULAR};
    const s32 heads[] = {WebDocumentLineNode::ARROW_SIMPLE, WebDocumentLineNode::ARROW_FILLED,
                         WebDocumentLineNode::ARROW_MODERN, WebDocumentLineNode::ARROW_WHITE};
    x = 200;
    for (size_t i = 0; i < sizeof(styles) / sizeof(styles[0]); ++i) {
        auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->setFrom(x, 230, nullptr, nullptr);
        line->setTo(x + 60, 320, nullptr, nullptr);
        if (styles[i] != WebDocumentLineNode::LINE_DIRECT) {
            WebLinePoint* bend = new WebLinePoint(nullptr, nullptr);
            bend->setPos(position2d<s32>(x + 12, 300), nullptr);
            line->insertWaypoint(bend, 0, nullptr);
            bend->drop();
        }
        line->setLineStyle(styles[i], false, nullptr);
        line->setWidth(2, nullptr);
        line->setArrowHead(heads[i % 4], nullptr);
        line->setStartArrowHead(heads[(i + 1) % 4], nullptr);
        line->drop();
        lines.nodes.push_back(line);
        x += 80;
    }
    kinds.push_back(lines);

    auto* picture = place(new WebDocumentImageNode(page, nullptr), 700, 225, 80, 60);
    picture->setImageName(kel::core::UTF8ToWide(kel::core::string<char>(imagePath.c_str())), nullptr);
    kinds.push_back({"image", {picture}});
    // The picture as an SVG drawing too, in a file beside the PNG.
    writeQuadrantsSvg(imagePath + ".svg");
    auto* vector = place(new WebDocumentImageNode(page, nullptr), 800, 225, 80, 60);
    vector->setImageName(kel::core::UTF8ToWide(kel::core::string<char>((imagePath + ".svg").c_str())), nullptr);
    kinds.push_back({"SVG image", {vector}});
    std::vector<PictureArea> shown{{"image node", picture, false}, {"SVG image node", vector, false}};

    auto* anchor = place(new WebDocumentNodeNamedAnchor(page, nullptr), 330, 50);
    kinds.push_back({"named anchor", {anchor}});

    auto* table = new WebDocumentNodeTable(page, nullptr);
    table->createCells(3, 2);
    place(table, 53, 350);
    const wchar_t* const cellTexts[] = {L"One", L"Two", L"Three", L"Four", L"Five", L"Six"};
    size_t cell = 0;
    for (WebHierarchicalElement* child : table->getChildren())
        if (child->isType(ETI_TABLE_CELL) && cell < 6)
            addRun(static_cast<WebDocumentTextNode*>(child), cellTexts[cell++], font(L"DejaVu Sans"));
    kinds.push_back({"table with text in its cells", {table}});

    // Top-level topics stay where they are put, beside the root; their leaves are placed
    // by the layout and joined to them by curves.
    auto* root = place(new WebDocumentMindMapRoot(page, nullptr), 400, 410);
    addRun(root, L"Root", font(L"DejaVu Sans"));
    const wchar_t* const topics[] = {L"North", L"South"};
    s32 y = -45;
    for (const wchar_t* name : topics) {
        auto* topic = new WebDocumentMindMapNode(root, nullptr);
        topic->setPosition(170, y);
        y += 90;
        addRun(topic, name, font(L"DejaVu Sans"));
        auto* sub = new WebDocumentMindMapNode(topic, nullptr);
        addRun(sub, L"leaf", font(L"DejaVu Sans"));
        sub->drop();
        topic->drop();
    }
    kinds.push_back({"mind map with connectors", {root}});

    // Backgrounds: the picture once at the corner, the picture tiled, and a gradient
    // from light to dark. The renderer's cache holds the picture.
    WebImage* image = getCurrentRenderer()
                          ? getCurrentRenderer()->getImage(
                                kel::core::UTF8ToWide(kel::core::string<char>(imagePath.c_str())), true, false)
                          : nullptr;
    auto* plain = pictureBackground(page, image, 53, 560, 120, 70, 3);
    auto* tiled = pictureBackground(page, image, 200, 560, 190, 90, 0);
    kinds.push_back({"picture background, plain", {plain}});
    kinds.push_back({"picture background, tiled", {tiled}});
    shown.push_back({"plain picture background", plain, false});
    shown.push_back({"tiled picture background", tiled, false});
    auto* gradient = place(new WebDocumentTextNode(page, nullptr), 420, 560, 150, 80);
    gradient->setBackgroundMode(2);
    gradient->setGradientBeginColor(SColor(255, 250, 230, 120));
    gradient->setBackgroundColor(SColor(255, 20, 40, 150));
    kinds.push_back({"gradient background", {gradient}});

    // A second map whose one topic shows the picture.
    auto* pictureRoot = place(new WebDocumentMindMapRoot(page, nullptr), 640, 580);
    addRun(pictureRoot, L"Map", font(L"DejaVu Sans"));
    auto* pictureTopic = new WebDocumentMindMapNode(pictureRoot, nullptr);
    pictureTopic->setPosition(170, 0);
    addRun(pictureTopic, L"Picture", font(L"DejaVu Sans"));
    pictureTopic->setImage(image);
    pictureTopic->drop();
    kinds.push_back({"mind map with a picture topic", {pictureRoot}});
    shown.push_back({"picture topic", pictureTopic, true});
    if (pictures)
        *pictures = shown;
    return kinds;
}

} // namespace everykind
