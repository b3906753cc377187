/*
 * Checks how a channel lays out items on an 80-column screen, on the printer and on a sink without
 * a width. Tests write texts and numbers with a separator that joins the next item, moves on to
 * the next zone or, when left out, ends the line, and then compare screen lines or captured bytes.
 * Channel columns count from 0, as row() and col() do, while line(n) and tab(n) count from 1.
 * Printer bytes arrive at a statement's end, so a test has to end one before looking at them.
 */
#include "console/channel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A console on the fakes: the screen channel paints the grid, the printer
// channel sends its bytes to the captured printer at each statement end.
class Output : public ::testing::Test, protected TestConsole {
protected:
    Channel& screen() { return console.screen(); }
    Channel& lpt() { return console.printer(); }
    // The captured bytes pile up over a test, so a second comparison needs printer.bytes.clear()
    // first unless it expects the earlier output too.
    const std::string& bytes() {
        console.end_print_job();
        return printer.bytes;
    }
};

// The alphabet repeats, so a break in the wrong place shows: the 81st letter has index 80, and 80
// % 26 = 2 makes it a C.
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('A' + i % 26));
    return s;
}

// A channel of unlimited width, as a text file has, on a sink that keeps the
// bytes it gets.
struct ByteSink : Sink {
    void put(unsigned char ch) override { bytes.push_back(static_cast<char>(ch)); }
    void wrap() override { bytes += "<wrap>"; }
    void line_end() override { bytes += "\r\n"; }
    void end_statement() override { ++statements; }
    std::string bytes;
    int statements = 0;
};

// Zones are 14 columns wide and start at 0, 14, 28, 42 and 56. From 55 the next start is one blank
// away; after 56 it would be 70, where no whole zone is left before 80, so the line ends instead.
TEST_F(Output, ZoneFromColumn55WritesOneBlankFrom56EndsTheLine) {
    screen().text(std::string(55, 'x'), Sep::Zone);
    EXPECT_EQ(screen().column(), 56);
    screen().text("Z");
    EXPECT_EQ(console.grid().line(1).substr(55, 2), " Z");

    screen().text(std::string(56, 'y'), Sep::Zone);
    EXPECT_EQ(screen().column(), 0);
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(col(), 0);
    screen().text("W");
    EXPECT_EQ(line(2), std::string(56, 'y'));
    EXPECT_EQ(line(3), "W");
}

// Standing on a zone start does not count as having moved: after 14 letters the column is 14, and
// 14 more blanks put B at column 28.
TEST_F(Output, ZoneMovesToTheNextZoneStartAndAWholeZoneFromAZoneStart) {
    screen().text(letters(14), Sep::Zone);
    screen().text("B");
    EXPECT_EQ(line(1), letters(14) + std::string(14, ' ') + "B");

    screen().text("", Sep::Zone);  // an empty text indents the next item to column 15
    screen().text("T", Sep::Zone);
    screen().text("U", Sep::Zone);
    screen().text("V", Sep::Zone);
    screen().text("W", Sep::Zone);
    screen().text("X");
    EXPECT_EQ(line(2), std::string(14, ' ') + "T" + std::string(13, ' ') + "U" + std::string(13, ' ') + "V" +
                           std::string(13, ' ') + "W");
    EXPECT_EQ(line(3), "X");  // only five zones on a line
}

// An item is measured before it is written: 60 + 30 is past 80, so the second item goes whole to a
// new line, while 60 + 20 just fits. The full line then moves the cursor on by itself, hence row 3
// and column 0 although the item was joined.
TEST_F(Output, ItemThatDoesNotFitStartsANewLine) {
    screen().text(std::string(60, '.'), Sep::Join);
    screen().text(std::string(30, 'L'));
    EXPECT_EQ(line(1), std::string(60, '.'));
    EXPECT_EQ(line(2), std::string(30, 'L'));

    screen().text(std::string(60, '.'), Sep::Join);
    screen().text(std::string(20, 'S'), Sep::Join);
    EXPECT_EQ(line(3), std::string(60, '.') + std::string(20, 'S'));
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(col(), 0);
    EXPECT_EQ(screen().column(), 0);
}

TEST_F(Output, NumberItemFitCountsItsTrailingBlank) {
    screen().text(std::string(75, '.'), Sep::Join);
    screen().number(std::int16_t{123}, Sep::Join);  // " 123 " fills columns 76-80
    EXPECT_EQ(console.grid().line(1).substr(75), " 123 ");
    EXPECT_EQ(row(), 1);

    // 76 + 5 is 81, so the number moves down although its visible part alone would have fitted.
    screen().text(std::string(76, '.'), Sep::Join);
    screen().number(std::int16_t{123});
    EXPECT_EQ(line(2), std::string(76, '.'));
    EXPECT_EQ(line(3), " 123");
}

