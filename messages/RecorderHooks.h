// The message recorder's two hooks on a logged thread: set once for all the logs open on that
// thread and taken off with the last of them. Tvix sets them on a 32-bit thread itself; on a
// 64-bit thread its companion sets those of TvixHook64.dll.
#pragma once

#include <windows.h>
#include "win32/Bitness.h"

// True when the thread carries the recorder for one more log.
bool HoldRecorder(DWORD thread, Bitness bitness);
// One log fewer on the thread; the last takes the hooks off.
void LetGoOfRecorder(DWORD thread);
// How many threads carry the recorder now.
int RecorderThreadCount();
