// Which threads carry the subclass probe's responder: it is set on a thread the first time one of
// that thread's windows is probed, kept for later probes, and taken off once the thread has ended
// or the program exits. No thread that was never probed runs it. A 32-bit thread gets it from this
// program, a 64-bit one from the companion: a hook of the other bitness is never called.
#pragma once

#include <windows.h>
#include "win32/Bitness.h"
#include "win32/Handles.h"

// True when the thread, of a process of that bitness, carries the responder, setting it there on
// the thread's first probe.
bool CarryProbeResponder(DWORD thread, Bitness bitness);
// Sets the responder on the calling thread for one probe of its own windows: kept there, it would
// run after every message the program sends its own controls.
HookHandle ResponderForThisProbe();
// Takes the responder off the threads that have ended.
void ForgetEndedResponderThreads();
// Takes the responder off every thread; at exit.
void RemoveProbeResponders();
// How many threads carry it now.
int ResponderThreadCount();
