// Implementation of the mouse input.
#include "Mouse.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "win32/Bitness.h"
#include <cmath>

namespace tvixtest {

namespace {

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// An absolute mouse input at the screen point, in normalised coordinates: the smallest value that
// lands on the pixel.
INPUT AbsoluteAt(POINT to, DWORD flags) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (LONG)(((LONGLONG)to.x * 65536 + width - 1) / width);
    input.mi.dy = (LONG)(((LONGLONG)to.y * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

} // namespace

// Under Wine's virtual desktop each move of the pointer is reported back as input twice more:
// at once by the desktop's process with the position the cursor came from, and by the process
// whose window is under the cursor with the new position, once its thread is idle. Whichever
// comes last wins, so a plain move sometimes leaves the cursor where it was, and a late report
// can land between a button's press and release. A settled move waits for both reports, then
// puts the cursor on the point once more (which moves nothing when it is there already).
namespace {

// Marks this driver's own moves in the cursor's history, to tell them from the reports.
constexpr ULONG_PTR ownMoveTag = 0x7456584D;
// The desktop's report comes at once; it is not waited for longer than this.
constexpr DWORD desktopReportMs = 300;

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

// While a low-level mouse hook is set (Tvix sets one on 64-bit Windows), Wine leaves the X pointer
// where it was for a SendInput move, and about 100 ms later the cursor snaps back to it. Under
// WoW64 the pointer is put on the point first: SetCursorPos moves it, and Wine reports that to the
// hook as two moves a few milliseconds later, one from where the pointer was and one at the new
// point. The SendInput move made after them is the injected input the hook reports last, as on
// Windows.
constexpr DWORD pointerReportsMs = 40;

void PutPointerFirst(POINT to) {
    if (!RunsOn64BitWindows() || CursorAt(to)) return;
    SetCursorPos(to.x, to.y);
    PumpMessages(pointerReportsMs);
}

void SendTaggedMove(POINT to) {
    PutPointerFirst(to);
    INPUT input = AbsoluteAt(to, 0);
    input.mi.dwExtraInfo = ownMoveTag;
    SendInput(1, &input, sizeof input);
}

} // namespace

bool MoveCursor(int x, int y, bool settle) {
    POINT to = {x, y}, from = {};
    if (!GetCursorPos(&from) || (from.x == x && from.y == y)) return CursorAt(to);
    DWORD since = GetTickCount();
    SendTaggedMove(to);
    // With the pointer put on the point first, no report takes the cursor elsewhere.
    if (settle && !RunsOn64BitWindows()) {
        WaitFor([&] { return OldPointReportedAfter(from, to, since); }, desktopReportMs);
        if (ProgramWindowAt(to)) WaitFor([&] { return ReportedAfterOwnMove(to, since); }, 2000);
        // Whichever report came last, this puts the cursor back on the point.
        SendTaggedMove(to);
    }
    return WaitFor([&] { return CursorAt(to); }, 2000);
}

void MoveCursorSteadily(int x, int y) {
    // Under Wine the X pointer can lag behind or miss a move; more than 100 ms after a move the
    // cursor then snaps back to where the X pointer is. The move counts once the cursor has stayed
    // at the point for longer than that, and is sent again whenever it snaps away.
    MoveCursor(x, y, false);
    DWORD since = GetTickCount();
    WaitFor(
        [&] {
            POINT at;
            GetCursorPos(&at);
            if (at.x != x || at.y != y) {
                MoveCursor(x, y, false);
                since = GetTickCount();
                return false;
            }
            return GetTickCount() - since >= 250;
        },
        5000);
}

void Glide(POINT from, POINT to, DWORD milliseconds, int pixelsPerStep,
           const std::function<void(double atMs, POINT point)>& onStep) {
    const double stepMs = 8.0;
    double dx = to.x - from.x, dy = to.y - from.y;
    double length = std::sqrt(dx * dx + dy * dy);
    double span = length > 0 ? length : 1;
    const double start = NowMs();
    for (int step = 0; step * stepMs < milliseconds; ++step) {
        while (NowMs() < start + step * stepMs)
            Sleep(1);
        // Back and forth: the distance travelled folded into the line's length.
        double travelled = std::fmod((double)step * pixelsPerStep, 2 * span);
        double along = travelled <= span ? travelled : 2 * span - travelled;
        POINT at = {from.x + (LONG)(dx * along / span), from.y + (LONG)(dy * along / span)};
        SendTaggedMove(at);
        if (onStep) onStep(NowMs(), at);
    }
}

void ParkCursor() {
    MoveCursor(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

bool MoveCursorTo(HWND window) {
    POINT c = CenterOf(window);
    return MoveCursor(c.x, c.y);
}

void LeftDown() {
    SendMouse(MOUSEEVENTF_LEFTDOWN);
}

void LeftUp() {
    SendMouse(MOUSEEVENTF_LEFTUP);
}

void LeftClick() {
    LeftDown();
    LeftUp();
}

void PressAndReleaseAt(int x, int y) {
    PutPointerFirst(POINT{x, y});
    INPUT inputs[2] = {AbsoluteAt(POINT{x, y}, MOUSEEVENTF_LEFTDOWN),
                       AbsoluteAt(POINT{x, y}, MOUSEEVENTF_LEFTUP)};
    SendInput(2, inputs, sizeof(INPUT));
}

void ClickAt(int x, int y) {
    MoveCursor(x, y);
    LeftClick();
}

void RightClickAtSteadily(int x, int y) {
    MoveCursorSteadily(x, y);
    SendMouse(MOUSEEVENTF_RIGHTDOWN);
    SendMouse(MOUSEEVENTF_RIGHTUP);
}

void ClickWindow(HWND window) {
    POINT c = CenterOf(window);
    ClickAt(c.x, c.y);
}

void ClickAtSteadily(int x, int y) {
    MoveCursorSteadily(x, y);
    PressAndReleaseAt(x, y);
}

void ClickSteadily(HWND window) {
    POINT c = CenterOf(window);
    ClickAtSteadily(c.x, c.y);
}

} // namespace tvixtest
