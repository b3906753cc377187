/*
 * Sends bytes through Printer to real files, a pseudo-terminal, FIFOs and shell commands, then
 * checks what arrived or which failure was raised. Output passes through write, flush at the end
 * of a statement and end_job at the end of a command: a file has its bytes after flush, while a
 * target starting with | gets them as one job at end_job. After a failure, abandon_job drops the
 * pending output so that the printer can be used again. The later tests let Printer choose between
 * a device and the print system's default queue, with scripts in the test's folder answering for
 * lpstat and lp.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "console/failure.h"
#include "platform/print_destination.h"
#include "support/fakes.h"
#include "temp_dir.h"

namespace tallybox {
namespace {

using namespace std::chrono_literals;
using testing::code_of;
using testing::TempDir;

// Prints one statement and ends the command, as the console does.
void print_job(Printer& printer, std::string_view bytes) {
    printer.write(bytes);
    printer.flush();
    printer.end_job();
}

class PrinterTest : public ::testing::Test {
protected:
    TempDir dir;
    // Only a path: the file appears when a test puts it or a Printer creates it. It is built from
    // dir, so dir must stay declared first.
    std::string out = dir.file("printer.out");
};

TEST_F(PrinterTest, FileTargetGetsEachStatementAppendedExactly) {
    dir.put("printer.out", "earlier\r\n");
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and be empty.
    const std::string odd("\0\xB0\xFF\r\n", 5);
    Printer printer(out);
    printer.write("NAME");
    printer.write(odd);
    EXPECT_EQ(dir.get("printer.out"), "earlier\r\n") << "nothing before the statement ends";
    printer.flush();
    EXPECT_EQ(dir.get("printer.out"), "earlier\r\nNAME" + odd);
    print_job(printer, "\x0C");
    EXPECT_EQ(dir.get("printer.out"), "earlier\r\nNAME" + odd + "\x0C");
}

TEST_F(PrinterTest, MissingFileIsCreated) {
    Printer printer(out);
    print_job(printer, "A\r\n");
    EXPECT_EQ(dir.get("printer.out"), "A\r\n");
}

TEST_F(PrinterTest, NothingIsOpenedOrRunWhenNothingIsPrinted) {
    std::string ran = dir.file("ran");
    Printer file(out);
    Printer command("|touch " + ran);
    // An empty write must not count as output: opening the file would create printer.out, and
    // running the command would create ran.
    for (Printer* p : {&file, &command}) {
        p->write("");
        p->flush();
        p->end_job();
    }
    EXPECT_FALSE(dir.exists("printer.out"));
    EXPECT_FALSE(dir.exists("ran"));
}

// A line printer's characters are code page 437 bytes, the system's own:
// a device gets them unchanged, and a CUPS queue, which expects UTF-8, gets
// them through iconv.
const std::string kCp437Page("CAF\x90 \xB0\xC4\xDB 1\xAB\r\n\x0C");
const std::string kUtf8Page("CAF\u00c9 \u2591\u2500\u2588 1\u00bd\r\n\x0C");

TEST_F(PrinterTest, DeviceGetsCodePage437Bytes) {
    // A pseudo-terminal plays the printer port: Printer opens the slave side by name and the test
    // reads from the master. O_NOCTTY keeps it from becoming the controlling terminal of the test
    // process.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string device = ::ptsname(master);
    int line = ::open(device.c_str(), O_RDWR | O_NOCTTY);  // a printer port passes bytes as they are
    ASSERT_GE(line, 0);
    // Raw mode belongs to the terminal, not to this descriptor, so it also holds for Printer's own
    // open. Without it the terminal could turn \n into \r\n. The descriptor stays open until after
    // the read, because on Linux a master whose last slave has closed can report an error.
    termios raw{};
    ::tcgetattr(line, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(line, TCSANOW, &raw);
    {
        Printer printer(device);
        print_job(printer, kCp437Page);
    }
    std::string got(64, '\0');
    ssize_t n = ::read(master, got.data(), got.size());
    // A failed read returns -1, which would become a huge size if cast unchecked.
    got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(got, kCp437Page);
    ::close(line);
    ::close(master);
}

TEST_F(PrinterTest, CupsQueueThroughIconvGetsUtf8) {
    Printer printer("|iconv -f CP437 -t UTF-8 | cat > '" + out + "'");
    print_job(printer, kCp437Page);
    EXPECT_EQ(dir.get("printer.out"), kUtf8Page);
}

TEST_F(PrinterTest, CommandTargetGetsEachCommandAsOneJob) {
    // Both redirections append, so a second run adds to the first, and the number of job lines
    // tells how often the command ran.
    Printer printer("|cat >> '" + out + "'; echo job >> '" + dir.file("jobs") + "'");
    printer.write("LINE 1\r\n");
    printer.flush();
    // Nine bytes with the zero in the middle: LINE is 4, the zero 1, the space and 2 are 2, and
    // \r\n is 2.
    const std::string second("LINE\0 2\r\n", 9);
    printer.write(second);
    printer.flush();
    // The shell would create printer.out as soon as it ran the command, so its absence shows that
    // two flushes have started nothing.
    EXPECT_FALSE(dir.exists("printer.out")) << "the job is handed over at the end of the command";
    printer.end_job();
    EXPECT_EQ(dir.get("printer.out"), "LINE 1\r\n" + second);
    print_job(printer, "NEXT\r\n");
    EXPECT_EQ(dir.get("printer.out"), "LINE 1\r\n" + second + "NEXT\r\n");
    EXPECT_EQ(dir.get("jobs"), "job\njob\n");
}

TEST_F(PrinterTest, LargeJobReachesACommand) {
    // 1 << 20 is 1048576 bytes, far more than a pipe holds by default on Linux (65536), so the job
    // can only go through while the command is reading.
    std::string big(1 << 20, 'p');
    Printer printer("|cat > '" + out + "'");
    print_job(printer, big);
    EXPECT_EQ(dir.get("printer.out"), big);
}

TEST_F(PrinterTest, CommandThatStopsReadingButSucceedsIsNoFault) {
    // head leaves after its first read, with most of the job unsent. The broken pipe must be
    // ignored, since the command's exit status of 0 decides.
    Printer printer("|head -c 1 > /dev/null");
    EXPECT_EQ(code_of([&] { print_job(printer, std::string(1 << 20, 'x')); }), 0);
}

TEST_F(PrinterTest, TargetThatCannotBeOpenedIsDeviceUnavailable) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The FIFO has no reader, so a plain blocking open would hang here; the failure must come at
    // once, from write. The last three targets name no command or no file at all.
    for (std::string target : {dir.file("missing/printer.out"), dir.file("fifo"), std::string("|"),
                               std::string("| "), std::string("")}) {
        Printer printer(target);
        EXPECT_EQ(code_of([&] { printer.write("x"); }), error::DeviceUnavailable) << '"' << target << '"';
    }
}

TEST_F(PrinterTest, FailingCommandIsDeviceFault) {
    // Four ways to fail: a nonzero exit, a program that does not exist, a redirection the shell
    // cannot open, and a shell that dies by a signal and so has no exit status.
    for (std::string command : {"|exit 3", "|/nonexistent/tallybox-print", "|cat > /nonexistent/dir/out",
                                "|kill -9 $$"}) {
        Printer printer(command);
        EXPECT_EQ(code_of([&] { print_job(printer, "x\r\n"); }), error::DeviceFault) << command;
    }
}

TEST_F(PrinterTest, FullDeviceIsOutOfPaper) {
    // On Linux /dev/full opens normally and refuses written bytes with "no space left", so the
    // failure shows at flush and not at write.
    Printer printer("/dev/full");
    printer.write("x\r\n");
    EXPECT_EQ(code_of([&] { printer.flush(); }), error::OutOfPaper);
}

TEST_F(PrinterTest, PrinterThatTakesNoBytesIsDeviceTimeout) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The reader must be there before the first write, or the open would fail as unavailable.
    // O_NONBLOCK lets this open return without waiting for a writer.
    int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    Printer device(dir.file("fifo"), 50ms);
    // More than the FIFO can hold, so flush stalls once it is full and the 50 ms run out.
    device.write(std::string(1 << 20, 'x'));
    EXPECT_EQ(code_of([&] { device.flush(); }), error::DeviceTimeout);
    ::close(reader);

    Printer stuck("|sleep 30", 50ms);
    EXPECT_EQ(code_of([&] { print_job(stuck, std::string(1 << 20, 'x')); }), error::DeviceTimeout);
    // This command takes its input at once, so no write stalls; here the wait for its end must run
    // out, long before the 30 seconds.
    Printer endless("|cat > /dev/null; sleep 30", 50ms, 50ms);
    EXPECT_EQ(code_of([&] { print_job(endless, "x"); }), error::DeviceTimeout);
}

TEST_F(PrinterTest, ReaderThatGoesAwayIsDeviceFaultNotADeadProgram) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Printer device(dir.file("fifo"));
    // This write opens the FIFO while the reader is still there. Closing the reader before it
    // would give DeviceUnavailable instead. The flush then meets a broken pipe, whose SIGPIPE
    // would by default end the test program.
    device.write("x");
    ::close(reader);
    EXPECT_EQ(code_of([&] { device.flush(); }), error::DeviceFault);
}

// The failure an operation raises: its code, the printer it names and
// what it tells the user to do; nothing when it succeeds.
template <class Operation>
std::optional<PrinterFailure> failure_of(Operation op) {
    // Other exceptions pass through and fail the test.
    try {
        op();
    } catch (const PrinterFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST_F(PrinterTest, FailureNamesThePrinterAndWhatToDo) {
    const std::string unset_remedy = "set TALLYBOX_PRINTER to a file, a device or |command";
    struct Case {
        std::string target;
        int code;
        std::string name, remedy;
    };
    // The second target is a folder, which cannot be opened for writing. An empty target has no
    // name to show, so the failure carries a sentence in its place.
    for (const Case& c : {Case{dir.file("missing/out"), error::DeviceUnavailable, dir.file("missing/out"), unset_remedy},
                          Case{dir.path().string(), error::DeviceUnavailable, dir.path().string(), unset_remedy},
                          Case{"", error::DeviceUnavailable, "TALLYBOX_PRINTER is empty", unset_remedy},
                          Case{"| ", error::DeviceUnavailable, "| ", unset_remedy},
                          Case{"|exit 3", error::DeviceFault, "|exit 3", "check that the command prints"},
                          Case{"/dev/full", error::OutOfPaper, "/dev/full", "load paper, or make room on the disk"}}) {
        Printer printer(c.target);
        std::optional<PrinterFailure> failure = failure_of([&] { print_job(printer, "x\r\n"); });
        // Must be an ASSERT, because the lines below dereference failure.
        ASSERT_TRUE(failure) << '"' << c.target << '"';
        EXPECT_EQ(failure->code, c.code) << c.target;
        EXPECT_EQ(failure->printer, c.name);
        EXPECT_EQ(failure->remedy, c.remedy);
    }
}

TEST_F(PrinterTest, AfterAnAbandonedJobTheNextOutputTriesAfresh) {
    // A FIFO with no reader cannot be opened; once a reader is there, it can.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    Printer device(dir.file("fifo"));
    EXPECT_EQ(code_of([&] { device.write("x"); }), error::DeviceUnavailable);
    // Drops the x that was refused, so the reader later gets AGAIN alone.
    device.abandon_job();
    int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    print_job(device, "AGAIN\r\n");
    std::string got(16, '\0');
    got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, got.data(), got.size()))));
    EXPECT_EQ(got, "AGAIN\r\n");
    ::close(reader);

    // A command's spooled job is dropped whole: the next job has only its own.
    Printer command("|cat >> '" + out + "'");
    command.write("LOST\r\n");
    command.abandon_job();
    print_job(command, "KEPT\r\n");
    EXPECT_EQ(dir.get("printer.out"), "KEPT\r\n");
}

TEST(PrintDestination, IsReadFromTheDefaultDestinationLine) {
    EXPECT_EQ(destination_in("system default destination: office\n"), "office");
    EXPECT_EQ(destination_in("system default destination: office"), "office");
    // This answer contains most of the wanted phrase but no colon and no name, so it must not be
    // taken for a destination.
    EXPECT_EQ(destination_in("no system default destination\n"), std::nullopt);
    EXPECT_EQ(destination_in("system default destination: \n"), std::nullopt);
    EXPECT_EQ(destination_in(""), std::nullopt);
}

// The machine's printer, with the print system's client tools replaced by
// scripts on PATH, so that what is run and what it gets can be read back.
class MachinePrinterTest : public PrinterTest {
protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer; a null pointer
        // cannot initialise a std::string.
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        ::setenv("PATH", (dir.path().string() + ":" + old_path_).c_str(), 1);
    }
    // Runs even when an ASSERT ends the test early, so a changed PATH does not reach the next
    // test.
    void TearDown() override { ::setenv("PATH", old_path_.c_str(), 1); }
    // A script on PATH under the given name.
    void tool(const std::string& name, const std::string& body) {
        // Calling this again with the same name replaces the script, which is how tests change the
        // print system's answer midway.
        dir.put(name, "#!/bin/sh\n" + body);
        ::chmod(dir.file(name).c_str(), 0755);
    }
    std::string device() const { return dir.file("lp0"); }

private:
    std::string old_path_;
};

TEST_F(MachinePrinterTest, TheDeviceComesFirstAndIsNeverCreated) {
    tool("lpstat", "echo 'system default destination: office'\n");
    tool("lp", "echo used > '" + dir.file("lp-used") + "'\n");
    // The device has to exist to be chosen; with both it and a queue on offer, lp must stay
    // unused.
    dir.put("lp0", "");
    Printer printer = Printer::machine_default(device());
    print_job(printer, kCp437Page);
    EXPECT_EQ(dir.get("lp0"), kCp437Page);
    EXPECT_FALSE(dir.exists("lp-used"));

    // Unlike a file given by name, a missing device is not created: that would collect the
    // printout in an ordinary file.
    Printer missing = Printer::machine_default(dir.file("lp1"));
    tool("lpstat", "echo 'no system default destination'\n");
    std::optional<PrinterFailure> failure = failure_of([&] { print_job(missing, "x"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, error::DeviceUnavailable);
    EXPECT_EQ(failure->printer, dir.file("lp1"));
    EXPECT_FALSE(dir.exists("lp1"));
}

TEST_F(MachinePrinterTest, WithoutTheDeviceTheDefaultDestinationGetsOneUtf8JobPerCommand) {
    // lpstat answers in the C locale whatever the user's language.
    tool("lpstat", "[ \"$LC_ALL\" = C ] && [ \"$1\" = -d ] && echo 'system default destination: office'\n");
    // printf repeats its format for each argument, so lp -d office logs -d|office| and the echo
    // ends the line. One line in lp-args is therefore one job.
    tool("lp", "printf '%s|' \"$@\" >> '" + dir.file("lp-args") + "'\ncat >> '" + out + "'\necho >> '" +
                   dir.file("lp-args") + "'\n");
    Printer printer = Printer::machine_default(device());
    printer.write("CAF\x90 ");
    printer.flush();
    printer.write("\xAB\r\n\x0C");
    printer.flush();
    EXPECT_FALSE(dir.exists("printer.out")) << "the job goes at the end of the command";
    printer.end_job();
    print_job(printer, "NEXT\r\n");
    EXPECT_EQ(dir.get("printer.out"), "CAF\u00c9 \u00bd\r\n\x0CNEXT\r\n");
    EXPECT_EQ(dir.get("lp-args"), "-d|office|\n-d|office|\n");
    EXPECT_FALSE(dir.exists("lp0"));

    // The queue is already chosen, so only lp's exit status changes, and the failure names the
    // command that was run.
    tool("lp", "exit 1\n");
    std::optional<PrinterFailure> failure = failure_of([&] { print_job(printer, "x"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, error::DeviceFault);
    EXPECT_EQ(failure->printer, "lp -d office");
    EXPECT_EQ(failure->remedy, "lpstat -p office shows the queue");
}

TEST_F(MachinePrinterTest, TheChoiceIsMadeOnceAtTheFirstOutput) {
    tool("lpstat", "echo 'no system default destination'\n");
    Printer printer = Printer::machine_default(device());
    // Changed after the printer was made: had machine_default asked already, FIRST would find no
    // printer.
    tool("lpstat", "echo 'system default destination: office'\n");
    tool("lp", "cat >> '" + out + "'\n");
    print_job(printer, "FIRST\r\n");  // chosen now, not when made
    tool("lpstat", "echo 'no system default destination'\n");
    // Now a new choice would take the device, and lpstat no longer names a queue; SECOND must
    // still follow FIRST to lp.
    dir.put("lp0", "");
    print_job(printer, "SECOND\r\n");
    EXPECT_EQ(dir.get("printer.out"), "FIRST\r\nSECOND\r\n");
    EXPECT_EQ(dir.get("lp0"), "");
}

// A machine without a printer at one printout may have one at the next.
TEST_F(MachinePrinterTest, APrinterFoundLaterTakesTheNextPrintout) {
    tool("lpstat", "echo 'no system default destination'\n");
    tool("lp", "cat >> '" + out + "'\n");
    Printer printer = Printer::machine_default(device());
    EXPECT_EQ(code_of([&] { print_job(printer, "LOST\r\n"); }), error::DeviceUnavailable);
    // A failed search is not kept as the choice. After this call the next output asks lpstat
    // again, and LOST is gone.
    printer.abandon_job();
    tool("lpstat", "echo 'system default destination: office'\n");
    print_job(printer, "NEXT\r\n");
    EXPECT_EQ(dir.get("printer.out"), "NEXT\r\n");
}

TEST_F(MachinePrinterTest, NoPrintSystemClientMeansNoPrinter) {
    ::setenv("PATH", dir.path().string().c_str(), 1);  // no lpstat anywhere
    // With neither lp0 nor an lpstat to run, the failure must be the same as for a machine without
    // a printer.
    Printer printer = Printer::machine_default(device());
    EXPECT_EQ(code_of([&] { print_job(printer, "x"); }), error::DeviceUnavailable);
}

}  // namespace
}  // namespace tallybox
