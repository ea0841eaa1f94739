// How Tvix and its 64-bit companion talk: the hello, the requests and the replies. One side is
// built 32-bit and the other 64-bit from this header, so every field has a fixed width.
#pragma once

#include <windows.h>

// The companion's files, beside Tvix.exe.
#define TVIX_COMPANION_EXE L"TvixHelper64.exe"
#define TVIX_COMPANION_HOOK_LIBRARY L"TvixHook64.dll"

// Tvix starts the companion with "--owner <its dialog, hex> --parent <an inherited SYNCHRONIZE
// handle of its own process, hex> --secret <an inherited handle, hex>": the reading end of a pipe
// that holds the channel's secret, companionSecretSize random bytes, and nothing else. The secret
// itself is never on a command line, which any process may read. Once ready, the companion posts
// this registered message to the dialog with its own window in wParam.
#define TVIX_COMPANION_HELLO_NAME L"TvixCompanionHello"
constexpr unsigned int companionSecretSize = 16;

// A request is a WM_COPYDATA sent by Tvix to the companion's window (wParam the dialog) with
// dwData companionRequestData and a CompanionRequest; the send's result is 1 when the request was
// carried out, else 0. A read is answered inside that send by a WM_COPYDATA sent back to the
// dialog (wParam the companion's window) with dwData companionValuesData and CompanionValues
// naming the request's serial. Any program can send WM_COPYDATA with any wParam: every request and
// every reply carries the secret, and one without it is dropped without effect. dwData stays within 32 bits: a wider one reaches a 32-bit receiver
// as 0.
constexpr ULONG_PTR companionRequestData = 0x54560001;
constexpr ULONG_PTR companionValuesData = 0x54560002;

enum CompanionOperation : unsigned int {
    CompanionCarryResponder = 1, // thread: the probe's responder set on that 64-bit thread, once
    CompanionRead,               // window: its values replied
    CompanionWriteUserData,      // window, value: its user data set, judged by reading it back
    CompanionQuit,               // ends, taking the responder off every thread
    // thread: the message recorder's two hooks set on that 64-bit thread (once, whatever the
    // number of logs on it), or taken off it again; the companion ends them with itself.
    CompanionSetRecorder,
    CompanionRemoveRecorder,
};

#pragma pack(push, 8)
struct CompanionRequest {
    unsigned char secret[companionSecretSize];
    unsigned int operation;
    unsigned int serial; // echoed by the reply to a read
    unsigned int thread;
    unsigned int reserved;
    unsigned long long window; // as a 64-bit process names it
    unsigned long long value;
};

// The pointer-sized values of a 64-bit window, whole. A word of extra memory that the window or
// class does not have is 0; one of only 4 bytes is those 4 bytes.
struct CompanionValues {
    unsigned char secret[companionSecretSize];
    unsigned int serial;
    unsigned int reserved;
    unsigned long long window;
    unsigned long long windowProcedure;
    unsigned long long userData;
    unsigned long long extraWord; // the first word of the window's extra memory
    unsigned long long classWord; // the first word of the class's extra memory
};
#pragma pack(pop)

static_assert(sizeof(CompanionRequest) == 48, "the same layout in both bitnesses");
static_assert(sizeof(CompanionValues) == 64, "the same layout in both bitnesses");

// True when the two secrets are the same; every byte is compared whatever the first difference.
inline bool SameSecret(const unsigned char* a, const unsigned char* b) {
    unsigned char difference = 0;
    for (unsigned int i = 0; i < companionSecretSize; ++i)
        difference |= (unsigned char)(a[i] ^ b[i]);
    return difference == 0;
}

// Window handles keep 32 significant bits; a 64-bit process sees a 32-bit one's sign-extended, or
// zero-extended where it came as a WPARAM: handles are compared by those 32 bits.
inline bool SameWindowHandle(unsigned long long a, unsigned long long b) {
    return (unsigned int)a == (unsigned int)b;
}

inline unsigned long long WideWindowHandle(HWND window) {
    return (unsigned long long)(long long)(LONG)(LONG_PTR)window;
}
inline HWND WindowFromWideHandle(unsigned long long handle) {
    return (HWND)(LONG_PTR)(LONG)handle;
}
