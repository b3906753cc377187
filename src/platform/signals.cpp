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

// Job control: SIGTSTP and SIGCONT are recorded the same way, and the key
// wait stops the program or repaints the terminal.
struct sigaction g_previous_stop, g_previous_continue;
bool g_watching_stop = false;
volatile sig_atomic_t g_stop_asked = 0;
volatile sig_atomic_t g_continued = 0;

// A change of the terminal's size is recorded the same way.
struct sigaction g_previous_resize;
volatile sig_atomic_t g_resized = 0;

void wake() {
    if (g_wake_fd >= 0) {
        ssize_t ignored = ::write(g_wake_fd, "", 1);  // a full pipe wakes the wait already
        (void)ignored;
    }
}

void on_ending_signal(int sig) {
    int saved_errno = errno;
    if (g_ending_signal == 0) g_ending_signal = sig;
    wake();
    errno = saved_errno;
}

void on_job_control_signal(int sig) {
    int saved_errno = errno;
    if (sig == SIGTSTP)
        g_stop_asked = 1;
    else if (sig == SIGWINCH)
        g_resized = 1;
    else
        g_continued = 1;
    wake();
    errno = saved_errno;
}

// Blocks the watched signals while the handlers' data changes.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kEndingSignals) sigaddset(&set, sig);
        sigaddset(&set, SIGTSTP);
        sigaddset(&set, SIGCONT);
        sigaddset(&set, SIGWINCH);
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

    g_stop_asked = 0;
    g_continued = 0;
    g_resized = 0;
    struct sigaction job{};
    job.sa_handler = on_job_control_signal;
    job.sa_flags = SA_RESTART;
    sigemptyset(&job.sa_mask);
    sigaddset(&job.sa_mask, SIGTSTP);
    sigaddset(&job.sa_mask, SIGCONT);
    sigaddset(&job.sa_mask, SIGWINCH);
    // A program started with SIGTSTP ignored runs where nothing could
    // continue it: it keeps ignoring it, and is never stopped.
    sigaction(SIGTSTP, nullptr, &g_previous_stop);
    g_watching_stop = g_previous_stop.sa_handler != SIG_IGN;
    if (g_watching_stop) sigaction(SIGTSTP, &job, nullptr);
    sigaction(SIGCONT, &job, &g_previous_continue);
    sigaction(SIGWINCH, &job, &g_previous_resize);
    return true;
}

void unwatch() {
    if (g_wake_in < 0) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    if (g_watching_stop) sigaction(SIGTSTP, &g_previous_stop, nullptr);
    sigaction(SIGCONT, &g_previous_continue, nullptr);
    sigaction(SIGWINCH, &g_previous_resize, nullptr);
    g_watching_stop = false;
    ::close(g_wake_fd);
    g_wake_fd = -1;
    ::close(g_wake_in);
    g_wake_in = -1;
}

int wake_descriptor() { return g_wake_in; }

void empty_wake_pipe() {
    char drained[64];
    while (::read(g_wake_in, drained, sizeof drained) > 0) {
    }
}

int ending_signal() { return g_ending_signal; }

void record_hang_up() {
    SignalsHeld held;
    if (g_ending_signal == 0) g_ending_signal = SIGHUP;
}

JobControl job_control() {
    // Asked before every key: nothing recorded is the rule, and needs no
    // signals held. One that comes after this look has woken the key wait
    // and is taken at the next.
    if (g_stop_asked == 0 && g_continued == 0) return JobControl::None;
    SignalsHeld held;
    if (g_stop_asked != 0) {
        g_stop_asked = 0;
        return JobControl::Stop;
    }
    if (g_continued != 0) {
        g_continued = 0;
        return JobControl::Repaint;
    }
    return JobControl::None;
}

bool resized() {
    if (g_resized == 0) return false;
    SignalsHeld held;
    g_resized = 0;
    return true;
}

void stop_program() {
    struct sigaction stop{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction watched;
    sigaction(SIGTSTP, &stop, &watched);
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &set, &old);
    // The program stops here, and goes on when continued.
    ::kill(::getpid(), SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &watched, nullptr);
    // The SIGCONT that continued it: the caller repaints in any case.
    SignalsHeld held;
    g_continued = 0;
}

bool suspend_from(int terminal_fd) {
    if (!g_watching_stop) return false;
    const pid_t foreground = ::tcgetpgrp(terminal_fd);  // fails on a terminal that is not the program's own
    if (foreground <= 0) return false;
    return ::kill(-foreground, SIGTSTP) == 0;
}

}  // namespace tallybox::signals
