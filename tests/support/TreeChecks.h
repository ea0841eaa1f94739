// The checks of the Windows window that run alike in the 32-bit suite and on 64-bit Windows, on
// the tree scenario of either fixture: each returns what went wrong, empty when all held.
#pragma once

#include "FixtureDriver.h"
#include "TvixDriver.h"
#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

// Waits until the window's line is selected and the pages show it, with tracking frozen.
bool Targeted(const Tvix& tvix, HWND view, HWND window);

// The unreachable windows (hidden, zero-sized, message-only, nested, owned pop-up) found by their
// handle in three notations, a part of their text and their class, each becoming the selected line
// and Tvix's target, frozen; a query that matches nothing says so.
std::string FindEveryWindowAndTargetIt(const Tvix& tvix, HWND treeWindow, const Fixture& fixture);
// From the nested child, Left, Right, Up and Down reach the windows Win32 names as its parent,
// first child and neighbours, and Owner from the owned pop-up its owner.
std::string MoveAlongTheHierarchy(const Tvix& tvix, HWND treeWindow, const Fixture& fixture);

// Windows made (a top-level one, then a child of an open node), renamed, hidden and destroyed
// show in place: found, renamed, dimmed and gone.
std::string ShowLiveChangesInPlace(HWND treeWindow, const Fixture& fixture);

// True when the window has a line that holds the text.
bool HasLineWithText(HWND view, HWND window, const std::string& text);
// True when the colours hold the system colour.
bool Drawn(const std::vector<COLORREF>& colours, int systemColour);

} // namespace tvixtest
