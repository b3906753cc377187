#include "platform/screen_switching.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/write_all.h"

namespace tallybox {
namespace {

// The question for the cursor position, and the two places the cursor is
// moved to on the alternate screen (line 1 and line 2 of column 1).
constexpr std::string_view kWhereIsTheCursor = "\033[6n";
constexpr std::string_view kPlaces[] = {"\033[1;1H", "\033[2;1H"};
constexpr std::size_t kAnswers = 1 + std::size(kPlaces);

struct Position {
    int row = 0, column = 0;
    friend bool operator==(Position, Position) = default;
};

// The terminal's answer "ESC [ row ; column R" at the start of bytes, and
// its length.
std::optional<std::pair<Position, std::size_t>> position_report(std::string_view bytes) {
    if (bytes.size() < 2 || bytes[0] != '\033' || bytes[1] != '[') return std::nullopt;
    std::size_t at = 2;
    int numbers[2] = {0, 0};
    for (int n = 0; n < 2; ++n) {
        std::size_t digits = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 5) {
            numbers[n] = numbers[n] * 10 + (bytes[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || at >= bytes.size() || bytes[at] != (n == 0 ? ';' : 'R')) return std::nullopt;
        ++at;
    }
    return std::pair{Position{numbers[0], numbers[1]}, at};
}

// What came from the terminal, told apart: its answers and the user's keys.
struct Received {
    std::vector<Position> answers;
    std::string typed;
};

Received sort_out(std::string_view bytes) {
    Received received;
    while (!bytes.empty()) {
        if (auto report = position_report(bytes)) {
            received.answers.push_back(report->first);
            bytes.remove_prefix(report->second);
        } else {
            received.typed.push_back(bytes.front());
            bytes.remove_prefix(1);
        }
    }
    return received;
}

// Reads from fd until the terminal has given all its answers or the
// patience has run out.
std::string read_answers(int fd, std::chrono::milliseconds patience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    std::string bytes;
    while (sort_out(bytes).answers.size() < kAnswers) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace

SwitchingProbe probe_screen_switching(int in_fd, int out_fd, std::string_view enter, std::string_view leave,
                                      std::chrono::milliseconds patience) {
    termios saved{};
    if (::tcgetattr(in_fd, &saved) != 0) return {};
    // The answers must come unechoed and at once, and keys typed meanwhile
    // as they were typed (Ctrl+C included, as while the program runs).
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    quiet.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (::tcsetattr(in_fd, TCSANOW, &quiet) != 0) return {};

    std::string question(kWhereIsTheCursor);
    for (std::string_view place : kPlaces) {
        question.append(enter).append(place).append(leave);
        question.append(kWhereIsTheCursor);
    }
    std::string bytes = write_all(out_fd, question) == 0 ? read_answers(in_fd, patience) : std::string();
    ::tcsetattr(in_fd, TCSANOW, &saved);

    Received received = sort_out(bytes);
    SwitchingProbe probe;
    probe.typed = std::move(received.typed);
    const std::vector<Position>& at = received.answers;
    if (at.size() == kAnswers) {
        bool came_back = true;
        for (std::size_t i = 1; i < kAnswers; ++i) came_back = came_back && at[i] == at[0];
        probe.switching = came_back ? ScreenSwitching::Switches : ScreenSwitching::Stays;
    }
    return probe;
}

}  // namespace tallybox
