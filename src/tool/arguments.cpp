/*
 * Sorts a command's words into files, flags and option values in one pass from left to right; the
 * first word that fits none of them ends the parse with a usage fault.
 */
#include "tool/arguments.h"

#include "tool/tool.h"

namespace tallybox::tool {

// An option given as "--x=" yields an empty string, not nullopt.
std::optional<std::string> Arguments::value(std::string_view option) const {
    auto it = values.find(option);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

Arguments parse_arguments(std::string_view command, const std::vector<std::string>& words,
                          const std::set<std::string, std::less<>>& valued,
                          const std::set<std::string, std::less<>>& flags) {
    Arguments a;
    bool options_over = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" is a file name by custom, and so is every word after "--".
        if (options_over || word.size() < 2 || word.front() != '-') {
            a.files.push_back(word);
            continue;
        }
        if (word == "--") {
            options_over = true;
            continue;
        }
        // Only the first '=' splits, so "--x=a=b" gives "--x" the value "a=b"; without one, npos
        // makes the name the whole word.
        std::size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        if (flags.contains(name) && equals == std::string::npos) {
            a.flags.insert(name);
        } else if (valued.contains(name)) {
            if (equals != std::string::npos) {
                a.values[name] = word.substr(equals + 1);
            } else if (i + 1 < words.size()) {
                // Taken as it stands, even "--" or another option's name; the increment keeps the
                // loop from reading it again.
                a.values[name] = words[++i];
            } else {
                throw usage_fault(command, "option " + name + " needs a value");
            }
        } else {
            throw usage_fault(command, "unknown option " + word);
        }
    }
    return a;
}

}  // namespace tallybox::tool
