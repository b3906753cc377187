/*
 * Runs whole sessions on scripted keys and in-memory files and checks what a load shows and what
 * it leaves in the store. Most tests press F2 at the menu, answer the name question and read the
 * screen by line number, so a line added to the dialogue shifts their expectations. The usual path
 * is listing, name, extension and file header, then either the free space report and the command
 * prompt or a message and the retry question. A refused file must leave the store empty. The
 * LoadGiven tests come in through session.data_file or load_refusal, without the dialogue.
 */
#include "commands/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/arguments.h"
#include "commands/program.h"
#include "console/failure.h"
#include "support/line_ends.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

const std::string kFriends =
    "FRIENDS.TBX,MY FRIENDS\r\n 2  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n"
    "\"SMITH~42~\"\r\n\"JONES~37~\"\r\n\x1a";

const std::vector<std::string> kFreeReport = {
    "Displaying free MEMORY allocations:", "", "", " 2 records used.", "12-22-2026    09:05:07", ""};

ScriptedSession loading(std::string_view answer) {
    ScriptedSession s;
    // Both files hold the same bytes, so OLD.TBX also names FRIENDS.TBX in its first line; it is
    // there to give the listing a second entry.
    s.file("FRIENDS.TBX", kFriends).file("OLD.TBX", kFriends);
    s.key(F2).type(answer);
    return s;
}

TEST(Load, ShowsTheListingTheHeaderAndTheFreeSpaceThenTakesCommands) {
    auto s = loading("FRIENDS\r");
    EXPECT_EQ(s.screen_lines(1, 8),
              lines({"-----------------", "FRIENDS .TBX OLD     .TBX", "-----------------", "LOAD FROM DISK",
                     "ENTER FILE NAME FOR INPUT: FRIENDS", "AN EXTENSION OF `.TBX' IS ASSUMED",
                     "FILE          TITLE", "FRIENDS.TBX   MY FRIENDS"}))
        << s.screen_dump();
    std::vector<std::string> report = s.screen_lines(9, 14);
    EXPECT_TRUE(report[2].ends_with("  bytes CHARACTER space,")) << report[2];
    report[2].clear();
    EXPECT_EQ(report, kFreeReport);
    EXPECT_EQ(s.screen_line(15), "(COMMAND):");

    const Store& st = s.store();
    EXPECT_EQ(st.file_name, "FRIENDS.TBX");
    EXPECT_EQ(st.file_title, "MY FRIENDS");
    EXPECT_EQ(st.record_count, 2);
    EXPECT_EQ(st.field_count, 2);
    EXPECT_EQ(st.field_name_width, 10);
    // Slot 0 takes the definitions joined into one string, each ended by a tilde, just as the
    // third line of the file has them. The split ones below count from 1.
    EXPECT_EQ(st.records[0], "NAME      ,A~AGE       ,N~");
    EXPECT_EQ(st.field_definitions[1], "NAME      ,A");
    EXPECT_EQ(st.field_definitions[2], "AGE       ,N");
    EXPECT_EQ(st.records[2], "JONES~37~");
    // Loading is no change. With this flag set the session would keep a rescue file for records
    // that already stand on disk.
    EXPECT_FALSE(st.unsaved);
    EXPECT_EQ(s.session().keyboard().function_key(1), "");
    EXPECT_EQ(s.session().keyboard().function_key(2), "");
}

// A file whose lines end in a line feed alone, all or some, is the same
// data; SAVE writes carriage return and line feed again.
TEST(Load, LinesEndingInALineFeedAloneLoadAsTheSameDataAndSaveWritesCrLf) {
    // The first round turns every line end into a line feed, the second only some, so that the
    // reader cannot settle on one kind from the first line it sees.
    for (bool mixed : {false, true}) {
        ScriptedSession s;
        s.file("FRIENDS.TBX", lines_ending_in_lf(kFriends, mixed)).key(F2).type("FRIENDS\r");
        EXPECT_EQ(s.screen_line(8), "FRIENDS.TBX   MY FRIENDS") << s.screen_dump();
        EXPECT_EQ(s.screen_line(9), "Displaying free MEMORY allocations:") << s.screen_dump();
        const Store& st = s.store();
        EXPECT_EQ(st.record_count, 2);
        EXPECT_EQ(st.field_name_width, 10);
        EXPECT_EQ(st.records[0], "NAME      ,A~AGE       ,N~");
        EXPECT_EQ(st.records[1], "SMITH~42~");
        EXPECT_EQ(st.records[2], "JONES~37~");
        s.type("SAVE\r").type("COPY\r");
        std::string expected = kFriends;
        // The first line of a data file carries the name it was saved under, so the 11 characters
        // of FRIENDS.TBX give way to COPY.TBX. All other bytes must match the original, carriage
        // returns included.
        expected.replace(0, 11, "COPY.TBX");
        EXPECT_EQ(s.files().files.at("COPY.TBX"), expected) << (mixed ? "mixed" : "line feeds alone");
    }
}

