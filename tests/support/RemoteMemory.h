// Memory of another process: placed there and freed with the owner, queried, read, and walked for
// allocations of a given shape.
#pragma once

#include "win32/Handles.h"
#include <windows.h>
#include <set>

namespace tvixtest {

// Memory placed in the process of the window, freed when the object goes.
class ForeignMemory {
  public:
    ForeignMemory(HWND owner, SIZE_T size);
    ~ForeignMemory();
    ForeignMemory(const ForeignMemory&) = delete;
    ForeignMemory& operator=(const ForeignMemory&) = delete;
    void* Address() const { return address_; }
    bool Write(const void* data, SIZE_T size, SIZE_T offset = 0) const;
    bool Read(void* data, SIZE_T size, SIZE_T offset = 0) const;

  private:
    KernelHandle process_;
    void* address_ = nullptr;
};

// What VirtualQueryEx says of the address; all zero when it says nothing.
MEMORY_BASIC_INFORMATION QueryRemote(HANDLE process, DWORD_PTR address);
bool ReadRemote(HANDLE process, DWORD_PTR address, void* bytes, SIZE_T size);
// The bases of the process's private read-write allocations of exactly one page: the shape of
// the probe's slot.
std::set<DWORD_PTR> SlotShapedAllocations(HANDLE process);

} // namespace tvixtest
