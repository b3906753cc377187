#pragma once
// The bytes the terminal has sent and the program has not yet taken as
// keys, and the escape delay: the start of a key's sequence waits a little
// for its rest, and is taken as it stands once nothing more has come (a
// lone Escape is the Escape key).

#include <cstddef>
#include <string>
#include <string_view>

namespace tallybox {

class TerminalInput {
public:
    static constexpr int kEscapeDelayMs = 25;

    // Reads from fd, which stays the caller's to close.
    explicit TerminalInput(int fd = -1) : fd_(fd) {}

    // The bytes read and not yet taken.
    std::string_view held() const { return held_; }
    // Whether what is held has waited out the escape delay: it is to be
    // taken as it stands.
    bool delay_passed() const { return delay_passed_; }
    // Takes bytes from the front of what is held; what follows them waits
    // the whole delay again.
    void take(std::size_t bytes);

    // Whether a byte is held or has come. When none has, read_or_wait goes
    // straight to its wait: this look was made just before the screen was
    // painted, and the wait finds out soon enough if a byte has come since.
    bool key_waiting();
    // Reads one byte that has come; false when none has. One at a time, as
    // the keys need them: keys typed after the program's last one are left
    // to the shell.
    bool read_waiting_byte();
    // With nothing held: reads a byte that has come, else waits as long as
    // it takes for one to come or for a signal; false when it waited.
    bool read_or_wait();
    // With the start of a sequence held: reads the next byte that has come,
    // else waits the escape delay for one, which has passed when none came.
    void wait_for_rest();

private:
    // Waits up to timeout_ms (-1: as long as it takes) until the terminal
    // or a signal wakes the program; false when the time ran out first. A
    // terminal that has hung up ends the run as a hang-up does.
    bool wait(int timeout_ms);
    // Ends the program as a hang-up does when the terminal is gone (end of
    // input).
    [[noreturn]] static void input_lost();

    int fd_;
    std::string held_;
    int unread_ = 0;  // bytes known to have come beyond those held
    bool found_none_ = false;  // key_waiting found nothing, and nothing was read since
    bool delay_passed_ = false;
};

}  // namespace tallybox
