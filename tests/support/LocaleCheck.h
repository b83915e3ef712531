#pragma once
#include <cstdio>
#include <cstring>

// Every text form of a number in the program assumes the "C" locale; a test run
// that starts under another numeric locale would hide real faults.
inline bool numbersPrintWithADot()
{
    char text[32];
    std::snprintf(text, sizeof(text), "%0.6f", 0.5);
    return std::strcmp(text, "0.500000") == 0;
}
