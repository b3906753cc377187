// A printer failure ends the printout of the command that met it, not the
// run: one line on the screen with a beep, the prompt after it, the store
// as it was, and the next printout reaches the printer once it is back.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/failure.h"
#include "storage/data_file.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// Three records at the command prompt, nothing printed yet.
ScriptedSession three_records() {
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "CITY,A", "COST,N"});
    return s.add({{"SMITH", "BOSTON", "12.50"}, {"JONES", "ONTARIO", "-2.5"}, {"ONSLOW", "PARIS", "1000"}});
}

// The name labels the test case. The keys must hold a whole command that prints and comes back to
// the prompt, since the test types another command after them.
struct Printout {
    const char* name;
    const char* keys;  // the command and its answers, printing
};

// GoogleTest finds this overload by its name and uses it to describe the parameter in its
// messages.
void PrintTo(const Printout& p, std::ostream* os) { *os << p.name; }

constexpr const char* kPrintAll = "PRINT\rA\r";
constexpr int kPrinterErrors[] = {error::DeviceTimeout, error::DeviceFault, error::OutOfPaper,
                                  error::DeviceUnavailable};

// The row of the first screen line that starts with text, or 0.
int row_of(ScriptedSession& s, const std::string& text) {
    for (int n = 1; n <= ScreenGrid::kRows; ++n)
        if (s.screen_line(n).starts_with(text)) return n;
    return 0;
}

class PrinterFailure : public ::testing::TestWithParam<Printout> {};

TEST_P(PrinterFailure, EndsThePrintoutWithOneLineAndTheRunGoesOn) {
    const Printout& p = GetParam();
    // This run without a failure supplies the expected values: the statements sent, the beeps, the
    // store and the files.
    ScriptedSession healthy = three_records();
    healthy.type(p.keys);
    // One entry for each write, so the count gives the places where a failure can be injected.
    const std::vector<std::string> statements = healthy.printer().received;
    const int writes = static_cast<int>(statements.size());
    ASSERT_GT(writes, 0) << "the command prints";
    const std::string store_before = data_file_bytes(healthy.store(), "X.TBX");
    const bool unsaved_before = healthy.store().unsaved;
    // Runs the command and then PRINT without a failure. Cutting off the command's own output
    // leaves exactly the bytes that the later PRINT has to send.
    ScriptedSession reprint = three_records();
    reprint.type(p.keys).type(kPrintAll);
    const std::string second_print = reprint.printer_bytes().substr(healthy.printer_bytes().size());

    // The first statement, one in the middle and the last.
    for (int failing : std::set<int>{1, (writes + 1) / 2, writes}) {
        for (int code : kPrinterErrors) {
            SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(writes) + ", error " +
                         std::to_string(code));
            ScriptedSession s = three_records();
            // The printer fails once, at this write, and works again afterwards, which the reprint
            // below depends on.
            s.failing_printer(code, failing, 1).type(p.keys);
            const std::string line =
                "** PRINTER: " + std::string(error_message(code)) + ": the printer (test) **";
            int at = row_of(s, line);
            ASSERT_GT(at, 0) << s.screen_dump();
            EXPECT_EQ(s.screen_line(at), line);
            EXPECT_EQ(s.screen_line(at + 1), "(COMMAND):") << s.screen_dump();
            // Compared with the run that did not fail, since beeps the command gives anyway must
            // not count as the failure's.
            EXPECT_EQ(s.beeps(), healthy.beeps() + 1);
            EXPECT_FALSE(s.ended());
            std::string received;
            // Writes before the failing one arrived whole, the failing one left nothing, and none
            // may follow it. For a failure at write 1 the expected text is empty.
            for (int n = 0; n < failing - 1; ++n) received += statements[static_cast<std::size_t>(n)];
            EXPECT_EQ(s.printer_bytes(), received) << "what the printer got stays, and no more";
            EXPECT_EQ(s.printer().abandoned, 1);
            // Comparing the bytes of the data file covers the stored contents in one step; the
            // unsaved flag is compared on its own.
            EXPECT_EQ(data_file_bytes(s.store(), "X.TBX"), store_before);
            EXPECT_EQ(s.store().unsaved, unsaved_before);
            EXPECT_EQ(s.files().files, healthy.files().files) << "no file but the running rescue file, as without the failure";

            // Typed in the same session, to show that the failure left no state behind that blocks
            // or doubles the next printout.
            s.type(kPrintAll);
            EXPECT_EQ(s.printer_bytes(), received + second_print) << "the printer is back";
            EXPECT_EQ(s.beeps(), reprint.beeps() + 1) << "no second failure";
            EXPECT_EQ(row_of(s, "** PRINTER"), 0) << s.screen_dump();
        }
    }
}

// In the search keys Y answers the printer question without Enter, so the expression is ON.
INSTANTIATE_TEST_SUITE_P(Printouts, PrinterFailure,
                         ::testing::Values(Printout{"Print", kPrintAll}, Printout{"Search", "SEARCH\r2\rYON\r"},
                                           Printout{"SumTotal", "SUM\r3\rN\r2\rYON\r"},
                                           Printout{"Labels", "LABELS\rR\rA\r3\r2\rP\r"},
                                           Printout{"Top", "TOP\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterFailureLine, GoesOnBetweenTwoWordsWhereItIsWiderThanTheScreen) {
    // Builds a small file by hand and prints it with TOP. The first prompts take the place of the
    // ready-made session, so the printer's name and remedy can be set before the run.
    TestConsole c(typed("1T\rNAME,A\r") + std::vector<Key>{F10} + typed("TOP\r"));
    c.printer.fail_with = error::DeviceUnavailable;
    c.printer.name = "/dev/lp0";
    c.printer.remedy = "set TALLYBOX_PRINTER to a file, a device or |command";
    // The session keeps reading keys at the prompt until none are left, so this exception is the
    // normal end of the run and not a result of the printer failure.
    EXPECT_THROW(run_session(c.session), KeysExhausted) << "the run waits at the prompt";
    int at = c.row_of("** PRINTER: ");
    ASSERT_GT(at, 0);
    // The first row ends after 75 characters. A blank and "device" would make 82, more than the 80
    // columns, so the break falls before that word.
    EXPECT_EQ(c.lines(at, at + 2),
              (std::vector<std::string>{
                  "** PRINTER: Device Unavailable: /dev/lp0 (set TALLYBOX_PRINTER to a file, a",
                  "device or |command) **", "(COMMAND):"}));
    // Two rows are still one message, with one beep.
    EXPECT_EQ(c.display.beeps, 1);
}

}  // namespace
}  // namespace tallybox::testing
