// The conversation with a running 64-bit companion: bounded requests, and the replies they wait
// for, matched by serial so that a late reply to a request that ran out of time is never taken.
#pragma once

#include <windows.h>
#include "helper/CompanionProtocol.h"

class CompanionLink {
  public:
    // Requests go to the companion's window; it replies to the owner, which hands the replies to
    // TakeReply. Both ways carry the secret handed to the companion at its start.
    void Connect(HWND owner, HWND companion, const unsigned char (&secret)[companionSecretSize]);
    void Disconnect();
    bool Connected() const { return companion_ != 0; }
    HWND Window() const { return companion_; }

    // True when the probe's responder is set on the 64-bit thread (or was already).
    bool CarryResponder(DWORD thread);
    // The window's values, whole; false when none came back in time.
    bool Read(HWND window, CompanionValues* values);
    // True when the window's user data holds the value afterwards.
    bool WriteUserData(HWND window, unsigned long long value);
    // True when the message recorder's hooks are set on the 64-bit thread; RemoveRecorder takes
    // them off again.
    bool SetRecorder(DWORD thread);
    void RemoveRecorder(DWORD thread);
    // Asks the companion to end; the link lets go of it.
    void Quit();

    // The owner's WM_COPYDATA: true when it came from the companion, as its secret proves (a reply
    // taken, or a late one dropped).
    bool TakeReply(HWND from, const COPYDATASTRUCT* data);

  private:
    bool Send(unsigned int operation, DWORD thread, HWND window, unsigned long long value);

    HWND owner_ = 0;
    unsigned char secret_[companionSecretSize] = {};
    HWND companion_ = 0;
    unsigned int serial_ = 0; // of the latest request
    bool replied_ = false;    // its reply came
    CompanionValues reply_ = {};
};
