// The target fixture as a driver runs it: one scenario in its own process, its windows by role,
// its counters and commands, and hovering over its windows until it has counted Tvix's probes.
#pragma once

#include "ChildProcess.h"
#include "Paths.h"
#include <windows.h>
#include <string>

namespace tvixtest {

class Fixture {
  public:
    // The scenario in the fixture program given (the 32-bit one when none is).
    bool Start(const std::string& scenario, const std::string& exe = FixtureExePath());
    DWORD Id() const { return process_.Id(); }
    ChildProcess& Process() { return process_; }
    // The scenario's window for the role; 0 when it has none or does not answer.
    HWND Window(int role) const;
    // How often the scenario counted the counter; 0 when it does not answer.
    LONG Count(int counter) const;
    void ResetCounts() const;
    // The scenario's answer to the command; 0 when it does not answer.
    LRESULT Command(WPARAM command, LPARAM argument = 0) const;
    // The fixture's UI thread stops pumping messages for the given time.
    void Hang(DWORD milliseconds) const;

  private:
    ChildProcess process_;
    HWND control_ = 0;
};

// Every refresh of Tvix probes its target, and a scenario that counts the probes a window's own
// procedure sees counts them on a counter of that window.

// Moves the cursor to and fro around the point until the counter has reached the goal; the count
// reached. Stops early when the fixture has gone.
LONG HoverUntilCounted(Fixture& fixture, POINT at, int counter, LONG goal);
// Tvix works off its queue of notifications a while after the cursor has stopped: it is done once
// the counter has not moved for half a second.
bool WaitCounterRests(const Fixture& fixture, int counter);

} // namespace tvixtest
