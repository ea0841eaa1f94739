// The soak's figures: statistics over the samples, the limits, the table and the summary line.
#include "SoakReport.h"
#include "win32/Bitness.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The result is cut at 511 characters, the buffer less its terminator.
std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string Ms(double ms) {
    return Format("%.0f ms", ms);
}

// Takes kilobytes: 1536 gives "1.5 MB".
std::string Mb(double kb) {
    return Format("%.1f MB", kb / 1024.0);
}

} // namespace

// An empty series answers 0, so a table row without samples can still be printed.
double Series::Worst() const {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Sorts a copy, which leaves the samples in the order they arrived. With an even count the upper
// of the two middle values is taken: 10, 20, 30, 40 gives 30.
double Series::Median() const {
    if (values.empty()) return 0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

// Strictly over: a sample equal to the limit does not count.
int Series::Over(double limit) const {
    return (int)std::count_if(values.begin(), values.end(), [&](double v) { return v > limit; });
}

// Thread counts of 10, 14 and 11 leave start 10, max 14 and end 11. Each field of max peaks
// separately, so together they need not match any single reading. Failed readings are skipped, as
// their zeros or -1 would otherwise become the end.
void TvixSpan::Take(const ProcessReading& reading) {
    if (!reading.ok) return;
    if (!started) {
        start = max = end = reading;
        started = true;
    }
    max.privateKb = std::max(max.privateKb, reading.privateKb);
    max.workingSetKb = std::max(max.workingSetKb, reading.workingSetKb);
    max.threads = std::max(max.threads, reading.threads);
    max.handles = std::max(max.handles, reading.handles);
    end = reading;
}

// The monitor's thread adds samples while the main thread runs the walk, so the members that touch
// the collected data take lock_. The trace time is read under the lock too, which stores entries
// in the order they were timed.
void SoakReport::AddPing(double ms) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, Format("ping %.0f ms", ms)});
    ping_.Add(ms);
}

void SoakReport::AddPosted(double ms) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, Format("posted queue %.0f ms", ms)});
    posted_.Add(ms);
}

// Discards any earlier span. If this reading failed, the span stays unstarted, TakeTvix ignores
// everything after it, and Breaches reports that Tvix was never read.
void SoakReport::BeginTvixSpan(const ProcessReading& reading) {
    std::lock_guard<std::mutex> hold(lock_);
    tvix_ = TvixSpan();
    tvix_.Take(reading);
}

// Readings from before BeginTvixSpan are dropped here; otherwise the warm-up would set the start
// values.
void SoakReport::TakeTvix(const ProcessReading& reading) {
    std::lock_guard<std::mutex> hold(lock_);
    if (tvix_.started) tvix_.Take(reading);
}

ProcessReading SoakReport::TvixStart() const {
    std::lock_guard<std::mutex> hold(lock_);
    return tvix_.start;
}

void SoakReport::AddClick(const std::string& kind, double ms) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, Format("click %s: %.0f ms", kind.c_str(), ms)});
    clicks_[kind].Add(ms);
}

// Lost clicks are counted apart from the samples, so they do not affect worst, median or count.
// Looking up the kind creates its entry, so a kind with nothing but lost clicks still gets a row.
void SoakReport::AddLostClick(const std::string& kind) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, "click " + kind + ": never took effect"});
    ++clicks_[kind].lost;
}

void SoakReport::AddSettle(const std::string& kind, double ms) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, Format("settle %s: %.0f ms", kind.c_str(), ms)});
    settles_[kind].Add(ms);
}

// Settles are kept by kind because Breaches holds just the "steady" kind to a limit; the others
// appear in the table alone.
void SoakReport::AddLostSettle(const std::string& kind) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, "settle " + kind + ": never"});
    ++settles_[kind].lost;
}

void SoakReport::AddTarget(const TargetRow& row) {
    std::lock_guard<std::mutex> hold(lock_);
    targets_.push_back(row);
}

void SoakReport::AddCrash(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    crashes_.push_back(line);
}

void SoakReport::AddNote(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    notes_.push_back(line);
}

void SoakReport::Trace(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    trace_.push_back({tvixtest::NowMs() - made_, line});
}

void SoakReport::WriteTrace(FILE* file) const {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& [at, line] : trace_)
        std::fprintf(file, "%9.0f  %s\n", at, line.c_str());
}

