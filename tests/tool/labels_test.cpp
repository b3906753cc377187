// tbxtool labels: the labels of LABELS as its printer bytes and set on
// sheets of adhesive labels, read back out of the PDF with poppler-utils.

#include "tool/labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "records/store.h"
#include "storage/data_file.h"
#include "support/scripted_session.h"
#include "tool_run.h"

// fontconfig loses a few hundred bytes while it parses its configuration,
// once in each process (inside FcInitLoadConfigAndFonts); they are not this
// program's to give back, so the leak check passes over them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace tallybox::testing {
namespace {

using Records = std::vector<std::vector<std::string>>;

// The data file T.TBX of these fields (all alphanumeric) and records.
std::string data_file(const std::vector<std::string>& fields, const Records& records) {
    // The store is filled directly and turned into bytes by the storage code, so these tests need
    // no typed session to get a file.
    Store store;
    store.file_title = "T";
    store.field_name_width = 10;
    store.field_count = static_cast<int>(fields.size());
    for (std::size_t j = 0; j < fields.size(); ++j) {
        std::string name = fields[j];
        // Pads the name to the width set above, and would cut a longer one to it. Field
        // definitions count from 1, hence j + 1.
        name.resize(10, ' ');
        store.field_definitions[j + 1] = name + ",A";
    }
    for (const auto& values : records) {
        // Every field's separator, as SAVE writes a record: a file that
        // check finds sound.
        std::string record;
        for (const std::string& value : values) record += value + "~";
        // Missing values become bare separators: {"Only"} in a file of three fields is stored as
        // "Only~~~". Surplus values are not cut off, which one test below uses to make a file that
        // check refuses.
        for (std::size_t j = values.size(); j < fields.size(); ++j) record += "~";
        // The count is raised first, so the first record lands in slot 1.
        store.records[static_cast<std::size_t>(++store.record_count)] = record;
    }
    return data_file_bytes(store, "T.TBX");
}

// Record i holds "Name i", "Street i" and "Town i", so that every word
// tells its record and line apart.
Records addresses(int count) {
    Records records;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        records.push_back({"Name" + n + " Q", "Street" + n, "Town" + n + " ZIP" + n});
    }
    return records;
}

// ---- the printer bytes: the same as LABELS sends ----

struct PrinterCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // nothing but letters, digits and underscores.
    std::string name;
    // The keys and the arguments ask for the same labels in two ways; a new case has to keep them
    // in step.
    std::string keys;             // after "LABELS\r"
    std::vector<std::string> args;  // after "labels T.TBX --text"
};

// Carries no state of its own; it exists to give the test its parameter.
class LabelsText : public ::testing::TestWithParam<PrinterCase> {};

// Prints labels in a scripted session, saves the same records, and has the tool make the labels
// from the saved file. The expected bytes are what the program sent to its printer, not a text
// kept here, so the two must agree down to blanks and line ends.
TEST_P(LabelsText, GivesTheBytesLabelsSendsToThePrinter) {
    const PrinterCase& c = GetParam();
    // Long lines: 28 and 29 characters in label 0, 53 in label 1, so that
    // the printer layout's pushing and moving of lines shows too.
    auto s = ScriptedSession::new_file("T", {"NAME,A", "STREET,A", "CITY,A"});
    // The records also serve the two searches: BOSTON in field 3 is found in records 1 and 4, and
    // byte 81 hex followed by LL in field 1 is found in record 2.
    s.add({{"SMITH, JOHN", std::string(28, 'a'), "BOSTON"},
           {"M\x81LLER, ANNA", std::string(53, 'b'), ""},
           {"JONES, MARY", std::string(29, 'c'), "DENVER"},
           {"BROWN, SAM", "1 Main St", "BOSTON"},
           {"GREEN, AL", "", "AUSTIN"}});
    s.type("LABELS\r").type(c.keys).type("SAVE\r").type("T\r");
    const std::string printed = s.printer_bytes();
    // If the keys stopped leading to a printout, there would be nothing to compare; this says so
    // before the tool is run.
    ASSERT_FALSE(printed.empty());

    ToolFolder folder;
    folder.dir.put("T.TBX", s.files().files.at("T.TBX"));
    tool::Words words = {"labels", "T.TBX", "--text"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    ToolResult r = folder.run(words);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, printed);
}

