#pragma once
// The lines that have left the screen, as they were shown: the last 2,000
// of them, oldest first. A full history holds 2,000 x 80 bytes.

#include <array>
#include <cstddef>
#include <vector>

namespace tallybox {

class ScreenHistory {
public:
    static constexpr std::size_t kLines = 2000;
    static constexpr std::size_t kColumns = 80;
    using Line = std::array<unsigned char, kColumns>;

    // Adds a line after the newest; past kLines the oldest is dropped.
    void keep(const Line& line);
    std::size_t size() const { return lines_.size(); }
    // Line i, 0 the oldest kept.
    const Line& line(std::size_t i) const;

private:
    // A ring once full: oldest_ is where the oldest line stands.
    std::vector<Line> lines_;
    std::size_t oldest_ = 0;
};

}  // namespace tallybox
