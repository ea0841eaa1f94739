// Finding windows of any process and what the system keeps of them (class, rectangles, keyboard
// focus), and plain windows of the test program itself.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

// A top-level window of the process whose class and caption match (null matches any), or 0.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption = nullptr);
// A visible top-level dialog of the process (0: of any other process than this one) that has a
// child with the control identifier, or 0.
HWND FindProcessDialog(DWORD processId, int controlId);
// The thread's top-level windows.
std::vector<HWND> ThreadWindows(DWORD threadId);
// Every window of the thread: its top-level windows and all their descendants.
std::vector<HWND> AllThreadWindows(DWORD threadId);
// The first window below the parent, at any depth, with the control identifier.
HWND FindDescendant(HWND parent, int id);

std::string ClassOf(HWND window); // UTF-8, read wide
RECT WindowRect(HWND window);
RECT ClientRect(HWND window);
POINT CenterOf(HWND window); // the centre of its window rectangle

// The display's DPI, as the screen's device context gives it to this program.
int ScreenDpi();

// What the window's thread has in hand now (focus, capture, a move or size loop); all zero when
// it cannot be read.
GUITHREADINFO GuiThreadInfo(HWND window);
// The window that has the keyboard focus in the window's thread, or 0.
HWND FocusOf(HWND window);
// Whether the window's thread is in a menu's loop (a pop-up menu, or the menu mode F10 enters).
bool InMenuMode(HWND window);

// Registers a class of this program with the default procedure and a white background.
void RegisterPlainTestClass(const char* name);
// A window handle that no longer names a window.
HWND VanishedWindow();

} // namespace tvixtest
