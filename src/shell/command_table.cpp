/*
 * Finds a command by comparing the first three characters of the line with those of each table
 * word, in table order.
 */
#include "shell/command_table.h"

#include <array>
#include <utility>

namespace tallybox {

namespace {

// The numbers are slots of kDispatch in the command loop, so both tables must change together.
constexpr std::array<std::pair<std::string_view, int>, 21> kCommandTable = {{
    {"ADD", 1},    {"LIST", 2},  {"CHANGE", 3}, {"LABELS", 4}, {"HELP", 5},   {"END", 6},
    {"SEARCH", 7}, {"SUM", 8},   {"SAVE", 9},   {"DELETE", 10}, {"SORT", 11}, {"DUP", 12},
    {"FREE", 13},  {"TOP", 14},  {"PRINT", 15}, {"COUNT", 16}, {"A", 1},      {"L", 2},
    {"CH", 3},     {"?", 5},     {"##", kIllegalCommand},
}};

// Shorter text is taken whole: "LISTING" finds LIST, but "LI" finds nothing.
constexpr std::string_view first_three(std::string_view text) { return text.substr(0, 3); }

}  // namespace

int look_up_command(std::string_view command_line) {
    for (const auto& [word, number] : kCommandTable) {
        if (word == "##") break;
        if (first_three(word) == first_three(command_line)) return number;
    }
    return kIllegalCommand;
}

}  // namespace tallybox
