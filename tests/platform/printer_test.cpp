#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
