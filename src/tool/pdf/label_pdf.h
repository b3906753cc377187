#pragma once
// Mailing labels set on a sheet of adhesive labels as a PDF document,
// through cairo's PDF surface with pango for the text.

#include <span>
#include <string>

#include "tool/label_sheets.h"

namespace tallybox::tool {

struct SheetChoices {
    // The position of the first label on the first sheet, from 1: the ones
    // before it are already used.
    int start_at = 1;
    // Each label's border drawn, for a test print on plain paper.
    bool outline = false;
    // The document's title.
    std::string title;
};

struct LabelPdf {
    // The whole document; empty when refused.
    std::string bytes;
    // One line saying which label cannot fit, and why; empty when done.
    std::string refusal;
    // The one size of the text on every label, in points.
    double font_size = 0;
    int pages = 0;
    // The family the font system gave for the one asked for.
    std::string font_family;
};

// The font the labels are set in, asked for by its family name.
inline constexpr char kLabelFont[] = "DejaVu Sans";

// The labels in order, position by position across and then down, as many
// pages as they need. One font size serves every label: the largest, in
// steps of half a point from 12 down to 6, at which every label fits inside its inner margin.
// When even the smallest is too large for one, nothing is set and the
// refusal names the first such label's record and line. Where no font is
// installed at all, the refusal says so.
LabelPdf label_sheet_pdf(const LabelSheet& sheet, std::span<const SheetLabel> labels, const SheetChoices& choices);

}  // namespace tallybox::tool
