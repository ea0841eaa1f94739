// The conversation with a running 64-bit companion, every send bounded.
#include "CompanionLink.h"
#include "win32/BoundedCalls.h"
#include <cstring>

void CompanionLink::Connect(HWND owner, HWND companion) {
    owner_ = owner;
    companion_ = companion;
    replied_ = false;
}

void CompanionLink::Disconnect() {
    companion_ = 0;
    replied_ = false;
}

bool CompanionLink::Send(CompanionRequest request) {
    if (!companion_) return false;
    request.serial = ++serial_;
    replied_ = false;
    COPYDATASTRUCT data = {companionRequestData, sizeof request, &request};
    DWORD_PTR result = 0;
    bool answered = SendMessageTimeoutW(companion_, WM_COPYDATA, (WPARAM)owner_, (LPARAM)&data,
                                        SMTO_ABORTIFHUNG, targetTimeoutMs, &result) != 0;
    // A companion that has ended is not asked again.
    if (!answered && !IsWindow(companion_)) Disconnect();
    return answered && result == 1;
}

bool CompanionLink::CarryResponder(DWORD thread) {
    CompanionRequest request = {CompanionCarryResponder, 0, thread, 0, 0, 0};
    return Send(request);
}

bool CompanionLink::Read(HWND window, CompanionValues* values) {
    CompanionRequest request = {CompanionRead, 0, 0, 0, WideWindowHandle(window), 0};
    if (!Send(request) || !replied_ || reply_.window != WideWindowHandle(window)) return false;
    *values = reply_;
    return true;
}

bool CompanionLink::WriteUserData(HWND window, unsigned long long value) {
    CompanionRequest request = {CompanionWriteUserData, 0, 0, 0, WideWindowHandle(window), value};
    return Send(request);
}

bool CompanionLink::SetRecorder(DWORD thread) {
    CompanionRequest request = {CompanionSetRecorder, 0, thread, 0, 0, 0};
    return Send(request);
}

void CompanionLink::RemoveRecorder(DWORD thread) {
    CompanionRequest request = {CompanionRemoveRecorder, 0, thread, 0, 0, 0};
    Send(request);
}

void CompanionLink::Quit() {
    CompanionRequest request = {CompanionQuit, 0, 0, 0, 0, 0};
    Send(request);
    Disconnect();
}

bool CompanionLink::TakeReply(HWND from, const COPYDATASTRUCT* data) {
    if (!companion_ || from != companion_ || !data || data->dwData != companionValuesData)
        return false;
    CompanionValues reply;
    if (data->cbData != sizeof reply || !data->lpData) return true;
    std::memcpy(&reply, data->lpData, sizeof reply);
    if (reply.serial == serial_ && !replied_) {
        reply_ = reply;
        replied_ = true;
    }
    return true;
}
