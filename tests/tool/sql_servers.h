#pragma once
// Shell commands of a test's own making, and a PostgreSQL server of its
// own, for loading the SQL text where psql and sqlite3 are installed.

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tallybox::testing {

struct CommandRun {
    int status = -1;
    std::string out;
};

// A shell command of the test's own making (paths of its own folder only).
inline CommandRun run(const std::string& command) {
    CommandRun r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.find('\n', pos), text.size());
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// A path of the test's own folder as one shell word (it holds no single quote).
inline std::string shell_word(const std::string& word) { return "'" + word + "'"; }

inline bool installed(const std::string& program) { return run("command -v " + program + " >/dev/null").status == 0; }

// A PostgreSQL server of the test's own: a cluster in the test's folder,
// listening on a socket there only, run by an ordinary user (the server
// refuses the superuser), stopped when the test ends.
class PrivateServer {
public:
    explicit PrivateServer(const std::filesystem::path& dir) : dir_(dir.string()) {
        // Debian keeps the server's programs in a folder per major version;
        // the newest is taken, else whatever the PATH finds.
        std::error_code ignored;
        int newest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            int version = std::atoi(entry.path().filename().c_str());
            if (version > newest && std::filesystem::exists(entry.path() / "bin/initdb")) {
                newest = version;
                bin_ = (entry.path() / "bin/").string();
            }
        }
        if (bin_.empty() && !installed("initdb")) return;
        if (::geteuid() == 0) {
            if (!installed("runuser") || ::getpwnam("nobody") == nullptr) return;
            as_user_ = "runuser -u nobody -- ";
            if (run("chown -R nobody " + shell_word(dir_)).status != 0) return;
        }
        CommandRun init = as("initdb --no-sync --auth=trust --username=tallybox --encoding=UTF8 --no-locale -D " +
                             shell_word(dir_ + "/data"));
        if (init.status != 0) {
            problem_ = "initdb failed: " + init.out;
            return;
        }
        CommandRun start = as("pg_ctl -w -D " + shell_word(dir_ + "/data") + " -l " + shell_word(dir_ + "/log") +
                              " -o \"-k " + dir_ + " -c listen_addresses= -F\" start");
        if (start.status != 0) {
            problem_ = "pg_ctl start failed: " + start.out;
            return;
        }
        running_ = true;
    }
    ~PrivateServer() {
        if (running_) as("pg_ctl -w -m immediate -D " + shell_word(dir_ + "/data") + " stop");
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool running() const { return running_; }
    const std::string& problem() const { return problem_; }

    // psql on a database of the server; environment, such as
    // "PGCLIENTENCODING=LATIN1", stands before it.
    CommandRun psql(const std::string& arguments, const std::string& database = "postgres",
                    const std::string& environment = "") {
        // Notices (a metadata table that a list loaded before made already)
        // are no errors; warnings and errors are still shown.
        return as("psql -X -q -v ON_ERROR_STOP=1 -h " + shell_word(dir_) + " -U tallybox -d " + database +
                      " -c 'SET client_min_messages = warning' " + arguments,
                  environment);
    }

private:
    // In the server's own folder: the user the server runs as may not be
    // let into the folder the tests were started in (a private home).
    CommandRun as(const std::string& command, const std::string& environment = "") {
        return run("cd " + shell_word(dir_) + " && " + as_user_ + (environment.empty() ? "" : "env " + environment + " ") +
                   bin_ + command);
    }

    std::string dir_;
    std::string bin_;
    std::string as_user_;
    std::string problem_;
    bool running_ = false;
};

}  // namespace tallybox::testing
