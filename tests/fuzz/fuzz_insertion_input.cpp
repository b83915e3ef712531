// What a user hands the insertion by tool and the file drop: the table prompt's two
// answers and the names of dropped files, any text at all. The answers must always
// read as a table within its limits, and a name's test must never read past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "core/kelString.h"
#include "editor/InsertTool.h"
#include "tests/support/FuzzInput.h"

namespace {

// Up to length code units from the input, any value a wide character holds.
kel::core::stringw wideText(FuzzInput& in, size_t length)
{
    kel::core::stringw text;
    for (size_t i = 0; i < length && in.more(); ++i) {
        const wchar_t unit = static_cast<wchar_t>(in.int32() & 0x7fffffff);
        if (unit != 0)
            text.append(unit);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const kel::core::stringw rows = wideText(in, in.byte());
    const kel::core::stringw columns = wideText(in, in.byte());
    kel::s32 r = 0, c = 0;
    InsertTool::readTableSize(rows, columns, r, c);
    if (r < 1 || r > InsertTool::kMaxTableRows || c < 1 || c > InsertTool::kMaxTableColumns)
        std::abort();
    InsertTool::isDroppableImageName(wideText(in, size));
    return 0;
}