std::vector<Breach> SoakReport::Breaches() const {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Breach> breaches;
    auto hard = [&](const std::string& text) { breaches.push_back({text, false}); };
    auto timing = [&](const std::string& text) { breaches.push_back({text, true}); };
    if (int misses = ping_.Over(pingMissMs))
        hard(Format("%d pings over 1 s (worst %s)", misses, Ms(ping_.Worst()).c_str()));
    if (!crashes_.empty()) hard(Format("%d crash reports", (int)crashes_.size()));
    if (tvixEndedEarly_) hard("Tvix ended during the run");
    if (tvix_.started) {
        double growth = tvix_.end.privateKb - tvix_.start.privateKb;
        if (growth > memoryGrowthLimitKb) hard("Tvix's memory grew " + Mb(growth));
        if (tvix_.end.threads > tvix_.start.threads)
            hard(Format("Tvix's threads %d -> %d", tvix_.start.threads, tvix_.end.threads));
        if (tvix_.end.handles > tvix_.start.handles)
            hard(Format("Tvix's handles %d -> %d", tvix_.start.handles, tvix_.end.handles));
    } else {
        hard("Tvix was never read");
    }
    for (const TargetRow& t : targets_) {
        if (!t.alive && !t.meantToDie) hard(t.name + " was lost");
        if (t.probeWindowsLeft > 0)
            hard(Format("%d probe windows left in ", t.probeWindowsLeft) + t.name);
        if (t.slotPagesGained > 0)
            hard(Format("%d slot pages left in ", t.slotPagesGained) + t.name);
        if (t.logViewsLeft > 0)
            hard(Format("%d message log views left in ", t.logViewsLeft) + t.name);
    }
    for (const auto& [kind, clicks] : clicks_) {
        if (int slow = clicks.Over(clickLimitMs))
            timing(Format("%d %s clicks over 250 ms (worst %s)", slow, kind.c_str(),
                          Ms(clicks.Worst()).c_str()));
        if (clicks.lost)
            timing(Format("%d %s clicks never took effect", clicks.lost, kind.c_str()));
    }
    auto steady = settles_.find("steady");
    if (steady != settles_.end()) {
        if (int slow = steady->second.Over(settleLimitMs))
            timing(Format("%d settles over 250 ms (worst %s)", slow,
                          Ms(steady->second.Worst()).c_str()));
        if (steady->second.lost)
            timing(
                Format("%d stops never showed the window under the cursor", steady->second.lost));
    }
    return breaches;
}

// With two timing breaches and no hard one, All fails, AllButTiming passes and None passes. One
// hard breach makes AllButTiming fail as well, while None passes whatever was found.
bool SoakReport::Fails(Enforce enforce) const {
    for (const Breach& breach : Breaches())
        if (enforce == Enforce::All || (enforce == Enforce::AllButTiming && !breach.timing))
            return true;
    return false;
}

