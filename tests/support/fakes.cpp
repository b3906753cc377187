/*
 * Lists the names in the in-memory folder whose part after the last dot equals the wanted
 * extension in any letter case, in the sorted order of the map.
 */
#include "support/fakes.h"

#include <cctype>

namespace tallybox::testing {

std::vector<std::string> MemoryFiles::list_files(std::string_view ext) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        std::size_t dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        std::string found = name.substr(dot + 1);
        // Equal lengths let the loop below index both strings with i.
        if (found.size() != ext.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < ext.size(); ++i)
            same = same && std::toupper(static_cast<unsigned char>(found[i])) ==
                               std::toupper(static_cast<unsigned char>(ext[i]));
        if (same) names.push_back(name);
    }
    return names;
}

}  // namespace tallybox::testing
