// Whole runs on real devices that misbehave: a print command that ends
// early, a printer that takes no byte and a data file far too large to be
// one. Neither may hang the program or fill its memory, and no record is
// lost on the way: a printer failure ends the printout, and the run goes on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/disk_files.h"
#include "platform/printer.h"
#include "commands/program.h"
#include "support/scripted_session.h"
#include "support/test_console.h"
#include "temp_dir.h"

namespace tallybox::testing {
namespace {

using namespace std::chrono_literals;

std::string screen_text(Console& console) {
    std::string text;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) text += console.grid().trimmed_line(n) + "\n";
    return text;
}

// A new file with one record, then PRINT of all records, and a command
// prompt to come back to.
std::vector<Key> print_one_record() {
    return typed("1T\rNAME,A\r") + std::vector<Key>{F10} + typed("ADD\rSMITH\r") + std::vector<Key>{F10} +
           typed("PRINT\rA\r");
}

// The run goes on past the failure to the prompt, where the keys run out.
void expect_back_at_the_prompt(Session& session, Console& console, const std::string& line) {
    EXPECT_THROW(run_session(session), KeysExhausted);
    std::string screen = screen_text(console);
    std::size_t at = screen.find(line);
    ASSERT_NE(at, std::string::npos) << screen;
    EXPECT_NE(screen.find("(COMMAND):", at), std::string::npos) << screen;
    EXPECT_EQ(session.store.records[1], "SMITH~") << "the record is still in memory";
    EXPECT_TRUE(session.store.unsaved);
}

TEST(HostileDevices, APrintCommandThatEndsEarlyEndsThePrintoutWithDeviceFault) {
    Printer printer("|head -c 1 >/dev/null; exit 3");
    TestConsole c(print_one_record());
    Console console(Devices{c.display, c.keys, printer, c.clock, c.files});
    Session session(console);
    expect_back_at_the_prompt(session, console, "** PRINTER: Device Fault: |head -c 1 >/dev/null; exit 3 (");
}

TEST(HostileDevices, APrinterThatTakesNoByteEndsThePrintoutWithDeviceTimeout) {
    TempDir dir;
    const std::string fifo = dir.file("printer");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that never reads, and a pipe already full: the printer
    // accepts nothing more, as a printer that is switched off would.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }

    Printer printer(fifo, 100ms);
    TestConsole c(print_one_record());
    Console console(Devices{c.display, c.keys, printer, c.clock, c.files});
    Session session(console);
    expect_back_at_the_prompt(session, console, "** PRINTER: Device Timeout: " + fifo.substr(0, 20));
    ::close(filler);
    ::close(reader);
}

TEST(HostileDevices, LoadOfAHugeFileAsksToRetryWithoutReadingIt) {
    TempDir dir;
    dir.put("HUGE.TBX", "H.TBX,HUGE\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"");
    // Sparse: a file of hundreds of megabytes that costs no disk.
    std::filesystem::resize_file(dir.file("HUGE.TBX"), std::uintmax_t{400} << 20);
    DiskFiles disk(dir.path().string());
    TestConsole c(typed("2HUGE\rA"));
    Console console(Devices{c.display, c.keys, c.printer, c.clock, disk});
    Session session(console);
    EXPECT_EQ(run_session(session), RunEnd::Normal);
    const std::string screen = screen_text(console);
    EXPECT_NE(screen.find("(R)-retry OR (A)-abort?"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("TITLE"), std::string::npos) << "no header was read from it";
    EXPECT_EQ(session.store.record_count, 0);
}

}  // namespace
}  // namespace tallybox::testing
