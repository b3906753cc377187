#include "platform/installed_files.h"

#include <unistd.h>

#include <array>

namespace tallybox {

std::string installed_help_file() {
    std::array<char, 4096> path{};
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // A path that fills the buffer may have been cut short: not to be trusted.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    std::string program(path.data(), static_cast<std::size_t>(n));
    std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    return program.substr(0, slash) + "/../share/tallybox/TALLYBOX.HLP";
}

}  // namespace tallybox
