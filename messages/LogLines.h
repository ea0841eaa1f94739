// The lines of one log as Tvix keeps them: the newest ones up to a limit, and the ones the filter
// lets through, so that a virtual list asks for any line at once.
#pragma once

#include <windows.h>
#include "MessageGroups.h"
#include "MessageNames.h"
#include <deque>
#include <set>

enum class LineKind : unsigned char { Sent, Posted, Lost };

struct LogLine {
    LineKind kind;
    ControlKind control; // of the window the message went to
    unsigned int message;
    long long micros;
    unsigned long long window;
    unsigned long long wParam; // a Lost line: how many records were lost
    unsigned long long lParam;
    unsigned long long result;
};

struct LineFilter {
    bool groupShown[messageGroupCount] = {true, true, true, true, true, true, true, true};
    std::set<unsigned int> hiddenMessages;
    bool Shows(const LogLine& line) const;
};

class LogLines {
  public:
    explicit LogLines(size_t limit) : limit_(limit) {}
    void Add(const LogLine& line);
    void Clear();
    void SetFilter(const LineFilter& filter);
    const LineFilter& Filter() const { return filter_; }
    // Lines kept, and lines the filter shows.
    size_t Kept() const { return lines_.size(); }
    size_t Shown() const { return shown_.size(); }
    // The line shown at that place (0 the oldest shown).
    const LogLine& ShownLine(size_t index) const;

  private:
    size_t limit_;
    std::deque<LogLine> lines_;
    unsigned long long first_ = 0;         // the running number of lines_.front()
    std::deque<unsigned long long> shown_; // running numbers of the lines the filter shows
    LineFilter filter_;
};
