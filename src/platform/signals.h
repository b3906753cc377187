#pragma once
// Signals from outside while the program holds the terminal. The handler
// only records what came and wakes the key wait through a pipe; the key
// wait acts on it there, where it is safe to unwind.

namespace tallybox::signals {

// Takes over the signals that ask the program to end; false (and nothing
// taken) when no pipe can be had to wake the key wait with.
[[nodiscard]] bool watch();
// Gives every signal back the action it had before watch() and closes the
// pipe. Nothing happens when the signals are not watched.
void unwatch();

// The descriptor that turns readable when a signal has come, for the key
// wait to watch beside the keyboard.
int wake_descriptor();
// Empties the pipe once the key wait has woken on it.
void woken();

// The signal that asked the program to end, or 0.
int ending_signal();
// Takes a lost terminal for a hang-up, unless a signal asked the program to
// end first.
void record_hang_up();

}  // namespace tallybox::signals
