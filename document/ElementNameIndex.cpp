/*
 * Answers which numbered name is free from per-type name counts instead of a tree walk per
 * question. The first question about a type walks the tree once in namesOf; after that, count
 * adjusts the numbers as subtrees or single elements come and go, and released lowers a pattern's
 * firstFree when a name falls out of use. The questions don't test isCurrent themselves, so the
 * owner has to ask it first.
 */
#include "document/ElementNameIndex.h"

#include "document/ElementWalk.h"

namespace {

std::wstring nameOf(const WebHierarchicalElement* element)
{
    const wchar_t* name = element->getName();
    return name ? name : L"";
}

} // namespace

ElementNameIndex::ElementNameIndex() : seenNameChanges(WebHierarchicalElement::nameChangeCount()) {}

bool ElementNameIndex::isCurrent() const
{
    return seenNameChanges == WebHierarchicalElement::nameChangeCount();
}

void ElementNameIndex::markCurrent()
{
    seenNameChanges = WebHierarchicalElement::nameChangeCount();
}

void ElementNameIndex::addSubtree(WebHierarchicalElement* top)
{
    // With no type tracked there is nothing to adjust: the first question counts the tree as it
    // stands then.
    if (tracked.empty())
        return;
    walkPreOrder(top, true, [this](WebHierarchicalElement* e) {
        count(e, +1);
        return false;
    });
}

void ElementNameIndex::removeSubtree(WebHierarchicalElement* top)
{
    if (tracked.empty())
        return;
    walkPreOrder(top, true, [this](WebHierarchicalElement* e) {
        count(e, -1);
        return false;
    });
}

void ElementNameIndex::count(WebHierarchicalElement* element, int change)
{
    for (Names& names : tracked) {
        if (!element->isType(names.tag))
            continue;
        // The name is read at this moment, so forget has to run before a rename and remember after
        // it.
        const std::wstring name = nameOf(element);
        int& held = names.counts[name];
        held += change;
        // Entries at zero are erased because firstFreeNumber takes a key's mere presence as a
        // taken name.
        if (held <= 0) {
            names.counts.erase(name);
            released(names.tag, name);
        }
    }
}

void ElementNameIndex::released(ElementTypeId tag, const std::wstring& name)
{
    for (Pattern& pattern : patterns) {
        // For "Page 12" with prefix "Page" and no suffix, fixed is 5 and the digits span positions
        // 5 to 7. A firstFree of 20 then drops to 12.
        const std::size_t fixed = pattern.prefix.size() + 1 + pattern.suffix.size();
        if (pattern.tag != tag || name.size() <= fixed || name.compare(0, pattern.prefix.size(), pattern.prefix) != 0
            || name[pattern.prefix.size()] != L' '
            || name.compare(name.size() - pattern.suffix.size(), pattern.suffix.size(), pattern.suffix) != 0)
            continue;
        // The digits between, as numberedName writes them: no sign, no leading zero.
        const std::size_t begin = pattern.prefix.size() + 1;
        const std::size_t end = name.size() - pattern.suffix.size();
        // Nine digits at most keep n within an int.
        if (name[begin] == L'0' || end - begin > 9)
            continue;
        int n = 0;
        bool digits = true;
        for (std::size_t i = begin; i < end && digits; ++i) {
            digits = name[i] >= L'0' && name[i] <= L'9';
            n = n * 10 + (name[i] - L'0');
        }
        if (digits && n >= 2 && n < pattern.firstFree)
            pattern.firstFree = n;
    }
}

ElementNameIndex::Names& ElementNameIndex::namesOf(WebHierarchicalElement* root, ElementTypeId tag)
{
    for (Names& names : tracked)
        if (names.tag == tag)
            return names;
    tracked.push_back(Names{tag, {}});
    // This reference lasts only until another type is tracked, since push_back may move the
    // vector's entries.
    Names& names = tracked.back();
    // The root itself never counts.
    walkPreOrder(root, false, [tag, &names](WebHierarchicalElement* e) {
        if (e->isType(tag))
            ++names.counts[nameOf(e)];
        return false;
    });
    return names;
}

int ElementNameIndex::firstFreeNumber(WebHierarchicalElement* root, ElementTypeId tag, const std::wstring& prefix,
                                      const std::wstring& suffix, int limit)
{
    const Names& names = namesOf(root, tag);
    Pattern* pattern = nullptr;
    for (Pattern& known : patterns)
        if (known.tag == tag && known.prefix == prefix && known.suffix == suffix)
            pattern = &known;
    if (!pattern) {
        patterns.push_back(Pattern{tag, prefix, suffix, 2});
        pattern = &patterns.back();
    }
    // The search resumes where the last one ended: with 2, 3 and 4 taken it stops at 5. The number
    // isn't reserved, so it is returned again until an element with that name is counted.
    while (pattern->firstFree < limit && names.counts.count(numberedName(prefix, pattern->firstFree, suffix)))
        ++pattern->firstFree;
    return pattern->firstFree < limit ? pattern->firstFree : -1;
}

std::wstring ElementNameIndex::numberedName(const std::wstring& prefix, int n, const std::wstring& suffix)
{
    std::wstring name = prefix;
    name += L' ';
    name += std::to_wstring(n);
    name += suffix;
    return name;
}
