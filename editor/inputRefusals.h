#pragma once
// What the user hears when the canvas or Paste is offered something it cannot
// place: files dropped on a page that do not become pictures, the picture
// chosen for the picture tool when it cannot be read, and a picture on the
// clipboard. One message for the whole drop or paste, saying for each file
// why; nothing at all when everything was placed.
//
// The entry points collect what they were refused and hand it here; the
// reasons are found again from the files themselves, as the image reader met
// them, without decoding any picture.
#include <vector>

#include "core/kelString.h"

namespace inputRefusals {

// Why the dropped file did not become a picture, as one sentence.
kel::core::stringw describeRefusedDrop(const kel::core::stringw& path);
// The message for refused files: the heading, then each path with its
// reason. Empty for none.
kel::core::stringw makeRefusalMessage(const kel::core::stringw& heading, const std::vector<kel::core::stringw>& paths);
// The message for the refused files of one drop.
kel::core::stringw makeRefusedDropMessage(const std::vector<kel::core::stringw>& paths);
// Tells the refused files of one drop in one message; nothing for none.
void tellRefusedDrops(const std::vector<kel::core::stringw>& paths);
// Tells that the picture chosen to insert could not be read, and why.
void tellPictureNotLoaded(const kel::core::stringw& path);
// Tells that a picture on the clipboard cannot be pasted, and what to do instead.
void tellPictureNotPasted();

} // namespace inputRefusals
