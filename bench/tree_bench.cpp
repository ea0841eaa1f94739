// The Windows window on a crowded desktop: with 10,000 more windows, how long opening the tree
// and showing its first level takes against enumerating the same windows with their classes and
// texts; then a churn of 1,000 windows a second for 10 s: how long Tvix takes to answer a ping
// throughout, and whether the tree equals a fresh enumeration a second after the churn.
#include "res/resource.h"
#include "tests/fixture/TreeProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tvixtest;
using namespace treescenario;

namespace {

int manyWindows = 10000; // another number may be given as the first argument
int runs = 5;
constexpr LPARAM churnPerSecond = 1000;
constexpr DWORD churnMs = 10000;
constexpr DWORD pingEveryMs = 20;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

BOOL CALLBACK ReadTopLevel(HWND window, LPARAM count) {
    wchar_t text[256], name[256];
    GetClassNameW(window, name, 256);
    GetWindowTextW(window, text, 256);
    ++*(int*)count;
    return TRUE;
}

// Every top-level window with its class and text, as any program reads them: the floor.
double EnumerateMs(int* count) {
    double start = NowMs();
    *count = 0;
    EnumWindows(ReadTopLevel, (LPARAM)count);
    return NowMs() - start;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list) {
    ((std::vector<HWND>*)list)->push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelNow() {
    std::vector<HWND> windows;
    EnumWindows(CollectTopLevel, (LPARAM)&windows);
    return windows;
}

LRESULT ItemCount(HWND view) {
    return SendBoundedW(view, TVM_GETCOUNT, 0, 0, 10000);
}

HWND TreeWindowNow() {
    return FindWindowW(L"#32770", L"Windows");
}

// From the button's click to the first level in the view and its first line read, as a user
// sees it: one run; -1 when it did not open.
double OpenTreeMs(const Tvix& tvix, int topLevel) {
    HWND button = tvix.Control(IDC_SHOW_TREE);
    double start = NowMs();
    PostMessageW(tvix.Dialog(), WM_COMMAND, MAKEWPARAM(IDC_SHOW_TREE, BN_CLICKED), (LPARAM)button);
    HWND view = 0;
    while (NowMs() - start < 120000) {
        HWND tree = view ? 0 : TreeWindowNow();
        if (tree) view = GetDlgItem(tree, IDC_TREE_VIEW);
        if (view && ItemCount(view) >= topLevel) break;
        Sleep(1);
    }
    if (!view) return -1;
    // The first line as the view shows it: its text is asked of the window only now.
    HTREEITEM first = (HTREEITEM)SendBoundedW(view, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0, 10000);
    ForeignMemory memory(view, sizeof(TVITEMW) + 512);
    TVITEMW record = {};
    record.mask = TVIF_HANDLE | TVIF_TEXT;
    record.hItem = first;
    record.pszText = (LPWSTR)((BYTE*)memory.Address() + sizeof(TVITEMW));
    record.cchTextMax = 256;
    memory.Write(&record, sizeof record);
    bool read = SendBoundedW(view, TVM_GETITEMW, 0, (LPARAM)memory.Address(), 10000) == TRUE;
    return read ? NowMs() - start : -1;
}

// Windows made and destroyed by the fixture in the time, while pinging Tvix when there is one.
void Churn(const Fixture& fixture, const Tvix* tvix, HWND tree) {
    fixture.Command(StartChurn, churnPerSecond);
    double start = NowMs(), worstPing = 0;
    int pings = 0, late = 0;
    while (NowMs() - start < churnMs) {
        if (tvix) {
            double sent = NowMs();
            bool answered = Answers(tvix->Dialog(), 2000) && Answers(tree, 2000);
            double ping = NowMs() - sent;
            worstPing = std::max(worstPing, answered ? ping : 2000.0);
            if (ping > 100 || !answered) ++late;
            ++pings;
        }
        Sleep(pingEveryMs);
    }
    LRESULT churned = fixture.Command(StopChurn);
    std::printf("churn %s: %ld windows made and destroyed in %.1f s\n",
                tvix ? "with the tree open" : "without Tvix", (long)churned,
                (NowMs() - start) / 1000);
    if (tvix)
        std::printf("ping of Tvix during the churn: worst %.1f ms, %d of %d over 100 ms\n",
                    worstPing, late, pings);
}

void CloseTree(const Tvix& tvix) {
    HWND tree = TreeWindowNow();
    if (tree) PostMessageW(tree, WM_COMMAND, IDCANCEL, 0);
    WaitFor([&] { return !TreeWindowNow(); }, 10000);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) manyWindows = std::atoi(argv[1]);
    if (argc > 2) runs = std::atoi(argv[2]);
    setvbuf(stdout, 0, _IONBF, 0);
    Fixture fixture;
    if (!fixture.Start("tree")) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    for (int made = 0; made < manyWindows; made += 1000)
        fixture.Command(MakeMany, std::min(1000, manyWindows - made));
    int count = 0;
    std::vector<double> enumerations;
    for (int run = 0; run < runs; ++run)
        enumerations.push_back(EnumerateMs(&count));
    std::printf("%d top-level windows on the desktop\n", count);

    Churn(fixture, nullptr, 0);

    Tvix tvix;
    if (!tvix.StartEnglish()) {
        std::printf("Tvix did not start\n");
        return 1;
    }
    std::vector<double> opens;
    for (int run = 0; run < runs; ++run) {
        opens.push_back(OpenTreeMs(tvix, count));
        std::printf("  open %d: %.1f ms\n", run + 1, opens.back());
        if (run + 1 < runs) CloseTree(tvix);
    }
    double enumerate = Median(enumerations), open = Median(opens);
    std::printf("enumerate with classes and texts: %.1f ms (median of %d)\n", enumerate, runs);
    std::printf("open the tree, first level shown: %.1f ms (median of %d)\n", open, runs);
    std::printf("ratio open / enumerate: %.2f (target <= 2)\n", open / enumerate);

    // The churn, with the tree open over the crowded desktop.
    HWND tree = TreeWindowNow();
    HWND view = GetDlgItem(tree, IDC_TREE_VIEW);
    Churn(fixture, &tvix, tree);
    double churnEnd = NowMs();
    Sleep(1000);
    std::vector<HWND> fresh = TopLevelNow();
    std::vector<HWND> shown;
    for (const TreeLine& line : LevelLines(view, 0))
        if (line.window != HWND_MESSAGE) shown.push_back(line.window);
    std::printf("(the lines read at %.0f ms after the churn)\n", NowMs() - churnEnd);
    std::printf("1 s after the churn the tree %s a fresh enumeration (%zu lines, %zu windows)\n",
                shown == fresh ? "equals" : "DIFFERS FROM", shown.size(), fresh.size());
    tvix.Close();
    return 0;
}
