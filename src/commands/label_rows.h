#pragma once
// The printer layout of mailing labels: labels side by side in columns 1,
// 29 and 57, a row of them followed by two blank lines.

#include <span>
#include <string>

#include "records/label.h"

namespace tallybox {

class Channel;

inline constexpr int kMostAcross = 3;

// One row: lines 0 to n - 1 of each label, label p of the row at column
// 28 * p + 1, then two blank lines. Texts are never cut: a line that runs
// past the next label's column pushes that label's line onto the next
// printed line, and one that does not fit on the rest of the line starts a
// line of its own.
void write_label_row(Channel& channel, std::span<const Label> row, int n);

// The labels in rows of across, the last row holding what is left.
void write_labels(Channel& channel, std::span<const Label> labels, int across, int n);

// The bytes that write_labels sends to the printer.
std::string label_printout(std::span<const Label> labels, int across, int n);

}  // namespace tallybox
