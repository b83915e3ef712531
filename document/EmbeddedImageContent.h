#pragma once
// The bytes of an image as held in memory, for embedding an image whose
// source file is gone. Nothing goes through a temporary file.
#include <vector>
#include "core/kelTypes.h"

class WebImage;

namespace embedded_images {

// An SVG gives its original bytes; a raster image is encoded in the format
// its name's extension names (PNG when the extension names none). False,
// with out empty, when the image holds nothing that can be written.
bool encodeImage(WebImage* image, std::vector<kel::u8>& out);

} // namespace embedded_images
