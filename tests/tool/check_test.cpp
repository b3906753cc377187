#include "tool/check.h"

#include <gtest/gtest.h>

#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "tool_run.h"

namespace tallybox::testing {
namespace {

std::vector<FileProblem> check_data_file(std::string_view bytes) { return read_data_file(bytes).problems; }

const std::string kHead = "F.TBX,T\r\n 1  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n";

// The header count always matches the lines written, so a file of 302 records breaks the limit and
// not the agreement between the two.
std::string records_file(int n) {
    std::string file = "F.TBX,T\r\n " + std::to_string(n) + "  1  10 \r\n\"NAME      ,A~\"\r\n";
    for (int i = 0; i < n; ++i) file += "\"X~\"\r\n";
    return file + "\x1a";
}

TEST(Check, SoundFilesHaveNoProblemAndLoadBackWithoutANote) {
    // The widest file allowed: 21 fields, each name exactly 10 characters (FIELDNAME and a letter
    // from A to U), and one record of 21 separators, which is 21 empty values.
    std::string wide = "W.TBX,WIDE\r\n 1  21  10 \r\n\"";
    for (int j = 0; j < 21; ++j) wide += "FIELDNAME" + std::string(1, char('A' + j)) + ",A~";
    wide += "\"\r\n\"" + std::string(21, '~') + "\"\r\n\x1a";
    // Several of these sit right on a limit: no records, no fields, 301 records, and a record of
    // 252 + 3 = 255 characters. The same file shows that more end marks after the first do no
    // harm.
    const std::string sound[] = {
        kFriendsFile,
        "E.TBX,EMPTY\r\n 0  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n\x1a",
        "N.TBX,NO FIELDS\r\n 0  0  10 \r\n\"\"\r\n\x1a",
        "Q.TBX,\"SALES, 1987\"\r\n 1  1  4 \r\n\"ITEM,A~\"\r\n\"A, B~\"\r\n\x1a",
        kHead + "\"" + std::string(252, 'x') + "~1~\"\r\n\x1a" + std::string(40, '\x1a'),  // 255 characters
        records_file(301),
        wide,
    };
    for (const std::string& file : sound) {
        // The text after << is built only when the comparison fails, so front() is never called on
        // an empty list.
        EXPECT_EQ(check_data_file(file).size(), 0u) << file.substr(0, 40) << "\n" << check_data_file(file).front().message;
        DataFileReading reading = read_data_file(file);
        EXPECT_EQ(reading.problem, "");
        EXPECT_TRUE(reading.notes.empty());
    }
}

// Each case names one line and a part of one message. Other problems in the same file are allowed,
// since one piece of damage often breaks several rules.
TEST(Check, EachBrokenRuleIsFoundOnItsLine) {
    struct Case {
        std::string file;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"", 1, "line 1 (stored file name, comma, file title) is missing"},
        {"\x1a", 1, "line 1 (stored file name, comma, file title) is missing"},
        {"F.TBX,T\r\n\x1a", 2, "line 2 (record count, field count, field-name width) is missing"},
        {"F.TBX\r\n 0  0  10 \r\n\"\"\r\n\x1a", 1, "lacks the comma"},
        {"F.TBX,MY,FRIENDS\r\n 0  0  10 \r\n\"\"\r\n\x1a", 1, "a comma or double quote in the title"},
        {"F.TBX,\"MY FRIENDS\r\n 0  0  10 \r\n\"\"\r\n\x1a", 1, "not closed on the line"},
        {"F.TBX,T\r\n 0  0 \r\n\"\"\r\n\x1a", 2, "three whole numbers"},
        {"F.TBX,T\r\n 0  0  1.5 \r\n\"\"\r\n\x1a", 2, "three whole numbers"},
        {"F.TBX,T\r\n 302  1  10 \r\n\"A         ,A~\"\r\n\x1a", 2, "the record count 302 is not in 0 to 301"},
        {"F.TBX,T\r\n 0  22  10 \r\n\"\"\r\n\x1a", 2, "the field count 22 is not in 0 to 21"},
        {"F.TBX,T\r\n 0  0  0 \r\n\"\"\r\n\x1a", 2, "the field-name width 0 is not in 1 to 255"},
        {"F.TBX,T\r\n 0  0  10 \r\n\x1a", 3, "the line of field definitions is missing"},
        {"F.TBX,T\r\n 0  1  10 \r\nNAME      ,A~\r\n\x1a", 3, "does not stand between two double quotes"},
        {"F.TBX,T\r\n 0  1  10 \r\n\"NA\"ME    ,A~\"\r\n\x1a", 3, "holds a double quote"},
        {"F.TBX,T\r\n 0  3  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n\x1a", 3, "2 field definitions, the file header says 3"},
        {"F.TBX,T\r\n 0  1  10 \r\n\"NAME      ,A\"\r\n\x1a", 3, "not followed by the separator"},
        {"F.TBX,T\r\n 0  1  10 \r\n\"NAME     ,A~\"\r\n\x1a", 3, "field definition 1 is not a name of 10 characters"},
        {"F.TBX,T\r\n 0  1  10 \r\n\"NAME      ,X~\"\r\n\x1a", 3, "the type letter A or N"},
        {kHead + "\"SMITH~42~\"\r\n\"JONES~37~\"\r\n\x1a", 2, "the file header says 1 record, the file holds 2 record lines"},
        {kHead + "\x1a", 2, "the file header says 1 record, the file holds 0 record lines"},
        {kHead + "\"SMITH~4\"2~\"\r\n\x1a", 4, "the record line holds a double quote"},
        {kHead + "SMITH~42~\r\n\x1a", 4, "the record line does not stand between two double quotes"},
        {kHead + "\"SMITH~42~\"X\r\n\x1a", 4, "does not stand between two double quotes"},
        {kHead + "\"SMITH~42\"\r\n\x1a", 4, "holds 1 separator and does not end with one; a record of 2 fields has one ~ after each value"},
        {kHead + "\"SMITH~4~2~\"\r\n\x1a", 4, "holds 3 separators; a record of 2 fields has one ~ after each value"},
        {kHead + "\"" + std::string(253, 'x') + "~1~\"\r\n\x1a", 4, "the record holds 256 characters, at most 255"},
        {records_file(302), 305, "more than 301 records"},
        {"F.TBX,T\r\n 32768  1  10 \r\n\"NAME      ,A~\"\r\n\x1a", 2, "the record count 32768 is not in 0 to 301"},
        // A number past what any integer holds is told as written.
        {"F.TBX,T\r\n 99999999999999999999  1  10 \r\n\"NAME      ,A~\"\r\n\x1a", 2,
         "the record count 99999999999999999999 is not in 0 to 301"},
        {"F.TBX,T\r\n 0  1  99999999999999999999 \r\n\"NAME      ,A~\"\r\n\x1a", 2,
         "the field-name width 99999999999999999999 is not in 1 to 255"},
        {kHead + "\"SMITH~42~\"\r\n", 5, "the end-of-file mark (code 26) after the last line is missing"},
        {kHead + "\"SMITH~42~\"\x1a", 4, "the last line has no line end"},
        {kHead + "\"SMITH~42~\"\n\x1a", 4, "a line feed without a carriage return"},
        {kHead + "\"SMI\rTH~42~\"\r\n\x1a", 4, "a carriage return stands inside the line"},
        {kHead + std::string("\"SMI\0TH~42~\"\r\n\x1a", 15), 4, "bytes of code 0"},
        {kHead + "\"SMITH~4", 4, "cut off by the end of the file: its closing double quote is missing"},
        {"F.TBX," + std::string(300, 'T') + "\r\n 0  0  10 \r\n\"\"\r\n\x1a", 1,
         "the file title holds 300 characters, at most 255 fit"},
        {std::string(260, 'N') + ",T\r\n 0  0  10 \r\n\"\"\r\n\x1a", 1,
         "the stored file name holds 260 characters, at most 259 fit"},
        {"F.TBX,T\r\n 99999999999999999999  1  10 \r\n\"NAME      ,A~\"\r\n\x1a", 2,
         "the file header says 99999999999999999999 records, the file holds 0 record lines"},
    };
    for (const Case& c : cases) {
        auto problems = check_data_file(c.file);
        bool found = false;
        // The line must match exactly but the message only in part, so a case can quote just the
        // words that matter.
        for (const auto& p : problems) found = found || (p.line == c.line && p.message.find(c.message) != std::string::npos);
        std::string all;
        for (const auto& p : problems) all += std::to_string(p.line) + ": " + p.message + "\n";
        // The full list goes into the failure text, so a changed message or line can be seen
        // without running the reader by hand.
        EXPECT_TRUE(found) << "expected line " << c.line << ": " << c.message << "\ngot:\n" << all;
    }
}

// The load reads blanks after the last line end as the end of the file, so
// check warns of them and no more.
TEST(Check, BlanksAfterTheLastLineEndAreAWarningAndNoRecord) {
    DataFileReading reading = read_data_file(kHead + "\"SMITH~42~\"\r\n   \x1a");
    // An assertion, not an expectation: the test must stop here if the list is empty, because the
    // next lines read its first entry.
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].line, 5);
    EXPECT_TRUE(reading.problems[0].warning) << reading.problems[0].message;
    EXPECT_EQ(reading.store.record_count, 1);
    EXPECT_EQ(reading.problem, "");
}

