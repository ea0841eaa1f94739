// The pipe that carries a secret from a parent to the child it starts.
#include "HandedSecret.h"
#include <utility>

bool HandSecret(const void* secret, DWORD size, KernelHandle* readEnd) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, 0, TRUE};
    HANDLE read = 0, write = 0;
    if (!CreatePipe(&read, &write, &inheritable, size)) return false;
    KernelHandle reader(read), writer(write);
    // Only the reading end goes to the child.
    if (!SetHandleInformation(writer.get(), HANDLE_FLAG_INHERIT, 0)) return false;
    DWORD written = 0;
    if (!WriteFile(writer.get(), secret, size, &written, 0) || written != size) return false;
    *readEnd = std::move(reader);
    return true;
}

bool TakeHandedSecret(HANDLE readEnd, void* secret, DWORD size) {
    KernelHandle reader(readEnd);
    DWORD got = 0;
    // The writing end is closed: a short pipe ends the read instead of blocking it.
    while (got < size) {
        DWORD read = 0;
        if (!ReadFile(reader.get(), (char*)secret + got, size - got, &read, 0) || !read)
            return false;
        got += read;
    }
    return true;
}
