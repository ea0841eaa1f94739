// Threads that have just failed to answer a bounded send in time: the spy does not wait on them
// again for what it only reads, and learns without waiting when they answer again.
#pragma once

#include <windows.h>

// Marks the window's thread as not answering and, once per thread, sends it a WM_NULL that is not
// waited for; its answer, whenever it comes, ends the mark.
void NoteNoAnswer(HWND window);
// True while the window's thread has not answered since it was marked.
bool AwaitingAnswer(HWND window);
// When a marked thread answers again, `message` is posted to `notify` with the thread's identifier
// as wParam (0 for notify: nothing is posted).
void PostWhenAnswering(HWND notify, UINT message);