// The 80th character already moves to the next line, and the statement's own line end then closes
// that line empty. The printer therefore gets two line ends in a row.
TEST_F(Output, EightyCharactersThenLineEndLeaveAnEmptyLine) {
    screen().text(letters(80));
    screen().text("NEXT");
    EXPECT_EQ(line(1), letters(80));
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(3), "NEXT");

    lpt().text(letters(80));
    EXPECT_EQ(bytes(), letters(80) + "\r\n\r\n");
}

// A text longer than a line is broken at column 80, here into 80 and 20 letters. On an open line
// it first gets a fresh one, so the split falls at the same letter.
TEST_F(Output, LongTextWrapsOnTheScreenAndFirstEndsAnOpenLine) {
    const std::string hundred = letters(100);
    screen().text(hundred);
    EXPECT_EQ(line(1), hundred.substr(0, 80));
    EXPECT_EQ(line(2), hundred.substr(80));
    EXPECT_EQ(line(3), "");

    screen().text("12345", Sep::Join);
    screen().text(hundred);
    EXPECT_EQ(line(3), "12345");
    EXPECT_EQ(line(4), hundred.substr(0, 80));
    EXPECT_EQ(line(5), hundred.substr(80));
    EXPECT_EQ(row(), 5);
}

// From column 11, tab(12) is already in place and writes nothing. From 15 the place is past, so
// the line ends and 11 blanks follow. A target beyond the width wraps: 85 - 80 = 5, which gives
// four blanks and then D.
TEST_F(Output, TabToColumn) {
    screen().text(std::string(11, '-'), Sep::Join);
    screen().tab(12);
    screen().text("X");
    EXPECT_EQ(line(1), std::string(11, '-') + "X");

    screen().text(std::string(15, '-'), Sep::Join);
    screen().tab(12);
    screen().text("X");
    EXPECT_EQ(line(2), std::string(15, '-'));
    EXPECT_EQ(line(3), std::string(11, ' ') + "X");

    screen().text("AB", Sep::Join);
    screen().tab(0);  // below 1 counts as 1: already past it
    screen().text("C");
    EXPECT_EQ(line(4), "AB");
    EXPECT_EQ(line(5), "C");

    screen().tab(85);  // column 5 of an 80-column line
    screen().text("D");
    EXPECT_EQ(line(6), "    D");

    lpt().text(std::string(15, '-'), Sep::Join);
    lpt().tab(12);
    lpt().text("X");
    EXPECT_EQ(bytes(), std::string(15, '-') + "\r\n" + std::string(11, ' ') + "X\r\n");
}

TEST_F(Output, PrinterEndsA80CharacterLineByItself) {
    lpt().write_raw(letters(81));
    lpt().end_statement();
    EXPECT_EQ(printer.bytes, letters(80) + "\r\n" + "C");
    EXPECT_EQ(lpt().column(), 1);
}

TEST_F(Output, PrinterControlCharactersPassWithoutAdvancingTheColumn) {
    lpt().text("\f", Sep::Join);
    EXPECT_EQ(lpt().column(), 0);
    lpt().end_line();
    EXPECT_EQ(bytes(), "\f\r\n");
    EXPECT_EQ(lpt().column(), 0);

    printer.bytes.clear();
    lpt().text("AB\fCD", Sep::Join);
    EXPECT_EQ(lpt().column(), 4);
    lpt().text("XY\rZ", Sep::Join);  // a carriage return starts the count again
    EXPECT_EQ(lpt().column(), 1);
    lpt().end_line();
    EXPECT_EQ(bytes(), "AB\fCDXY\rZ\r\n");
}

TEST_F(Output, PrinterZonesAndNumbers) {
    lpt().number(std::int16_t{5}, Sep::Join);
    lpt().number(std::int16_t{3}, Sep::Join);
    lpt().number(std::int16_t{8});
    lpt().text("NAME", Sep::Zone);
    lpt().number(-12.5, Sep::Zone);
    lpt().number(0.0);
    EXPECT_EQ(bytes(), " 5  3  8 \r\nNAME" + std::string(10, ' ') + "-12.5 " + std::string(8, ' ') + " 0 \r\n");
}

TEST_F(Output, PrinterSendsEachStatementAtItsEnd) {
    lpt().text("OPEN", Sep::Join);
    EXPECT_EQ(printer.bytes, "");
    lpt().text("LINE");
    EXPECT_EQ(printer.bytes, "OPENLINE\r\n");
    EXPECT_GE(printer.flushes, 1);
}

