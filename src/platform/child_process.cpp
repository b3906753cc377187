/*
 * Starts a program with its standard streams on given descriptors or /dev/null, and collects its
 * exit status. The object from start owns the child: wait collects it or kills it at the timeout,
 * and the destructor kills and collects one still outstanding. reaped_ ties these together: once
 * it is set the system may give the pid to another process, so wait and stop return without
 * touching it.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace tallybox {

namespace {

// The program's environment with the extra variables in place of their
// namesakes.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view var(*e);
        bool replaced = false;
        // Names are compared with their "=", so an extra "PATH=/x" replaces "PATH=/bin" but leaves
        // "PATHS=1" alone.
        for (const std::string& x : extra)
            if (var.substr(0, var.find('=') + 1) == std::string_view(x).substr(0, x.find('=') + 1)) replaced = true;
        if (!replaced) env.emplace_back(var);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Pointers to the strings, ending with a null pointer, as exec wants them.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv, int input, int output,
                                                const std::vector<std::string>& extra_env) {
    if (argv.empty()) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment_with(extra_env);
    // These pointers lead into args and env, which must stay alive and unchanged until the spawn
    // call returns.
    std::vector<char*> arg_pointers = pointers_to(args);
    std::vector<char*> env_pointers = pointers_to(env);
    pid_t pid;
    int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    return ChildProcess(pid, static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), reaped_(other.reaped_) {
    // Leaves the moved-from object with nothing to kill or close, so its destructor does not end
    // the child now owned here.
    other.pidfd_ = -1;
    other.reaped_ = true;
}

ChildProcess::~ChildProcess() {
    stop();
    if (pidfd_ >= 0) ::close(pidfd_);
}

void ChildProcess::reap(int& status) {
    while (::waitpid(pid_, &status, 0) < 0) {
        // An interrupted wait is repeated; after another error no status exists, so -1 stands for
        // it and the child still counts as reaped.
        if (errno != EINTR) {
            status = -1;
            break;
        }
    }
    reaped_ = true;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (reaped_) return std::nullopt;
    // A pidfd becomes readable when the child exits, which lets poll apply the timeout. Without
    // one, the call blocks in waitpid until the child ends.
    if (pidfd_ >= 0) {
        pollfd p{pidfd_, POLLIN, 0};
        int ready;
        do ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
        while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            stop();
            return std::nullopt;
        }
    }
    int status = 0;
    reap(status);
    return status;
}

// SIGKILL cannot be caught or ignored, so the blocking reap that follows gets its status and
// leaves no zombie.
void ChildProcess::stop() {
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    int status;
    reap(status);
}

// Exit code 0 alone counts: code 3, death by a signal and reap's -1 all give false.
bool ChildProcess::succeeded(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace tallybox
