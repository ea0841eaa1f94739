// One message log: offering the shared memory to the recorder, taking its records, letting go.
#include "MessageLog.h"
#include "RecorderHooks.h"
#include "companion/Companion.h"
#include "win32/Bitness.h"
#include "win32/BoundedCalls.h"
#include "win32/Random.h"

namespace {

// How long the recorder may take to answer an attach or a detach: as long as any other target.
constexpr DWORD recorderAnswerMs = targetTimeoutMs;

UINT AttachMessage() {
    static const UINT message = RegisterWindowMessageA(TVIX_LOG_ATTACH_NAME);
    return message;
}

UINT DetachMessage() {
    static const UINT message = RegisterWindowMessageA(TVIX_LOG_DETACH_NAME);
    return message;
}

// Names a log among the others on its thread; a sender that guesses it can only end that log.
unsigned int NewCookie() {
    static unsigned int counter = 0;
    unsigned int cookie = 0;
    if (!RandomBytes(&cookie, sizeof cookie)) cookie = GetTickCount() ^ (++counter << 20);
    return cookie;
}

// Waits, pumping nothing, until the condition holds or the time is up.
template <typename Condition> bool WaitBriefly(Condition condition, DWORD ms) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= ms) return false;
        Sleep(1);
    }
    return true;
}

bool Answered(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, recorderAnswerMs,
                               &result) != 0;
}

struct FirstWindow {
    HWND found;
};

BOOL CALLBACK TakeFirst(HWND window, LPARAM parameter) {
    ((FirstWindow*)parameter)->found = window;
    return FALSE;
}

} // namespace

LogOpening MessageLog::Open(HWND window, MessageLogScope scope, unsigned int capacity) {
    Close();
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    if (!thread) return LogOpening::NoWindow;
    if (process == GetCurrentProcessId()) return LogOpening::OwnProcess;
    Bitness bitness = BitnessOf(window);
    wide_ = bitness == Bitness::Bits64;

    KernelHandle target(OpenProcess(PROCESS_DUP_HANDLE, FALSE, process));
    threadWatch_.reset(OpenThread(SYNCHRONIZE, FALSE, thread));
    if (!target || !threadWatch_) return LogOpening::NoAccess;

    // An unnamed section: nobody can open it by a name, only through a handle Tvix gives.
    unsigned long long bytes = MessageLogBytes(capacity);
    section_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, 0, PAGE_READWRITE, 0, (DWORD)bytes, 0));
    if (section_) view_.reset(MapViewOfFile(section_.get(), FILE_MAP_WRITE, 0, 0, (SIZE_T)bytes));
    if (!view_) {
        Fail();
        return LogOpening::NoAccess;
    }
    header_ = (MessageLogHeader*)view_.get();
    ring_ = (const MessageLogRecord*)((char*)view_.get() + sizeof(MessageLogHeader));
    window_ = window;
    thread_ = thread;
    cookie_ = NewCookie();
    capacity_ = capacity;
    scope_ = scope;
    taken_ = 0;
    lost_ = 0;
    rejected_ = 0;
    endReason_ = LogEndNone;
    header_->magic = messageLogMagic;
    header_->version = messageLogVersion;
    header_->headerSize = sizeof(MessageLogHeader);
    header_->recordSize = sizeof(MessageLogRecord);
    header_->capacity = capacity;
    header_->scope = scope;
    header_->thread = thread;
    header_->cookie = cookie_;
    header_->window = (unsigned long long)(long long)(LONG)(LONG_PTR)window;
    header_->tvixProcess = GetCurrentProcessId();
    header_->state = LogOffered;

    HANDLE remote = 0;
    if (!DuplicateHandle(GetCurrentProcess(), section_.get(), target.get(), &remote,
                         FILE_MAP_READ | FILE_MAP_WRITE, FALSE, 0)) {
        Fail();
        return LogOpening::NoAccess;
    }
    LogOpening failure = LogOpening::Opened;
    holdsRecorder_ = HoldRecorder(thread, bitness, &companionRun_);
    if (!holdsRecorder_)
        failure = bitness == Bitness::Bits64 ? LogOpening::NoCompanion : LogOpening::NoHook;
    // The recorder lets go by itself, too, once the companion that carries it has ended.
    if (companionRun_) header_->carrierProcess = CompanionProcessId();

    LARGE_INTEGER now, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    start_ = now.QuadPart;
    frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;

    // The recorder takes the log in its hook once the attach has been handled, which for a sender
    // of another process may come a little after the send returns.
    if (failure == LogOpening::Opened &&
        (!Answered(window, AttachMessage(), (WPARAM)remote, (LPARAM)cookie_) ||
         !WaitBriefly([&] { return header_->state != LogOffered; }, recorderAnswerMs)))
        failure = LogOpening::NoAnswer;
    // Whatever the recorder did, from now on it can only have taken the log or never take it.
    LONG was = InterlockedCompareExchange(&header_->state, LogAbandoned, LogOffered);
    if (failure == LogOpening::NoAnswer && was == LogAttached) failure = LogOpening::Opened;
    // The view keeps the section alive in the target: the handle Tvix gave it goes at once.
    DuplicateHandle(target.get(), remote, 0, 0, 0, FALSE, DUPLICATE_CLOSE_SOURCE);
    if (failure != LogOpening::Opened || was != LogAttached) {
        Fail();
        return failure == LogOpening::Opened ? LogOpening::NoAnswer : failure;
    }
    return LogOpening::Opened;
}

