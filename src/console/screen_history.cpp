#include "console/screen_history.h"

namespace tallybox {

void ScreenHistory::keep(const Line& line) {
    if (lines_.size() < kLines) {
        // The whole ring at once: it fills in any session with long output.
        if (lines_.empty()) lines_.reserve(kLines);
        lines_.push_back(line);
        return;
    }
    lines_[oldest_] = line;
    oldest_ = (oldest_ + 1) % kLines;
}

const ScreenHistory::Line& ScreenHistory::line(std::size_t i) const { return lines_[(oldest_ + i) % lines_.size()]; }

}  // namespace tallybox
