// One message log as Tvix holds it: the memory shared with the recorder on the target's thread,
// the recorder's hooks on that thread alone, and the records taken out of the ring, each checked.
#pragma once

#include <windows.h>
#include "hook/MessageLogShared.h"
#include "win32/Handles.h"
#include <vector>

enum class LogOpening {
    Opened,
    NoWindow,    // the window is gone
    OwnProcess,  // a window of Tvix itself, whose own messages the log would feed
    NoCompanion, // a 64-bit window, with no companion to set the recorder there
    NoAccess,    // the target's process cannot be given the log's memory
    NoHook,      // the recorder's hooks could not be set on the thread
    NoAnswer,    // the recorder did not take the log in time
};

// A record as the log shows it: checked, with its time in microseconds from the log's start.
struct TakenRecord {
    unsigned int kind;
    unsigned int message;
    long long micros;
    unsigned long long window;
    unsigned long long wParam;
    unsigned long long lParam;
    unsigned long long result;
};

class MessageLog {
  public:
    MessageLog() = default;
    ~MessageLog() { Close(); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Records the window's messages (with its children, or its whole thread) into a ring of the
    // given number of records (a power of two).
    LogOpening Open(HWND window, MessageLogScope scope, unsigned int capacity = 1u << 16);
    // Takes the new records into `into`; false once the log has ended (see EndReason).
    bool Take(std::vector<TakenRecord>& into);
    // Records the recorder dropped on a full ring since the log opened.
    unsigned int Lost() const { return lost_; }
    // Records that failed the checks (a ring the target scribbled on) and were not shown.
    unsigned int Rejected() const { return rejected_; }
    bool IsOpen() const { return header_ != nullptr; }
    // Why the recorder let go (MessageLogEnd); LogEndNone while it records.
    unsigned int EndReason() const { return endReason_; }
    HWND Window() const { return window_; }
    // The log is of a 64-bit thread, whose words are 64 bits wide.
    bool Wide() const { return wide_; }
    DWORD Thread() const { return thread_; }
    // Asks the recorder to let go, then takes the hooks off the thread.
    void Close();

  private:
    bool Released() const;
    void Fail();

    MappedView view_;
    KernelHandle section_;
    KernelHandle threadWatch_;
    bool holdsRecorder_ = false;
    unsigned int companionRun_ = 0; // the companion whose hooks carry the recorder; 0 Tvix's own
    bool wide_ = false;
    MessageLogHeader* header_ = nullptr;
    const MessageLogRecord* ring_ = nullptr;
    HWND window_ = 0;
    DWORD thread_ = 0;
    unsigned int cookie_ = 0;
    unsigned int capacity_ = 0;
    unsigned int taken_ = 0;
    unsigned int lost_ = 0;
    unsigned int rejected_ = 0;
    unsigned int endReason_ = LogEndNone;
    unsigned int scope_ = LogScopeWindow;
    long long start_ = 0;
    long long frequency_ = 1;
};
