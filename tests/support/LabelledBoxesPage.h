#pragma once
// A large page of labelled boxes as users build them: text nodes "Node 0", "Node 1", ...
// of 60 x 28 units with a border, in rows of 158, each joined to the next by a
// connector with the default arrow head. Five-digit labels wrap onto a second line
// inside their box. Used where a page must be big (the exports at tens of thousands
// of nodes) and where what an export wrote is checked label by label.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/kelString.h"
#include "document/Diagram.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentTextNode.h"

namespace labelledboxes {

constexpr int kPerRow = 158;
constexpr int kWidth = 60;
constexpr int kHeight = 28;
// Distance between the boxes' corners across and down.
constexpr int kPitchX = 100;
constexpr int kPitchY = 60;

// Adds count boxes and count - 1 connectors to page.
inline void build(Diagram* page, int count)
{
    WebDocumentTextNode* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const int x = (i % kPerRow) * kPitchX;
        const int y = (i / kPerRow) * kPitchY;
        WebDocumentTextNode* box = new WebDocumentTextNode(page, nullptr);
        box->setPosition(x, y);
        box->setSize(kWidth, kHeight);
        box->insertText(kel::core::stringw((L"Node " + std::to_wstring(i)).c_str()), 0, nullptr);
        if (previous) {
            const kel::core::position2d<kel::s32> from = previous->getPosition();
            WebDocumentLineNode* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
            line->setFrom(from.x + kWidth / 2, from.y + kHeight / 2, previous, nullptr);
            line->setTo(x + kWidth / 2, y + kHeight / 2, box, nullptr);
            line->drop();
            previous->drop();
        }
        previous = box;
    }
    if (previous)
        previous->drop();
}

// The labels 0 .. count - 1 that a text holds, read word by word: "Node" followed by
// its number on the same or the next line. found[i] tells whether label i is there.
inline std::vector<bool> labelsIn(const std::string& text, int count)
{
    std::vector<bool> found(static_cast<std::size_t>(count), false);
    std::istringstream words(text);
    std::string word;
    bool afterNode = false;
    while (words >> word) {
        if (afterNode && word.find_first_not_of("0123456789") == std::string::npos && word.size() <= 9) {
            const long number = std::strtol(word.c_str(), nullptr, 10);
            if (number >= 0 && number < count)
                found[static_cast<std::size_t>(number)] = true;
        }
        afterNode = word == "Node";
    }
    return found;
}

} // namespace labelledboxes
