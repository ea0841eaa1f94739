// The plain-text report of the target: what every page shows, one "Label: value" line per field
// under a line naming the page, then the lines that identify the window for a script.
#pragma once

#include <windows.h>
#include <string>

// The pages the report reads, in tab order, with the tab control that names them.
struct ReportPages {
    HWND tab;
    HWND interfacePage;
    HWND insidePage;
    HWND classPage;
};

// The report in the interface language, lines ending in CR LF. The pages are read as they show
// now: bring hidden ones up to date first.
std::wstring TargetReport(const ReportPages& pages, HWND target, DWORD language);