void SoakReport::Print(FILE* table, unsigned long long seed, double minutes,
                       Enforce enforce) const {
    std::vector<Breach> breaches = Breaches();
    bool fails = Fails(enforce);
    std::lock_guard<std::mutex> hold(lock_);
    auto row = [&](const std::string& what, const Series& s, const std::string& extra) {
        std::fprintf(table, "  %-34s %9.0f %9.0f %7d  %s\n", what.c_str(), s.Worst(), s.Median(),
                     (int)s.values.size(), extra.c_str());
    };
    std::fprintf(
        table, "Soak: seed %llu, %.1f min (the same walk again: scripts/soak.sh --seed %llu %g)\n",
        seed, minutes, seed, minutes);
    for (const std::string& note : notes_)
        std::fprintf(table, "  %s\n", note.c_str());
    std::fprintf(table, "\n  %-34s %9s %9s %7s  %s\n", "time (ms)", "worst", "median", "count", "");
    row("ping of Tvix's dialog", ping_, Format("%d over 1 s", ping_.Over(pingMissMs)));
    row("posted-queue delay", posted_, Format("%d over 1 s", posted_.Over(1000)));
    for (const auto& [kind, clicks] : clicks_)
        row("click: " + kind, clicks,
            Format("%d over 250 ms, %d never took effect", clicks.Over(clickLimitMs), clicks.lost));
    for (const auto& [kind, settles] : settles_)
        row("settle after a stop: " + kind, settles,
            kind == "steady"
                ? Format("%d over 250 ms, %d never", settles.Over(settleLimitMs), settles.lost)
                : Format("no limit; %d never", settles.lost));

    std::fprintf(table, "\n  %-34s %10s %10s %10s\n", "Tvix, read from outside", "start", "max",
                 "end");
    const TvixSpan& t = tvix_;
    std::fprintf(table, "  %-34s %10.0f %10.0f %10.0f\n", "private memory (KB)", t.start.privateKb,
                 t.max.privateKb, t.end.privateKb);
    std::fprintf(table, "  %-34s %10.0f %10.0f %10.0f\n", "working set (KB)", t.start.workingSetKb,
                 t.max.workingSetKb, t.end.workingSetKb);
    std::fprintf(table, "  %-34s %10d %10d %10d\n", "threads", t.start.threads, t.max.threads,
                 t.end.threads);
    std::fprintf(table, "  %-34s %10d %10d %10d\n", "handles", t.start.handles, t.max.handles,
                 t.end.handles);

    std::fprintf(table, "\n  %-34s %8s %6s %11s %13s %10s\n", "target", "process", "alive",
                 "slot pages", "probe windows", "log views");
    int alive = 0, lost = 0, slots = 0, probes = 0, views = 0;
    for (const TargetRow& r : targets_) {
        std::string state = r.alive ? "yes" : r.meantToDie ? "ended" : "LOST";
        std::fprintf(table, "  %-34s %8lu %6s %11s %13s %10s\n", r.name.c_str(),
                     (unsigned long)r.processId, state.c_str(),
                     r.slotPagesGained < 0 ? "-" : Format("%d", r.slotPagesGained).c_str(),
                     r.probeWindowsLeft < 0 ? "-" : Format("%d", r.probeWindowsLeft).c_str(),
                     r.logViewsLeft < 0 ? "-" : Format("%d", r.logViewsLeft).c_str());
        alive += r.alive;
        lost += !r.alive && !r.meantToDie;
        slots += std::max(0, r.slotPagesGained);
        probes += std::max(0, r.probeWindowsLeft);
        views += std::max(0, r.logViewsLeft);
    }
    std::fprintf(table, "\n  crash reports in Wine's output: %d\n", (int)crashes_.size());
    for (const std::string& crash : crashes_)
        std::fprintf(table, "    %s\n", crash.c_str());
    std::fprintf(table, "\n");
    for (const Breach& breach : breaches)
        std::fprintf(table, "  BREACH%s: %s\n", breach.timing ? " (timing)" : "",
                     breach.text.c_str());

    Series allClicks, steady;
    int lostClicks = 0;
    for (const auto& [kind, clicks] : clicks_) {
        allClicks.values.insert(allClicks.values.end(), clicks.values.begin(), clicks.values.end());
        lostClicks += clicks.lost;
    }
    auto found = settles_.find("steady");
    if (found != settles_.end()) steady = found->second;
    std::string verdict =
        breaches.empty() ? "PASS"
        : fails          ? Format("FAIL, %d limits broken", (int)breaches.size())
                         : Format("PASS, %d broken limits reported only", (int)breaches.size());
    std::string summary = Format(
        "soak%s: %s | seed %llu, %.1f min | ping worst %s median %s, %d over 1 s | posted queue "
        "worst %s | clicks worst %s (%d, %d lost) | settle worst %s (%d) | Tvix memory %+.1f MB, "
        "threads %d/%d/%d, handles %d/%d/%d | targets %d alive, %d lost | slot pages left %d, "
        "probe windows left %d, log views left %d | crashes %d",
        RunsOn64BitWindows() ? " (64-bit Windows)" : "", verdict.c_str(), seed, minutes,
        Ms(ping_.Worst()).c_str(), Ms(ping_.Median()).c_str(),
        ping_.Over(pingMissMs), Ms(posted_.Worst()).c_str(), Ms(allClicks.Worst()).c_str(),
        (int)allClicks.values.size(), lostClicks, Ms(steady.Worst()).c_str(),
        (int)steady.values.size(), (t.end.privateKb - t.start.privateKb) / 1024.0, t.start.threads,
        t.max.threads, t.end.threads, t.start.handles, t.max.handles, t.end.handles, alive, lost,
        slots, probes, views, (int)crashes_.size());
    if (table != stdout) std::fprintf(table, "%s\n", summary.c_str());
    std::fflush(table);
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
}
