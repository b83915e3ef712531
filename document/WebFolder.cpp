/*
 * Implements a folder's name rules and the path built from folder names. Renaming and the property
 * window test a new name against the siblings, while setName and loading take it as it comes. Code
 * that changes Name then calls noteNameChange, so that lookups built on older names are not
 * trusted. Paths are computed on demand from the chain of parents, so a rename or move needs no
 * update here.
 */
#include "document/WebFolder.h"

#include <cwchar>
#include <string>

#include "core/IAttributes.h"
#include "core/kelStringUtils.h"
#include "document/SiblingNames.h"
#include "document/UndoManager.h"

using namespace kel;

WebFolder::WebFolder(WebHierarchicalElement* parent, UndoManager* undo) : WebHierarchicalElement(parent, undo) {}

const wchar_t* WebFolder::getName() const { return Name.c_str(); }
void WebFolder::setName(const wchar_t* name)
{
    Name = name ? name : L"";
    noteNameChange();
}
ElementTypeId WebFolder::getType() const { return ETI_FOLDER; }

bool WebFolder::isType(ElementTypeId type) const
{
    return type == ETI_FOLDER || WebHierarchicalElement::isType(type);
}

// Compares with siblings of every type, not just folders. A null name counts as empty on both
// sides, so an empty name clashes with an unnamed sibling. Without a parent every name is unique.
bool WebFolder::isNameUnique(const wchar_t* name, bool excludeSelf) const
{
    WebHierarchicalElement* parent = getParent();
    if (!parent)
        return true;
    if (!name)
        name = L"";
    core::linkedlist<WebHierarchicalElement*>& siblings = parent->getChildren();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        WebHierarchicalElement* sibling = *it;
        if (excludeSelf && sibling == this)
            continue;
        const wchar_t* other = sibling->getName();
        if (std::wcscmp(other ? other : L"", name) == 0)
            return false;
    }
    return true;
}

bool WebFolder::isNameTakenBeside(const wchar_t* name) const
{
    core::string<wchar_t> safe(name ? name : L"");
    core::makeSafeFileName(safe);
    return !isNameUnique(safe.c_str(), true);
}

bool WebFolder::rename(const wchar_t* name, UndoManager* undo, bool requireUnique)
{
    core::string<wchar_t> newName(name ? name : L"");
    if (requireUnique) {
        // The name is made safe before the test, so the text compared is also the text stored. A
        // refusal returns before anything is recorded or changed.
        core::makeSafeFileName(newName);
        if (isNameTakenBeside(newName.c_str()))
            return false;
    }
    // Recorded while Name still holds the old text, which is passed as the value before the
    // change.
    if (undo)
        undo->recordStringChange(this, Name, newName, &Name);
    Name = newName;
    noteNameChange();
    return true;
}

void WebFolder::makeNameUnique()
{
    SiblingNames siblings(getParent());
    makeNameUniqueAmong(siblings);
}

void WebFolder::makeNameUniqueAmong(SiblingNames& siblings)
{
    if (!getParent() || !siblings.isTaken(this, Name.c_str(), false))
        return;
    const std::wstring base(Name.c_str());
    auto numbered = [&base](s32 n) { return base + std::to_wstring(n); };
    // A taken name "Plan" becomes "Plan1" when 1 is the first free number. A negative result means
    // no number was found, and the duplicate name then stays.
    const s32 n = siblings.firstFreeNumber(this, base, false, SIBLING_NAME_NUMBER_LIMIT, numbered);
    if (n < 0)
        return;
    Name = numbered(n).c_str();
    noteNameChange();
    // Told after Name has changed, so that later newcomers checked against the same set meet the
    // new name.
    siblings.noteAdded(this);
}

core::string<wchar_t> WebFolder::getPathComponent() const
{
    // A folder without a name uses its id, so its part of the path does not start out empty.
    core::string<wchar_t> component = Name.size() ? Name : core::string<wchar_t>(getId());
    component.make_lower();
    core::makeSafeFileName(component);
    return component;
}

core::string<wchar_t> WebFolder::getPath() const
{
    core::string<wchar_t> path;
    // Walks upwards and puts each folder in front of what is already there: for B inside A, path
    // is first "b", then "a/b". Elements that are not folders add nothing, and no slash stands at
    // either end.
    for (const WebHierarchicalElement* e = this; e; e = e->getParent()) {
        if (!e->isType(ETI_FOLDER))
            continue;
        core::string<wchar_t> joined = static_cast<const WebFolder*>(e)->getPathComponent();
        if (path.size()) {
            joined.append(L'/');
            joined += path;
        }
        path = joined;
    }
    return path;
}

void WebFolder::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    WebHierarchicalElement::serializeAttributes(out, options);
    if (out)
        out->addStringW("Name", Name.c_str());
}

void WebFolder::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    WebHierarchicalElement::deserializeAttributes(in, options);
    if (!in)
        return;
    const core::string<wchar_t> name = in->getStringW("Name");
    if (name == Name)
        return;
    const bool window = isPropertyWindowForm(options) && !isPersistentForm(options);
    // Only an edit in the property window is held to unique names; a clashing one is dropped and
    // the old name stays. Other forms, such as a saved document, are taken as they are.
    if (!window || isNameUnique(name.c_str(), true)) {
        Name = name;
        noteNameChange();
    }
}
