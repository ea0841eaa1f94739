// Threads that have just failed to answer, watched through a WM_NULL sent with SendMessageCallback.
#include "AnswerWatch.h"
#include "Handles.h"
#include <algorithm>
#include <vector>

namespace {

struct Marked {
    DWORD thread;
    KernelHandle watch; // the thread itself: its identifier cannot be reused while this is held
};

std::vector<Marked> marked;
HWND notifyWindow;
UINT notifyMessage;

bool Ended(const Marked& m) {
    return WaitForSingleObject(m.watch.get(), 0) == WAIT_OBJECT_0;
}

// Marks of threads that have ended go: nothing will ever answer for them.
void DropEnded() {
    marked.erase(std::remove_if(marked.begin(), marked.end(), Ended), marked.end());
}

std::vector<Marked>::iterator Find(DWORD thread) {
    return std::find_if(marked.begin(), marked.end(),
                        [&](const Marked& m) { return m.thread == thread; });
}

// Runs on the spy's thread as it takes its messages, once the marked thread has handled the
// WM_NULL (or the window is gone).
void CALLBACK OnAnswer(HWND, UINT, ULONG_PTR thread, LRESULT) {
    auto found = Find((DWORD)thread);
    if (found == marked.end()) return;
    marked.erase(found);
    if (notifyWindow) PostMessageW(notifyWindow, notifyMessage, (WPARAM)thread, 0);
}

} // namespace

void NoteNoAnswer(HWND window) {
    DWORD thread = GetWindowThreadProcessId(window, 0);
    if (!thread || thread == GetCurrentThreadId()) return;
    DropEnded();
    if (Find(thread) != marked.end()) return;
    KernelHandle watch(OpenThread(SYNCHRONIZE, FALSE, thread));
    if (!watch) return;
    if (!SendMessageCallbackW(window, WM_NULL, 0, 0, OnAnswer, thread)) return;
    marked.push_back(Marked{thread, std::move(watch)});
}

bool AwaitingAnswer(HWND window) {
    if (marked.empty()) return false;
    DWORD thread = GetWindowThreadProcessId(window, 0);
    auto found = Find(thread);
    if (found == marked.end()) return false;
    if (!Ended(*found)) return true;
    marked.erase(found);
    return false;
}

void PostWhenAnswering(HWND notify, UINT message) {
    notifyWindow = notify;
    notifyMessage = message;
}
