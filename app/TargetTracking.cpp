// Target tracking: each notification may retarget, refresh the pages, erase and draw the frame; a
// notification that the next one in the queue supersedes is folded into it.
#include "TargetTracking.h"
#include "frame/SelectionFrame.h"
#include "hook/TvixHook.h"
#include "pages/InfoPages.h"
#include "panel/Panel.h"

namespace {

TrackingState state;
const Settings* inForce;
const Settings builtIn = BuiltInSettings();

const Settings& CurrentSettings() {
    return inForce ? *inForce : builtIn;
}

struct Notification {
    HWND window;
    UINT mouseMessage;
};

// What a notification does: nothing (the self filter), retarget and refresh, retarget and repaint
// the screen (the wheel), or, while frozen, refresh the target when it qualifies.
enum class Kind { Ignored, Refresh, Wheel, Frozen };

// A notification left to the next one in the queue, which does its work.
struct Folded {
    bool any;
    Notification notification;
    Kind kind;
    bool frozenRefreshDue;
};

Folded folded;

} // namespace

const TrackingState& Tracking() {
    return state;
}

void StartTracking(const Settings& settings, LONG spying) {
    inForce = &settings;
    state = TrackingState{spying, 0, 0};
    folded = Folded{};
}

void FlipSpying() {
    state.spying ^= 1;
}

int SameProcess(HWND a, HWND b) {
    DWORD processA = 0, processB = 0;
    bool bothExist =
        GetWindowThreadProcessId(a, &processA) && GetWindowThreadProcessId(b, &processB);
    return bothExist && processA == processB ? 1 : 0;
}

namespace {

Kind KindOf(HWND dialog, const Notification& n) {
    if (CurrentSettings().noSpyOnSelf == 1 && SameProcess(dialog, n.window) == 1)
        return Kind::Ignored;
    // The frame's own window is never a target, whatever the self filter says.
    if (IsSelectionFrameWindow(n.window)) return Kind::Ignored;
    if (state.spying != 1) return Kind::Frozen;
    return n.mouseMessage == WM_MOUSEWHEEL ? Kind::Wheel : Kind::Refresh;
}

// A frozen target that is gone, once its pages have said so.
HWND goneShown;

// While frozen the target is refreshed only for a move over another window of its process; one
// that is gone has no process, and is refreshed once more on any move, so that its pages say it is
// gone instead of showing what it was.
bool FrozenRefreshDue(HWND dialog, HWND window) {
    if (state.target && !IsWindow(state.target)) return goneShown != state.target;
    return SameProcess(dialog, state.target) == 0 && SameProcess(window, state.target) == 1;
}

DWORD ThreadOf(HWND window) {
    return GetWindowThreadProcessId(window, 0);
}

// True when handling the later notification alone leaves what handling both in order would: a
// refresh is superseded by the next one (on the same thread, so that the subclass box keeps the
// answer the earlier window would have left), a frozen notification by the next (which takes over
// its refresh, if due), a wheel by the next wheel that erases the same frame or none.
bool Covers(const Notification& later, Kind laterKind, const Notification& earlier,
            Kind earlierKind) {
    if (laterKind != earlierKind) return false;
    switch (earlierKind) {
    case Kind::Refresh:
        return later.window == earlier.window ||
               (ThreadOf(earlier.window) && ThreadOf(earlier.window) == ThreadOf(later.window));
    case Kind::Frozen: return true;
    case Kind::Wheel:
        return CurrentSettings().showFrame != 1 ||
               (earlier.window != state.framed) == (later.window != state.framed);
    default: return false;
    }
}

// The next message in the queue, when it is a notification for the dialog. Posted messages come
// before input, and other messages stay in their place: nothing is reordered. Input is not looked
// at: peeking a mouse message calls the mouse hooks (HC_NOREMOVE), and Tvix's own would post a
// notification for it, which, spying on itself, would be taken before that input again and again.
bool NextNotification(HWND dialog, Notification* next) {
    MSG msg;
    if (!PeekMessageW(&msg, 0, 0, 0, PM_NOREMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE))
        return false;
    if (msg.message != WM_HOOKNOTIFY || msg.hwnd != dialog) return false;
    *next = Notification{(HWND)msg.wParam, (UINT)msg.lParam};
    return true;
}

LRESULT Handle(const Notification& n, Kind kind, bool frozenRefreshDue) {
    const Settings& settings = CurrentSettings();
    TrackingState& s = state;
    bool framedNow = false;
    switch (kind) {
    case Kind::Ignored: return 0;
    case Kind::Refresh:
    case Kind::Wheel:
        s.target = n.window;
        // The frame leaves the old target at once, for the new one where it is drawn. With
        // frames off only the frame a style edit showed is there to go.
        if (s.target != s.framed) {
            if (settings.showFrame == 1 && kind == Kind::Refresh && IsWindow(s.target)) {
                DrawSelectionFrame(s.target);
                framedNow = true;
            } else {
                EraseSelectionFrame();
            }
        }
        if (kind == Kind::Wheel) {
            RepaintWholeScreen();
            return 1;
        }
        RefreshWindowInfo();
        s.framed = s.target;
        break;
    case Kind::Frozen:
        if (!frozenRefreshDue) break;
        RefreshWindowInfo();
        if (!IsWindow(s.target)) goneShown = s.target;
        break;
    }
    // The frame follows its window between notifications by itself; this places it anew.
    if (!framedNow && IsWindow(s.target) && settings.showFrame == 1) DrawSelectionFrame(s.target);
    if (PanelShown() == 1 && kind == Kind::Refresh) ShowTargetLatches(s.target);
    return 0;
}

} // namespace

LRESULT OnHookNotify(HWND dialog, HWND window, UINT mouseMessage) {
    const Notification n = {window, mouseMessage};
    const Kind kind = KindOf(dialog, n);
    bool frozenRefreshDue = kind == Kind::Frozen && FrozenRefreshDue(dialog, window);
    if (folded.any) {
        Folded owed = folded;
        folded = Folded{};
        // Something between the two (a sent message) may have changed what this one does: the
        // folded one then does its own work first, as it would have.
        if (Covers(n, kind, owed.notification, owed.kind))
            frozenRefreshDue = frozenRefreshDue || owed.frozenRefreshDue;
        else
            Handle(owed.notification, owed.kind, owed.frozenRefreshDue);
    }
    Notification next;
    if (kind != Kind::Ignored && NextNotification(dialog, &next) &&
        Covers(next, KindOf(dialog, next), n, kind)) {
        folded = Folded{true, n, kind, frozenRefreshDue};
        return kind == Kind::Wheel ? 1 : 0;
    }
    return Handle(n, kind, frozenRefreshDue);
}

void ChooseTarget(HWND window) {
    const Settings& settings = CurrentSettings();
    // A notification left for the next one was made while spying; the choice supersedes it.
    folded = Folded{};
    state.target = window;
    // The frame moves to the chosen window before the refresh, as on a retarget by the mouse;
    // one that is gone shows none.
    if (IsWindow(window) && settings.showFrame == 1)
        DrawSelectionFrame(window);
    else
        EraseSelectionFrame();
    RefreshWindowInfo();
    state.framed = window;
    if (PanelShown() == 1) ShowTargetLatches(window);
}

void RemoveTrackedFrame() {
    EraseSelectionFrame();
}
