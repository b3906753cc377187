#pragma once
// The words of one subcommand: file names, and options written
// "--name VALUE", "--name=VALUE" or, for a flag, "--name" alone.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tallybox::tool {

struct Arguments {
    std::vector<std::string> files;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;

    bool has(std::string_view flag) const { return flags.contains(flag); }
    std::optional<std::string> value(std::string_view option) const;
};

// Splits the words of the subcommand command by the options that take a
// value and the flags it knows; any other option, or an option without its
// value, is thrown as the command's usage fault. "--" ends the options.
Arguments parse_arguments(std::string_view command, const std::vector<std::string>& words,
                          const std::set<std::string, std::less<>>& valued,
                          const std::set<std::string, std::less<>>& flags);

}  // namespace tallybox::tool
