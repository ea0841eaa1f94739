// Steady cursor moves: each waits for the reports of the move from others, then repeats itself.
#include "CursorSupport.h"
#include "TestSupport.h"

namespace tvixtest {

namespace {

// Marks this driver's own moves in the cursor's history, to tell them from the reports.
constexpr ULONG_PTR ownMoveTag = 0x7456584D;
// The desktop's report comes at once; it is not waited for longer than this.
constexpr DWORD desktopReportMs = 300;

void SendTaggedMove(POINT to) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Normalised coordinates: the smallest value that lands on the pixel.
    input.mi.dx = (LONG)(((LONGLONG)to.x * 65536 + width - 1) / width);
    input.mi.dy = (LONG)(((LONGLONG)to.y * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dwExtraInfo = ownMoveTag;
    SendInput(1, &input, sizeof input);
}

// Whether some program's window (not the bare desktop) lies under the point.
bool ProgramWindowAt(POINT point) {
    HWND window = WindowFromPoint(point);
    return window && window != GetDesktopWindow() &&
           GetAncestor(window, GA_ROOT) != GetDesktopWindow();
}

bool Same(const MOUSEMOVEPOINT& entry, POINT point) {
    return entry.x == point.x && entry.y == point.y;
}

bool IsOwnMoveTo(const MOUSEMOVEPOINT& entry, POINT to, DWORD since) {
    // The history's times may lag this clock by a millisecond or two.
    return Same(entry, to) && entry.dwExtraInfo == ownMoveTag && (LONG)(entry.time - since) >= -5;
}

// The cursor's history from its latest entry at the point backwards, newest first.
int HistoryFrom(POINT point, MOUSEMOVEPOINT (&history)[16]) {
    MOUSEMOVEPOINT at = {};
    at.x = point.x;
    at.y = point.y;
    int count = GetMouseMovePointsEx(sizeof at, &at, history, 16, GMMP_USE_DISPLAY_POINTS);
    return count < 0 ? 0 : count;
}

// Someone else reported the new point after this driver's move there.
bool ReportedAfterOwnMove(POINT to, DWORD since) {
    MOUSEMOVEPOINT history[16];
    int count = HistoryFrom(to, history);
    for (int i = 0; i < count; ++i) {
        if (IsOwnMoveTo(history[i], to, since)) return false;
        if (Same(history[i], to)) return true;
    }
    return false;
}

// Someone reported the old point after this driver's move away from it.
bool OldPointReportedAfter(POINT from, POINT to, DWORD since) {
    MOUSEMOVEPOINT history[16];
    int count = HistoryFrom(from, history);
    for (int i = 1; i < count; ++i)
        if (IsOwnMoveTo(history[i], to, since)) return true;
    return false;
}

bool CursorAt(POINT point) {
    POINT now;
    return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
}

} // namespace

bool MoveCursorSteady(int x, int y, DWORD timeoutMs) {
    POINT to = {x, y}, from = {};
    if (!GetCursorPos(&from) || (from.x == x && from.y == y)) return CursorAt(to);
    DWORD since = GetTickCount();
    SendTaggedMove(to);
    WaitFor([&] { return OldPointReportedAfter(from, to, since); }, desktopReportMs);
    if (ProgramWindowAt(to)) WaitFor([&] { return ReportedAfterOwnMove(to, since); }, timeoutMs);
    // Whichever report came last, this puts the cursor back on the point.
    SendTaggedMove(to);
    return WaitFor([&] { return CursorAt(to); }, timeoutMs);
}

bool MoveCursorSteadyTo(HWND window) {
    POINT c = CenterOf(window);
    return MoveCursorSteady(c.x, c.y);
}

bool ClickSteady(HWND window) {
    bool steady = MoveCursorSteadyTo(window);
    LeftClick();
    return steady;
}

} // namespace tvixtest