void MessageLog::Fail() {
    if (holdsRecorder_) LetGoOfRecorder(thread_, companionRun_);
    holdsRecorder_ = false;
    companionRun_ = 0;
    header_ = nullptr;
    ring_ = nullptr;
    view_.reset();
    section_.reset();
    threadWatch_.reset();
}

bool MessageLog::Released() const {
    return header_ && header_->state == LogReleased;
}

bool MessageLog::Take(std::vector<TakenRecord>& into) {
    if (!header_) return false;
    // Looked at first: the recorder lets go only after its last record, which is then read too.
    bool released = Released();
    bool threadEnded = WaitForSingleObject(threadWatch_.get(), 0) == WAIT_OBJECT_0;
    // The recorder publishes its count after the records; a count beyond the ring is nobody's.
    unsigned int written = (unsigned int)InterlockedCompareExchange(&header_->written, 0, 0);
    unsigned int available = written - taken_;
    if (available > capacity_) {
        rejected_ += 1;
        available = 0;
    }
    for (unsigned int i = 0; i < available; ++i) {
        MessageLogRecord record = ring_[(taken_ + i) & (capacity_ - 1)];
        // The target writes the ring: a record is shown only when it is the one expected there,
        // of a kind there is, and for a window of the scope.
        bool fits = record.index == taken_ + i &&
                    (record.kind == LogSent || record.kind == LogPosted) &&
                    (scope_ == LogScopeThread || record.window != 0) &&
                    (scope_ != LogScopeWindow || (LONG)record.window == (LONG)(LONG_PTR)window_);
        if (!fits) {
            ++rejected_;
            continue;
        }
        long long delta = (long long)record.time - start_;
        long long micros = delta / frequency_ * 1000000 + delta % frequency_ * 1000000 / frequency_;
        into.push_back(TakenRecord{record.kind, record.message, micros, record.window,
                                   record.wParam, record.lParam, record.result});
    }
    taken_ += available;
    InterlockedExchange(&header_->read, (LONG)taken_);
    unsigned int lost = (unsigned int)header_->lost;
    if (lost > lost_) lost_ = lost;
    if (released) {
        endReason_ = (unsigned int)header_->endReason;
        if (endReason_ == LogEndNone) endReason_ = LogEndDetached;
        return false;
    }
    if (threadEnded) {
        endReason_ = LogEndThreadEnded;
        return false;
    }
    // The hooks that carried the recorder went with their companion (under Wine they stay, with
    // nobody to take them off): the log has stopped, and Close tells the recorder to let go.
    if (companionRun_ && !CompanionRuns(companionRun_)) {
        endReason_ = LogEndCarrierEnded;
        return false;
    }
    return true;
}

void MessageLog::Close() {
    if (!header_) return;
    bool threadLives = WaitForSingleObject(threadWatch_.get(), 0) != WAIT_OBJECT_0;
    if (threadLives && !Released()) {
        // A window of the thread carries the detach; a thread with none gets it in its queue.
        HWND carrier = IsWindow(window_) ? window_ : 0;
        if (!carrier) {
            FirstWindow first = {0};
            EnumThreadWindows(thread_, TakeFirst, (LPARAM)&first);
            carrier = first.found;
        }
        if (carrier)
            Answered(carrier, DetachMessage(), 0, (LPARAM)cookie_);
        else
            PostThreadMessageW(thread_, DetachMessage(), 0, (LPARAM)cookie_);
        // With its companion gone the recorder's hooks may have gone too (on Windows they do):
        // nobody may be left to answer, and the recorder lets go by itself once it sees that.
        bool carrierGone = companionRun_ && !CompanionRuns(companionRun_);
        if (!carrierGone) WaitBriefly([&] { return Released(); }, recorderAnswerMs);
    }
    Fail();
}
