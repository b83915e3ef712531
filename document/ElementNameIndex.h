#pragma once
// The names of one tree, kept by the tree's root so that a default name ("Page 7") is
// found without looking at every element: for each element type asked about, how many
// elements of the type carry each name, and for each "prefix n suffix" pattern asked
// about, a number below which every n is known to be taken.
//
// The tree keeps it in step when subtrees join or leave. A name that changes anywhere
// else moves the process-wide name counter (WebHierarchicalElement::noteNameChange), and
// an index older than the counter is thrown away and built again on the next question.
#include <string>
#include <unordered_map>
#include <vector>
#include "document/WebHierarchicalElement.h"

class ElementNameIndex {
public:
    ElementNameIndex();

    // False once a name changed that the index was not told about.
    bool isCurrent() const;
    // Takes the name counter as seen: the caller told the index about the change itself.
    void markCurrent();

    void addSubtree(WebHierarchicalElement* top);
    void removeSubtree(WebHierarchicalElement* top);
    // Around a rename of one element of the tree (never the root).
    void forget(WebHierarchicalElement* element) { count(element, -1); }
    void remember(WebHierarchicalElement* element) { count(element, +1); }

    // The smallest n >= 2 for which no element of type tag in the tree under root is
    // named prefix + " " + n + suffix, or -1 when there is none below limit.
    int firstFreeNumber(WebHierarchicalElement* root, ElementTypeId tag, const std::wstring& prefix,
                        const std::wstring& suffix, int limit);

    static std::wstring numberedName(const std::wstring& prefix, int n, const std::wstring& suffix);

private:
    struct Names {
        ElementTypeId tag;
        std::unordered_map<std::wstring, int> counts;
    };
    struct Pattern {
        ElementTypeId tag;
        std::wstring prefix;
        std::wstring suffix;
        // Every n in [2, firstFree) is taken.
        int firstFree;
    };

    Names& namesOf(WebHierarchicalElement* root, ElementTypeId tag);
    void count(WebHierarchicalElement* element, int change);
    // A name that no element of tag carries any more may be a pattern's free number.
    void released(ElementTypeId tag, const std::wstring& name);

    std::vector<Names> tracked;
    std::vector<Pattern> patterns;
    kel::u64 seenNameChanges;
};
