/*
 * Gives a page its name, its measured extent and its HTML file name within the document tree.
 * Names are compared with those of the other children of the same parent, and each method here
 * that sets Name calls noteNameChange afterwards. layoutPage lays the page out and then measures
 * it, leaving the results in PageExtent and NodesBounds; getBackgroundArea and getNodesBounds only
 * read these, so they reflect the last layout.
 */
#include "document/Diagram.h"

#include <string>

#include "core/IAttributes.h"
#include "core/attributeText.h"
#include "core/kelStringUtils.h"
#include "document/ElementWalk.h"
#include "document/SiblingNames.h"
#include "document/UndoManager.h"
#include "document/WebFolder.h"

using namespace kel;


Diagram::Diagram(WebHierarchicalElement* parent, UndoManager* undo) : WebDocumentNode(parent, undo)
{
    AcceptsDraggedLayoutChildren = true;
    BackgroundMode = 1;
    PositionType = POSITION_FILL;
    BorderWidth = 0;
}

Diagram::~Diagram() = default;

const wchar_t* Diagram::getName() const { return Name.c_str(); }
// Neither checks for a clash nor records an undo step; rename does both on request.
void Diagram::setName(const wchar_t* name)
{
    Name = name ? name : L"";
    noteNameChange();
}
ElementTypeId Diagram::getType() const { return ETI_PAGE; }

bool Diagram::isType(ElementTypeId type) const
{
    return type == ETI_PAGE || WebDocumentNode::isType(type);
}

bool Diagram::hasPositionAndSize() const { return false; }
bool Diagram::isHitTestable() const { return false; }
bool Diagram::usesPlaceholderOutline() const { return false; }
core::rect<s32> Diagram::getBackgroundArea() const { return PageExtent; }

// Compares with every child of the parent, whatever its type. Without excludeSelf a page's own
// present name counts as taken; a page without a parent has nothing to clash with.
bool Diagram::isNameUnique(const wchar_t* name, bool excludeSelf) const
{
    WebHierarchicalElement* parent = getParent();
    if (!parent)
        return true;
    // Names compare ignoring the case of A-Z only; no name counts as an empty one.
    const wchar_t* wanted = name ? name : L"";
    core::linkedlist<WebHierarchicalElement*>& siblings = parent->getChildren();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        WebHierarchicalElement* sibling = *it;
        if (excludeSelf && sibling == this)
            continue;
        const wchar_t* siblingName = sibling->getName();
        if (io::attributeEqualsAsciiNoCase(siblingName ? siblingName : L"", wanted))
            return false;
    }
    return true;
}

bool Diagram::isNameTakenBeside(const wchar_t* name) const
{
    return !isNameUnique(name, true);
}

bool Diagram::rename(const wchar_t* name, UndoManager* undo, bool requireUnique)
{
    if (requireUnique && isNameTakenBeside(name))
        return false;
    const core::string<wchar_t> newName(name ? name : L"");
    // Must come before the assignment, since Name is passed as the old text.
    if (undo)
        undo->recordStringChange(this, Name, newName, &Name);
    Name = newName;
    noteNameChange();
    return true;
}

// Builds the sibling lookup for this one call; a caller renaming several pages can share one
// through makeNameUniqueAmong.
void Diagram::makeNameUnique()
{
    SiblingNames siblings(getParent());
    makeNameUniqueAmong(siblings);
}

void Diagram::makeNameUniqueAmong(SiblingNames& siblings)
{
    if (!getParent() || !siblings.isTaken(this, Name.c_str(), true))
        return;
    // A folder-like prefix ("Q1/Q2 plan") stays part of the name; only the
    // last part is numbered, before its extension.
    const s32 slash = Name.findLast(L'/', -1);
    const s32 backslash = Name.findLast(L'\\', -1);
    // The later of the two separators wins. In "Q1/Q2 plan.html" cut is 2, so prefix is "Q1/" and
    // file the remaining 12 characters. With cut at -1 the prefix is empty and file is the whole
    // name.
    const s32 cut = slash > backslash ? slash : backslash;
    const core::string<wchar_t> prefix = cut >= 0 ? Name.subString(0, cut + 1) : core::string<wchar_t>();
    const core::string<wchar_t> file = Name.subString(cut + 1, static_cast<s32>(Name.size()) - cut - 1);
    core::string<wchar_t> ext;
    const core::string<wchar_t> base = core::getFileNameOfPath(file, false, &ext);

    // Puts the number straight after the base name: for "Q1/Q2 plan.html" and 2 it gives "Q1/Q2
    // plan2.html". The dot is added only when there is an extension.
    auto numbered = [&](s32 n) {
        core::string<wchar_t> candidate = prefix;
        candidate += base;
        candidate.appendNumber(n);
        if (ext.size()) {
            candidate.append(L'.');
            candidate += ext;
        }
        return std::wstring(candidate.c_str());
    };
    // Describes the whole family of candidates: \x01 stands where the number goes, and the
    // extension follows without its dot.
    std::wstring pattern(prefix.c_str());
    pattern += base.c_str();
    pattern += L'\x01';
    pattern += ext.c_str();
    const s32 n = siblings.firstFreeNumber(this, pattern, true, SIBLING_NAME_NUMBER_LIMIT, numbered);
    // No number was found, so the name stays as it is.
    if (n < 0)
        return;
    Name = numbered(n).c_str();
    noteNameChange();
    // Tells the shared lookup of the new name, for the pages that are checked against it later.
    siblings.noteAdded(this);
}

void Diagram::serializeAttributes(io::IAttributes* out, const AttributeOptions* options)
{
    if (out)
        out->addStringW("Name", Name.c_str());
    WebDocumentNode::serializeAttributes(out, options);
}

