#pragma once
// Sheets of adhesive labels for laser and inkjet printers: the page, the
// grid of labels on it and where each label lies. All lengths in points
// (1/72 inch), the unit of a PDF page.

#include <optional>
#include <string>
#include <string_view>

#include "records/label.h"

namespace tallybox::tool {

enum class SheetUnit { Inch, Millimetre, Point };

struct LabelSheet {
    std::string name;
    std::string paper;
    // The unit the sheet's maker measures it in, for showing it.
    SheetUnit unit = SheetUnit::Point;
    double page_width = 0, page_height = 0;
    int columns = 0, rows = 0;
    double label_width = 0, label_height = 0;
    // From the page's left and top edges to the first label's.
    double left = 0, top = 0;
    // From one label's left (top) edge to the next one's.
    double pitch_x = 0, pitch_y = 0;

    int labels_per_page() const { return columns * rows; }
};

// One label and the record it was made from, for naming it in a refusal.
struct SheetLabel {
    int record = 0;
    Label lines;
};

// The sheet called name, or nothing.
std::optional<LabelSheet> find_label_sheet(std::string_view name);

// The table of sheets, one line each with its geometry, under a heading.
std::string label_sheet_table();

// The words of a custom sheet, each a pair "AxB" with a unit (in, mm or pt)
// after it, except the grid.
struct CustomSheetWords {
    std::string page;     // width x height, or letter or a4
    std::string grid;     // columns x rows
    std::string label;    // width x height
    std::string margins;  // left x top
    std::string pitch;    // across x down
};

// The sheet those words describe. A word that does not read, or labels that
// would overlap or leave the page, are thrown as labels' usage fault.
LabelSheet custom_label_sheet(const CustomSheetWords& words);

}  // namespace tallybox::tool
