#pragma once
// A shell in a detached tmux pane of its own, on a tmux server of its own,
// for driving the real program the way a user at a terminal does.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace tallybox::e2e {

// The output and exit status of a command run without a shell.
struct Ran {
    int status = -1;
    std::string out;
};

// With capture off, the output goes to /dev/null: a command that leaves a
// server behind would otherwise keep the pipe open for ever.
inline Ran run(const std::vector<std::string>& args, bool capture = true) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture)
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    Ran ran;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) ran.out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (spawned != 0) return ran;
    int status;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ran.status = WEXITSTATUS(status);
    return ran;
}

// Quotes a word for the shell.
inline std::string shell_quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class TmuxSession {
public:
    static constexpr const char* kPrompt = "tbsh$";
    static constexpr std::chrono::seconds kPatience{5};

    // A pane of the given size with a shell whose prompt is kPrompt, and
    // TALLYBOX_PRINTER naming printer_file() in a fresh folder; the state
    // folder for rescue files is state_folder(), never the user's own. The
    // locale is C.UTF-8: tmux takes what its panes write as UTF-8.
    TmuxSession(const std::string& name, int columns = 80, int rows = 25) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallybox-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        // The server's socket lives in the folder, so that nothing is left
        // behind and a user's own tmux is never touched.
        socket_ = folder_ + "/tmux-" + name.substr(0, 40);
        std::replace(socket_.begin() + static_cast<long>(folder_.size()) + 1, socket_.end(), '/', '-');
        std::string shell = "cd " + shell_quoted(folder_) + " && exec env LC_ALL=C.UTF-8 PS1='" + kPrompt +
                            " ' TALLYBOX_PRINTER=" + shell_quoted(printer_file()) +
                            " XDG_STATE_HOME=" + shell_quoted(folder_ + "/state") + " sh";
        started_ = tmux({"start-server", ";", "set-option", "-g", "status", "off", ";", "set-option", "-g",
                         "default-terminal", "tmux-256color", ";", "new-session", "-d", "-s", "main", "-x",
                         std::to_string(columns), "-y", std::to_string(rows), shell},
                        false)
                       .status == 0;
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession() {
        tmux({"kill-server"});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool started() const { return started_; }
    // The folder the shell starts in: the program's current directory.
    const std::string& folder() const { return folder_; }
    std::string printer_file() const { return folder_ + "/printer.out"; }
    std::string state_folder() const { return folder_ + "/state/tallybox"; }
    // A file of the folder the shell and the program run in.
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    Ran tmux(std::vector<std::string> args, bool capture = true) const {
        args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
        return run(args, capture);
    }
    // Types text literally, then presses Enter when asked.
    void type(const std::string& text, bool enter = false) const {
        tmux({"send-keys", "-t", "main", "-l", text});
        if (enter) press("Enter");
    }
    // Presses a key by its tmux name (Enter, F1, C-c).
    void press(const std::string& key) const { tmux({"send-keys", "-t", "main", key}); }
    // Sends bytes to the program exactly as given, in one go, the way a
    // terminal sends the sequence of a key.
    void send_bytes(std::string_view bytes) const {
        std::vector<std::string> args{"send-keys", "-t", "main", "-H"};
        for (unsigned char b : bytes) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            args.emplace_back(hex);
        }
        tmux(args);
    }

    // The pane's lines as shown, without trailing blanks.
    std::vector<std::string> screen() const {
        std::vector<std::string> lines;
        std::istringstream in(tmux({"capture-pane", "-p", "-t", "main"}).out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string screen_text() const {
        std::string text;
        for (const std::string& line : screen()) text += line + "\n";
        return text;
    }
    // The cursor as column and line, 0-based.
    std::pair<int, int> cursor() const {
        std::istringstream in(tmux({"display-message", "-p", "-t", "main", "#{cursor_x} #{cursor_y}"}).out);
        std::pair<int, int> at{-1, -1};
        in >> at.first >> at.second;
        return at;
    }

    // Polls the screen until ready holds, for at most kPatience.
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& ready) const {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            if (ready(screen())) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    bool wait_for_line(const std::string& text) const {
        return wait_for([&](const std::vector<std::string>& lines) { return line_index(lines, text) >= 0; });
    }

    // The last line that contains text, or -1.
    static int line_index(const std::vector<std::string>& lines, const std::string& text) {
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            if (lines[i].find(text) != std::string::npos) return i;
        return -1;
    }

    // The last line that starts with text, or -1.
    static int line_starting(const std::vector<std::string>& lines, const std::string& text) {
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            if (lines[i].rfind(text, 0) == 0) return i;
        return -1;
    }

    // The process the shell in the pane is running in the foreground, or 0.
    pid_t shell_child() const {
        pid_t shell = std::atoi(tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"}).out.c_str());
        DIR* proc = ::opendir("/proc");
        pid_t found = 0;
        while (dirent* e = proc ? ::readdir(proc) : nullptr) {
            std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            char state;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == shell) found = std::atoi(e->d_name);
        }
        if (proc) ::closedir(proc);
        return found;
    }

private:
    std::string folder_;
    std::string socket_;
    bool started_ = false;
};

}  // namespace tallybox::e2e
