#pragma once
// Shared by the node, page, folder and link tests: small helpers on top of the
// shared recording renderer and test image.
#include <string>
#include <vector>

#include "core/IAttributes.h"
#include "core/SColor.h"
#include "core/rect.h"
#include "document/WebHierarchicalElement.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestImage.h"

namespace nodetest {

// A root to hang test trees on.
using NodeTestRoot = WebHierarchicalElement;

inline std::vector<std::string> attributeNames(kel::io::IAttributes* set)
{
    std::vector<std::string> names;
    for (kel::u32 i = 0; i < set->getAttributeCount(); ++i)
        names.push_back(set->getAttributeName(static_cast<kel::s32>(i)));
    return names;
}

} // namespace nodetest

using namespace nodetest;
