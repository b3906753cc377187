#pragma once
// Failures of the system's operations. A failure carries its error code and
// the source line of the statement that raised it; an error trap is a try
// around the risky step, and whatever no trap catches ends the program as a
// fatal error at the top.

#include <cstdint>
#include <string>
#include <string_view>

namespace tallybox {

// The source line of a statement, taken where current() is called (as a
// default argument: where the caller's call stands). The compiler builtins
// serve where not every supported compiler has std::source_location yet.
class SourceLine {
public:
    static constexpr SourceLine current(const char* file = __builtin_FILE(),
                                        std::uint_least32_t line = __builtin_LINE()) {
        return SourceLine(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr std::uint_least32_t line() const { return line_; }

private:
    constexpr SourceLine(const char* file, std::uint_least32_t line) : file_(file), line_(line) {}
    const char* file_;
    std::uint_least32_t line_;
};

struct Failure {
    int code;
    SourceLine where;
    // The operating system's own error number behind it (an errno), 0 when
    // none: the console shows the code's message, a shell tool this one.
    int system_error = 0;

    explicit Failure(int error_code, SourceLine loc = SourceLine::current()) : code(error_code), where(loc) {}
    Failure(int error_code, int system_errno, SourceLine loc = SourceLine::current())
        : code(error_code), where(loc), system_error(system_errno) {}
};

// A failure of the printer (error codes 24, 25, 27, 68). It ends the
// printout of the command that met it, not the run, so it names the printer
// it concerns and what the user can do about it.
struct PrinterFailure : Failure {
    std::string printer;
    std::string remedy;

    PrinterFailure(int error_code, std::string printer_name, std::string what_to_do,
                   SourceLine loc = SourceLine::current())
        : Failure(error_code, loc), printer(std::move(printer_name)), remedy(std::move(what_to_do)) {}
};

// The message a fatal error shows for an error code.
std::string_view error_message(int code);

// Ctrl+C (or Ctrl+Break) in line or item input: the program ends with "*Break*".
struct Break {};

// Program end: END, menu choice 0, LOAD's abort. Unwinds to the top.
struct ProgramEnd {};

// A signal from outside (hang-up, termination, quit, interrupt) or the loss
// of the terminal asks the program to end. It is noticed where the program
// waits for a key and unwinds to the top like a fatal error, so that the
// work in memory can still be written out there.
struct EndingSignal {};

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
