/*
 * Saving an image writes nothing and reports failure unless a derived class overrides it.
 */
#include "render/WebImage.h"

bool WebImage::saveToFile(const kel::core::string<wchar_t>& /*fileName*/)
{
    return false;
}
