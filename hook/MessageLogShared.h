// The message log's memory, shared by Tvix and the recorder on a logged thread: a header and a
// ring of fixed-size records. One side may be 32-bit and the other 64-bit, so every field has a
// fixed width; the side that reads never trusts what the other side wrote.
#pragma once

#include <windows.h>

// Registered messages, sent (or posted to the thread) by Tvix to a window of the logged thread.
// Attach: wParam the section's handle as the target's process names it, lParam the log's cookie.
#define TVIX_LOG_ATTACH_NAME "TvixMessageLogAttach"
// Detach: lParam the log's cookie; every log of the thread with that cookie lets go.
#define TVIX_LOG_DETACH_NAME "TvixMessageLogDetach"

// The exported hook procedures: a WH_CALLWNDPROCRET one for sent messages and their results, a
// WH_GETMESSAGE one for posted messages taken from the queue.
#define TVIX_RECORD_SENT_EXPORT "RecordSentProc"
#define TVIX_RECORD_POSTED_EXPORT "RecordPostedProc"

constexpr unsigned int messageLogMagic = 0x474c5654; // "TVLG"
constexpr unsigned int messageLogVersion = 1;
// The recorder takes no ring larger than this (records).
constexpr unsigned int messageLogMaxCapacity = 1u << 20;

enum MessageLogScope : unsigned int {
    LogScopeWindow = 0,   // the window alone
    LogScopeChildren = 1, // the window and its descendants on its thread
    LogScopeThread = 2,   // every window of the thread, and its thread messages
};

enum MessageLogState : unsigned int {
    LogOffered = 0,   // written by Tvix; the recorder has not taken it
    LogAttached = 1,  // the recorder writes into it
    LogAbandoned = 2, // Tvix gave up before the recorder took it: it must never take it
    LogReleased = 3,  // the recorder has let go and unmapped it
};

// Why the recorder let go (written before LogReleased).
enum MessageLogEnd : unsigned int {
    LogEndNone = 0,
    LogEndDetached = 1,     // Tvix asked
    LogEndWindowGone = 2,   // the logged window was destroyed
    LogEndThreadEnded = 3,  // the logged thread ended
    LogEndTvixEnded = 4,    // Tvix's process ended without asking
    LogEndCarrierEnded = 5, // the companion whose hooks carried the recorder ended
};

enum MessageLogKind : unsigned int { LogSent = 1, LogPosted = 2 };

#pragma pack(push, 8)
struct MessageLogHeader {
    // Written by Tvix before the offer; read once by the recorder.
    unsigned int magic;
    unsigned int version;
    unsigned int headerSize;
    unsigned int recordSize;
    unsigned int capacity; // records in the ring, a power of two
    unsigned int scope;
    unsigned int thread;       // the logged thread
    unsigned int cookie;       // names the log in the attach and detach messages
    unsigned long long window; // the logged window, as a 64-bit process names it
    unsigned int tvixProcess;  // the recorder lets go once this process has ended
    // The process whose hooks carry the recorder, when not Tvix (its 64-bit companion): the
    // recorder lets go once it has ended too. 0: Tvix's own hooks.
    unsigned int carrierProcess;
    // Handshake: compare-and-swapped by both sides.
    volatile LONG state;
    volatile LONG endReason;
    // Written by the recorder only: records published, and records dropped on a full ring.
    volatile LONG written;
    volatile LONG lost;
    // Written by Tvix only: records taken.
    volatile LONG read;
    unsigned int reserved1[15];
};

struct MessageLogRecord {
    unsigned int kind;
    unsigned int message;
    unsigned long long time; // QueryPerformanceCounter
    unsigned long long window;
    unsigned long long wParam;
    unsigned long long lParam;
    unsigned long long result; // for a sent message; 0 for a posted one
    unsigned int index;        // the record's running number, from 0
    unsigned int reserved[3];
};
#pragma pack(pop)

static_assert(sizeof(MessageLogHeader) == 128, "the same layout in both bitnesses");
static_assert(sizeof(MessageLogRecord) == 64, "the same layout in both bitnesses");

// Bytes of a log's memory with a ring of that many records.
inline unsigned long long MessageLogBytes(unsigned int capacity) {
    return sizeof(MessageLogHeader) + (unsigned long long)capacity * sizeof(MessageLogRecord);
}
