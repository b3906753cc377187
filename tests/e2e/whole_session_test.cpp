// One whole day of a user's work with the real program in an 80x25 tmux
// pane, and in an 80x24 one, where every screen is the same: a new file
// defined, records added, listed, changed, searched, sorted, printed as
// labels and saved; then, in a second run, the saved file loaded again, the
// free space, the help and the end. Every screen is compared whole, and so
// are the printer's bytes and the data file's.

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

using Lines = std::vector<std::string>;

// Lines as the pane shows them: without trailing blanks, and without the
// empty lines below the last written one.
Lines as_shown(Lines lines) {
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// What a screen of 24 scrolling lines keeps of a longer run of output.
Lines last_screen(const Lines& written) {
    constexpr std::size_t kScrolling = 24;
    return written.size() <= kScrolling ? written : Lines(written.end() - kScrolling, written.end());
}

const Lines kFieldNumberList = {
    "FIELD         NUMBER",
    "NAME      ,A   1",
    "CITY      ,A   2",
    "AGE       ,N   3",
    "",
};

Lines operator+(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The date as month-day-year and the time, two digits each, in the first two
// print zones.
bool is_clock_line(const std::string& line) {
    const std::string shape = "99-99-9999    99:99:99";
    if (line.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i]) return false;
    return true;
}

std::string today() {
    std::time_t now = std::time(nullptr);
    char date[11];
    std::strftime(date, sizeof date, "%m-%d-%Y", std::localtime(&now));
    return date;
}

class WholeSessionTest : public PaneLinesTest {
protected:
    // Whether the program waits for typing behind the prompt: the line the
    // cursor stands on holds exactly the prompt, the cursor right behind it,
    // and, when given, the line above it is the one named.
    bool waits_behind(const std::string& prompt, const std::string& above = "") const {
        return tmux.wait_for([&](const Lines& lines) {
            auto [x, y] = tmux.cursor();
            if (y < 0 || y >= static_cast<int>(lines.size()) || x != static_cast<int>(prompt.size())) return false;
            if (as_shown({lines[y]}) != as_shown({prompt})) return false;
            return above.empty() || (y > 0 && as_shown({lines[y - 1]}) == Lines{above});
        });
    }

    // One step of the user's work: types the answer behind the prompt the
    // program waits at, sees it echoed, ends it with the key, and waits for
    // the program to stand at the next prompt. The screen, as then shown.
    Lines answer(const std::string& typed, const std::string& next, const std::string& key = "Enter",
                 const std::string& above = "") {
        std::pair<int, int> before = tmux.cursor();
        if (!typed.empty()) {
            tmux.type(typed);
            EXPECT_TRUE(tmux.wait_for([&](const Lines&) {
                return tmux.cursor() == std::make_pair(before.first + static_cast<int>(typed.size()), before.second);
            })) << "the answer " << typed << " is echoed:\n" << tmux.screen_text();
            before = tmux.cursor();
        }
        tmux.press(key);
        EXPECT_TRUE(tmux.wait_for([&](const Lines&) { return tmux.cursor() != before; })) << tmux.screen_text();
        EXPECT_TRUE(waits_behind(next, above)) << "after " << typed << " " << key << " the program asks \"" << next
                                               << "\" below \"" << above << "\":\n" << tmux.screen_text();
        return as_shown(tmux.screen());
    }

    // A question without a prompt of its own, read on the line below the
    // one named.
    Lines answer_below(const std::string& typed, const std::string& above) { return answer(typed, "", "Enter", above); }

    // A key taken without echo (a Y/N question) and the prompt that follows.
    Lines key(const std::string& pressed, const std::string& next) { return answer("", next, pressed); }

    // The free-space report of a file of three records stands at line at of
    // the screen, between the lines given. Its free bytes are a whole number
    // of the program's choosing, and its clock shows the day the report was
    // asked for (or the next, if midnight passed meanwhile).
    void expect_free_space_report(const Lines& shown, std::size_t at, const Lines& before_it, const Lines& after_it,
                                  const std::string& date_before) {
        ASSERT_GE(shown.size(), at + 6) << tmux.screen_text();
        const std::string& bytes = shown[at + 2];
        const std::string tail = "  bytes CHARACTER space,";
        ASSERT_GT(bytes.size(), tail.size() + 1) << bytes;
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
        std::string digits = bytes.substr(1, bytes.size() - tail.size() - 1);
        EXPECT_EQ(bytes[0], ' ') << "the sign position of the free bytes";
        EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << bytes;
        const std::string& clock = shown[at + 4];
        EXPECT_TRUE(is_clock_line(clock)) << clock;
        EXPECT_TRUE(clock.substr(0, 10) == date_before || clock.substr(0, 10) == today()) << clock;
        Lines report{"Displaying free MEMORY allocations:", "", bytes, " 3 records used.", clock, ""};
        EXPECT_EQ(shown, before_it + report + after_it);
    }

    // Below the banner and the notice block, whose wording is the
    // program's own, the menu; the version line is returned for HELP.
    std::string start_up_menu() {
        expect_start_up_screen();
        Lines shown = as_shown(tmux.screen());
        EXPECT_EQ(shown.size(), 21u) << tmux.screen_text();
        if (shown.size() != 21u) return "";
        EXPECT_EQ(shown[1], std::string(14, ' ') + std::string(27, '-'));
        EXPECT_EQ(shown[2].find_first_not_of(' '), 14u) << "the version line stands in zone 2";
        EXPECT_EQ(shown[3], "");
        EXPECT_EQ(shown[15], "") << "an empty line after eleven lines of notice";
        EXPECT_EQ(Lines(shown.begin() + 16, shown.end()),
                  (Lines{"Which would you like to do?", "1). Create a NEW FILE  or", "2). Load an OLD FILE from disk",
                         "", "ENTER SELECTION:"}));
        return shown[2].substr(14);
    }

    void end_of_run() {
        tmux.type("END", true);
        wait_for_exit();
        EXPECT_EQ(exit_status(), "0");
    }
};

// The labels of the sorted records, two across, two lines each: the second
// label of a row starts in column 29, and two empty lines follow each row.
const std::string kLabels = std::string("BROWN") + std::string(23, ' ') + "JONES\r\n" +  //
                            "ONTARIO" + std::string(21, ' ') + "DENVER\r\n" +             //
                            "\r\n\r\n" +                                                   //
                            "SMITH\r\n" + "BOSTON\r\n" +                                   //
                            "\r\n\r\n";

const std::string kSaved =
    "FRIENDS.TBX,MY FRIENDS\r\n"
    " 3  3  10 \r\n"
    "\"NAME      ,A~CITY      ,A~AGE       ,N~\"\r\n"
    "\"BROWN~ONTARIO~51~\"\r\n"
    "\"JONES~DENVER~38~\"\r\n"
    "\"SMITH~BOSTON~42~\"\r\n"
    "\x1a";

const Lines kHelpFile = {"ADD     - type new records", "LIST    - show records", "",
                         "END     - leave the program"};

TEST_P(WholeSessionTest, ADayOfWorkIsSavedAndComesBackTheNextDay) {
    start();
    std::string version = start_up_menu();

    // A new file of three fields; a lower-case type is refused.
    tmux.type("1");
    ASSERT_TRUE(waits_behind("Enter TITLE OF FILE? ")) << tmux.screen_text();
    answer("MY FRIENDS", " 1. ? ");
    answer("NAME,A", " 2. ? ");
    answer("CITY,A", " 3. ? ");
    answer("AGE,n", "? ");
    Lines shown = answer("AGE,N", " 4. ? ");
    EXPECT_EQ(shown, (Lines{"Enter TITLE OF FILE? MY FRIENDS",
                            "DEFINE FILE STRUCTURE; ENTER FIELD NAME, TYPE  (A) OR (N)",
                            " A - ALPHA-NUMERIC; N - NUMERIC ONLY FIELD.",
                            "    FOR EXAMPLE:    ADDRESS,A    or    COST,N",
                            "PRESS <F10> WHEN YOU ARE FINISHED.",
                            " 1. ? NAME,A",
                            " 2. ? CITY,A",
                            " 3. ? AGE,n",
                            "ILLEGAL TYPE ENTRY; TRY AGAIN",
                            "? AGE,N",
                            " 4. ?"}));
    shown = key("F10", "(COMMAND): ");
    EXPECT_EQ(shown, (Lines{"STRUCTURE DEFINITION COMPLETE", "FIELDS ARE", "", " 1  : NAME      ,A",
                            " 2  : CITY      ,A", " 3  : AGE       ,N", "", "(COMMAND):"}));

    // Three records, one letter refused in a numeric field, F10 to stop.
    answer("ADD", "NAME      ,A: ");
    answer("SMITH", "CITY      ,A: ");
    answer("BOSTON", "AGE       ,N: ");
    answer("42", "NAME      ,A: ");
    answer("JONES", "CITY      ,A: ");
    answer("DENVER", "AGE       ,N: ");
    answer_below("x", "** Enter NUMERIC information ONLY **");
    answer("37", "NAME      ,A: ");
    answer("BROWN", "CITY      ,A: ");
    answer("ONTARIO", "AGE       ,N: ");
    answer("51", "NAME      ,A: ");
    shown = key("F10", "(COMMAND): ");
    EXPECT_EQ(shown, last_screen({"Begin entry; press <F10> or enter 'STOP' to end addition.",
                                  "( 1 )", "-----", "NAME      ,A: SMITH", "CITY      ,A: BOSTON", "AGE       ,N: 42", "",
                                  "( 2 )", "-----", "NAME      ,A: JONES", "CITY      ,A: DENVER", "AGE       ,N: x",
                                  "** Enter NUMERIC information ONLY **", "37", "",
                                  "( 3 )", "-----", "NAME      ,A: BROWN", "CITY      ,A: ONTARIO", "AGE       ,N: 51", "",
                                  "( 4 )", "-----", "NAME      ,A: STOP", "END OF ADDITION", " 3  RECORDS ADDED",
                                  "(COMMAND):"}));

    answer("LIST", "Enter MODE: A(ALL), O(ONE), R(RANGE) ");
    shown = answer("A", "(COMMAND): ");
    EXPECT_EQ(shown, (Lines{"MY FRIENDS", "Enter MODE: A(ALL), O(ONE), R(RANGE) A",
                            "( 1 )", "NAME      ,A: SMITH", "CITY      ,A: BOSTON", "AGE       ,N: 42",
                            "( 2 )", "NAME      ,A: JONES", "CITY      ,A: DENVER", "AGE       ,N: 37",
                            "( 3 )", "NAME      ,A: BROWN", "CITY      ,A: ONTARIO", "AGE       ,N: 51",
                            "(COMMAND):"}));

    // JONES is a year older: Enter keeps a value, a typed one replaces it.
    answer("CHANGE", "Enter MODE: A(ALL), O(ONE), R(RANGE) ");
    answer("O", "WHICH ONE? ");
    answer_below("2", "NAME      ,A: JONES");
    answer_below("", "CITY      ,A: DENVER");
    answer_below("", "AGE       ,N: 37");
    shown = answer("38", "(COMMAND): ");
    EXPECT_EQ(shown, (Lines{"MY FRIENDS", "Enter MODE: A(ALL), O(ONE), R(RANGE) O", "WHICH ONE? 2", "( 2 )",
                            "NAME      ,A: JONES", "", "CITY      ,A: DENVER", "", "AGE       ,N: 37", "38",
                            "(COMMAND):"}));

    // Cities holding "ON": JONES has it only in the name and is passed over.
    answer("SEARCH", "Enter FIELD # to be compared? ");
    answer_below("2", "DO YOU WISH TO DIRECT OUTPUT TO THE PRINTER? (Y/N)");
    tmux.type("y");  // passed over: only an upper-case answer counts
    key("N", "Enter EXPRESSION to be compared ");
    shown = answer("ON", "(COMMAND): ");
    EXPECT_EQ(shown, (kFieldNumberList + Lines{"Enter FIELD # to be compared? 2",
                                              "DO YOU WISH TO DIRECT OUTPUT TO THE PRINTER? (Y/N)",
                                              "Enter EXPRESSION to be compared ON",
                                              "( 1 )", "NAME      ,A: SMITH", "CITY      ,A: BOSTON",
                                              "AGE       ,N: 42",
                                              "( 3 )", "NAME      ,A: BROWN", "CITY      ,A: ONTARIO",
                                              "AGE       ,N: 51",
                                              "(COMMAND):"}));

    answer("SORT", "Enter FIELD NUMBER to be SORTED? ");
    answer("1", "Do you want to SORT by LAST WORD in FIELD (Y/N)? ");
    shown = answer("N", "(COMMAND): ");
    EXPECT_EQ(shown, (kFieldNumberList + Lines{"Enter FIELD NUMBER to be SORTED? 1",
                                              "Do you want to SORT by LAST WORD in FIELD (Y/N)? N",
                                              "EXTRACTING KEY FIELD", "START OF SORT", "END OF SORT", "(COMMAND):"}));

    answer("LABELS", "Enter S to SEARCH, R to do by RANGE? ");
    answer("R", "Enter MODE: A(ALL), O(ONE), R(RANGE) ");
    answer("A", "Enter NUMBER of LINES to be PRINTED ? ");
    answer("2", "HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING? ");
    answer("2", "DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? ");
    shown = answer("P", "(COMMAND): ");
    EXPECT_EQ(shown, (Lines{"Enter S to SEARCH, R to do by RANGE? R", "Enter MODE: A(ALL), O(ONE), R(RANGE) A",
                            "Enter NUMBER of LINES to be PRINTED ? 2",
                            "HOW MANY LABELS ACROSS (1 - 3) ARE YOU USING? 2",
                            "DIRECT OUTPUT TO (P) PRINTER OR (S) SCREEN? P", "", "(COMMAND):"}));

    answer("SAVE", "Enter FILENAME for FILE being SAVED ");
    shown = answer("FRIENDS", "(COMMAND): ");
    EXPECT_EQ(shown, (Lines{"Enter FILENAME for FILE being SAVED FRIENDS", "(COMMAND):"}));
    end_of_run();

    EXPECT_EQ(content_of(tmux.file("FRIENDS.TBX")), kSaved);
    EXPECT_EQ(content_of(tmux.printer_file()), kLabels);

    // The next day: the file comes back from the menu's F2.
    {
        std::ofstream help(tmux.file("TALLYBOX.HLP"), std::ios::binary);
        for (const std::string& line : kHelpFile) help << line << "\r\n";
        help << '\x1a';
    }
    tmux.type("clear", true);
    start();
    EXPECT_EQ(start_up_menu(), version);
    tmux.press("F2");
    ASSERT_TRUE(waits_behind("ENTER FILE NAME FOR INPUT: ")) << tmux.screen_text();
    std::string date_before = today();
    shown = answer("FRIENDS", "(COMMAND): ");
    expect_free_space_report(shown, 8,
                             {"-----------------", "FRIENDS .TBX", "-----------------", "LOAD FROM DISK",
                              "ENTER FILE NAME FOR INPUT: FRIENDS", "AN EXTENSION OF `.TBX' IS ASSUMED",
                              "FILE          TITLE", "FRIENDS.TBX   MY FRIENDS"},
                             {"(COMMAND):"}, date_before);

    date_before = today();
    shown = answer("FREE", "(COMMAND): ");
    expect_free_space_report(shown, 0, {}, {"(COMMAND):"}, date_before);

    shown = answer("HELP", "(COMMAND): ");
    EXPECT_EQ(shown, (Lines{"TALLYBOX " + version, "VALID COMMANDS ARE:", ""} + kHelpFile + Lines{"(COMMAND):"}));
    end_of_run();

    EXPECT_EQ(content_of(tmux.file("FRIENDS.TBX")), kSaved) << "loading leaves the file as it was";
    EXPECT_EQ(content_of(tmux.printer_file()), kLabels) << "nothing more was printed";
}

INSTANTIATE_TEST_SUITE_P(Lines, WholeSessionTest, ::testing::Values(25, 24), pane_size);

}  // namespace
}  // namespace tallybox::e2e
