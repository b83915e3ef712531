/*
 * Counts how many children carry each name, so a name question is a hash lookup instead of a walk.
 * The first question gathers the children; after that noteAdded keeps the exact counts, the folded
 * counts and the per-child record in step. The three have to change together, since isTaken uses
 * the record to subtract the asker from a count.
 */
#include "document/SiblingNames.h"

#include "document/WebHierarchicalElement.h"

std::wstring SiblingNames::foldAsciiCase(const wchar_t* name)
{
    std::wstring folded(name ? name : L"");
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return folded;
}

void SiblingNames::gather()
{
    if (gathered)
        return;
    gathered = true;
    if (!parent)
        return;
    for (WebHierarchicalElement* child : parent->getChildren())
        add(child, child->getName());
}

void SiblingNames::add(const WebHierarchicalElement* child, const wchar_t* name)
{
    const std::wstring given(name ? name : L"");
    ++exact[given];
    ++folded[foldAsciiCase(given.c_str())];
    members[child] = given;
}

void SiblingNames::remove(const std::wstring& name)
{
    auto drop = [](std::unordered_map<std::wstring, int>& counts, const std::wstring& key) {
        auto it = counts.find(key);
        if (it != counts.end() && --it->second <= 0)
            counts.erase(it);
    };
    drop(exact, name);
    drop(folded, foldAsciiCase(name.c_str()));
}

bool SiblingNames::isTaken(const WebHierarchicalElement* asking, const wchar_t* name, bool ignoreCase)
{
    gather();
    const std::wstring wanted = ignoreCase ? foldAsciiCase(name) : std::wstring(name ? name : L"");
    const std::unordered_map<std::wstring, int>& counts = ignoreCase ? folded : exact;
    auto it = counts.find(wanted);
    int holders = it == counts.end() ? 0 : it->second;
    // The asker's own name does not count against it.
    auto self = members.find(asking);
    // With two children named Plan1, one of them asking gets 2 - 1 = 1 and the name is taken; a
    // sole holder gets 0 and may keep it.
    if (self != members.end()) {
        const std::wstring own = ignoreCase ? foldAsciiCase(self->second.c_str()) : self->second;
        if (own == wanted)
            --holders;
    }
    return holders > 0;
}

void SiblingNames::noteAdded(const WebHierarchicalElement* child)
{
    if (!gathered || !child)
        return;
    // A renamed child is first counted out under its recorded name, or the old name would stay
    // taken.
    auto known = members.find(child);
    if (known != members.end())
        remove(known->second);
    add(child, child->getName());
}
