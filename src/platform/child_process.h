#pragma once
// A program the printer runs: a print command or the print system's own
// tools. It is started from an argument vector, never through a shell of
// the program's making, and it never writes on the program's screen.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tallybox {

class ChildProcess {
public:
    // Starts argv[0], looked up on PATH when it holds no "/", with its
    // standard input from `input` and its standard output to `output`
    // (/dev/null for -1); standard error goes to /dev/null. extra_env is
    // added to the program's environment, replacing a variable of the same
    // name. Nothing when the program cannot be started.
    static std::optional<ChildProcess> start(const std::vector<std::string>& argv, int input, int output,
                                             const std::vector<std::string>& extra_env = {});

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A program still running is stopped.
    ~ChildProcess();

    // Waits for the program to end; its wait status, or nothing when it has
    // not ended within the timeout (it is then stopped).
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // Stops the program and reaps it.
    void stop();

    // Whether a wait status is that of a program that exited with 0.
    static bool succeeded(int status);

private:
    ChildProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    void reap(int& status);

    pid_t pid_;
    int pidfd_;  // readable once the program has ended, so that waits can have a limit
    bool reaped_ = false;
};

}  // namespace tallybox
