/*
 * Checks the look-up from a typed line to a command number, with -1 for an illegal line, and the
 * conversion to capitals that has to come before it. The look-up itself does not change case,
 * which is why "list" is illegal here.
 */
#include <gtest/gtest.h>

#include "shell/command_loop.h"
#include "shell/command_table.h"

namespace tallybox {
namespace {

struct Lookup {
    const char* line;
    int number;
};

class CommandTable : public ::testing::TestWithParam<Lookup> {};

TEST_P(CommandTable, FirstThreeCharactersChooseTheCommand) {
    EXPECT_EQ(look_up_command(GetParam().line), GetParam().number) << '"' << GetParam().line << '"';
}

// A short word must be the whole line: "L" is 2, but "L 5" is illegal. Longer lines are judged by
// three characters, so "CHX" fails while "CHA" passes.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandTable,
    ::testing::Values(
        // Every command word, in full.
        Lookup{"ADD", 1}, Lookup{"LIST", 2}, Lookup{"CHANGE", 3}, Lookup{"LABELS", 4}, Lookup{"HELP", 5},
        Lookup{"END", 6}, Lookup{"SEARCH", 7}, Lookup{"SUM", 8}, Lookup{"SAVE", 9}, Lookup{"DELETE", 10},
        Lookup{"SORT", 11}, Lookup{"DUP", 12}, Lookup{"FREE", 13}, Lookup{"TOP", 14}, Lookup{"PRINT", 15},
        Lookup{"COUNT", 16},
        // The short words.
        Lookup{"A", 1}, Lookup{"L", 2}, Lookup{"CH", 3}, Lookup{"?", 5},
        // Three characters are enough, and what follows them is ignored.
        Lookup{"CHA", 3}, Lookup{"SUMMARY", 8}, Lookup{"COUNTRY", 16}, Lookup{"ADDRESS", 1},
        Lookup{"LABEL", 4}, Lookup{"HELLO", 5}, Lookup{"LISTING", 2}, Lookup{"SAV", 9},
        Lookup{"DEL", 10}, Lookup{"SOR", 11}, Lookup{"PRI", 15},
        // Illegal lines.
        Lookup{"C", -1}, Lookup{"", -1}, Lookup{"AD", -1}, Lookup{"LI", -1}, Lookup{"EN", -1},
        Lookup{"S", -1}, Lookup{"??", -1}, Lookup{"##", -1}, Lookup{" ADD", -1}, Lookup{"L 5", -1},
        Lookup{"A ", -1}, Lookup{"list", -1}, Lookup{"CHX", -1}));

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
    // The literal is split after \xE4 because a hex escape takes in every hex digit that follows,
    // and a and b are such digits. The byte itself must come through unchanged.
    std::string line = "list 12 ~{}\xE4" "abz";
    upper_case(line);
    EXPECT_EQ(line, "LIST 12 ~{}\xE4" "ABZ");
}

}  // namespace
}  // namespace tallybox
