#pragma once
// The names of one parent's children, gathered once, so that a page or folder
// finds a free numbered name ("Plan1", "Plan2", ...) among its siblings in
// time linear in their number, instead of comparing every candidate with
// every sibling.
//
// Names are kept as given and with A-Z folded to a-z, so both comparisons in
// use work: pages ignore the case of A-Z, folders compare exactly. The walk
// over the children happens on the first question; a child that joins later
// (a pasted page) is told to the set through noteAdded once it has its name.
//
// While one set lives its names only grow, so the numbers a pattern found
// taken stay taken for every newcomer, and the next newcomer's search for the
// same pattern starts after them: naming a thousand copies of one name costs
// linear time, not quadratic.
#include <string>
#include <unordered_map>
#include <unordered_set>

class WebHierarchicalElement;

// The highest number a page or folder name is given to make it unique.
constexpr int SIBLING_NAME_NUMBER_LIMIT = 20000;

class SiblingNames {
public:
    // Not owned; its children are read on the first question.
    explicit SiblingNames(WebHierarchicalElement* parent) : parent(parent) {}

    // Whether a child other than asking carries the name (exactly, or with
    // the case of A-Z ignored).
    bool isTaken(const WebHierarchicalElement* asking, const wchar_t* name, bool ignoreCase);

    // A child that joined the parent, or was renamed, after the names were
    // gathered (nothing before: the walk will find it).
    void noteAdded(const WebHierarchicalElement* child);

    // The smallest n in 1..limit for which makeName(n) is not taken (as
    // isTaken says), or -1. The pattern names the family of candidates (base
    // name and extension); for an asker that is not yet in the set, the search
    // resumes where the last one for the pattern stopped. The caller tells the
    // name it gives through noteAdded.
    template <typename MakeName>
    int firstFreeNumber(const WebHierarchicalElement* asking, const std::wstring& pattern, bool ignoreCase,
                        int limit, MakeName&& makeName)
    {
        gather();
        const bool newcomer = members.count(asking) == 0;
        int* resume = nullptr;
        int n = 1;
        if (newcomer) {
            resume = &nextNumber[pattern + (ignoreCase ? L"\x01i" : L"\x01e")];
            if (*resume > n)
                n = *resume;
        }
        for (; n <= limit; ++n) {
            const std::wstring candidate = makeName(n);
            if (!isTaken(asking, candidate.c_str(), ignoreCase))
                break;
        }
        if (resume)
            *resume = n;
        return n <= limit ? n : -1;
    }

    // A-Z folded to a-z; nothing else changes.
    static std::wstring foldAsciiCase(const wchar_t* name);

private:
    void gather();
    void add(const WebHierarchicalElement* child, const wchar_t* name);
    void remove(const std::wstring& name);

    WebHierarchicalElement* parent;
    bool gathered = false;
    // How many children carry each name, as given and folded.
    std::unordered_map<std::wstring, int> exact;
    std::unordered_map<std::wstring, int> folded;
    // The name each counted child was counted under.
    std::unordered_map<const WebHierarchicalElement*, std::wstring> members;
    std::unordered_map<std::wstring, int> nextNumber;
};
