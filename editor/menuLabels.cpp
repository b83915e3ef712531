#include "editor/menuLabels.h"

kel::core::stringw stripMenuAccelerator(const kel::core::stringw& label)
{
    const kel::s32 tab = label.findFirst(L'\t');
    if (tab < 0 || static_cast<kel::u32>(tab) >= label.size())
        return label;
    return label.subString(0, tab);
}

kel::core::stringw stripMenuAccelerator(const wchar_t* label)
{
    return stripMenuAccelerator(kel::core::stringw(label));
}
