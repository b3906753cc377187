/*
 * Supplies the geometry of label sheets, from a built-in table or from the words of a custom
 * sheet, and holds the lengths in points. Table rows and typed lengths are multiplied into points
 * on the way in, and showing them divides back into a chosen unit. The parsers and the final
 * geometry checks throw a usage fault of labels, so a custom sheet that is returned has passed the
 * overlap and page tests.
 */
#include "tool/label_sheets.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <tuple>
#include <utility>

#include "tool/tool.h"

namespace tallybox::tool {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPointsPerMillimetre = 72 / 25.4;

// Multiplying by this turns a length in unit into points, and dividing turns it back.
constexpr double per_unit(SheetUnit unit) {
    return unit == SheetUnit::Inch ? kPointsPerInch : unit == SheetUnit::Millimetre ? kPointsPerMillimetre : 1;
}

// Serves both to show a unit and to recognise one at the end of a typed length. read_lengths
// counts on names of two letters without an x.
constexpr std::string_view unit_name(SheetUnit unit) {
    return unit == SheetUnit::Inch ? "in" : unit == SheetUnit::Millimetre ? "mm" : "pt";
}

// A sheet as its maker gives it, in its own unit.
LabelSheet sheet(std::string name, std::string paper, SheetUnit unit, std::pair<double, double> page,
                 std::pair<int, int> grid, std::pair<double, double> label, std::pair<double, double> left_top,
                 std::pair<double, double> pitch) {
    const double u = per_unit(unit);
    return {std::move(name), std::move(paper), unit, page.first * u, page.second * u,
            grid.first, grid.second, label.first * u, label.second * u,
            left_top.first * u, left_top.second * u, pitch.first * u, pitch.second * u};
}

constexpr std::pair<double, double> kLetter{8.5, 11};
constexpr std::pair<double, double> kA4{210, 297};

// custom_label_sheet takes the letter page from row 0 and the A4 page from row 3, so sheets of
// that paper must stay in those places when rows are added or moved.
const std::array<LabelSheet, 6>& sheets() {
    using enum SheetUnit;
    static const std::array<LabelSheet, 6> table = {
        // The common address label, 30 to a sheet.
        sheet("letter-30", "Letter", Inch, kLetter, {3, 10}, {2.625, 1}, {0.1875, 0.5}, {2.75, 1}),
        sheet("letter-20", "Letter", Inch, kLetter, {2, 10}, {4, 1}, {0.15625, 0.5}, {4.1875, 1}),
        sheet("letter-10", "Letter", Inch, kLetter, {2, 5}, {4, 2}, {0.15625, 0.5}, {4.1875, 2}),
        sheet("a4-21", "A4", Millimetre, kA4, {3, 7}, {63.5, 38.1}, {7.25, 15.15}, {66.04, 38.1}),
        // Labels edge to edge, without gaps or side margins.
        sheet("a4-24", "A4", Millimetre, kA4, {3, 8}, {70, 37}, {0, 0.5}, {70, 37}),
        sheet("a4-14", "A4", Millimetre, kA4, {2, 7}, {99.1, 38.1}, {4.65, 15.15}, {101.6, 38.1}),
    };
    return table;
}

std::string pair_text(double a, double b, SheetUnit unit) {
    char text[64];
    const double u = per_unit(unit);
    // The six digits of %g hide the rounding of the trip through points: 2.625 in is held as 189
    // and shown as 2.625 again.
    std::snprintf(text, sizeof text, "%g x %g %s", a / u, b / u, std::string(unit_name(unit)).c_str());
    return text;
}

std::optional<double> read_number(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are refused. !(value >= 0) turns away a nan as well as negative numbers,
    // and the upper bound also stops inf.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) || value > 1e4) return std::nullopt;
    return value;
}

// "AxB" followed by the unit, in points.
std::pair<double, double> read_lengths(std::string_view option, std::string_view text) {
    std::optional<SheetUnit> unit;
    for (SheetUnit u : {SheetUnit::Inch, SheetUnit::Millimetre, SheetUnit::Point})
        if (text.ends_with(unit_name(u))) unit = u;
    const std::size_t x = text.find('x');
    if (unit && x != std::string_view::npos) {
        auto a = read_number(text.substr(0, x));
        // The length leaves out the x and the two letters of the unit: in 63.5x38.1mm, x is 4 and
        // the size 11, so 11 - 4 - 3 = 4 characters remain, 38.1. No unit holds an x, so the
        // subtraction cannot wrap.
        auto b = read_number(text.substr(x + 1, text.size() - x - 3));
        if (a && b) return std::pair{*a * per_unit(*unit), *b * per_unit(*unit)};
    }
    throw usage_fault("labels", std::string(option) +
                                    " takes two lengths and a unit, such as 2.625x1in or 63.5x38.1mm, not \"" +
                                    std::string(text) + "\"");
}

std::pair<int, int> read_grid(std::string_view text) {
    int columns = 0, rows = 0;
    const char* end = text.data() + text.size();
    auto [mid, ec] = std::from_chars(text.data(), end, columns);
    // For 3x10 the first number stops with mid at the x. mid == end means nothing follows, and
    // must be tested before mid is read.
    if (ec == std::errc() && mid != end && *mid == 'x') {
        auto [last, ec2] = std::from_chars(mid + 1, end, rows);
        if (ec2 == std::errc() && last == end && columns >= 1 && rows >= 1 && columns <= 50 && rows <= 50)
            return std::pair{columns, rows};
    }
    throw usage_fault("labels", "--grid takes columns x rows, 1 to 50 each, such as 3x10, not \"" + std::string(text) + "\"");
}

// Lengths may miss by a hundredth of a millimetre in the maker's figures.
constexpr double kSlack = 0.03;

}  // namespace

