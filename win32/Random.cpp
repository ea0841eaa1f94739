// The system's generator, RtlGenRandom (exported by advapi32 as SystemFunction036 since XP).
#include "Random.h"

bool RandomBytes(void* buffer, DWORD size) {
    typedef BOOLEAN(WINAPI * GenRandom)(PVOID, ULONG);
    static const GenRandom generate = (GenRandom)(void*)GetProcAddress(
        LoadLibraryW(L"advapi32.dll"), "SystemFunction036");
    return generate && generate(buffer, size);
}
