#include "texts/specialSymbols.h"

wchar_t getSpecialSymbolChar(kel::u32 commandId)
{
    static const wchar_t kSymbols[] = {
        L'\u20AC', // euro sign
        L'\u00A5', // yen sign
        L'\u00A9', // copyright sign
        L'\u2122', // trade mark sign
        L'\u00AE', // registered sign
        L'\u25CF', // black circle (bullet)
    };
    if (commandId < kFirstTextSymbolCommand || commandId > kLastTextSymbolCommand)
        return L'a';
    return kSymbols[commandId - kFirstTextSymbolCommand];
}
