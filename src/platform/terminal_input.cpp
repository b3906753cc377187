/*
 * Gathers typed bytes in held_ until the caller takes them, and sleeps in poll when there are
 * none. The count from FIONREAD is kept in unread_, so a burst of keys needs one query rather than
 * one per byte. wait refreshes that count, and a lost terminal leaves it as an EndingSignal
 * exception.
 */
#include "platform/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <utility>

#include "console/failure.h"
#include "platform/signals.h"

namespace tallybox {

void TerminalInput::take(std::size_t bytes) {
    held_.erase(0, bytes);
    delay_passed_ = false;
}

bool TerminalInput::key_waiting() {
    if (!held_.empty() || unread_ > 0 || (::ioctl(fd_, FIONREAD, &unread_) == 0 && unread_ > 0)) return true;
    found_none_ = true;
    return false;
}

bool TerminalInput::read_waiting_byte() {
    found_none_ = false;
    if (unread_ <= 0 && (::ioctl(fd_, FIONREAD, &unread_) != 0 || unread_ <= 0)) {
        unread_ = 0;
        return false;
    }
    char byte;
    ssize_t got = ::read(fd_, &byte, 1);
    if (got != 1) {
        // Drops the count, so that the next call asks the terminal again instead of relying on a
        // stale number.
        unread_ = 0;
        return false;
    }
    --unread_;
    held_.push_back(byte);
    return true;
}

bool TerminalInput::read_or_wait() {
    if (!std::exchange(found_none_, false) && read_waiting_byte()) return true;
    wait(-1);
    return false;
}

void TerminalInput::wait_for_rest() {
    // A signal also makes wait return true, so the delay counts as passed only after a full
    // timeout without any wake-up.
    if (!read_waiting_byte() && !wait(kEscapeDelayMs)) delay_passed_ = true;
}

bool TerminalInput::wait(int timeout_ms) {
    pollfd watched[] = {{fd_, POLLIN, 0}, {signals::wake_descriptor(), POLLIN, 0}};
    int ready = ::poll(watched, std::size(watched), timeout_ms);
    if (ready < 0) {
        if (errno != EINTR) input_lost();
        return true;  // a signal came: a resize, say
    }
    if (ready == 0) return false;
    if (watched[1].revents != 0) signals::empty_wake_pipe();
    // Readable with nothing to read is the end of input.
    short terminal = watched[0].revents;
    if ((terminal & (POLLHUP | POLLERR | POLLNVAL)) != 0) input_lost();
    if ((terminal & POLLIN) == 0) return true;
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0) return true;
    // poll reports end of input as readable, so zero waiting bytes here means the terminal is
    // gone.
    if (waiting == 0) input_lost();
    unread_ = waiting;
    return true;
}

void TerminalInput::input_lost() {
    signals::record_hang_up();
    throw EndingSignal{};
}

}  // namespace tallybox