// Past the one record more than fit, lines are only counted: a file of a
// million lines costs no more problems than one of a thousand.
TEST(Check, AFileOfTooManyLinesIsOneProblemNotAMillion) {
    std::string file = records_file(0);
    // Takes off the end mark so that records can follow; it is put back when the file is read. The
    // header goes on saying 0 records.
    file.pop_back();
    for (int i = 0; i < 100000; ++i) file += "\"X~\"\r\n";
    DataFileReading reading = read_data_file(file + "\x1a");
    EXPECT_EQ(reading.problems.size(), 2u) << "the count, and more than fit";
    EXPECT_EQ(reading.problem, "** TOO MANY RECORDS: THE FILE HOLDS 100000, ONLY 301 FIT **");

    // Every line here is broken in more than one way: it has no quotes and a carriage return
    // inside. The limit of 3 * 302 = 906 allows for the 301 records that fit and one more, far
    // below the 100000 lines in the file.
    std::string damaged = records_file(0);
    damaged.pop_back();
    for (int i = 0; i < 100000; ++i) damaged += "X\r\r\n";
    EXPECT_LT(read_data_file(damaged).problems.size(), 3u * 302) << "a few for each line read";
}

TEST(Check, ProblemsComeInLineOrderAfterTheFileName) {
    ToolFolder folder;
    folder.dir.put("GOOD.TBX", kFriendsFile);
    folder.dir.put("BAD.TBX", kHead + "\"SMITH~4~2~\"\r\n\"JONES~37~\"\r\n");
    ToolResult r = folder.run({"check", "GOOD.TBX", "BAD.TBX"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "BAD.TBX:2: warning: the file header says 1 record, the file holds 2 record lines\n"
              "BAD.TBX:4: the record holds 3 separators; a record of 2 fields has one ~ after each value\n"
              "BAD.TBX:6: warning: the end-of-file mark (code 26) after the last line is missing\n");
    EXPECT_EQ(r.err, "");
}

// What LOAD reads as the same data is a warning, and warnings alone are no
// failure.
TEST(Check, WarningsAloneLeaveTheExitStatusZero) {
    ToolFolder folder;
    // One separator too few is a warning, while one too many, as in the test before, is a real
    // problem. Both bare line feeds are told once, at the first such line, with their number.
    folder.dir.put("F.TBX", kHead + "\"SMITH~\"\n\"JONES~37~\"\n");
    ToolResult r = folder.run({"check", "F.TBX"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "F.TBX:2: warning: the file header says 1 record, the file holds 2 record lines\n"
              "F.TBX:4: warning: the line ends in a line feed without a carriage return; 2 lines end so\n"
              "F.TBX:4: warning: the record holds 1 separator; a record of 2 fields has one ~ after each value\n"
              "F.TBX:6: warning: the end-of-file mark (code 26) after the last line is missing\n");

    // A count LOAD reads and mends is a warning; one it cannot read is not.
    folder.dir.put("F.TBX", "F.TBX,T\r\n 400  1  10 \r\n\"NAME      ,A~\"\r\n\"X~\"\r\n\x1a");
    // 400 is over the limit of 301 and still only warned of, so the limit alone does not decide
    // the status.
    EXPECT_EQ(folder.run({"check", "F.TBX"}).status, 0);
    folder.dir.put("F.TBX", "F.TBX,T\r\n 32768  1  10 \r\n\"NAME      ,A~\"\r\n\"X~\"\r\n\x1a");
    EXPECT_EQ(folder.run({"check", "F.TBX"}).status, 1);
    // Export refuses the same file that check reports as more than a warning.
    EXPECT_EQ(folder.run({"export", "F.TBX"}).status, 1);
}

TEST(Check, ExitStatusIsZeroForSoundFilesAndTwoWhenOneCannotBeRead) {
    ToolFolder folder;
    folder.dir.put("GOOD.TBX", kFriendsFile);
    folder.dir.put("BAD.TBX", "junk");
    EXPECT_EQ(folder.run({"check", "GOOD.TBX"}).status, 0);
    EXPECT_EQ(folder.run({"check", "GOOD.TBX"}).out, "");
    // The unreadable file outranks the broken one: BAD.TBX alone would give 1, but with
    // MISSING.TBX the run gives 2. Problems inside a file go to the output, a file that cannot be
    // opened to the error text.
    ToolResult r = folder.run({"check", "BAD.TBX", "MISSING.TBX", "GOOD.TBX"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("BAD.TBX:1:"), std::string::npos);
    EXPECT_EQ(r.err, "tbxtool: MISSING.TBX: No such file or directory\n");
    // Without a file name there is nothing to check, and that counts as a run that failed, not as
    // a sound result.
    EXPECT_EQ(folder.run({"check"}).status, 2);
}

}  // namespace
}  // namespace tallybox::testing
