// The soak: Tvix among Wine's programs and the project's hostile fixtures for minutes of seeded
// real use, then what it cost and what it left behind.
//   tvix_soak.exe [--minutes M] [--seed N] [--report FILE] [--trace FILE] [--wine-log FILE]
//                 [--lenient-timing | --report-only]
// --lenient-timing reports clicks and settles over their limit without failing; --report-only
// reports every broken limit without failing.
#include "SoakMonitor.h"
#include "SoakReport.h"
#include "SoakTargets.h"
#include "SoakWalk.h"
#include "res/resource.h"
#include "tests/support/Mouse.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "win32/Bitness.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace tvixtest;

namespace {

// What Wine prints when a program crashes or calls what it does not have.
const char* const crashMarks[] = {"Unhandled", "unimplemented function", "Backtrace:"};

struct Options {
    double minutes = 3;
    unsigned long long seed = 0;
    bool seedGiven = false;
    std::string reportPath, wineLog, tracePath;
    Enforce enforce = Enforce::All;
};

// Later arguments override earlier ones, so the last of --report-only and --lenient-timing
// decides. A value option that ends the command line has no value to take and changes nothing.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--minutes" && hasValue)
            options.minutes = std::atof(argv[++i]);
        else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], 0, 10);
            options.seedGiven = true;
        } else if (arg == "--report" && hasValue)
            options.reportPath = argv[++i];
        else if (arg == "--trace" && hasValue)
            options.tracePath = argv[++i];
        else if (arg == "--wine-log" && hasValue)
            options.wineLog = argv[++i];
        else if (arg == "--report-only")
            options.enforce = Enforce::None;
        else if (arg == "--lenient-timing")
            options.enforce = Enforce::AllButTiming;
    }
    // seedGiven tells an explicit --seed 0 from no seed at all. The made-up seed mixes the tick
    // count, shifted up 16 bits, with the process id, so two runs started in the same tick still
    // differ.
    if (!options.seedGiven)
        options.seed = ((unsigned long long)GetTickCount() << 16) ^ GetCurrentProcessId();
    return options;
}

// A line counts as one crash report even if it holds several marks, because the inner loop stops
// at the first match.
void ScanForCrashes(const std::string& path, SoakReport& report) {
    if (path.empty()) return;
    std::ifstream log(path);
    std::string line;
    while (std::getline(log, line))
        for (const char* mark : crashMarks)
            if (line.find(mark) != std::string::npos) {
                report.AddCrash(line);
                break;
            }
}