void Diagram::deserializeAttributes(io::IAttributes* in, const AttributeOptions* options)
{
    if (in) {
        const core::string<wchar_t> name = in->getStringW("Name");
        // Only input from the property window is checked for clashes; other sources set the name
        // as it comes.
        const bool window = isPropertyWindowForm(options) && !isPersistentForm(options);
        // A clashing name typed into the property window is ignored.
        if (name != Name && (!window || isNameUnique(name.c_str(), true))) {
            Name = name;
            noteNameChange();
        }
    }
    WebDocumentNode::deserializeAttributes(in, options);
}

void Diagram::copyInto(Diagram* target)
{
    copyAttributesTo(target);
    copyInternalStateTo(target);
}

WebHierarchicalElement* Diagram::clone()
{
    // The copy starts with no parent and no undo manager.
    Diagram* copy = new Diagram(nullptr, nullptr);
    copyInto(copy);
    return copy;
}

void Diagram::layoutPage(WebRenderer* renderer)
{
    WebDocumentNode::beginLayoutRun();
    s32 pass = 0;
    layout(renderer, &pass, nullptr);
    pass = 1;
    layout(renderer, &pass, nullptr);

    // PageExtent starts as a point at the origin and only grows, so it always takes in (0, 0). A
    // node at (100, 50)-(200, 90) stretches it to at least (0, 0)-(200, 90), while NodesBounds
    // becomes just the node's box.
    PageExtent = core::rect<s32>(0, 0, 0, 0);
    NodesBounds = core::rect<s32>(0, 0, 0, 0);
    NodesBoundsValid = false;
    // The page's own box counts for the extent but not for the bounds of the nodes.
    addToPageBounds(getLayoutRect(), false);
    // A branch that gathered its bounds in this layout counts as one box: the
    // corners only ever widen the sums, so the result is the same, and a large
    // map is not walked once more.
    walkPreOrderSteps(this, false, [this](WebHierarchicalElement* element) {
        if (!element->isType(ETI_NODE))
            return WalkStep::Descend;
        const WebDocumentNode* node = static_cast<WebDocumentNode*>(element);
        core::rect<s32> branch;
        if (node->getLaidOutSubtreeBounds(branch)) {
            addToPageBounds(branch, true);
            return WalkStep::SkipChildren;
        }
        addToPageBounds(node->getLayoutRect(), true);
        return WalkStep::Descend;
    });
    // Widened to 1 so that the extent is not left with a zero width or height.
    if (PageExtent.getWidth() == 0)
        PageExtent.lowerRightCorner.x += 1;
    if (PageExtent.getHeight() == 0)
        PageExtent.lowerRightCorner.y += 1;
}

void Diagram::addToPageBounds(const core::rect<s32>& r, bool node)
{
    PageExtent.addInternalPoint(r.upperLeftCorner);
    PageExtent.addInternalPoint(r.lowerRightCorner);
    if (!node)
        return;
    // The first box replaces NodesBounds; joining it to the zero rectangle would pull the origin
    // in.
    if (!NodesBoundsValid)
        NodesBounds = r;
    else
        NodesBounds.addInternalRect(r);
    NodesBoundsValid = true;
}

// The margin is added first, and the minimum is tested against the widened box. Nodes 40 wide with
// a margin of 10 give 60; with a minimum of 100 that grows by 50 on each side to 160. After a
// layout without nodes the result lies around the origin.
core::rect<s32> Diagram::getNodesBounds(s32 minWidth, s32 minHeight, s32 margin) const
{
    core::rect<s32> r = NodesBounds;
    r.upperLeftCorner.x -= margin;
    r.upperLeftCorner.y -= margin;
    r.lowerRightCorner.x += margin;
    r.lowerRightCorner.y += margin;
    // Widened by half the minimum on each side, not to exactly the minimum.
    if (minWidth > 0 && r.getWidth() < minWidth) {
        r.upperLeftCorner.x -= minWidth / 2;
        r.lowerRightCorner.x += minWidth / 2;
    }
    if (minHeight > 0 && r.getHeight() < minHeight) {
        r.upperLeftCorner.y -= minHeight / 2;
        r.lowerRightCorner.y += minHeight / 2;
    }
    return r;
}

core::string<wchar_t> Diagram::getHtmlFileName(bool lowerCase, bool appendHtml) const
{
    core::string<wchar_t> name = Name;
    if (lowerCase)
        name.make_lower();
    if (appendHtml) {
        const s32 at = name.find(L".html", 0);
        // ".html" is 5 long, so the name ends there when at + 5 equals its size. "index.html" has
        // it at 5 and 5 + 5 = 10, so nothing is added; "plan.htmlx" gives 9 against 10 and becomes
        // "plan.htmlx.html".
        if (at < 0 || static_cast<u32>(at) + 5 != name.size())
            name.append(L".html");
    }
    return name;
}

core::string<wchar_t> Diagram::getHtmlFilePath(bool appendHtml) const
{
    core::string<wchar_t> path;
    WebHierarchicalElement* parent = getParent();
    if (parent && parent->isType(ETI_FOLDER)) {
        path = static_cast<WebFolder*>(parent)->getPath();
        // No slash after an empty folder path, which would make the result start at the root.
        if (path.size())
            path.append(L'/');
    }
    // Only the file part is lower-cased here; the folder's path is used as it comes.
    core::string<wchar_t> file = getHtmlFileName(true, appendHtml);
    if (!file.size()) {
        file = core::string<wchar_t>(getId());
        file.append(L".html");
    }
    path += file;
    return path;
}