// In the keys of the range case 2, 4, 5 and 1 are the first record, the last record, the lines and
// the labels across, matching --range 2-4, --lines=5 and --across 1. Three across is what the tool
// does without --across, so the cases that type 3 there leave the option out. The last case types
// its text in code page 437 but passes it to the tool in UTF-8, and both must find the same
// record.
INSTANTIATE_TEST_SUITE_P(
    SameRecordsAndLines, LabelsText,
    ::testing::Values(PrinterCase{"AllThreeAcross", "R\rA\r3\r3\rP\r", {"--lines", "3"}},
                      PrinterCase{"AllTwoAcross", "R\rA\r3\r2\rP\r", {"--lines", "3", "--across", "2"}},
                      PrinterCase{"RangeOneAcrossMoreLinesThanFields", "R\rR\r2\r4\r5\r1\rP\r",
                                  {"--lines=5", "--range", "2-4", "--across", "1"}},
                      PrinterCase{"OneRecord", "R\rO\r3\r2\r3\rP\r", {"--lines", "2", "--range", "3"}},
                      PrinterCase{"Search", "S\r3\rYBOSTON\r3\r", {"--lines", "3", "--search", "3", "BOSTON"}},
                      PrinterCase{"SearchInCodePage437", "S\r1\rY\x81LL\r2\r",
                                  {"--search", "1", "\xC3\xBC" "LL", "--lines", "2"}}),
    [](const auto& info) { return info.param.name; });

// ---- the PDF, read back ----

#if TBXTOOL_PDF
constexpr bool kPdf = true;
#else
// Also the value when TBXTOOL_PDF is not defined at all, since #if reads an unknown name as 0. The
// PDF tests are still compiled then, but skip themselves.
constexpr bool kPdf = false;
#endif
constexpr char kNoPdf[] = "tbxtool is built without cairo and pango, so without its PDF output";

// The shell's command -v succeeds only if it finds the program, and && makes both necessary for
// status 0.
bool have_poppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0; }

// Returns what the command writes to its standard output. The exit status is dropped and standard
// error is not caught, so a caller that wants either has to put it into the command. If the pipe
// cannot be opened the result is empty.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

struct Word {
    // Counted from 0, as pdf_words numbers the pages.
    int page;
    double x_min, y_min, x_max, y_max;
    std::string text;
};

std::string unescaped(std::string text) {
    // The ampersand comes last: "&amp;lt;" must become the text "&lt;", and decoding the ampersand
    // first would turn it into "<".
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, std::string(from).size(), to);
    return text;
}

// The number after name="" in an element's text.
double attribute(const std::string& element, const std::string& name) {
    // The blank in front keeps the name from matching the tail of a longer one. The 3 added below
    // counts that blank, the equals sign and the opening quote, and stod stops at the closing
    // quote. A missing attribute gives -1, which is outside the page.
    const std::size_t at = element.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::stod(element.substr(at + name.size() + 3));
}

// Every word of the document with its box, in points from the page's top
// left corner, by pdftotext -bbox-layout.
std::vector<Word> pdf_words(const std::string& path) {
    const std::string xhtml = output_of("pdftotext -bbox-layout '" + path + "' -");
    std::vector<Word> words;
    // The first page element raises this to 0, so pages and words can be handled in one pass.
    int page = -1;
    for (std::size_t at = 0;;) {
        // Whichever element comes first is handled first, so a word gets the number of the page
        // that was opened last before it. When no page is left, find gives npos, the largest
        // value, and the remaining words still count as coming first.
        const std::size_t next_page = xhtml.find("<page ", at), next_word = xhtml.find("<word ", at);
        if (next_word == std::string::npos) break;
        if (next_page < next_word) {
            ++page;
            at = next_page + 1;
            continue;
        }
        const std::size_t open_end = xhtml.find('>', next_word), close = xhtml.find("</word>", next_word);
        const std::string element = xhtml.substr(next_word, open_end - next_word);
        words.push_back({page, attribute(element, "xMin"), attribute(element, "yMin"), attribute(element, "xMax"),
                         attribute(element, "yMax"), unescaped(xhtml.substr(open_end + 1, close - open_end - 1))});
        // Goes on behind this word's text, so the same element is not found again.
        at = close;
    }
    return words;
}

