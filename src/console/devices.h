#pragma once
// The small interfaces through which the system reaches the outside world
// (the files' own is in console/file_system.h). src/platform/ implements
// them for the real terminal, printer, clock and disk; tests implement them
// with scripted keys, a captured grid, captured printer bytes, a fixed
// clock and an in-memory folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/date_time.h"
#include "console/file_system.h"
#include "console/key.h"

namespace tallybox {

class ScreenGrid;

// Blocks until the next key press.
class KeySource {
public:
    virtual ~KeySource() = default;
    // The next key, or Resized when the display's size changed meanwhile.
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
    // How many of the grid's lines the user sees: all 25, or 24 on a screen
    // that has no line 25 and shows a history page's status line over its
    // line 24.
    virtual int shown_lines() const { return 25; }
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

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

}  // namespace tallybox
