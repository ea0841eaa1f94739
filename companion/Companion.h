// Tvix's 64-bit companion on 64-bit Windows: TvixHelper64.exe, started from beside Tvix.exe. It
// sets the probe's responder on 64-bit threads and reads and writes the pointer-sized values of
// 64-bit windows, which this 32-bit program can do neither for nor of them. It ends by itself
// when Tvix ends, however Tvix ends; when it ends first, another is started when asked for.
#pragma once

#include <windows.h>
#include "CompanionLink.h"

// Under WoW64, starts the companion when it lies beside the program, telling it the dialog, which
// hands its hello and its replies to the two functions below. True when one was started.
bool StartCompanion(HWND dialog);
// The registered message of the companion's hello: wParam its window.
UINT CompanionHelloMessage();
// The hello: the link is made with a window of the companion's own process only.
void TakeCompanionHello(HWND dialog, HWND companionWindow);
// The dialog's WM_COPYDATA: true when it was the companion's.
bool TakeCompanionReply(HWND from, const COPYDATASTRUCT* data);
// The link to the companion; not connected without one.
CompanionLink& Companion();
// Names the companion connected now (each one started gets a new number); 0 without one.
unsigned int CompanionRun();
// True while that companion runs: what it set on other threads is still its own to take off.
bool CompanionRuns(unsigned int run);
// Its process's identifier; 0 without one.
DWORD CompanionProcessId();
// Starts the companion again when the one started before has ended (killed, or crashed) after
// greeting Tvix; one that never greeted would only fail again. Its hello comes later.
void RestartCompanion();
// Asks the companion to end, waits for that a short while, and lets go of it; at exit.
void StopCompanion();
