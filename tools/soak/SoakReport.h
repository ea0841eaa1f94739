// What the soak measured, its limits, the table and the closing summary line.
#pragma once

#include "ProcessReadings.h"
#include "tests/support/Waiting.h"
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Times in milliseconds; a sample that never came counts as its wait's length.
struct Series {
    std::vector<double> values;
    int lost = 0; // never took effect within the wait
    void Add(double value) { values.push_back(value); }
    double Worst() const;
    double Median() const;
    int Over(double limit) const;
};

// One process the soak walked over.
struct TargetRow {
    std::string name;
    DWORD processId = 0;
    bool meantToDie = false;
    bool alive = false;
    int slotPagesGained = -1; // -1: not counted (the process had ended)
    int probeWindowsLeft = -1;
    int logViewsLeft = -1; // views of a message log's memory left in it
};

struct TvixSpan {
    ProcessReading start, max, end;
    bool started = false;
    void Take(const ProcessReading& reading);
};

// A broken limit; the timing ones are the clicks and settles over their bound.
struct Breach {
    std::string text;
    bool timing = false;
};

// Which broken limits make the run fail.
enum class Enforce { All, AllButTiming, None };

class SoakReport {
  public:
    // The limits the run must keep.
    static constexpr double pingMissMs = 1000;
    static constexpr double clickLimitMs = 250;
    static constexpr double settleLimitMs = 250;
    static constexpr double memoryGrowthLimitKb = 5 * 1024;

    void AddPing(double ms);
    void AddPosted(double ms);
    // Readings count from the first one given here: Wine makes some objects of Tvix's lazily, on
    // the first use of each action, and those are no growth.
    void BeginTvixSpan(const ProcessReading& reading);
    void TakeTvix(const ProcessReading& reading);
    ProcessReading TvixStart() const;
    void AddClick(const std::string& kind, double ms);
    void AddLostClick(const std::string& kind);
    // Settles of the named kind; only "steady" ones have a limit.
    void AddSettle(const std::string& kind, double ms);
    void AddLostSettle(const std::string& kind);
    void AddTarget(const TargetRow& row);
    void AddCrash(const std::string& line);
    void AddNote(const std::string& line);
    // A line of the run's timeline, stamped with the time since the report was made; every sample
    // is traced as well, so that a slow one can be laid beside what the walk was doing.
    void Trace(const std::string& line);
    void WriteTrace(FILE* file) const;
    void SetTvixEndedEarly() { tvixEndedEarly_ = true; }

    std::vector<Breach> Breaches() const;
    bool Fails(Enforce enforce) const;
    // Prints the table into `table` and the summary line there and on the standard output.
    void Print(FILE* table, unsigned long long seed, double minutes, Enforce enforce) const;

  private:
    mutable std::mutex lock_;
    Series ping_, posted_;
    TvixSpan tvix_;
    std::map<std::string, Series> clicks_, settles_;
    std::vector<TargetRow> targets_;
    std::vector<std::string> crashes_, notes_;
    std::vector<std::pair<double, std::string>> trace_;
    double made_ = tvixtest::NowMs();
    bool tvixEndedEarly_ = false;
};
