// The lines of one log: the newest up to a limit, and those the filter shows.
#include "LogLines.h"

bool LineFilter::Shows(const LogLine& line) const {
    if (line.kind == LineKind::Lost) return true;
    if (!groupShown[(int)GroupOf(line.message)]) return false;
    return hiddenMessages.count(line.message) == 0;
}

void LogLines::Add(const LogLine& line) {
    if (lines_.size() >= limit_) {
        lines_.pop_front();
        ++first_;
        while (!shown_.empty() && shown_.front() < first_)
            shown_.pop_front();
    }
    lines_.push_back(line);
    if (filter_.Shows(line)) shown_.push_back(first_ + lines_.size() - 1);
}

void LogLines::Clear() {
    first_ += lines_.size();
    lines_.clear();
    shown_.clear();
}

void LogLines::SetFilter(const LineFilter& filter) {
    filter_ = filter;
    shown_.clear();
    for (size_t i = 0; i < lines_.size(); ++i)
        if (filter_.Shows(lines_[i])) shown_.push_back(first_ + i);
}

const LogLine& LogLines::ShownLine(size_t index) const {
    return lines_[(size_t)(shown_[index] - first_)];
}