struct PdfInfo {
    // Zero stays in place when pdfinfo gives no answer, and the comparison with the real sheet
    // then fails.
    int pages = 0;
    double width = 0, height = 0;
};

PdfInfo pdf_info(const std::string& path) {
    const std::string info = output_of("pdfinfo '" + path + "'");
    PdfInfo p;
    // The newline in the search ties the label to the start of a line. 7 is the length of
    // "\nPages:" and, below, 11 that of "\nPage size:"; the numbers follow after blanks, which
    // stoi and sscanf skip.
    if (std::size_t at = info.find("\nPages:"); at != std::string::npos) p.pages = std::stoi(info.substr(at + 7));
    if (std::size_t at = info.find("\nPage size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at + 11, "%lf x %lf", &p.width, &p.height);
    return p;
}

// A sheet's geometry in points as its maker gives it, independent of the
// program's own table.
struct Geometry {
    // Also the word given to --sheet and the stem of the PDF's file name.
    std::string name;
    double page_width, page_height;
    int columns, rows;
    // left and top are the distance from the page's edges to the first label. The pitch runs from
    // one label's edge to the same edge of the next, so it includes the gap between them.
    double label_width, label_height, left, top, pitch_x, pitch_y;
};

// A point is 1/72 inch and an inch is 25.4 mm, so a label height of 38.1 mm comes to 108 points.
constexpr double kInch = 72, kMm = 72 / 25.4;
// Across, 0.1875 + 2 x 2.75 + 2.625 inches end at 8.3125 of 8.5, with gaps of an eighth of an inch
// between columns. Down, the pitch equals the height, so the rows touch.
const Geometry kLetter30{"letter-30", 8.5 * kInch, 11 * kInch, 3, 10, 2.625 * kInch, 1 * kInch,
                         0.1875 * kInch, 0.5 * kInch, 2.75 * kInch, 1 * kInch};
const Geometry kA4_21{"a4-21", 210 * kMm, 297 * kMm, 3, 7, 63.5 * kMm, 38.1 * kMm,
                      7.25 * kMm, 15.15 * kMm, 66.04 * kMm, 38.1 * kMm};

// Splits at blanks, as the words of the PDF come apart. An empty line adds nothing, so a label's
// expected words do not show where its empty lines were.
std::vector<std::string> words_of(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string w; in >> w;) words.push_back(w);
    }
    return words;
}

