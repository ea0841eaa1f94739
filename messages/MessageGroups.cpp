// Which group each standard message belongs to; any message not named here is in Other.
#include "MessageGroups.h"

MessageGroup GroupOf(UINT message) {
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSEHOVER ||
        message == WM_MOUSELEAVE || message == WM_CAPTURECHANGED || message == WM_SETCURSOR)
        return MessageGroup::Mouse;
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_HOTKEY ||
        message == WM_GETDLGCODE)
        return MessageGroup::Keyboard;
    if ((message >= WM_NCCREATE && message <= WM_NCHITTEST) || message == WM_NCPAINT ||
        (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
        message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE)
        return MessageGroup::NonClient;
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_SYNCPAINT:
    case WM_SETREDRAW:
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return MessageGroup::Paint;
    case WM_CREATE:
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_ENABLE:
    case WM_CLOSE:
    case WM_QUIT:
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_SIZING:
    case WM_MOVING:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case WM_SYSCOMMAND:
    case WM_QUERYOPEN: return MessageGroup::WindowManagement;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ACTIVATEAPP:
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
    case WM_NCACTIVATE:
    case WM_CANCELMODE: return MessageGroup::FocusActivation;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return MessageGroup::Notifications;
    }
    return MessageGroup::Other;
}
