// The message recorder's two hooks on a logged thread: set once for all the logs open on that
// thread and taken off with the last of them. Tvix sets them on a 32-bit thread itself; on a
// 64-bit thread its companion sets those of TvixHook64.dll.
#pragma once

#include <windows.h>
#include "win32/Bitness.h"

// True when the thread carries the recorder for one more log; `companionRun` names the companion
// whose hooks carry it (0: Tvix's own). Hooks of a companion that has ended are not counted on.
bool HoldRecorder(DWORD thread, Bitness bitness, unsigned int* companionRun);
// One log fewer on the thread's hooks of that carrier; the last takes them off, when their
// companion still runs to do it.
void LetGoOfRecorder(DWORD thread, unsigned int companionRun);
// How many threads carry the recorder now.
int RecorderThreadCount();
