// Owners of Win32 handles: one move-only template, one alias per release rule.
#pragma once

#include <windows.h>

// Owns one handle and releases it with Release, which may carry what the release needs (the
// window a device context belongs to). A null handle is never released.
template <typename Handle, typename Release> class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle, Release release = Release())
        : handle_(handle), release_(release) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(other.release()), release_(other.release_) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.release());
            release_ = other.release_;
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle(); }
    // Gives the handle up without releasing it.
    Handle release() {
        Handle handle = handle_;
        handle_ = Handle();
        return handle;
    }
    // Releases the handle held and takes the new one.
    void reset(Handle handle = Handle()) {
        Handle old = handle_;
        handle_ = handle;
        if (old != Handle()) release_(old);
    }
    // For the calls that hand out a new handle through a pointer: releases the one held first.
    Handle* receive() {
        reset();
        return &handle_;
    }

  private:
    Handle handle_ = Handle();
    Release release_;
};

struct ReleaseWindowDc {
    HWND window = 0;
    void operator()(HDC dc) const { ReleaseDC(window, dc); }
};
struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct CloseRegistryKey {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
struct CloseKernelHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct UnhookHook {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
struct DestroyMenuHandle {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct FreeGlobalMemory {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

// A device context from GetWindowDC or GetDC, released to its window (0: the screen's).
using WindowDc = UniqueHandle<HDC, ReleaseWindowDc>;
// A brush, region, bitmap or other GDI object, deleted.
template <typename Object> using GdiObject = UniqueHandle<Object, DeleteGdiObject>;
// A registry key, closed.
using RegistryKey = UniqueHandle<HKEY, CloseRegistryKey>;
// A process, thread or other kernel object, closed.
using KernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
// A hook, removed.
using HookHandle = UniqueHandle<HHOOK, UnhookHook>;
// A menu not attached to a window, destroyed.
using MenuHandle = UniqueHandle<HMENU, DestroyMenuHandle>;
// Global memory, freed; released (not freed) once the clipboard has taken it.
using GlobalMemory = UniqueHandle<HGLOBAL, FreeGlobalMemory>;

inline WindowDc TakeWindowDc(HWND window) {
    return WindowDc(GetWindowDC(window), ReleaseWindowDc{window});
}
inline WindowDc TakeScreenDc() {
    return WindowDc(GetDC(0), ReleaseWindowDc{0});
}
