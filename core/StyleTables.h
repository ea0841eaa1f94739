// Names of the flags of the style, extended style and class style words, in list order.
#pragma once

#include <windows.h>

struct StyleEntry {
    DWORD value; // the flag or flags the name stands for; 0 for the absence of flags
    char name[128];
};

constexpr int windowStyleCount = 27;
constexpr int exStyleCount = 26;
constexpr int classStyleCount = 12;

extern const StyleEntry WindowStyleTable[windowStyleCount];
extern const StyleEntry ExStyleTable[exStyleCount];
extern const StyleEntry ClassStyleTable[classStyleCount];
