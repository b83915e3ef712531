#pragma once
// Which installed family the system draws a face name with. A document that
// names a face the machine lacks ("Arial" on most Linux systems) is drawn in
// the family fontconfig substitutes for it; the text toolbar shows that family
// as its default face, so the list names what the page shows.
#include <string>

// The family (UTF-8) that text in the face family (UTF-8) is drawn with, or
// the empty string when the system gives none.
std::string matchInstalledFontFamily(const std::string& family);
