#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace tallybox::signals {
namespace {

// Signals from outside ask the program to end. The handler only records
// the first of them and wakes the key wait through a pipe; the program
// notices it there, where it is safe to unwind, and writes what it holds
// before it gives the terminal back. A later signal is recorded and
// ignored, so that it cannot cut short the writing of that work.
const int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction g_previous[std::size(kEndingSignals)];
volatile sig_atomic_t g_ending_signal = 0;
volatile sig_atomic_t g_wake_fd = -1;  // the pipe's write end
int g_wake_in = -1;                    // the pipe's read end

void on_ending_signal(int sig) {
    int saved_errno = errno;
    if (g_ending_signal == 0) g_ending_signal = sig;
    if (g_wake_fd >= 0) {
        ssize_t ignored = ::write(g_wake_fd, "", 1);  // a full pipe wakes the wait already
        (void)ignored;
    }
    errno = saved_errno;
}

// Blocks the ending signals while the handler's data changes.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kEndingSignals) sigaddset(&set, sig);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

}  // namespace

bool watch() {
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    g_wake_in = wake[0];
    g_wake_fd = wake[1];
    g_ending_signal = 0;
    // Restarted system calls: a signal never makes a write of the
    // program's files fail half-way; only the key wait's poll returns.
    struct sigaction action{};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &action, &g_previous[i]);
    return true;
}

void unwatch() {
    if (g_wake_in < 0) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    ::close(g_wake_fd);
    g_wake_fd = -1;
    ::close(g_wake_in);
    g_wake_in = -1;
}

int wake_descriptor() { return g_wake_in; }

void woken() {
    char drained[64];
    while (::read(g_wake_in, drained, sizeof drained) > 0) {
    }
}

int ending_signal() { return g_ending_signal; }

void record_hang_up() {
    SignalsHeld held;
    if (g_ending_signal == 0) g_ending_signal = SIGHUP;
}

}  // namespace tallybox::signals
