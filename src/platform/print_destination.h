#pragma once
// The print system's default destination, for a machine whose printer is
// not a device of its own.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tallybox {

// The name of the default destination as `lpstat -d` tells it, or nothing
// when the print system's client is not installed, names none, or does not
// answer within the timeout.
std::optional<std::string> default_print_destination(std::chrono::milliseconds timeout);

// The destination named in the output of `lpstat -d` in the C locale
// ("system default destination: NAME"), if any.
std::optional<std::string> destination_in(std::string_view lpstat_output);

}  // namespace tallybox
