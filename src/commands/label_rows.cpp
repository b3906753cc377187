/*
 * Lays labels out line by line across a row, since a channel is written from top to bottom; the
 * same code serves a live channel and an in-memory printout.
 */
#include "commands/label_rows.h"

#include <algorithm>

#include "console/console.h"
#include "console/printer_bytes.h"

namespace tallybox {

namespace {

constexpr int kLabelWidth = 28;

}  // namespace

void write_label_row(Channel& channel, std::span<const Label> row, int n) {
    for (int k = 0; k < n; ++k) {
        for (std::size_t p = 0; p < row.size(); ++p) {
            // Label 2 of a row, for instance, starts at 28 * 2 + 1 = column 57.
            channel.tab(kLabelWidth * static_cast<int>(p) + 1);
            channel.text(row[p][static_cast<std::size_t>(k)], Sep::Join);
        }
        channel.end_line();
    }
    channel.end_line();
    channel.end_line();
}

void write_labels(Channel& channel, std::span<const Label> labels, int across, int n) {
    // With 7 labels and 3 across, first runs 0, 3, 6 and the last row holds one label. across must
    // be above zero, or first would never advance.
    for (std::size_t first = 0; first < labels.size(); first += static_cast<std::size_t>(across))
        write_label_row(channel, labels.subspan(first, std::min<std::size_t>(static_cast<std::size_t>(across),
                                                                               labels.size() - first)),
                        n);
}

std::string label_printout(std::span<const Label> labels, int across, int n) {
    PrinterBytes bytes;
    Channel printer(bytes, Console::kWidth);
    write_labels(printer, labels, across, n);
    return bytes.take();
}

}  // namespace tallybox
