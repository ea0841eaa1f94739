// What a process is: its program's full path and image name, its bitness, its parent, its
// integrity level and elevation. Every read is bounded (nothing waits on the process's threads)
// and each fact comes with the reason it could not be had.
//
// Use: ProcessFacts facts = ReadWindowProcessFacts(window); then facts.imageName.Known() ?
// facts.imageName.value : a text for facts.imageName.reason. Facts are kept for the last few
// processes asked, each known by its identifier and the time it began, so asking again for every
// refresh or every line of a list costs an opening of the process and a lookup; no handle is kept.
#pragma once

#include <windows.h>
#include "Bitness.h"
#include "Reason.h"
#include <string>

enum class IntegrityLevel { Untrusted, Low, Medium, High, System, AppContainer };

struct ProcessFacts {
    Fact<DWORD> processId;        // WindowGone when the window is gone
    Fact<std::wstring> path;      // the program's full path, as QueryFullProcessImageNameW gives it
    Fact<std::wstring> imageName; // the path's last part ("notepad.exe")
    Fact<Bitness> bitness;        // Bits32 or Bits64 when known
    Fact<DWORD> parentId;         // the identifier of the process that started it
    Fact<IntegrityLevel> integrity;
    Fact<bool> elevated;
};

// The facts of the window's process; all WindowGone when it is no longer a window.
ProcessFacts ReadWindowProcessFacts(HWND window);
// The facts of a process by its identifier; all WindowGone when no such process runs.
ProcessFacts ReadProcessFacts(DWORD processId);

// The integrity level that a token's mandatory label (its last sub-authority, the RID) and its
// AppContainer flag stand for. A token that is an AppContainer is one whatever its label.
IntegrityLevel IntegrityLevelFromLabel(DWORD rid, bool appContainer);
// The part of a path after its last backslash or slash.
std::wstring ImageNameOfPath(const std::wstring& path);