std::optional<LabelSheet> find_label_sheet(std::string_view name) {
    for (const LabelSheet& s : sheets())
        if (s.name == name) return s;
    return std::nullopt;
}

std::string label_sheet_table() {
    std::string table;
    auto line = [&](const std::string& name, const std::string& paper, const std::string& grid,
                    const std::string& label, const std::string& left_top, const std::string& pitch) {
        char text[200];
        std::snprintf(text, sizeof text, "%-10s %-7s %-7s %-17s %-18s %s\n", name.c_str(), paper.c_str(),
                      grid.c_str(), label.c_str(), left_top.c_str(), pitch.c_str());
        table += text;
    };
    line("SHEET", "PAPER", "LABELS", "LABEL SIZE", "LEFT x TOP MARGIN", "PITCH ACROSS x DOWN");
    for (const LabelSheet& s : sheets())
        line(s.name, s.paper, std::to_string(s.columns) + " x " + std::to_string(s.rows),
             pair_text(s.label_width, s.label_height, s.unit), pair_text(s.left, s.top, s.unit),
             pair_text(s.pitch_x, s.pitch_y, s.unit));
    return table;
}

LabelSheet custom_label_sheet(const CustomSheetWords& words) {
    LabelSheet s;
    s.name = "custom";
    if (words.page == "letter" || words.page == "a4") {
        const LabelSheet& like = sheets()[words.page == "letter" ? 0 : 3];
        s.page_width = like.page_width;
        s.page_height = like.page_height;
    } else {
        std::tie(s.page_width, s.page_height) = read_lengths("--page", words.page);
    }
    std::tie(s.columns, s.rows) = read_grid(words.grid);
    std::tie(s.label_width, s.label_height) = read_lengths("--label", words.label);
    std::tie(s.left, s.top) = read_lengths("--margins", words.margins);
    std::tie(s.pitch_x, s.pitch_y) = read_lengths("--pitch", words.pitch);
    // unit keeps its default Point, so the paper is named in points too: letter gives 612 x 792
    // pt.
    s.paper = pair_text(s.page_width, s.page_height, SheetUnit::Point);
    if (s.label_width <= 0 || s.label_height <= 0) throw usage_fault("labels", "a label needs a width and a height");
    // A single column or row has no neighbour, so its pitch is not compared and may be 0.
    if ((s.columns > 1 && s.pitch_x + kSlack < s.label_width) || (s.rows > 1 && s.pitch_y + kSlack < s.label_height))
        throw usage_fault("labels", "labels closer than their size would overlap: the pitch is smaller than the label");
    // The far edge of the last label counts, which starts columns - 1 pitches after the first. The
    // figures of letter-30 end at 0.1875 + 2 * 2.75 + 2.625 = 8.3125 in, or 598.5 of the page's
    // 612 points.
    if (s.left + (s.columns - 1) * s.pitch_x + s.label_width > s.page_width + kSlack ||
        s.top + (s.rows - 1) * s.pitch_y + s.label_height > s.page_height + kSlack)
        throw usage_fault("labels", "the labels run off the page");
    return s;
}

}  // namespace tallybox::tool