TEST(Load, LoadedRecordsAreListed) {
    auto s = loading("FRIENDS\r");
    s.type("LIST\r").type("O\r2\r");
    EXPECT_EQ(s.screen_lines(4, 6), lines({"( 2 )", "NAME      ,A: JONES", "AGE       ,N: 37"})) << s.screen_dump();
}

TEST(Load, ANameWithADotIsTakenAsTyped) {
    auto s = loading("FRIENDS.TBX\r");
    EXPECT_EQ(s.screen_line(6), "FILE          TITLE") << s.screen_dump();
    auto t = ScriptedSession().file("FRIENDS.OLD", kFriends).key(F2).type("FRIENDS.OLD\r");
    // The store takes the name the file was opened by, not the FRIENDS.TBX that stands in its
    // first line, so a later SAVE can start from the right file.
    EXPECT_EQ(t.store().file_name, "FRIENDS.OLD");
    EXPECT_EQ(t.store().record_count, 2);
}

TEST(Load, ListingIsSortedAndMatchesTheExtensionInAnyCase) {
    ScriptedSession s;
    for (const char* name : {"b.tbx", "Z.TBX", "A.Tbx", "C.TXT", "NOEXT", "G.TBX", "F.TBX", "E.TBX", "D.TBX"})
        s.file(name, kFriends);
    s.key(F2);
    // The order is that of the character codes, so b comes after Z. C.TXT and NOEXT are left out.
    // An entry pads the name to 8 characters and takes 13 columns with its blank, so six of them
    // fill 78 columns and the seventh starts a new row.
    EXPECT_EQ(s.screen_lines(1, 4), lines({"-----------------",
                                           "A       .Tbx D       .TBX E       .TBX F       .TBX G       .TBX Z       .TBX",
                                           "b       .tbx", "-----------------"}))
        << s.screen_dump();
}

// What the listing shows can be typed as it shows, but for the letter case
// of the extension, which the typed name gets as ".TBX".
TEST(Load, FindsTheListedFileWhoseExtensionDiffersOnlyInItsLetterCase) {
    // The typed name becomes lower.TBX, which does not exist as such, and the load then falls back
    // on a file that differs from it in the case of the extension alone. The screen still shows
    // FRIENDS.TBX, because that line comes from the file's own header, while file_name keeps the
    // real spelling on disk.
    auto s = ScriptedSession().file("lower.tbx", kFriends).key(F2).type("lower\r");
    EXPECT_EQ(s.screen_lines(2, 2), lines({"lower   .tbx"}));
    EXPECT_EQ(s.screen_line(8), "FRIENDS.TBX   MY FRIENDS") << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 2);
    EXPECT_EQ(s.store().file_name, "lower.tbx");

    // Only the extension's case: another name part is another file.
    auto t = ScriptedSession().file("lower.tbx", kFriends).key(F2).type("LOWER\r");
    EXPECT_EQ(t.screen_line(7), "No file by that name: LOWER.TBX") << t.screen_dump();
    // With both spellings present, f becomes f.TBX and that file is taken. Had the fallback come
    // first, f.tbx with its junk could have been opened and the count would be 0.
    auto both = ScriptedSession().file("f.tbx", "junk").file("f.TBX", kFriends).key(F2).type("f\r");
    EXPECT_EQ(both.store().record_count, 2) << "the name as typed comes first";
}

