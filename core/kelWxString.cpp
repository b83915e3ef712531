/*
 * Copies text between the two string types through zero-terminated wide characters.
 */
#include "core/kelWxString.h"

wxString toWxString(const kel::core::stringw& text) { return wxString(text.c_str()); }

kel::core::stringw toKelString(const wxString& text)
{
    return kel::core::stringw(static_cast<const wchar_t*>(text.wc_str()));
}
