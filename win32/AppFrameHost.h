// Windows of Store apps are hosted: an ApplicationFrameWindow of the app frame host's process
// holds a Windows.UI.Core.CoreWindow of the app's own process. The program a user means is the
// app's.
#pragma once

#include <windows.h>

// The content window that another process shows inside the window's app frame (the window
// itself or its top-level ancestor being an ApplicationFrameWindow); 0 when there is none.
HWND HostedContentWindow(HWND window);
