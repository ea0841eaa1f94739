// The sender's side of the subclass probe: a slot in the target's process, a bounded send, a read.
#include "SubclassQuery.h"
#include "RemoteBuffer.h"
#include "app/SpyState.h"
#include "app/TargetCalls.h"
#include "res/resource.h"

namespace {

int CheckStateFor(LONG answer) {
    if (answer == 1) return BST_CHECKED;
    if (answer == -1) return BST_INDETERMINATE;
    return BST_UNCHECKED;
}

} // namespace

void QuerySubclassed() {
    SpyState& s = spyState;
    HWND target = s.hTarget;
    DWORD_PTR slot = RemoteAllocWrite(target, &s.probeResult, sizeof s.probeResult);
    if (slot) {
        // The fence: a send from another process can return before the responder has run there;
        // a second send to the same window returns only after it.
        bool answered = SendToTarget(target, s.getWndProcMsg, 0, (LPARAM)slot) &&
                        SendToTarget(target, WM_NULL, 0, 0);
        if (answered) {
            LONG answer = 0;
            if (RemoteRead(target, slot, &answer, sizeof answer)) s.probeResult = answer;
            RemoteFree(target, slot);
        }
        // Otherwise the slot stays: the target may still write into it when it wakes up.
    }
    CheckDlgButton(s.hPageInside, IDC_SUBCLASSED, CheckStateFor(s.probeResult));
}
