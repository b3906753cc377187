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

// Splits words by the options that take a value and the flags the
// subcommand knows; nothing, with *problem set, for any other option or an
// option without its value. "--" ends the options.
std::optional<Arguments> parse_arguments(const std::vector<std::string>& words,
                                         const std::set<std::string, std::less<>>& valued,
                                         const std::set<std::string, std::less<>>& flags, std::string* problem);

}  // namespace tallybox::tool
