#pragma once
// Failures of the system's operations. A failure carries its error code and
// the source line of the statement that raised it; an error trap is a try
// around the risky step, and whatever no trap catches ends the program as a
// fatal error at the top.

#include <source_location>
#include <string_view>

namespace tallybox {

struct Failure {
    int code;
    std::source_location where;

    explicit Failure(int error_code, std::source_location loc = std::source_location::current())
        : code(error_code), where(loc) {}
};

// The message a fatal error shows for an error code.
std::string_view error_message(int code);

// Ctrl+C (or Ctrl+Break) in line or item input: the program ends with "*Break*".
struct Break {};

// Program end: END, menu choice 0, LOAD's abort. Unwinds to the top.
struct ProgramEnd {};

namespace error {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfStringSpace = 14;
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
}  // namespace error

}  // namespace tallybox
