#include "commands/command_table.h"

#include <array>

#include "commands/commands.h"

namespace tallybox {

namespace {

struct Row {
    std::string_view word;
    Command command;
};

// One row per word, searched in this order; the short words have rows of
// their own, so that "A", "L", "CH" and "?" alone name a command. UNDO and
// REDO share their first three letters with no other word, and have no
// short word: "U", "UN", "R" and "RE" stay illegal.
constexpr std::array<Row, 22> kCommandTable = {{
    {"ADD", add_records},        {"LIST", list_records},     {"CHANGE", change_records},
    {"LABELS", print_labels},    {"HELP", show_help},        {"END", end_program},
    {"SEARCH", search_records},  {"SUM", sum_records},       {"SAVE", save_file},
    {"DELETE", delete_records},  {"SORT", sort_records},     {"DUP", dup_record},
    {"FREE", show_free_space},   {"TOP", top_of_form},       {"PRINT", print_records},
    {"COUNT", count_records},    {"UNDO", undo_change},      {"REDO", redo_change},
    {"A", add_records},          {"L", list_records},        {"CH", change_records},
    {"?", show_help},
}};

constexpr std::string_view first_three(std::string_view text) { return text.substr(0, 3); }

}  // namespace

Command look_up_command(std::string_view command_line) {
    for (const Row& row : kCommandTable)
        if (first_three(row.word) == first_three(command_line)) return row.command;
    return nullptr;
}

}  // namespace tallybox