// A file named on the command line: what the load shows for it, before
// any question, and the command prompt.
TEST(LoadGiven, StartsWithTheFileLoadedAndAFileThatWentAwayAsksForAnother) {
    TestConsole t;
    t.files.files["FRIENDS.TBX"] = kFriends;
    t.session.data_file = "FRIENDS.TBX";
    // The script holds no keys at all, so the run throws at its first wait for one. That it gets
    // as far as the command prompt proves that no question was asked on the way.
    EXPECT_THROW(run_session(t.session), KeysExhausted);
    EXPECT_EQ(t.lines(1, 3), lines({"FILE          TITLE", "FRIENDS.TBX   MY FRIENDS", "Displaying free MEMORY allocations:"}));
    EXPECT_EQ(t.line(9), "(COMMAND):");
    EXPECT_EQ(t.session.store.record_count, 2);
    EXPECT_EQ(t.files.tidied, 1) << "what ended writes left is looked for, as at the menu";

    TestConsole gone;
    gone.session.data_file = "GONE.TBX";
    EXPECT_THROW(run_session(gone.session), KeysExhausted);
    EXPECT_EQ(gone.lines(1, 2), lines({"No file by that name: GONE.TBX", "(R)-retry OR (A)-abort?"}));
    // R leads into the ordinary dialogue with its listing and name question. The given name is
    // thus tried once and does not come back at each retry.
    TestConsole retried(typed("R"));
    retried.session.data_file = "GONE.TBX";
    EXPECT_THROW(run_session(retried.session), KeysExhausted);
    EXPECT_EQ(retried.line(retried.row_of("LOAD FROM DISK") + 1), "ENTER FILE NAME FOR INPUT:");
}

TEST(LoadGiven, AFileThatCannotBeLoadedIsToldInOneLine) {
    MemoryFiles files;
    files.files["FRIENDS.TBX"] = kFriends;
    files.files["BAD.TBX"] = "BAD.TBX,T\r\n 1  1  10 \r\n\"A         ,A~\"\r\n\"JO";
    // No value means that the file can be loaded. Each refusal is a single line that starts with
    // the file's name, fit to be printed where there is no screen yet.
    EXPECT_EQ(load_refusal(files, "FRIENDS.TBX", "FRIENDS.TBX"), std::nullopt);
    EXPECT_EQ(load_refusal(files, "NOSUCH.TBX", "NOSUCH.TBX"), "NOSUCH.TBX: No such file or directory");
    EXPECT_EQ(load_refusal(files, "BAD.TBX", "BAD.TBX"),
              "BAD.TBX:4: the record line is cut off by the end of the file: its closing double quote is missing "
              "(tbxtool check BAD.TBX lists every problem)");
    EXPECT_EQ(load_refusal(files, ".TBX", ".TBX"), ".TBX: not a data file's name");
}

// A file far larger than the most records that fit is not read at all,
// and the load says so before its retry question.
TEST(Load, AFileTooLargeToReadIsNamedAsSuch) {
    // Reading fails for this one name with the error for too little string space, which stands for
    // a file too large to read, and other names go on to the ordinary in-memory files. The
    // override saves the test from building such a file.
    struct HugeFile : MemoryFiles {
        std::string read_file(const std::string& name) override {
            if (name == "HUGE.TBX") throw Failure(error::OutOfStringSpace);
            return MemoryFiles::read_file(name);
        }
    };
    CountingDisplay display;
    ScriptKeys keys(std::vector<Key>{F2} + typed("HUGE\r"));
    CapturedPrinter printer;
    FixedClock clock;
    HugeFile files;
    // The console is put together by hand, because the file system has to be a HugeFile here. The
    // devices are declared before it and so are destroyed after it.
    Console console(Devices{display, keys, printer, clock, files});
    Session session(console);
    EXPECT_THROW(run_session(session), KeysExhausted);
    EXPECT_EQ(console.grid().trimmed_line(7), "** TOO LARGE TO LOAD: HUGE.TBX **");
    EXPECT_EQ(console.grid().trimmed_line(8), "(R)-retry OR (A)-abort?");
}

TEST(Load, WithoutDataFilesSaysSoAndStillAsks) {
    ScriptedSession s;
    s.key(F2);
    EXPECT_EQ(s.screen_lines(1, 5),
              lines({"-----------------", "!!! NO FILES OF *.TBX EXIST IN CURRENT DRIVE/DIRECTORY !!!",
                     "-----------------", "LOAD FROM DISK", "ENTER FILE NAME FOR INPUT:"}));
}

