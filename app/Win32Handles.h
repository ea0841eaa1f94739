// Owners of the Win32 handles the program takes, one per release rule, so no path can leak one.
#pragma once

#include <windows.h>

// A window's device context, released to that window.
class WindowDC {
  public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A brush or region, deleted.
template <typename Handle> class GdiObject {
  public:
    explicit GdiObject(Handle object) : object_(object) {}
    ~GdiObject() {
        if (object_) DeleteObject(object_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    Handle get() const { return object_; }

  private:
    Handle object_;
};

// A process handle, closed.
class ProcessHandle {
  public:
    explicit ProcessHandle(HANDLE process) : process_(process) {}
    ~ProcessHandle() {
        if (process_) CloseHandle(process_);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE get() const { return process_; }

  private:
    HANDLE process_;
};

// A registry key, closed once.
class RegistryKey {
  public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY get() const { return key_; }
    // For the APIs that hand out a new key.
    HKEY* receive() { return &key_; }

  private:
    HKEY key_ = 0;
};