// Each label's words, in reading order, inside its own label's rectangle
// on its own page, label i at position start_at + i; no word elsewhere;
// one text size throughout. Lines are given in UTF-8.
void expect_labels_on_sheet(const std::string& path, const Geometry& g, const std::vector<std::vector<std::string>>& labels,
                            int start_at) {
    const int per_page = g.columns * g.rows;
    // Positions skipped at the start use up room like labels do. 31 labels from position 1 need
    // (31 + 29) / 30 = 2 pages, while 26 labels from position 5 fill 30 slots and need (30 + 29) /
    // 30 = 1.
    const int slots = static_cast<int>(labels.size()) + start_at - 1;
    const PdfInfo info = pdf_info(path);
    EXPECT_EQ(info.pages, (slots + per_page - 1) / per_page);
    EXPECT_NEAR(info.width, g.page_width, 0.5);
    EXPECT_NEAR(info.height, g.page_height, 0.5);

    const std::vector<Word> words = pdf_words(path);
    std::size_t placed = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // start_at counts from 1, slots from 0. With letter-30 and start_at 5 the sixth label has
        // slot 9, which is column 0 of row 3, so its corner is at x = 13.5 and y = 36 + 3 x 72 =
        // 252 points.
        const int slot = static_cast<int>(i) + start_at - 1;
        const int page = slot / per_page, position = slot % per_page;
        const double x = g.left + (position % g.columns) * g.pitch_x, y = g.top + (position / g.columns) * g.pitch_y;
        std::vector<Word> inside;
        for (const Word& w : words) {
            // A word belongs to the label that holds its centre. One that sticks out over the edge
            // is therefore still picked up here, and the four bounds below then report it by name.
            const double cx = (w.x_min + w.x_max) / 2, cy = (w.y_min + w.y_max) / 2;
            if (w.page == page && cx > x && cx < x + g.label_width && cy > y && cy < y + g.label_height)
                inside.push_back(w);
        }
        for (const Word& w : inside) {
            EXPECT_GE(w.x_min, x) << w.text;
            EXPECT_LE(w.x_max, x + g.label_width) << w.text;
            EXPECT_GE(w.y_min, y) << w.text;
            EXPECT_LE(w.y_max, y + g.label_height) << w.text;
        }
        // Reading order: line by line from the top, left to right on a line.
        std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) {
            // Tops that differ by no more than a point count as the same line, so small
            // differences between the boxes of one line do not upset the order from left to right.
            if (std::abs(a.y_min - b.y_min) > 1) return a.y_min < b.y_min;
            return a.x_min < b.x_min;
        });
        // Each line begins at the label's inner margin, a tenth of an inch,
        // and the lines stand in the middle of the label's height.
        for (std::size_t k = 0; k < inside.size(); ++k) {
            // True for the first word of each line, found by the jump in height; 7.2 points is the
            // tenth of an inch.
            if (k == 0 || std::abs(inside[k].y_min - inside[k - 1].y_min) > 1) {
                EXPECT_NEAR(inside[k].x_min, x + 7.2, 0.5) << inside[k].text;
            }
        }
        if (!inside.empty()) {
            // Measured from the top of the first printed line to the bottom of the last. Empty
            // lines at the end of a label therefore must not push its text upward: a label with
            // one filled line out of four has to stand in the middle too.
            EXPECT_NEAR((inside.front().y_min + inside.back().y_max) / 2, y + g.label_height / 2, 1) << "label " << i + 1;
        }
        std::vector<std::string> texts;
        for (const Word& w : inside) texts.push_back(w.text);
        EXPECT_EQ(texts, words_of(labels[i])) << "label " << i + 1 << " at position " << position + 1 << " of page "
                                               << page + 1;
        placed += inside.size();
    }
    // The labels do not overlap, so a word is counted at most once, and a word in a gap, in a
    // margin or on a skipped position leaves the sum short.
    EXPECT_EQ(placed, words.size()) << "words outside every label";
    // Box height stands for text size, so equal heights mean that the whole document is set in one
    // size.
    for (const Word& w : words)
        EXPECT_NEAR(w.y_max - w.y_min, words.front().y_max - words.front().y_min, 0.01) << "one size: " << w.text;
}

class LabelsPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running. The build is asked first, as
        // the poppler tools do not matter without a PDF to read.
        if (!kPdf) GTEST_SKIP() << kNoPdf;
        if (!have_poppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    }
    std::string path(const std::string& name) const { return folder.dir.file(name); }

    ToolFolder folder;
};