TEST(Load, MissingFileOffersRetryAndShowsOtherKeys) {
    auto s = loading("MISSING\r");
    // Neither x nor the small a is an answer: each is shown and the question comes again. Only the
    // capital R below goes back to the listing, on a cleared screen.
    s.type("xa");
    EXPECT_EQ(s.screen_lines(6, 11),
              lines({"AN EXTENSION OF `.TBX' IS ASSUMED", "No file by that name: MISSING.TBX",
                     "(R)-retry OR (A)-abort?", "x", "(R)-retry OR (A)-abort?", "a"}))
        << s.screen_dump();
    EXPECT_FALSE(s.ended());
    s.type("R");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"-----------------", "FRIENDS .TBX OLD     .TBX"})) << s.screen_dump();
    s.type("FRIENDS\r");
    EXPECT_EQ(s.store().record_count, 2);
}

TEST(Load, AbortEndsTheProgramAtOnce) {
    auto s = loading("MISSING\r");
    s.type("A");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.run_end(), RunEnd::Normal);
    EXPECT_EQ(s.screen_line(9), "");
}

// An empty name with the assumed extension would be ".TBX", a file that may well exist. The
// question follows directly on the extension line, without a "No file by that name" message, since
// no name was looked up.
TEST(Load, AnEmptyNameIsNoFileAndNeverOpensTheHiddenOne) {
    auto s = loading("\r");
    s.file(".TBX", kFriends);
    EXPECT_EQ(s.screen_lines(5, 8), lines({"ENTER FILE NAME FOR INPUT:", "AN EXTENSION OF `.TBX' IS ASSUMED",
                                           "(R)-retry OR (A)-abort?", ""}))
        << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 0);
}

// The bytes are a std::string and not a C string, because one case holds zero bytes, at which a C
// string would end.
struct Damaged {
    const char* what;
    std::string bytes;
    std::string problem;
};

class LoadOfADamagedFile : public ::testing::TestWithParam<Damaged> {};

TEST_P(LoadOfADamagedFile, SaysWhatIsWrongAndAsksAgainWithNothingStored) {
    ScriptedSession s;
    s.file("BAD.TBX", GetParam().bytes).key(F2).type("BAD\r");
    int row = 0;
    for (int n = 7; n <= 10 && row == 0; ++n)
        if (s.screen_line(n) == GetParam().problem) row = n;
    // This must end the test, since with row still 0 the two checks after it would look at
    // unrelated lines.
    ASSERT_NE(row, 0) << GetParam().what << "\n" << s.screen_dump();
    EXPECT_EQ(s.screen_line(row + 1), "** tbxtool check BAD.TBX LISTS EVERY PROBLEM OF THE FILE **");
    EXPECT_EQ(s.screen_line(row + 2), "(R)-retry OR (A)-abort?");
    // A file is checked to its end before the store takes it, so even a fault in the last record
    // leaves no title or field count behind.
    EXPECT_EQ(s.store().record_count, 0);
    EXPECT_EQ(s.store().file_title, "");
    EXPECT_EQ(s.store().field_count, 0);
}

const std::string kHeaderEnds = "** NOT A DATA FILE: IT ENDS INSIDE ITS FILE HEADER **";

