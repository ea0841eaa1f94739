// The programs the soak walks over: Wine's own and the project's hostile fixtures.
#pragma once

#include "win32/Handles.h"
#include "tests/support/FixtureDriver.h"
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SoakTarget {
    std::string name;
    bool wine = false;       // written by no one here: the panel never acts on it
    bool meantToDie = false; // told to end during the run
    DWORD processId = 0;
    KernelHandle process; // to read its memory and to see it end
    std::set<DWORD_PTR> slotsBefore;
    std::set<DWORD_PTR> viewsBefore; // views of page-file sections it held before Tvix started
    std::set<HWND> probeShapedBefore; // windows of a probe window's shape before Tvix started
    std::vector<HWND> windows; // its top-level windows, as found at its start
    DWORD_PTR hookModule = 0;  // TvixHook.dll's (or TvixHook64.dll's) base there, once seen
    std::unique_ptr<tvixtest::Fixture> fixture;
    KernelHandle started; // the process the soak started for it, ended after the run

    bool Alive() const;
    // A visible window of the target to walk to, or 0.
    HWND SomeWindow(int pick) const;
    // The hook library's module in the process, looked up until it is found.
    void LookForHookModule();
};

using SoakTargets = std::vector<std::unique_ptr<SoakTarget>>;

// Starts each of Wine's programs that the prefix has, as a user would; the missing ones are
// named in *missing.
void StartWinePrograms(SoakTargets& targets, std::vector<std::string>* missing);
// Starts a fixture scenario as a target of its own.
SoakTarget* StartFixture(SoakTargets& targets, const std::string& scenario, const char* name);

// Places the targets' windows in the work area beside Tvix's dialog, in a grid.
void TileTargets(const SoakTargets& targets, HWND tvixDialog);

// Remembers the slot-shaped allocations, the section views and the probe-shaped windows a target
// holds before Tvix starts.
void RecordSlotsBefore(SoakTarget& target);
// The slot-shaped allocations it gained since, whose contents are a slot's (an answer, then
// zeros); *otherPages gets those gained that hold anything else (the program's own).
int SlotPagesGained(const SoakTarget& target, int* otherPages);
// Views of page-file sections (a message log's memory is one) the target gained since.
int LogViewsGained(const SoakTarget& target);
// Windows of the target's process of a probe window's shape (no size, hidden, no parent notify)
// that it did not have before Tvix started.
int ProbeWindowsLeft(const SoakTarget& target);

// Ends what the soak started.
void EndTargets(SoakTargets& targets);
