#pragma once
// The small interfaces through which the system reaches the outside world.
// src/platform/ implements them for the real terminal, printer, clock and
// disk; tests implement them with scripted keys, a captured grid, captured
// printer bytes, a fixed clock and an in-memory folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace tallybox {

class ScreenGrid;

// Blocks until the next key press.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual Key next_key() = 0;
    // Whether a key has come already that next_key returns without waiting.
    virtual bool key_waiting() { return false; }
};

// Shows the screen grid to the user and makes the sounds.
class Display {
public:
    virtual ~Display() = default;
    // Brings the visible screen up to date with the grid (called before the
    // system waits for a key, and when the program ends).
    virtual void show(const ScreenGrid& grid) = 0;
    // The short tone of the beep.
    virtual void beep() = 0;
    // The line editor's two-tone warning sound.
    virtual void warning() = 0;
};

// The character stream to the printer. Failures are thrown as
// PrinterFailure with the printer's error code (24, 25, 27, 68).
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual void write(std::string_view bytes) = 0;
    // End of one output statement: what was written must reach the printer.
    virtual void flush() = 0;
    // End of one command: a spooled print job is handed over as a whole.
    virtual void end_job() = 0;
    // A printer failure has ended the command's printout: what the printer
    // has not been handed yet is dropped, and the next output opens the
    // printer afresh. What it has received stays received.
    virtual void abandon_job() = 0;
};

struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// The current directory. Names are used as the user typed them.
// Failures are thrown as Failure with the error codes of the error table.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The whole content of a file; throws Failure 53 when it does not exist.
    virtual std::string read_file(const std::string& name) = 0;
    // Replaces the file whole with the given bytes: they go to a new file
    // beside it, which takes the old one's place only once all of it is on
    // the disk. When any step fails the old file stays exactly as it was
    // and nothing else is left behind.
    virtual void write_file(const std::string& name, std::string_view bytes) = 0;
    // The names of the files whose extension is ext, in directory order.
    virtual std::vector<std::string> list_files(std::string_view ext) = 0;
    // Creates a file of that name with the given bytes, all of them on the
    // disk before it returns; false, touching nothing, when a file of that
    // name already exists. A failure part-way leaves no file behind.
    virtual bool create_file(const std::string& name, std::string_view bytes) = 0;
    // Removes the file of that name; nothing when there is none.
    virtual void remove_file(const std::string& name) = 0;
    // What tells the file now under the name from any other that stood or
    // will stand there (a file written anew under it is another); empty
    // when there is none.
    virtual std::string identity(const std::string& name) = 0;
};

}  // namespace tallybox