// The cases follow the order of the file: cut off headers, the three numbers, the definitions,
// then the records. Numbers are tried just outside their ranges, such as 22 fields of at most 21
// and widths of 0 and 256 for 1 to 255. Definitions must agree with the header, so three announced
// and two given is refused, and so is a name of 9 characters where the width is 10. The binary
// case passes its length of 20, without which the string would end at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOfADamagedFile,
    ::testing::Values(
        Damaged{"empty", "", kHeaderEnds}, Damaged{"only the mark", "\x1a", kHeaderEnds},
        Damaged{"cut in line 1", "FRIENDS.TBX,MY", kHeaderEnds},
        Damaged{"cut after line 1", "FRIENDS.TBX,MY FRIENDS\r\n", kHeaderEnds},
        Damaged{"cut in line 2", "F.TBX,T\r\n 2  2 ", kHeaderEnds},
        Damaged{"cut after line 2", "F.TBX,T\r\n 2  2  10 \r\n\x1a",
                "** NOT A DATA FILE: IT HAS NO LINE OF FIELD DEFINITIONS **"},
        Damaged{"title with a comma", "F.TBX,MY,FRIENDS\r\n 2  2  10 \r\n\"NAME      ,A~AGE       ,N~\"\r\n",
                "** NOT A DATA FILE: A COMMA OR DOUBLE QUOTE IN ITS TITLE CUTS IT SHORT **"},
        Damaged{"line 2 of words", "F.TBX,T\r\n TWO  2  10 \r\n\"\"\r\n",
                "** NOT A DATA FILE: ITS SECOND LINE IS NOT THREE WHOLE NUMBERS **"},
        Damaged{"negative record count", "F.TBX,T\r\n-1  1  10 \r\n\"A         ,A~\"\r\n",
                "** NOT A DATA FILE: RECORD COUNT -1 IS NOT IN 0 TO 301 **"},
        Damaged{"22 fields", "F.TBX,T\r\n 0  22  10 \r\n\"\"\r\n",
                "** NOT A DATA FILE: FIELD COUNT 22 IS NOT IN 0 TO 21 **"},
        Damaged{"width 0", "F.TBX,T\r\n 0  1  0 \r\n\"A,A~\"\r\n",
                "** NOT A DATA FILE: FIELD-NAME WIDTH 0 IS NOT IN 1 TO 255 **"},
        Damaged{"width 256", "F.TBX,T\r\n 0  1  256 \r\n\"A,A~\"\r\n",
                "** NOT A DATA FILE: FIELD-NAME WIDTH 256 IS NOT IN 1 TO 255 **"},
        Damaged{"count beyond 16 bits", "F.TBX,T\r\n 99999  1  10 \r\n\"A,A~\"\r\n",
                "** NOT A DATA FILE: A NUMBER OF ITS HEADER IS TOO LARGE **"},
        Damaged{"fewer definitions", "F.TBX,T\r\n 0  3  10 \r\n\"A         ,A~B         ,N~\"\r\n",
                "** NOT A DATA FILE: ITS FIELD DEFINITIONS DO NOT MATCH ITS FIELD COUNT **"},
        Damaged{"more definitions", "F.TBX,T\r\n 0  1  10 \r\n\"A         ,A~B         ,N~\"\r\n",
                "** NOT A DATA FILE: ITS FIELD DEFINITIONS DO NOT MATCH ITS FIELD COUNT **"},
        Damaged{"no type letter", "F.TBX,T\r\n 0  1  10 \r\n\"A         ,X~\"\r\n",
                "** NOT A DATA FILE: FIELD DEFINITION 1 IS NOT NAME, COMMA AND TYPE A OR N **"},
        Damaged{"record too long", "F.TBX,T\r\n 1  1  10 \r\n\"A         ,A~\"\r\n\"" + std::string(300, 'X') + "\"\r\n",
                "** NOT A DATA FILE: RECORD 1 IS LONGER THAN 255 CHARACTERS **"},
        Damaged{"definition of another width", "F.TBX,T\r\n 0  1  10 \r\n\"A        ,A~\"\r\n",
                "** NOT A DATA FILE: FIELD DEFINITION 1 IS NOT NAME, COMMA AND TYPE A OR N **"},
        Damaged{"definitions not quoted", "F.TBX,T\r\n 0  1  10 \r\nA         ,A~\r\n",
                "** NOT A DATA FILE: ITS FIELD DEFINITIONS DO NOT STAND BETWEEN DOUBLE QUOTES **"},
        Damaged{"record not quoted", "F.TBX,T\r\n 1  1  10 \r\n\"A         ,A~\"\r\nSMITH, JOHN~\r\n",
                "** NOT A DATA FILE: RECORD 1 DOES NOT STAND BETWEEN DOUBLE QUOTES **"},
        Damaged{"definitions cut off by the file's end", "F.TBX,T\r\n 0  2  10 \r\n\"A         ,A~CITY",
                "** NOT A DATA FILE: ITS FIELD DEFINITIONS DO NOT STAND BETWEEN DOUBLE QUOTES **"},
        Damaged{"record without its closing quote", "F.TBX,T\r\n 2  1  10 \r\n\"A         ,A~\"\r\n\"SMITH~\r\n\"JONES~\"\r\n",
                "** NOT A DATA FILE: RECORD 1 DOES NOT STAND BETWEEN DOUBLE QUOTES **"},
        Damaged{"more values than fields", "F.TBX,T\r\n 1  1  10 \r\n\"A         ,A~\"\r\n\"X~Y~\"\r\n",
                "** NOT A DATA FILE: RECORD 1 HOLDS MORE VALUES THAN THE FILE HAS FIELDS **"},
        Damaged{"carriage return in a record", "F.TBX,T\r\n 1  1  10 \r\n\"A         ,A~\"\r\n\"X\rY~\"\r\n",
                "** NOT A DATA FILE: LINE 4 HOLDS A CARRIAGE RETURN **"},
        Damaged{"last record cut off", "F.TBX,T\r\n 2  1  10 \r\n\"A         ,A~\"\r\n\"SMITH~\"\r\n\"JO",
                "** NOT A DATA FILE: RECORD 2 IS CUT OFF BY THE END OF THE FILE **"},
        Damaged{"binary junk", std::string("\x7f\x45LF\x02\x01\x01\0\0\0\x03\0\x3e\0\x01\0\0\0\x10\x10", 20) +
                                   "\xff\xfe\r\n\x01\x02",
                "** NOT A DATA FILE: LINE 1 HOLDS BYTES OF CODE 0 **"}));

