#pragma once
// The lines of one mailing label, built from its record: the one builder
// that LABELS and tbxtool share, so that a label reads the same on the
// printer and on a sheet.

#include <string>
#include <vector>

namespace tallybox {

struct Store;

// The most lines a label holds.
inline constexpr int kLabelLines = 21;

// Line k of a label is the value of field k + 1 of its record.
using Label = std::vector<std::string>;

// Lines 0 to n - 1 of the label of the record already split into all its
// fields; a line beyond the last field is the empty text, and n of zero or
// less gives a label without lines.
Label label_of(const Store& store, int n);

}  // namespace tallybox
