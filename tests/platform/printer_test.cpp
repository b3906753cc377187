#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/failure.h"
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
    std::string out = dir.file("printer.out");
};

TEST_F(PrinterTest, FileTargetGetsEachStatementAppendedExactly) {
    dir.put("printer.out", "earlier\r\n");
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
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string device = ::ptsname(master);
    int line = ::open(device.c_str(), O_RDWR | O_NOCTTY);  // a printer port passes bytes as they are
    ASSERT_GE(line, 0);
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
    Printer printer("|cat >> '" + out + "'; echo job >> '" + dir.file("jobs") + "'");
    printer.write("LINE 1\r\n");
    printer.flush();
    const std::string second("LINE\0 2\r\n", 9);
    printer.write(second);
    printer.flush();
    EXPECT_FALSE(dir.exists("printer.out")) << "the job is handed over at the end of the command";
    printer.end_job();
    EXPECT_EQ(dir.get("printer.out"), "LINE 1\r\n" + second);
    print_job(printer, "NEXT\r\n");
    EXPECT_EQ(dir.get("printer.out"), "LINE 1\r\n" + second + "NEXT\r\n");
    EXPECT_EQ(dir.get("jobs"), "job\njob\n");
}

TEST_F(PrinterTest, LargeJobReachesACommand) {
    std::string big(1 << 20, 'p');
    Printer printer("|cat > '" + out + "'");
    print_job(printer, big);
    EXPECT_EQ(dir.get("printer.out"), big);
}

TEST_F(PrinterTest, CommandThatStopsReadingButSucceedsIsNoFault) {
    Printer printer("|head -c 1 > /dev/null");
    EXPECT_EQ(code_of([&] { print_job(printer, std::string(1 << 20, 'x')); }), 0);
}

TEST_F(PrinterTest, TargetThatCannotBeOpenedIsDeviceUnavailable) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    for (std::string target : {dir.file("missing/printer.out"), dir.file("fifo"), std::string("|"),
                               std::string("| "), std::string("")}) {
        Printer printer(target);
        EXPECT_EQ(code_of([&] { printer.write("x"); }), error::DeviceUnavailable) << '"' << target << '"';
    }
}

TEST_F(PrinterTest, FailingCommandIsDeviceFault) {
    for (std::string command : {"|exit 3", "|/nonexistent/tallybox-print", "|cat > /nonexistent/dir/out",
                                "|kill -9 $$"}) {
        Printer printer(command);
        EXPECT_EQ(code_of([&] { print_job(printer, "x\r\n"); }), error::DeviceFault) << command;
    }
}

TEST_F(PrinterTest, FullDeviceIsOutOfPaper) {
    Printer printer("/dev/full");
    printer.write("x\r\n");
    EXPECT_EQ(code_of([&] { printer.flush(); }), error::OutOfPaper);
}

TEST_F(PrinterTest, PrinterThatTakesNoBytesIsDeviceTimeout) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    Printer device(dir.file("fifo"), 50ms);
    device.write(std::string(1 << 20, 'x'));
    EXPECT_EQ(code_of([&] { device.flush(); }), error::DeviceTimeout);
    ::close(reader);

    Printer stuck("|sleep 30", 50ms);
    EXPECT_EQ(code_of([&] { print_job(stuck, std::string(1 << 20, 'x')); }), error::DeviceTimeout);
    Printer endless("|cat > /dev/null; sleep 30", 50ms, 50ms);
    EXPECT_EQ(code_of([&] { print_job(endless, "x"); }), error::DeviceTimeout);
}

TEST_F(PrinterTest, ReaderThatGoesAwayIsDeviceFaultNotADeadProgram) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Printer device(dir.file("fifo"));
    device.write("x");
    ::close(reader);
    EXPECT_EQ(code_of([&] { device.flush(); }), error::DeviceFault);
}

}  // namespace
}  // namespace tallybox
