/*
 * Checks the lookup from a line to the function that carries out the command, as a table of lines
 * and expected function pointers. The lookup takes capitals only, so a typed line has to pass
 * through upper_case, tested last, before it is looked up.
 */
#include <gtest/gtest.h>

#include "commands/command_loop.h"
#include "commands/command_table.h"
#include "commands/commands.h"

namespace tallybox {
namespace {

// A line as the lookup receives it and the function it must give; nullptr marks an illegal line.
struct Lookup {
    const char* line;
    Command command;
};

class CommandTable : public ::testing::TestWithParam<Lookup> {};

TEST_P(CommandTable, FirstThreeCharactersChooseTheCommand) {
    EXPECT_EQ(look_up_command(GetParam().line), GetParam().command) << '"' << GetParam().line << '"';
}

// A short word must be the whole line, while a longer line is judged by its first three
// characters: "SUMMARY" gives SUM, but "A " and "L 5" match neither way. "CHX" fails although CH
// alone is legal, because the lookup does not fall back to a shorter word.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandTable,
    ::testing::Values(
        // Every command word, in full.
        Lookup{"ADD", add_records}, Lookup{"LIST", list_records}, Lookup{"CHANGE", change_records}, Lookup{"LABELS", print_labels}, Lookup{"HELP", show_help},
        Lookup{"END", end_program}, Lookup{"SEARCH", search_records}, Lookup{"SUM", sum_records}, Lookup{"SAVE", save_file}, Lookup{"DELETE", delete_records},
        Lookup{"SORT", sort_records}, Lookup{"DUP", dup_record}, Lookup{"FREE", show_free_space}, Lookup{"TOP", top_of_form}, Lookup{"PRINT", print_records},
        Lookup{"COUNT", count_records}, Lookup{"UNDO", undo_change}, Lookup{"REDO", redo_change},
        // The short words.
        Lookup{"A", add_records}, Lookup{"L", list_records}, Lookup{"CH", change_records}, Lookup{"?", show_help},
        // Three characters are enough, and what follows them is ignored.
        Lookup{"CHA", change_records}, Lookup{"SUMMARY", sum_records}, Lookup{"COUNTRY", count_records}, Lookup{"ADDRESS", add_records},
        Lookup{"LABEL", print_labels}, Lookup{"HELLO", show_help}, Lookup{"LISTING", list_records}, Lookup{"SAV", save_file},
        Lookup{"DEL", delete_records}, Lookup{"SOR", sort_records}, Lookup{"PRI", print_records},
        Lookup{"UND", undo_change}, Lookup{"UNDONE", undo_change}, Lookup{"RED", redo_change},
        Lookup{"REDONE", redo_change},
        // Illegal lines.
        Lookup{"C", nullptr}, Lookup{"", nullptr}, Lookup{"AD", nullptr}, Lookup{"LI", nullptr}, Lookup{"EN", nullptr},
        Lookup{"S", nullptr}, Lookup{"??", nullptr}, Lookup{"##", nullptr}, Lookup{" ADD", nullptr}, Lookup{"L 5", nullptr},
        Lookup{"A ", nullptr}, Lookup{"list", nullptr}, Lookup{"CHX", nullptr}, Lookup{"U", nullptr},
        Lookup{"UN", nullptr}, Lookup{"R", nullptr}, Lookup{"RE", nullptr}, Lookup{"UNO", nullptr},
        Lookup{"REO", nullptr}));

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
    // The literal is split after \xE4 because a hex escape takes in all the hex digits that
    // follow, and a and b are hex digits. The byte E4 must come through unchanged, so the
    // conversion may not touch letters outside A to Z.
    std::string line = "list 12 ~{}\xE4" "abz";
    upper_case(line);
    EXPECT_EQ(line, "LIST 12 ~{}\xE4" "ABZ");
}

}  // namespace
}  // namespace tallybox
