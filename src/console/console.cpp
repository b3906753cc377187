/*
 * Starts and ends output on the two channels, setting a channel's column back to 0 when its screen
 * or open printout is dropped.
 */
#include "console/console.h"

namespace tallybox {

Console::Console(Devices devices)
    : devices_(devices),
      printer_sink_(devices.printer),
      keyboard_(devices.keys, devices.display, grid_, screen_) {}

void Console::clear_screen() {
    grid_.clear();
    screen_.set_column(0);
}

void Console::end_print_job() {
    // Sent first, so that end_job hands over the open statement too.
    printer_.end_statement();
    devices_.printer.end_job();
}

void Console::abandon_print_job() {
    printer_sink_.discard();
    printer_.set_column(0);
    devices_.printer.abandon_job();
}

void Console::PrinterSink::end_statement() {
    if (empty()) return;
    port_.write(take());
    port_.flush();
}

}  // namespace tallybox
