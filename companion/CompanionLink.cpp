// The conversation with a running 64-bit companion, every send bounded.
#include "CompanionLink.h"
#include "win32/BoundedCalls.h"
#include <cstring>

void CompanionLink::Connect(HWND owner, HWND companion,
                            const unsigned char (&secret)[companionSecretSize]) {
    owner_ = owner;
    companion_ = companion;
    std::memcpy(secret_, secret, sizeof secret_);
    replied_ = false;
}

void CompanionLink::Disconnect() {
    companion_ = 0;
    SecureZeroMemory(secret_, sizeof secret_);
    replied_ = false;
}

bool CompanionLink::Send(unsigned int operation, DWORD thread, HWND window,
                         unsigned long long value) {
    if (!companion_) return false;
    CompanionRequest request = {};
    std::memcpy(request.secret, secret_, sizeof request.secret);
    request.operation = operation;
    request.serial = ++serial_;
    request.thread = thread;
    request.window = window ? WideWindowHandle(window) : 0;
    request.value = value;
    replied_ = false;
    COPYDATASTRUCT data = {companionRequestData, sizeof request, &request};
    DWORD_PTR result = 0;
    bool answered = SendMessageTimeoutW(companion_, WM_COPYDATA, (WPARAM)owner_, (LPARAM)&data,
                                        SMTO_ABORTIFHUNG, targetTimeoutMs, &result) != 0;
    SecureZeroMemory(request.secret, sizeof request.secret);
    // A companion that has ended is not asked again.
    if (!answered && !IsWindow(companion_)) Disconnect();
    return answered && result == 1;
}

bool CompanionLink::CarryResponder(DWORD thread) {
    return Send(CompanionCarryResponder, thread, 0, 0);
}

bool CompanionLink::Read(HWND window, CompanionValues* values) {
    if (!Send(CompanionRead, 0, window, 0) || !replied_ ||
        reply_.window != WideWindowHandle(window))
        return false;
    *values = reply_;
    return true;
}

bool CompanionLink::WriteUserData(HWND window, unsigned long long value) {
    return Send(CompanionWriteUserData, 0, window, value);
}

bool CompanionLink::SetRecorder(DWORD thread) {
    return Send(CompanionSetRecorder, thread, 0, 0);
}

void CompanionLink::RemoveRecorder(DWORD thread) {
    Send(CompanionRemoveRecorder, thread, 0, 0);
}

void CompanionLink::Quit() {
    Send(CompanionQuit, 0, 0, 0);
    Disconnect();
}

bool CompanionLink::TakeReply(HWND from, const COPYDATASTRUCT* data) {
    if (!companion_ || !data || data->dwData != companionValuesData ||
        !SameWindowHandle(WideWindowHandle(from), WideWindowHandle(companion_)))
        return false;
    CompanionValues reply;
    if (data->cbData != sizeof reply || !data->lpData) return false;
    std::memcpy(&reply, data->lpData, sizeof reply);
    // Anybody can send the dialog WM_COPYDATA naming the companion's window: only the secret
    // tells the companion's own replies.
    if (!SameSecret(reply.secret, secret_)) return false;
    if (reply.serial == serial_ && !replied_) {
        reply_ = reply;
        replied_ = true;
    }
    return true;
}
