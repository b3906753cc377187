#pragma once
// Signals from outside while the program holds the terminal. The handler
// only records what came and wakes the key wait through a pipe; the key
// wait acts on it there, where it is safe to unwind.

namespace tallybox::signals {

// Takes over the signals that ask the program to end, those of job
// control (SIGTSTP, unless the program was started with it ignored, and
// SIGCONT) and the terminal's change of size (SIGWINCH); false (and
// nothing taken) when no pipe can be had to wake the key wait with.
[[nodiscard]] bool watch();
// Gives every signal back the action it had before watch() and closes the
// pipe. Nothing happens when the signals are not watched.
void unwatch();

// The descriptor that turns readable when a signal has come, for the key
// wait to watch beside the keyboard.
int wake_descriptor();
// Empties the pipe once the key wait has woken on it.
void empty_wake_pipe();

// The signal that asked the program to end, or 0.
int ending_signal();
// Takes a lost terminal for a hang-up, unless a signal asked the program to
// end first.
void record_hang_up();

// What job control asks of the key wait, each time once: to stop (SIGTSTP
// came), or to make the terminal the program's again and repaint it (SIGCONT
// came, after a SIGSTOP that no program can catch).
enum class JobControl { None, Stop, Repaint };
JobControl job_control();

// Whether the terminal's size changed (SIGWINCH came) since the last look.
bool resized();

// Stops the program as SIGTSTP by itself would, and returns once it is
// continued; at once where no shell can continue it (a process group that
// has none).
void stop_program();

// The terminal's suspend character typed on the program's controlling
// terminal: SIGTSTP to its foreground process group, as the terminal sends
// when it reads its own modes. False, and nothing sent, where there is no
// job control: on another terminal, or when SIGTSTP is not watched.
bool suspend_from(int terminal_fd);

}  // namespace tallybox::signals
