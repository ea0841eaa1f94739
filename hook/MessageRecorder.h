// The message recorder inside a logged thread's process: what the library's entry point tells it.
#pragma once

#include <windows.h>

// At process attach: the recorder's two registered messages.
void StartRecorder();
// At thread detach: the logs of the ending thread let go of their memory.
void ReleaseThreadLogs();
// When the library is unloaded from a process that goes on: every log lets go.
void ReleaseAllLogs();

extern "C" LRESULT CALLBACK RecordSentProc(int code, WPARAM wParam, LPARAM lParam);
extern "C" LRESULT CALLBACK RecordPostedProc(int code, WPARAM wParam, LPARAM lParam);
