// The sender's side of the subclass probe: a bounded send naming a window of Tvix's and a serial,
// the fence, and the answer the responder posted back for that serial.
#include "SubclassQuery.h"
#include "ProbeResponders.h"
#include "hook/TvixHook.h"
#include "win32/AnswerWatch.h"
#include "win32/Bitness.h"
#include "win32/BoundedCalls.h"
#include "win32/Handles.h"
#include "win32/Random.h"

namespace {

constexpr LONG undetermined = -1;

UINT ProbeMessage() {
    static const UINT message = RegisterWindowMessageA(TVIX_GETWNDPROC_NAME);
    return message;
}

UINT AnswerMessage() {
    static const UINT message = RegisterWindowMessageA(TVIX_PROBE_ANSWER_NAME);
    return message;
}

// The message-only window the responders post their answers to. Answers are taken from its queue
// by the query that waits for them; one that comes late, for a probe given up, is dropped there or
// by the default procedure.
HWND AnswerWindow() {
    static const HWND window = [] {
        HINSTANCE instance = GetModuleHandleW(0);
        WNDCLASSW type = {};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = instance;
        type.lpszClassName = L"TvixProbeAnswers";
        RegisterClassW(&type);
        return CreateWindowExW(0, type.lpszClassName, 0, 0, 0, 0, 0, 0, HWND_MESSAGE, 0, instance,
                               0);
    }();
    return window;
}

// A serial nobody else can guess: any program may post the answer message, and only the answer to
// the probe waited for counts.
DWORD NewSerial() {
    static DWORD last = 0;
    DWORD serial = last;
    while (serial == last)
        if (!RandomBytes(&serial, sizeof serial)) serial = last + GetTickCount() + 1;
    last = serial;
    return serial;
}

// The answer posted for this serial; the others in the queue (late ones, forged ones) are dropped.
LONG TakeAnswer(HWND window, DWORD serial) {
    LONG answer = undetermined;
    MSG message;
    while (PeekMessageW(&message, window, AnswerMessage(), AnswerMessage(), PM_REMOVE | PM_NOYIELD))
        if ((DWORD)message.wParam == serial && (LONG)message.lParam >= -1 &&
            (LONG)message.lParam <= 1)
            answer = (LONG)message.lParam;
    return answer;
}

bool OpensForQuery(HWND target) {
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    return (bool)KernelHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
}

// The responder runs on the target's own thread: set there for good on the thread's first probe,
// or, on the program's own thread, for this probe only.
bool ResponderOn(DWORD thread, Bitness bitness, HookHandle* forThisProbe) {
    if (thread != GetCurrentThreadId()) return CarryProbeResponder(thread, bitness);
    *forThisProbe = ResponderForThisProbe();
    return (bool)*forThisProbe;
}

UINT CheckStateFor(LONG answer) {
    if (answer == 1) return BST_CHECKED;
    if (answer == -1) return BST_INDETERMINATE;
    return BST_UNCHECKED;
}

LONG Probe(HWND target, bool targetAnswers) {
    DWORD thread = GetWindowThreadProcessId(target, 0);
    // A process of unknown bitness is not probed: a hook of the wrong bitness would never answer
    // and would slow every message its thread is sent.
    Bitness bitness = BitnessOf(target);
    if (!targetAnswers || !thread || bitness == Bitness::Unknown) return undetermined;
    // A process that does not let Tvix open it even to ask about it gets none of Tvix's code.
    if (!OpensForQuery(target)) return undetermined;
    HWND answers = AnswerWindow();
    // Nothing answers on a thread without the responder: no probe is sent there.
    HookHandle ownResponder;
    if (!answers || !ResponderOn(thread, bitness, &ownResponder)) return undetermined;
    DWORD serial = NewSerial();
    // The fence: a send from another process can return before the responder has run there; a
    // second send to the same window returns only after it, and so after its post.
    bool answered = SendToTarget(target, ProbeMessage(), (WPARAM)answers, (LPARAM)serial) &&
                    SendToTarget(target, WM_NULL, 0, 0);
    if (!answered) {
        NoteNoAnswer(target);
        return undetermined;
    }
    return TakeAnswer(answers, serial);
}

} // namespace

UINT QuerySubclassed(HWND target, bool targetAnswers) {
    return CheckStateFor(Probe(target, targetAnswers));
}