// Prints five awkward records on both sheets, asking for four lines from a file of three fields,
// and then a part of the same file. What is expected comes from the records themselves, so the PDF
// has to show each value in its own label.
TEST_F(LabelsPdf, EveryLabelHoldsItsRecordsLinesInsideItsRectangle) {
    Records records = addresses(5);
    records[1][1] = "";                           // an empty line keeps its place
    records[2][0] = "M\x81LLER \xE1 \xC9\xCD\xBB";  // code page 437 as itself
    records[4] = {"Only"};                        // lines beyond the fields are empty
    folder.dir.put("T.TBX", data_file({"NAME", "STREET", "CITY"}, records));
    std::vector<std::vector<std::string>> labels;
    for (const auto& record : records) labels.push_back(record);
    // The file holds this name in code page 437, while pdftotext gives UTF-8: ü, ß and three
    // box-drawing characters have to come through the conversion and the font.
    labels[2][0] = "M\xC3\xBCLLER \xC3\x9F \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97";

    for (const Geometry* g : {&kLetter30, &kA4_21}) {
        SCOPED_TRACE(g->name);
        ToolResult r = folder.run({"labels", "T.TBX", "--lines", "4", "--sheet", g->name, "-o", g->name + ".pdf"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Success has to be silent on standard error, so a warning about a character or a font
        // fails the test.
        EXPECT_EQ(r.err, "");
        expect_labels_on_sheet(path(g->name + ".pdf"), *g, labels, 1);
    }
    // The first two lines only, and only records 2 to 4.
    ToolResult r = folder.run({"labels", "T.TBX", "--lines", "2", "--range", "2-4", "--sheet", "a4-21", "-o", "r.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    expect_labels_on_sheet(path("r.pdf"), kA4_21, {{"Name2 Q", ""}, {labels[2][0], "Street3"}, {"Name4 Q", "Street4"}}, 1);
}

// 31 labels are one more than a letter-30 sheet holds, which forces a second page. The later runs
// begin at position 5 and check that the skipped positions stay empty and are counted in the pages
// needed.
TEST_F(LabelsPdf, StartAtAndAsManyPagesAsTheLabelsNeed) {
    folder.dir.put("T.TBX", data_file({"NAME", "STREET", "CITY"}, addresses(31)));
    std::vector<std::vector<std::string>> labels;
    for (const auto& record : addresses(31)) labels.push_back(record);

    ToolResult r = folder.run({"labels", "T.TBX", "--lines", "3", "--sheet", "letter-30", "-o", "all.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pdf_info(path("all.pdf")).pages, 2);
    EXPECT_EQ(r.out, "all.pdf: 31 labels on 2 pages of letter-30, 12 point\n");
    expect_labels_on_sheet(path("all.pdf"), kLetter30, labels, 1);

    // Cut to the six records that --range 1-6 selects. They belong at positions 5 to 10, and the
    // outline may add lines to the page but no words.
    labels.resize(6);
    r = folder.run({"labels", "T.TBX", "--lines", "3", "--range", "1-6", "--sheet", "letter-30", "--start-at", "5",
                    "--outline", "-o", "part.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    expect_labels_on_sheet(path("part.pdf"), kLetter30, labels, 5);

    // 26 labels from position 5 fill the first sheet exactly.
    r = folder.run({"labels", "T.TBX", "--lines", "3", "--range", "1-26", "--sheet", "letter-30", "--start-at=5", "-o",
                    "full.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pdf_info(path("full.pdf")).pages, 1);
}

TEST_F(LabelsPdf, OneSizeShrinksForTheLongestLineAndACustomSheetIsLaidOutLikeANamedOne) {
    Records records = addresses(3);
    // Too long for the label's width at 12 point, so this one line decides the size for all three
    // labels.
    records[1][1] = "A street name of forty characters or so";
    folder.dir.put("T.TBX", data_file({"NAME", "STREET", "CITY"}, records));
    std::vector<std::vector<std::string>> labels(records.begin(), records.end());
    ToolResult r = folder.run({"labels", "T.TBX", "--lines", "3", "--sheet", "a4-21", "-o", "long.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    expect_labels_on_sheet(path("long.pdf"), kA4_21, labels, 1);
    // Record 1 alone has no long line and gives the height of the full size to compare with.
    r = folder.run({"labels", "T.TBX", "--lines", "3", "--range", "1", "--sheet", "a4-21", "-o", "short.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first word is enough, because the check above has already found one size throughout the
    // document. Box heights grow in proportion to the text size, so their ratio is the ratio of
    // the point sizes.
    const double shrunk = pdf_words(path("long.pdf")).front().y_max - pdf_words(path("long.pdf")).front().y_min;
    const double full = pdf_words(path("short.pdf")).front().y_max - pdf_words(path("short.pdf")).front().y_min;
    EXPECT_LT(shrunk, full * 0.85);
    EXPECT_GT(shrunk, full * 0.5) << "never below 6 point, half of 12";

    // Gives the measures of a4-21 by hand, so the result can be held against the same geometry as
    // the named sheet.
    r = folder.run({"labels", "T.TBX", "--lines", "3", "--page", "a4", "--grid", "3x7", "--label", "63.5x38.1mm",
                    "--margins", "7.25x15.15mm", "--pitch", "66.04x38.1mm", "-o", "custom.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    expect_labels_on_sheet(path("custom.pdf"), kA4_21, labels, 1);
    // Mixes units on purpose: 189 x 72 points are 2.625 x 1 inches, so this has to be the
    // letter-30 layout again.
    r = folder.run({"labels", "T.TBX", "--lines", "3", "--page", "8.5x11in", "--grid", "3x10", "--label", "189x72pt",
                    "--margins", "0.1875x0.5in", "--pitch", "2.75x1in", "-o", "custom30.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    expect_labels_on_sheet(path("custom30.pdf"), kLetter30, labels, 1);
}

// ---- refusals: a line, the status, nothing written ----

struct Refusal {
    std::string name;
    std::vector<std::string> args;  // after "labels T.TBX"
    // 1 when the words are in order but the data cannot be set as asked, 2 when the command line
    // itself is wrong.
    int status;
    // The beginning of the message, compared from its first character; the rest of the line is
    // left open.
    std::string message;
};

class LabelsRefused : public ::testing::TestWithParam<Refusal> {};

// All cases run on one data file with trouble built into records 2 and 3, and the arguments decide
// which trouble is met. Besides status and message, the test asks for exactly one line on standard
// error, no summary and an untouched folder.
TEST_P(LabelsRefused, SayWhyInOneLineAndWriteNothing) {
    const Refusal& c = GetParam();
    // Without PDF support the tool refuses PDF runs for that reason alone, so only cases with
    // --text can still show their own message.
    if (!kPdf && std::find(c.args.begin(), c.args.end(), "--text") == c.args.end()) GTEST_SKIP() << kNoPdf;
    ToolFolder folder;
    Records records = addresses(3);
    records[1][1] = std::string(70, 'W');  // too long for a letter-30 label even at 6 point
    std::vector<std::string> fields = {"NAME", "STREET", "CITY"};
    // Adds nine fields, making twelve. Just record 3 gets values for them; in the other records
    // data_file fills them with separators, so they stay empty.
    for (int j = 4; j <= 12; ++j) {
        fields.push_back("F" + std::to_string(j));
        records[2].push_back("V" + std::to_string(j));  // 12 lines: more than a 1-inch label holds at 6 point
    }
    folder.dir.put("T.TBX", data_file(fields, records));
    tool::Words words = {"labels", "T.TBX"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    ToolResult r = folder.run(words);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.find(c.message), 0u) << r.err;
    // Together with the line end asked for below, one newline means one complete line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
    EXPECT_EQ(r.out, "") << "no summary of a file not written";
    EXPECT_FALSE(folder.dir.exists("OUT.pdf"));
    // Looks at the whole folder and not just at OUT.pdf, so a temporary file left behind by a
    // refused run is noticed as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir.path()), {}), 1) << "only T.TBX";
}

// A file that check refuses (here one whose records hold more values than
// it has fields, which LOAD would lose) makes no labels, as it is not
// exported either.
TEST(LabelsRefused, AFileCheckRefusesMakesNoLabels) {
    ToolFolder folder;
    folder.dir.put("T.TBX", data_file({"NAME"}, addresses(2)));
    ToolResult r = folder.run({"labels", "T.TBX", "--lines", "1", "--text"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("T.TBX:4: "), std::string::npos) << r.err;
    EXPECT_TRUE(r.err.ends_with("tbxtool labels: no labels made from T.TBX\n")) << r.err;
    EXPECT_EQ(r.out, "");
}

const std::vector<std::string> kSheet = {"--sheet", "letter-30", "-o", "OUT.pdf"};

// Adds a valid sheet and output to a case, so that the arguments it spells out are the only cause
// for a refusal. Cases about the sheet or the output itself write out their full list instead.
std::vector<std::string> with_sheet(std::vector<std::string> args) {
    args.insert(args.end(), kSheet.begin(), kSheet.end());
    return args;
}

// The numbers sit just past a limit: field 13 of 12, record 4 of 3, 22 lines where 21 is the most,
// position 31 on a sheet of 30. Searching "name" finds nothing although the records hold "Name",
// so case counts. Of the custom sheets, one has labels 70 mm wide at a pitch of 66, and another
// has eleven rows that end at 0.5 + 10 + 1 = 11.5 inches on a page of 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelsRefused,
    ::testing::Values(
        Refusal{"LineTooLongAt6Point", with_sheet({"--lines", "3"}), 1,
                "tbxtool labels: record 2, line 2 is too long for the label even at 6 point: nothing written to"},
        Refusal{"TooManyLinesAt6Point", with_sheet({"--lines", "12", "--range", "3"}), 1,
                "tbxtool labels: record 3, line 10 does not fit in the label's height even at 6 point"},
        Refusal{"SearchWithoutMatch", with_sheet({"--lines", "3", "--search", "1", "name"}), 1,
                "tbxtool labels: T.TBX: no record holds \"name\" in field 1: nothing written"},
        Refusal{"FieldOutsideTheFile", with_sheet({"--lines", "3", "--search", "13", "x"}), 1,
                "tbxtool labels: T.TBX: the file has 12 fields, no field 13"},
        Refusal{"RecordOutsideTheFile", with_sheet({"--lines", "3", "--range", "2-4"}), 1,
                "tbxtool labels: T.TBX: the file holds only 3 records, not record 4"},
        Refusal{"UnknownSheet", {"--lines", "3", "--sheet", "letter-31", "-o", "OUT.pdf"}, 2,
                "tbxtool labels: unknown sheet letter-31"},
        Refusal{"NoSheet", {"--lines", "3", "-o", "OUT.pdf"}, 2, "tbxtool labels: name a sheet with --sheet"},
        Refusal{"NoOutput", {"--lines", "3", "--sheet", "a4-21"}, 2, "tbxtool labels: name the PDF file with -o"},
        Refusal{"NoLines", with_sheet({}), 2, "tbxtool labels: give the lines per label with --lines N"},
        Refusal{"MoreLinesThanALabelHolds", with_sheet({"--lines", "22"}), 2,
                "tbxtool labels: --lines takes a number from 1 to 21, not \"22\""},
        Refusal{"StartAtBeyondTheSheet", with_sheet({"--lines", "3", "--start-at", "31"}), 2,
                "tbxtool labels: --start-at takes a number from 1 to 30"},
        Refusal{"BackwardRange", with_sheet({"--lines", "3", "--range", "3-2"}), 2, "tbxtool labels: --range takes"},
        Refusal{"RangeAndSearch", with_sheet({"--lines", "3", "--range", "1-2", "--search", "1", "N"}), 2,
                "tbxtool labels: choose the records with --range or with --search, not both"},
        Refusal{"SearchWithoutItsText", {"--lines", "3", "--sheet", "a4-21", "-o", "OUT.pdf", "--search", "1"}, 2,
                "tbxtool labels: --search needs a field number and a text"},
        Refusal{"UnknownOption", with_sheet({"--lines", "3", "--colour"}), 2, "tbxtool labels: unknown option --colour"},
        Refusal{"SheetOptionWithText", {"--lines", "3", "--text", "--sheet", "a4-21"}, 2,
                "tbxtool labels: --sheet is for the PDF output, not --text"},
        Refusal{"HalfACustomSheet", {"--lines", "3", "--page", "a4", "--grid", "3x7", "-o", "OUT.pdf"}, 2,
                "tbxtool labels: a custom sheet needs all of"},
        Refusal{"CustomLabelsOverlap",
                {"--lines", "3", "--page", "a4", "--grid", "3x7", "--label", "70x38mm", "--margins", "0x0mm", "--pitch",
                 "66x38mm", "-o", "OUT.pdf"},
                2, "tbxtool labels: labels closer than their size would overlap"},
        Refusal{"CustomLabelsOffThePage",
                {"--lines", "3", "--page", "letter", "--grid", "3x11", "--label", "2.625x1in", "--margins",
                 "0.1875x0.5in", "--pitch", "2.75x1in", "-o", "OUT.pdf"},
                2, "tbxtool labels: the labels run off the page"},
        Refusal{"CustomLengthWithoutUnit",
                {"--lines", "3", "--page", "a4", "--grid", "3x7", "--label", "63.5x38.1", "--margins", "0x0mm",
                 "--pitch", "66x38mm", "-o", "OUT.pdf"},
                2, "tbxtool labels: --label takes two lengths and a unit"}),
    [](const auto& info) { return info.param.name; });

TEST(LabelsOutput, AnExistingFileIsReplacedOnlyWithForce) {
    ToolFolder folder;
    folder.dir.put("T.TBX", data_file({"NAME", "STREET", "CITY"}, addresses(2)));
    folder.dir.put("OUT.pdf", "mine");
    // Text and PDF output are both tried, as the rule has to hold for either; a build without PDF
    // support leaves the second one out.
    for (const std::string mode : {"--text", "--sheet=a4-21"}) {
        if (!kPdf && mode != "--text") continue;
        ToolResult r = folder.run({"labels", "T.TBX", "--lines", "1", mode, "-o", "OUT.pdf"});
        EXPECT_EQ(r.status, 1) << mode;
        EXPECT_NE(r.err.find("OUT.pdf: File exists (give --force to replace it)\n"), std::string::npos)
            << r.err;
        EXPECT_EQ(folder.dir.get("OUT.pdf"), "mine");
    }
    ToolResult r = folder.run({"labels", "T.TBX", "--lines", "1", "--text", "-o", "OUT.pdf", "--force"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The second label begins 28 characters after the first, 7 for the name and 21 blanks. The one
    // line asked for is followed by two empty ones, and none of the old content remains.
    EXPECT_EQ(folder.dir.get("OUT.pdf"), "Name1 Q" + std::string(21, ' ') + "Name2 Q\r\n\r\n\r\n");
}

// Fonts are found once per process, so the program itself runs with a font
// configuration that names no font.
TEST(LabelsOutput, WithoutAnyFontNothingIsWrittenAndTheMessageSaysSo) {
    if (!kPdf) GTEST_SKIP() << kNoPdf;
    ToolFolder folder;
    folder.dir.put("T.TBX", data_file({"NAME", "STREET", "CITY"}, addresses(2)));
    folder.dir.put("fonts.conf", "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n");
    const std::string dir = folder.dir.path().string();
    // Changes into the folder first, so that the message names plain OUT.pdf. Standard error is
    // joined to the output and the status echoed behind it, because output_of would otherwise lose
    // both.
    const std::string said = output_of("cd '" + dir + "' && FONTCONFIG_FILE='" + dir + "/fonts.conf' '" TBXTOOL_BINARY
                                       "' labels T.TBX --lines 1 --sheet a4-21 -o OUT.pdf 2>&1; echo status $?");
    EXPECT_EQ(said,
              "tbxtool labels: no font to set the labels in (install fonts-dejavu-core): nothing written to OUT.pdf\n"
              "status 1\n");
    EXPECT_FALSE(folder.dir.exists("OUT.pdf"));
}

// The reverse of the other PDF tests: it runs only in a build without that output and checks that
// the refusal points to --text. Just the first line is compared, so more may follow it.
TEST(LabelsOutput, WithoutCairoAndPangoOnlyTheTextIsWritten) {
    if (kPdf) GTEST_SKIP() << "tbxtool is built with its PDF output";
    ToolFolder folder;
    folder.dir.put("T.TBX", data_file({"NAME", "STREET", "CITY"}, addresses(2)));
    ToolResult r = folder.run({"labels", "T.TBX", "--lines", "1", "--sheet", "a4-21", "-o", "OUT.pdf"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "tbxtool labels: this tbxtool was built without cairo and pango and writes no PDF; --text still works");
    EXPECT_FALSE(folder.dir.exists("OUT.pdf"));
}

TEST(LabelsOutput, ListsTheSheetsWithTheirGeometry) {
    ToolFolder folder;
    // Works in an empty folder: listing the sheets needs no data file.
    ToolResult r = folder.run({"labels", "--list-sheets"});
    ASSERT_EQ(r.status, 0);
    // The columns are name, page, grid, label size, margins and pitch. Entries that end in a
    // newline are compared to the end of the line, the others only as far as they go. The blanks
    // count, so the alignment of the table is checked too.
    for (const char* line : {"letter-30  Letter  3 x 10  2.625 x 1 in      0.1875 x 0.5 in    2.75 x 1 in\n",
                             "letter-20  Letter  2 x 10  4 x 1 in", "letter-10  Letter  2 x 5   4 x 2 in",
                             "a4-21      A4      3 x 7   63.5 x 38.1 mm    7.25 x 15.15 mm    66.04 x 38.1 mm\n",
                             "a4-24      A4      3 x 8   70 x 37 mm        0 x 0.5 mm         70 x 37 mm\n",
                             "a4-14      A4      2 x 7   99.1 x 38.1 mm"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
}  // namespace tallybox::testing
