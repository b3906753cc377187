// The real program with TALLYBOX_PRINTER unset on a machine whose printer is
// the print system's default destination: a scheduler of the test's own, with
// a private configuration, socket and spool folder, and one raw queue whose
// backend writes each job to a file of its own. PRINT reaches the queue as one
// job per command, in UTF-8.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScheduler = "/usr/sbin/cupsd";
constexpr const char* kQueue = "tallybox-test";

// Whether a program is on PATH.
bool installed(const std::string& program) { return run({"sh", "-c", "command -v " + program}).status == 0; }

void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms(0644)) {
    std::ofstream(path) << text;
    fs::permissions(path, perms);
}

// A scheduler that only this test talks to, through a socket in its folder.
// Its jobs go to files named job.N in the folder, N being the job's number.
class PrintSystem {
public:
    explicit PrintSystem(const fs::path& folder) : folder_(folder) {
        for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp", "bin/backend"})
            fs::create_directories(folder_ / sub);
        // The scheduler's own helpers, and a backend of the test's making in
        // place of the real ones. Owned by the user and closed to others, it
        // runs as that user, root included.
        for (const auto& entry : fs::directory_iterator("/usr/lib/cups"))
            if (entry.path().filename() != "backend") fs::create_symlink(entry.path(), folder_ / "bin" / entry.path().filename());
        write_file(folder_ / "bin/backend/jobfile",
                   "#!/bin/sh\n"
                   "[ $# -eq 0 ] && exit 0\n"
                   "out=\"${DEVICE_URI#jobfile:}.$1\"\n"
                   "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n",
                   fs::perms(0700));
        write_file(folder_ / "cupsd.conf", "Listen " + socket() +
                                               "\nBrowsing No\nWebInterface No\nLogLevel warn\n"
                                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                               "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                               "    Allow all\n  </Limit>\n</Policy>\n");
        const std::string f = folder_.string();
        write_file(folder_ / "cups-files.conf", "ServerRoot " + f + "/conf\nRequestRoot " + f + "/spool\nCacheDir " +
                                                    f + "/cache\nStateDir " + f + "/state\nTempDir " + f +
                                                    "/tmp\nServerBin " + f + "/bin\nErrorLog " + f +
                                                    "/log/error_log\nAccessLog " + f + "/log/access_log\nPageLog " +
                                                    f + "/log/page_log\nSandboxing Relaxed\n");
        std::vector<std::string> args{kScheduler, "-f", "-c", f + "/cupsd.conf", "-s", f + "/cups-files.conf"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (f + "/log/cupsd.out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, kScheduler, &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    PrintSystem(const PrintSystem&) = delete;
    PrintSystem& operator=(const PrintSystem&) = delete;
    // The scheduler is stopped, and killed when it does not stop in time.
    ~PrintSystem() {
        if (pid_ == 0) return;
        ::kill(pid_, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string socket() const { return (folder_ / "cups.sock").string(); }
    // A print system client command, talking to this scheduler.
    Ran client(std::vector<std::string> args) const {
        args.insert(args.begin(), {"env", "CUPS_SERVER=" + socket()});
        return run(args);
    }
    // Waits until the scheduler answers.
    bool ready() const {
        if (pid_ == 0) return false;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (client({"lpstat", "-r"}).status != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    // A raw queue whose jobs go to job.N files, made the default destination.
    // A scheduler that has only just started may still turn a request away,
    // so each step is asked again for a while.
    bool add_default_queue() const {
        return settled({"lpadmin", "-p", kQueue, "-E", "-v", "jobfile:" + (folder_ / "job").string()}) &&
               settled({"lpadmin", "-d", kQueue});
    }
    bool settled(const std::vector<std::string>& args) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (client(args).status != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    // The job files written so far, by job number.
    std::vector<std::string> jobs() const {
        std::vector<std::string> found;
        for (int n = 1; fs::exists(folder_ / ("job." + std::to_string(n))); ++n)
            found.push_back(content_of((folder_ / ("job." + std::to_string(n))).string()).value_or(""));
        return found;
    }
    std::string log() const {
        return content_of((folder_ / "log/cupsd.out").string()).value_or("") +
               content_of((folder_ / "log/error_log").string()).value_or("");
    }

private:
    fs::path folder_;
    pid_t pid_ = 0;
};

class PrintSystemTest : public ProgramTest {};

TEST_F(PrintSystemTest, PrintReachesTheDefaultDestinationAsOneUtf8JobPerCommand) {
    if (!fs::exists(kScheduler)) GTEST_SKIP() << "cupsd is not installed (Debian package cups)";
    for (const char* client : {"lp", "lpstat", "lpadmin"})
        if (!installed(client)) GTEST_SKIP() << client << " is not installed (Debian package cups-client)";
    if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this machine has /dev/lp0, which comes first";
    PrintSystem cups(tmux.file("print-system"));
    ASSERT_TRUE(cups.ready()) << cups.log();
    ASSERT_TRUE(cups.add_default_queue()) << cups.log();
    ASSERT_NE(cups.client({"lpstat", "-d"}).out.find(kQueue), std::string::npos);

    // Only the scheduler's default counts, not one of the user's own settings.
    start("-u TALLYBOX_PRINTER -u LPDEST -u PRINTER HOME=" + shell_quoted(tmux.folder()) +
          " CUPS_SERVER=" + shell_quoted(cups.socket()));
    expect_start_up_screen();
    tmux.type("1");
    ASSERT_TRUE(tmux.wait_for_line("Enter TITLE OF FILE?")) << tmux.screen_text();
    tmux.type("CAFES", true);
    tmux.type("NAME,A", true);
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line("(COMMAND):")) << tmux.screen_text();
    tmux.type("ADD", true);
    ASSERT_TRUE(tmux.wait_for_line("NAME      ,A:")) << tmux.screen_text();
    tmux.type("CAF\u00c9 \u00bd", true);
    ASSERT_TRUE(tmux.wait_for_line("( 2 )")) << tmux.screen_text();
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line("RECORDS ADDED")) << tmux.screen_text();
    for (int print = 1; print <= 2; ++print) {
        tmux.type("PRINT", true);
        ASSERT_TRUE(tmux.wait_for_line("Enter MODE: A(ALL), O(ONE), R(RANGE)")) << tmux.screen_text();
        tmux.type("A", true);
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& lines) {
            return TmuxSession::line_starting(lines, "(COMMAND):") > TmuxSession::line_index(lines, "( 1 )");
        })) << tmux.screen_text();
    }
    EXPECT_EQ(TmuxSession::line_starting(tmux.screen(), "** PRINTER"), -1) << tmux.screen_text();
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0");

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cups.jobs().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time for a third job that should not come
    std::vector<std::string> jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 2u) << "one job per PRINT\n" << cups.log();
    for (const std::string& job : jobs)
        EXPECT_EQ(job, "\r\n( 1 )\r\nNAME      : CAF\u00c9 \u00bd\r\n\r\n\r\n") << "the whole printout, in UTF-8";
}

}  // namespace
}  // namespace tallybox::e2e
