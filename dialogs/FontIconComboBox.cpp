/*
 * Draws the rows of a font list, each in a font made for its name. OnDrawItem gets the font from
 * GetItemFont, which may send the name through ResolveFontFamilyList; that looks candidates up in
 * one list of faces shared by all controls of the class. GetInstalledFaceNames must have filled
 * that list before isInstalled is asked, as isInstalled does not load it. The closed control and
 * the backgrounds are left to IconComboBox.
 */
#include "dialogs/FontIconComboBox.h"

#include <wx/dc.h>
#include <wx/fontenum.h>

namespace {

const wxString kFallbackFace = wxASCII_STR("Arial");

wxArrayString& installedFaces()
{
    static wxArrayString faces;
    return faces;
}

bool isInstalled(const wxString& face)
{
    return installedFaces().Index(face, false) != wxNOT_FOUND;
}

// The candidate that starts at from, up to the next comma; after is the
// position behind that comma, or npos at the end of the list.
wxString candidateAt(const wxString& list, size_t from, size_t& after)
{
    // For "A, B, C" and from 2, the comma is at 4, so after becomes 5 and the trimmed candidate is
    // "B"; the next call, from 5, finds no comma and gives "C" with after at npos. A list ending
    // in a comma yields an empty last candidate.
    const size_t comma = list.find(',', from);
    after = comma == wxString::npos ? wxString::npos : comma + 1;
    wxString candidate = list.substr(from, comma == wxString::npos ? wxString::npos : comma - from);
    candidate.Trim(true).Trim(false);
    return candidate;
}

} // namespace

FontIconComboBox::FontIconComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                   const wxSize& size, int n, const wxString choices[], long style,
                                   const wxValidator& validator, const wxString& name, bool resolveFamilyLists)
    : IconComboBox(parent, id, value, pos, size, n, choices, style, validator, name),
      resolveFamilyLists(resolveFamilyLists)
{
}

const wxArrayString& FontIconComboBox::GetInstalledFaceNames()
{
    // An empty list counts as not yet loaded, so if the system reports no faces it is asked again
    // on the next call.
    if (installedFaces().empty())
        installedFaces() = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    return installedFaces();
}

void FontIconComboBox::SetInstalledFaceNames(const wxArrayString& faces)
{
    installedFaces() = faces;
}

wxString FontIconComboBox::ResolveFontFamilyList(const wxString& list)
{
    if (list.empty())
        return kFallbackFace;
    const size_t firstComma = list.find(',');
    if (firstComma == wxString::npos)
        return list;
    GetInstalledFaceNames();

    const wxString first = list.substr(0, firstComma);
    if (isInstalled(first))
        return first;
    size_t afterSecond = 0;
    const wxString second = candidateAt(list, firstComma + 1, afterSecond);
    // A blank second candidate ends the search: "A,,C" gives Arial even when C is installed and A
    // is not.
    if (second.empty())
        return kFallbackFace;
    if (afterSecond == wxString::npos)
        return isInstalled(second) ? second : kFallbackFace;
    if (isInstalled(second))
        return second;
    size_t afterThird = 0;
    const wxString third = candidateAt(list, afterSecond, afterThird);
    return !third.empty() && isInstalled(third) ? third : kFallbackFace;
}

wxFont FontIconComboBox::GetItemFont(const wxString& name) const
{
    wxString face;
    if (name.empty())
        face = kFallbackFace;
    else if (resolveFamilyLists)
        face = ResolveFontFamilyList(name);
    else
        face = name.BeforeFirst(',');
    return wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face,
                  wxFONTENCODING_DEFAULT);
}

void FontIconComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // This case comes first because item may be -1 here, for no selection, and the range check
    // below would then leave the closed control unpainted.
    if (flags & wxODCB_PAINTING_CONTROL) {
        IconComboBox::OnDrawItem(dc, rect, item, flags);
        return;
    }
    if (item < 0 || static_cast<unsigned int>(item) >= GetCount())
        return;
    const wxString text = GetString(static_cast<unsigned int>(item));
    const wxFont previous = dc.GetFont();
    dc.SetFont(GetItemFont(text));
    // GetCharHeight is asked after SetFont, so the text is centred by the height of this row's own
    // face.
    dc.DrawText(text, rect.x + 1, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    dc.SetFont(previous);
}

wxCoord FontIconComboBox::OnMeasureItem(size_t item) const
{
    // The extra height gives the 14-point text room, so change it together with the size in
    // GetItemFont.
    return IconComboBox::OnMeasureItem(item) + 10;
}

wxCoord FontIconComboBox::OnMeasureItemWidth(size_t item) const
{
    return IconComboBox::OnMeasureItemWidth(item);
}

void FontIconComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    IconComboBox::OnDrawBackground(dc, rect, item, flags);
}
