#pragma once
// Conversions between the toolkit's string and the wide core string, one
// character per UTF-32 unit. Kept apart so only toolkit code pulls in wx headers.
#include <wx/string.h>
#include "core/kelString.h"

wxString toWxString(const kel::core::stringw& text);
kel::core::stringw toKelString(const wxString& text);