// Two names "a" and "b" give "a, b"; an empty list gives "none", so a note never ends in a bare
// colon.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// Threads and handles that a hung target held may take a moment to go once it answers again.
ProcessReading EndReading(HANDLE tvix, DWORD id, const ProcessReading& start) {
    // The lambda overwrites this on each poll, and the last reading is returned whether or not the
    // counts came back down. A count that stays above the start therefore still reaches the
    // report.
    ProcessReading end;
    WaitFor(
        [&] {
            end = ReadProcess(tvix, id);
            return end.ok && end.threads <= start.threads && end.handles <= start.handles;
        },
        10000);
    return end;
}

} // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    // With the table going to a file, the summary line is all the standard output gets.
    if (options.reportPath.empty()) {
        std::printf("soak: seed %llu, %.1f min (the same walk again: scripts/soak.sh --seed %llu "
                    "%g)\n",
                    options.seed, options.minutes, options.seed, options.minutes);
        std::fflush(stdout);
    }
    SoakReport report;
    SoakTargets targets;

    std::vector<std::string> missing;
    StartWinePrograms(targets, &missing);
    std::vector<std::string> started;
    for (const auto& target : targets)
        started.push_back(target->name);
    report.AddNote("Wine programs: " + Joined(started));
    if (RunsOn64BitWindows()) {
        std::vector<std::string> wide;
        for (const auto& target : targets) {
            BOOL wow64 = TRUE;
            if (target->process && IsWow64Process(target->process.get(), &wow64) && !wow64)
                wide.push_back(target->name);
        }
        report.AddNote("of them 64-bit: " + Joined(wide));
    }
    report.AddNote("missing from this prefix: " + Joined(missing));

    SoakCast cast;
    cast.churner = StartFixture(targets, "soak_churn", "fixture: window churner");
    cast.hang = StartFixture(targets, "soak_hang", "fixture: thread that hangs");
    cast.mortal = StartFixture(targets, "soak_mortal", "fixture: process that ends 1");
    cast.windows = StartFixture(targets, "soak_windows", "fixture: local class, Unicode, panel");
    if (!cast.churner || !cast.hang || !cast.mortal || !cast.windows) {
        std::printf("soak: FAIL | a fixture did not start\n");
        EndTargets(targets);
        return 1;
    }
    Tvix tvix;
    if (!tvix.StartEnglish({Dword("StartHookHotKey", soakHotKey)})) {
        std::printf("soak: FAIL | Tvix did not start\n");
        EndTargets(targets);
        return 1;
    }
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(tvix.Dialog(), 0, work.left, work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    TileTargets(targets, tvix.Dialog());
    // Counted once the programs have laid themselves out at their new sizes (a resized window
    // makes new buffers), with the cursor still parked away from every target.
    PumpMessages(1000);
    for (auto& target : targets)
        RecordSlotsBefore(*target);

    HANDLE tvixProcess = tvix.Process().Handle();
    SoakWalk walk(report, tvix, targets, cast, options.seed, options.minutes * 60000);
    SoakMonitor monitor(report, tvix.Dialog(), tvix.Control(IDC_CLASS_EXTRA_SIZE), tvixProcess,
                        tvix.Id());
    monitor.Start();
    walk.WarmUp();
    ProcessReading start = ReadProcess(tvixProcess, tvix.Id());
    std::map<int, int> handleTypes = HandlesByType(tvix.Id());
    report.BeginTvixSpan(start);
    walk.Run();

    // The end: the cursor at rest, every hang over, Tvix idle.
    ParkCursor();
    while (NowMs() < walk.HungUntil() + 1000)
        PumpMessages(100);
    PumpMessages(2000);
    monitor.Stop();
    if (monitor.TvixEnded() || !tvix.Process().Running()) report.SetTvixEndedEarly();
    report.TakeTvix(EndReading(tvixProcess, tvix.Id(), start));
    for (const auto& [type, count] : HandlesByType(tvix.Id()))
        if (count > handleTypes[type])
            report.AddNote("Tvix's handles of type " + std::to_string(type) + ": " +
                           std::to_string(handleTypes[type]) + " -> " + std::to_string(count));

    int mapped = 0, live = 0;
    for (const auto& target : targets)
        if (target->Alive()) {
            ++live;
            mapped += target->hookModule != 0;
        }
    report.AddNote("a hook library of Tvix's seen in " + std::to_string(mapped) + " of the " +
                   std::to_string(live) + " live targets");
    std::vector<TargetRow> rows;
    for (const auto& target : targets) {
        TargetRow row;
        row.name = target->name;
        row.processId = target->processId;
        row.meantToDie = target->meantToDie;
        row.alive = target->Alive();
        row.probeWindowsLeft = ProbeWindowsLeft(*target);
        rows.push_back(row);
    }
    if (!tvix.Close()) report.AddNote("Tvix did not end through its own shut-down");
    PumpMessages(500);
    int otherPages = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        int other = 0;
        rows[i].slotPagesGained = SlotPagesGained(*targets[i], &other);
        rows[i].logViewsLeft = LogViewsGained(*targets[i]);
        otherPages += other;
        report.AddTarget(rows[i]);
    }
    report.AddNote("one-page allocations the targets gained that hold no slot's contents: " +
                   std::to_string(otherPages));
    EndTargets(targets);
    ScanForCrashes(options.wineLog, report);

    FILE* table = stdout;
    if (!options.reportPath.empty()) table = std::fopen(options.reportPath.c_str(), "w");
    if (!table) table = stdout;
    report.Print(table, options.seed, options.minutes, options.enforce);
    if (table != stdout) std::fclose(table);
    if (FILE* trace = options.tracePath.empty() ? 0 : std::fopen(options.tracePath.c_str(), "w")) {
        report.WriteTrace(trace);
        std::fclose(trace);
    }
    return report.Fails(options.enforce) ? 1 : 0;
}
