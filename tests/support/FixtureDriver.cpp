// Implementation of the fixture driver.
#include "FixtureDriver.h"
#include "BoundedSend.h"
#include "Mouse.h"
#include "Paths.h"
#include "Waiting.h"
#include "tests/fixture/FixtureProtocol.h"

namespace tvixtest {

namespace {

// The answer of the fixture's control window, 0 when it gives none.
LRESULT Ask(HWND control, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs = 2000) {
    LRESULT answer = SendBounded(control, message, wParam, lParam, timeoutMs);
    // A late answer and a true 0 look the same to the callers, so a count of 0 can also mean that
    // the fixture was too busy.
    return answer == noAnswer ? 0 : answer;
}

} // namespace

bool Fixture::Start(const std::string& scenario, const std::string& exe) {
    // Forgets the window of an earlier start, or the wait below would succeed at once on it.
    control_ = 0;
    ParkCursor();
    if (!process_.Start(exe, scenario)) return false;
    return WaitFor(
        [&] {
            // A search under HWND_MESSAGE finds message-only windows. Several fixtures may run at
            // once with the same class, so the walk goes on from each hit and keeps the one owned
            // by the process just started.
            for (HWND w = FindWindowExA(HWND_MESSAGE, 0, FIXTURE_CONTROL_CLASS, 0); w;
                 w = FindWindowExA(HWND_MESSAGE, w, FIXTURE_CONTROL_CLASS, 0)) {
                DWORD process = 0;
                GetWindowThreadProcessId(w, &process);
                if (process == process_.Id()) control_ = w;
            }
            return control_ != 0;
        },
        10000);
}

HWND Fixture::Window(int role) const {
    return (HWND)Ask(control_, FXM_GETWINDOW, role, 0);
}

LONG Fixture::Count(int counter) const {
    return (LONG)Ask(control_, FXM_GETCOUNT, counter, 0);
}

void Fixture::ResetCounts() const {
    Ask(control_, FXM_RESETCOUNTS, 0, 0);
}

LRESULT Fixture::Command(WPARAM command, LPARAM argument) const {
    return Ask(control_, FXM_COMMAND, command, argument, 5000);
}

void Fixture::Hang(DWORD milliseconds) const {
    // Posted, not sent, so the driver goes on at once instead of waiting on a thread that has
    // stopped pumping.
    PostMessageA(control_, FXM_HANG, milliseconds, 0);
}

LONG HoverUntilCounted(Fixture& fixture, POINT at, int counter, LONG goal) {
    LONG seen = fixture.Count(counter);
    DWORD start = GetTickCount();
    for (int step = 0; seen < goal && GetTickCount() - start < 20000; ++step) {
        if (!fixture.Process().Running()) break;
        // Around (100, 50) the steps go to (97, 49), (103, 50), (97, 51), (103, 49), (97, 50),
        // (103, 51) and repeat. The x changes at each step, because MoveCursor sends no input when
        // the cursor is already on the point.
        MoveCursor(at.x + (step % 2 ? 3 : -3), at.y + step % 3 - 1);
        // Running out of time here is no failure: the next step moves again until the goal or the
        // overall limit is reached.
        WaitFor([&] { return fixture.Count(counter) > seen; }, 1000);
        seen = fixture.Count(counter);
    }
    return seen;
}

bool WaitCounterRests(const Fixture& fixture, int counter) {
    LONG last = fixture.Count(counter);
    DWORD quietSince = GetTickCount();
    return WaitFor(
        [&] {
            LONG now = fixture.Count(counter);
            if (now != last) {
                last = now;
                // Each change starts the half second afresh; a counter still moving after 15
                // seconds makes the result false.
                quietSince = GetTickCount();
            }
            return GetTickCount() - quietSince >= 500;
        },
        15000);
}

} // namespace tvixtest
