#pragma once
// The console as the system sees it: the screen grid with its channel, the
// printer channel, the keyboard, and the clock and files beside them.

#include "console/channel.h"
#include "console/devices.h"
#include "console/keyboard.h"
#include "console/printer_bytes.h"
#include "console/screen_grid.h"

namespace tallybox {

// The devices a run of the program talks to.
struct Devices {
    Display& display;
    KeySource& keys;
    PrinterPort& printer;
    Clock& clock;
    FileSystem& files;
};

class Console {
public:
    static constexpr int kWidth = 80;

    explicit Console(Devices devices);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Channel& screen() { return screen_; }
    Channel& printer() { return printer_; }
    Keyboard& keyboard() { return keyboard_; }
    ScreenGrid& grid() { return grid_; }
    Clock& clock() { return devices_.clock; }
    FileSystem& files() { return devices_.files; }

    void clear_screen();
    void beep() { devices_.display.beep(); }
    // Brings the visible screen up to date (at program end).
    void show() { devices_.display.show(grid_); }
    // End of a command: printer output still open is sent, and a spooled
    // print job is handed over.
    void end_print_job();
    // After a printer failure: the printout still open is dropped and the
    // printer channel starts its next output at column 0.
    void abandon_print_job();

private:
    class ScreenSink : public Sink {
    public:
        explicit ScreenSink(ScreenGrid& grid) : grid_(grid) {}
        void put(unsigned char ch) override { grid_.put(ch); }
        void put_text(std::string_view text) override { grid_.put_text(text); }
        void wrap() override {}  // the grid has moved on by itself
        void line_end() override { grid_.new_line(); }

    private:
        ScreenGrid& grid_;
    };

    // Each output statement's bytes go to the port as it ends.
    class PrinterSink : public PrinterBytes {
    public:
        explicit PrinterSink(PrinterPort& port) : port_(port) {}
        void end_statement() override;

    private:
        PrinterPort& port_;
    };

    Devices devices_;
    ScreenGrid grid_;
    ScreenSink screen_sink_{grid_};
    PrinterSink printer_sink_;
    Channel screen_{screen_sink_, kWidth};
    Channel printer_{printer_sink_, kWidth};
    Keyboard keyboard_;
};

}  // namespace tallybox