TEST_F(Output, PrinterFailureSurfacesAsTheDeviceError) {
    // Must be set before the write: the bytes go out at the statement end inside text(), and the
    // failure comes out of that call.
    printer.fail_with = error::OutOfPaper;
    try {
        lpt().text("X");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, error::OutOfPaper);
    }
}

TEST_F(Output, NumbersAsItemsEndWithOneBlank) {
    screen().number(0.0, Sep::Join);
    screen().number(12.5, Sep::Join);
    screen().number(std::int16_t{-7}, Sep::Join);
    screen().number(std::int16_t{5});
    EXPECT_EQ(console.grid().line(1).substr(0, 18), " 0  12.5 -7  5    ");
}

TEST_F(Output, BlankLineEndsTheOpenLineOrWritesAnEmptyOne) {
    screen().text("A", Sep::Join);
    screen().blank_line();
    screen().blank_line();
    screen().text("B");
    EXPECT_EQ(line(1), "A");
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(3), "B");
}

TEST_F(Output, ScreenScrollsWithinLines1To24) {
    for (int i = 1; i <= 30; ++i) screen().text("L" + std::to_string(i));
    EXPECT_EQ(line(1), "L8");
    EXPECT_EQ(line(23), "L30");
    EXPECT_EQ(line(24), "");
    EXPECT_EQ(console.grid().line(25), std::string(80, ' '));
    EXPECT_EQ(row(), 23);

    screen().text(letters(100));  // wraps on line 24 and scrolls on
    EXPECT_EQ(line(1), "L10");
    EXPECT_EQ(line(22), letters(100).substr(0, 80));
    EXPECT_EQ(line(23), letters(100).substr(80));
    EXPECT_EQ(line(24), "");
    EXPECT_EQ(console.grid().line(25), std::string(80, ' '));
}

// The channel's column and the grid's cursor must go back together; a column left at 3 would
// misplace the next zone, tab or item fit.
TEST_F(Output, ClearScreenHomesCursorAndColumn) {
    screen().text("ABC", Sep::Join);
    console.clear_screen();
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(screen().column(), 0);
    screen().text("X");
    EXPECT_EQ(line(1), "X");
}

TEST(UnlimitedChannel, NeverEndsALineByItself) {
    ByteSink sink;
    Channel file{sink, Channel::kUnlimited};
    file.number(std::int16_t{5}, Sep::Join);
    file.number(std::int16_t{3}, Sep::Join);
    file.number(std::int16_t{8});
    EXPECT_EQ(sink.bytes, " 5  3  8 \r\n");
    EXPECT_EQ(sink.statements, 1);

    sink.bytes.clear();
    file.text(std::string(70, 'a'), Sep::Join);
    file.text(std::string(100, 'b'), Sep::Zone);  // c = 170: 12 blanks to the next zone
    EXPECT_EQ(file.column(), 182);
    // No width reduces the target here: 199 - 182 = 17 blanks, then X.
    file.tab(200);
    file.text("X", Sep::Join);
    file.tab(5);  // past column 5: a line end, then 4 blanks
    file.text("Y");
    EXPECT_EQ(sink.bytes, std::string(70, 'a') + std::string(100, 'b') + std::string(12, ' ') +
                              std::string(17, ' ') + "X\r\n    Y\r\n");
    EXPECT_EQ(sink.bytes.find("<wrap>"), std::string::npos);
}

// Text is written in runs of printable bytes, found eight at a time: a
// control byte at any place of a word still passes through on its own and
// does not advance the column (a carriage return starts it again), and a
// byte above 127 counts as printable.
TEST(UnlimitedChannel, ControlBytesAtEveryPlaceOfALongTextKeepBytesAndColumn) {
    for (unsigned char control : {'\x07', '\r', '\x1f'}) {
        for (std::size_t at = 0; at < 24; ++at) {
            std::string text(24, 'A');
            text[at] = static_cast<char>(control);
            text[(at + 9) % 24] = static_cast<char>(0xC4);
            ByteSink sink;
            Channel channel(sink, Channel::kUnlimited);
            // Two characters come first so that a restarted count differs from one that merely
            // stood still: with the control byte at index 0, a carriage return gives 23 and the
            // others 25.
            channel.text("xy", Sep::Join);
            channel.text(text, Sep::Join);
            EXPECT_EQ(sink.bytes, "xy" + text) << int(control) << " at " << at;
            const int expected = control == '\r' ? static_cast<int>(23 - at) : 2 + 23;
            EXPECT_EQ(channel.column(), expected) << int(control) << " at " << at;
        }
    }
}

}  // namespace
}  // namespace tallybox::testing
