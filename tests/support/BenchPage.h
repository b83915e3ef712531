#pragma once
// The busy page the window benchmarks draw, type into and open: cells of
// 75 x 55 units, columns across, each holding a text of about 20 characters
// above a shape with a gradient and the short label "Step", and with
// withLines a line from the shape up to the text. With distinctTexts no two
// texts are alike, as on a real page, so a window that has not seen the page
// measures every one of them.
#include <string>
#include "core/SColor.h"
#include "document/Diagram.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"

inline void fillBenchPage(Diagram* page, int cells, int columns, bool withLines, bool distinctTexts = false)
{
    const kel::video::SColor light(255, 250, 240, 200), dark(255, 200, 120, 40);
    for (int i = 0; i < cells; ++i) {
        const int x = (i % columns) * 75, y = (i / columns) * 55;
        WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
        text->setPosition(x, y);
        text->setSize(72, 20);
        const std::wstring words = distinctTexts ? L"Text of a few words " + std::to_wstring(i) : L"Text of a few words";
        text->insertText(words.c_str(), 0, nullptr);
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
        shape->setPosition(x + 5, y + 24);
        shape->setSize(60, 26);
        shape->setBackgroundMode(2);
        shape->setGradientBeginColor(light);
        shape->setBackgroundColor(dark);
        shape->insertText(L"Step", 0, nullptr);
        if (withLines) {
            WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
            line->setFrom(x + 35, y + 24, shape, nullptr);
            line->setTo(x + 35, y + 20, text, nullptr);
            line->drop();
        }
        text->drop();
        shape->drop();
    }
}
