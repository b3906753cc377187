#pragma once
// LABELS: mailing labels, one to three across, made from the first fields of
// the chosen records.

namespace tallybox {

struct Session;

// Asks whether the labels are chosen by a search or by a range of records,
// then for the lines per label (and, for a range, the labels across and the
// output), and writes the labels side by side in columns 1, 29 and 57.
void print_labels(Session& s);

}  // namespace tallybox
