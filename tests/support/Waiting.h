// Waiting for what another process shows: a condition polled while this thread's messages pump.
#pragma once

#include <windows.h>
#include <functional>

namespace tvixtest {

// Polls the condition until it holds or the deadline passes, pumping this thread's messages.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
// Pumps this thread's messages for the given time (for letting paint happen, never as a wait).
void PumpMessages(DWORD milliseconds);
// QueryPerformanceCounter's time in milliseconds, for the benchmarks and for pacing input.
double NowMs();

} // namespace tvixtest