TEST(Load, MendsAHeaderCountThatDiffersFromTheRecordLines) {
    const std::string defs = "\"A         ,A~\"\r\n";
    struct Case {
        int header;
        int lines;
    };
    // The record lines win over the header in both directions: 5 announced and 3 present gives 3,
    // and 2 announced and 4 present gives 4. The load goes on after the message, since no record
    // is lost by either.
    for (Case c : {Case{5, 3}, Case{2, 4}}) {
        std::string bytes = "F.TBX,T\r\n " + std::to_string(c.header) + "  1  10 \r\n" + defs;
        for (int i = 1; i <= c.lines; ++i) bytes += "\"R" + std::to_string(i) + "~\"\r\n";
        ScriptedSession s;
        s.file("F.TBX", bytes + "\x1a").key(F2).type("F\r");
        EXPECT_EQ(s.screen_line(9), "** THE FILE HEADER SAYS " + std::to_string(c.header) + " RECORDS, THE FILE HOLDS " +
                                        std::to_string(c.lines) + " **")
            << s.screen_dump();
        EXPECT_EQ(s.screen_line(10), "Displaying free MEMORY allocations:");
        EXPECT_EQ(s.store().record_count, c.lines);
        EXPECT_EQ(s.store().records[static_cast<std::size_t>(c.lines)], "R" + std::to_string(c.lines) + "~");
        // The slot after the last record must be empty, so that a header count that was too high
        // leaves no trace in the store.
        EXPECT_EQ(s.store().records[static_cast<std::size_t>(c.lines) + 1], "");
    }
}

TEST(Load, BlanksAfterTheLastLineEndHoldNoRecord) {
    auto s = ScriptedSession().file("F.TBX", "F.TBX,T\r\n 1  1  10 \r\n\"A         ,A~\"\r\n\"X~\"\r\n   \x1a");
    s.key(F2).type("F\r");
    EXPECT_EQ(s.screen_line(9), "Displaying free MEMORY allocations:") << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 1);
    EXPECT_EQ(s.store().records[1], "X~");

    // Here the blanks stand where the definitions belong, and no end-of-file mark follows them.
    // They count as no line, so the file is refused, though its name and title were already shown.
    auto t = ScriptedSession().file("F.TBX", "F.TBX,T\r\n 0  1  10 \r\n   ");
    t.key(F2).type("F\r");
    EXPECT_EQ(t.screen_lines(8, 11), lines({"F.TBX         T", "** NOT A DATA FILE: IT HAS NO LINE OF FIELD DEFINITIONS **",
                                            "** tbxtool check F.TBX LISTS EVERY PROBLEM OF THE FILE **",
                                            "(R)-retry OR (A)-abort?"}))
        << t.screen_dump();
}

// A file that does not fit is not taken in part: a SAVE under its name
// would lose the rest for good.
TEST(Load, RefusesAFileOfMoreRecordsThanFitAndTakesNoneOfThem) {
    // Header and record lines agree on 305, so the refusal is due to the limit of 301 alone and
    // not to a count that differs.
    std::string bytes = "F.TBX,T\r\n 305  1  10 \r\n\"A         ,A~\"\r\n";
    for (int i = 1; i <= 305; ++i) bytes += "\"R" + std::to_string(i) + "~\"\r\n";
    ScriptedSession s;
    s.file("F.TBX", bytes).key(F2).type("F\r");
    EXPECT_EQ(s.screen_line(9), "** TOO MANY RECORDS: THE FILE HOLDS 305, ONLY 301 FIT **") << s.screen_dump();
    EXPECT_EQ(s.store().record_count, 0);
    // The first record is checked too: a load that stored records until it ran out of room would
    // have filled this slot before it noticed.
    EXPECT_EQ(s.store().records[1], "");
    EXPECT_EQ(s.files().files.at("F.TBX"), bytes) << "the file is not touched";
}

}  // namespace
}  // namespace tallybox::testing
