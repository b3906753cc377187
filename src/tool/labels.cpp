/*
 * Turns the chosen records of one data file into mailing labels and writes them as a PDF or as
 * printer bytes. run_labels takes the --search words out of the command line, has the rest parsed,
 * and settles the records and the layout, so that wrong options are reported before the file is
 * read. The labels are then collected from the store and handed to one of two writers; a layout
 * that holds a sheet selects the PDF. Problems leave as thrown errors.
 */
#include "tool/labels.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "records/record_walk.h"
#include "records/store.h"
#include "records/label.h"
#include "commands/label_rows.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "tool/arguments.h"
#include "tool/check.h"
#include "tool/label_sheets.h"
#if TBXTOOL_PDF
#include "tool/pdf/label_pdf.h"
#endif

namespace tallybox::tool {

const char kLabelsHelp[] =
    "Usage: tbxtool labels FILE --lines N --sheet SHEET -o OUT.pdf\n"
    "                      [--range FIRST-LAST | --search FIELD TEXT] [--start-at K] [--outline] [--force]\n"
    "       tbxtool labels FILE --lines N --text [--across A] [-o OUT] [--range ... | --search ...]\n"
    "       tbxtool labels --list-sheets\n"
    "Sets the mailing labels of LABELS on a sheet of adhesive labels as a PDF:\n"
    "line k of a label is field k of its record, for all records, a --range, or\n"
    "the records whose field FIELD holds TEXT (letter case counts). --start-at K\n"
    "leaves the first K - 1 labels of the first sheet empty; --outline draws each\n"
    "label's border. In place of --sheet, a custom sheet: --page WxH, --grid\n"
    "COLUMNSxROWS, --label WxH, --margins LEFTxTOP and --pitch ACROSSxDOWN, lengths\n"
    "ending in in, mm or pt (--page letter and --page a4 also serve). --text\n"
    "writes the printer bytes of LABELS instead, A labels across (3 by default),\n"
    "to standard output or OUT; a terminal is shown each byte as the program\n"
    "draws it, never a control character. An existing OUT is replaced only with\n"
    "--force.\n";

namespace {

// Options that take a value. take_search also uses this set to step over the value, so an option
// missing here could have its value mistaken for --search.
const std::set<std::string, std::less<>> kValued = {"-o",     "--lines", "--sheet", "--range",   "--start-at", "--across",
                                                    "--page", "--grid",  "--label", "--margins", "--pitch"};
const std::set<std::string, std::less<>> kFlags = {"--text", "--outline", "--force", "--list-sheets", "--help"};
// A custom sheet needs all of these; read_sheet compares its count with 5, which has to change
// with this list.
const char* const kCustomOptions[] = {"--page", "--grid", "--label", "--margins", "--pitch"};

struct SearchWords {
    std::string field, text;
};

ToolError usage(std::string_view problem) { return usage_fault("labels", problem); }

// "--search FIELD TEXT" takes two words, which the option reader does not
// know of: they are taken out of words before it reads the rest.
std::optional<SearchWords> take_search(Words& words) {
    std::optional<SearchWords> search;
    // i advances in the body, since a removal moves the next word into place i. A lone -- ends the
    // scan and leaves what follows it untouched.
    for (std::size_t i = 0; i < words.size() && words[i] != "--";) {
        const std::string& word = words[i];
        if (word.starts_with("--search=") || (word == "--search" && search))
            throw usage("give --search once, as --search FIELD TEXT");
        if (word == "--search") {
            if (i + 2 >= words.size()) throw usage("--search needs a field number and a text");
            // Copied before the erase shifts the words: FILE --search 2 Bonn --text becomes FILE
            // --text, with field 2 and text Bonn.
            search = SearchWords{words[i + 1], words[i + 2]};
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(i + 3));
            continue;
        }
        // An option's value is passed over with it, so in -o --search the second word stays the
        // value of -o. A joined form such as --lines=3 is not in the set and counts as one word.
        i += kValued.contains(word) ? 2 : 1;
    }
    return search;
}

// The whole text has to be a number: empty text, 12a, a leading space or plus, and a value beyond
// int give nothing. A minus sign does read, so callers check the range.
std::optional<int> read_int(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An option's whole number within first to last, or fallback where it is
// not given.
int number_option(const Arguments& args, std::string_view option, int fallback, int first, int last) {
    const std::optional<std::string> text = args.value(option);
    // The fallback is returned without a range check. run_labels passes 0 for --lines, which is
    // out of range, and therefore makes sure beforehand that the option is there.
    if (!text) return fallback;
    std::optional<int> n = read_int(*text);
    if (!n || *n < first || *n > last)
        throw usage(std::string(option) + " takes a number from " + std::to_string(first) + " to " +
                    std::to_string(last) + ", not \"" + *text + "\"");
    return *n;
}

struct Choice {
    int first = 1, last = 0;  // last 0: to the last record
    std::optional<Match> match;
    std::string search_text;  // as typed, for the message
};

// The records asked for, in words.
Choice read_choice(const Arguments& args, const std::optional<SearchWords>& search) {
    Choice choice;
    const std::optional<std::string> range = args.value("--range");
    if (range && search) throw usage("choose the records with --range or with --search, not both");
    if (range) {
        // Without a dash, substr takes the whole text and last repeats first, so 5 means 5 to 5.
        // 5- and -5 leave one side empty, which read_int refuses.
        const std::size_t dash = range->find('-');
        std::optional<int> first = read_int(range->substr(0, dash));
        std::optional<int> last = dash == std::string::npos ? first : read_int(range->substr(dash + 1));
        if (!first || !last || *first < 1 || *last < *first)
            throw usage("--range takes FIRST-LAST, record numbers from 1 with FIRST <= LAST, or one number, not \"" +
                        *range + "\"");
        choice.first = *first;
        choice.last = *last;
    }
    if (search) {
        std::optional<int> field = read_int(search->field);
        if (!field) throw usage("--search takes a field number first, not \"" + search->field + "\"");
        try {
            // Converted once here to the code page the search works in. A character that has no
            // place in it becomes a usage fault instead of a search that finds nothing.
            choice.match = Match{*field, cp437::from_utf8(search->text)};
        } catch (const cp437::NotInCodePage& problem) {
            throw usage(std::string("the search text cannot be found in a data file: ") + problem.what());
        }
        choice.search_text = search->text;
    }
    return choice;
}

// What the output needs besides the labels.
struct Layout {
    int across = kMostAcross;
    std::optional<LabelSheet> sheet;  // for the PDF; none for the printer text
    int start_at = 1;
};

#if TBXTOOL_PDF
LabelSheet read_sheet(const Arguments& args) {
    const std::optional<std::string> name = args.value("--sheet");
    int custom_words = 0;
    for (const char* option : kCustomOptions) custom_words += args.value(option) ? 1 : 0;
    if (name && custom_words > 0) throw usage("give --sheet or a custom sheet, not both");
    if (name) {
        if (std::optional<LabelSheet> sheet = find_label_sheet(*name)) return *sheet;
        throw usage("unknown sheet " + *name + " (tbxtool labels --list-sheets lists them)");
    }
    if (custom_words == 0)
        throw usage("name a sheet with --sheet (tbxtool labels --list-sheets lists them) or give a custom one");
    // One to four words are refused here; past this line the five values below are present and may
    // be dereferenced.
    if (custom_words < 5) throw usage("a custom sheet needs all of --page, --grid, --label, --margins and --pitch");
    return custom_label_sheet({*args.value("--page"), *args.value("--grid"), *args.value("--label"),
                               *args.value("--margins"), *args.value("--pitch")});
}
#endif

// The printer text: the options of the PDF output are wrong words there.
Layout text_layout(const Arguments& args) {
    Layout layout;
    layout.across = number_option(args, "--across", kMostAcross, 1, kMostAcross);
    // One of them is named: the last of this order.
    std::string_view pdf_option;
    for (const char* option : kCustomOptions)
        if (args.value(option)) pdf_option = option;
    for (const char* option : {"--sheet", "--start-at"})
        if (args.value(option)) pdf_option = option;
    if (args.has("--outline")) pdf_option = "--outline";
    if (!pdf_option.empty()) throw usage(std::string(pdf_option) + " is for the PDF output, not --text");
    return layout;
}

Layout read_layout(const Arguments& args) {
    if (args.has("--text")) return text_layout(args);
    if (args.value("--across")) throw usage("--across is for --text; a sheet has its own columns");
    // write_pdf dereferences this value without a test of its own.
    if (!args.value("-o")) throw usage("name the PDF file with -o OUT.pdf");
#if TBXTOOL_PDF
    Layout layout;
    layout.sheet = read_sheet(args);
    // The sheet has to be read first, as it sets the upper bound: with 3 x 10 labels, --start-at
    // runs from 1 to 30, so the first page keeps at least one place to fill.
    layout.start_at = number_option(args, "--start-at", 1, 1, layout.sheet->labels_per_page());
    return layout;
#else
    throw command_fault(kCannotRun, "labels",
                        "this tbxtool was built without cairo and pango and writes no PDF; --text still works");
#endif
}

// The labels of the chosen records in record order, as LABELS builds them;
// where there are none, the refusal says why.
std::vector<SheetLabel> chosen_labels(const std::string& name, Store& store, const Choice& choice, int n) {
    auto refusal = [&](const std::string& why) {
        return command_fault(kRefused, "labels", name + ": " + why + ": nothing written");
    };
    if (store.record_count == 0) throw refusal("the file holds no records");
    // A range beyond the end is refused, not cut short: 5-20 in a file of 12 records makes no
    // labels at all.
    if (choice.last > store.record_count)
        throw refusal("the file holds only " + count_of(store.record_count, "record") + ", not record " +
                      std::to_string(choice.last));
    if (choice.match && !store.names_field(choice.match->compare_field))
        throw refusal("the file has " + count_of(store.field_count, "field") + ", no field " +
                      std::to_string(choice.match->compare_field));
    std::vector<SheetLabel> labels;
    const RecordRange range{choice.first, choice.last == 0 ? store.record_count : choice.last};
    // The walk gets a pointer into choice, or null to take the range without a search. label_of is
    // given the store and not i, so it must be called within the walk's step; i goes along to name
    // the record in a refusal.
    for (int i : RecordWalk(store, range, choice.match ? &*choice.match : nullptr))
        labels.push_back({i, label_of(store, n)});
    // The range holds at least one record by now, so an empty result is taken to mean a search
    // without a hit, and choice.match is read on that ground.
    if (labels.empty())
        throw refusal("no record holds \"" + choice.search_text + "\" in field " +
                      std::to_string(choice.match->compare_field));
    return labels;
}

void write_text(Context& io, const Arguments& args, const std::vector<SheetLabel>& chosen, int across, int n) {
    std::vector<Label> labels;
    for (const SheetLabel& label : chosen) labels.push_back(label.lines);
    const std::string bytes = label_printout(labels, across, n);
    // Only a terminal gets the translated form; a file or a pipe receives the printer bytes as
    // they are.
    if (std::optional<std::string> out = args.value("-o"))
        write_output(io, *out, bytes, args.has("--force"));
    else
        io.out << (io.terminals.out ? printout_on_terminal(bytes) : bytes);
}

#if TBXTOOL_PDF
void write_pdf(Context& io, const Arguments& args, const Layout& layout, const Store& store,
               const std::vector<SheetLabel>& labels) {
    const std::string out = *args.value("-o");
    LabelPdf pdf = label_sheet_pdf(*layout.sheet, labels,
                                   {layout.start_at, args.has("--outline"), cp437::to_utf8(store.file_title)});
    // Tested before the font, since a refusal for lack of any font leaves font_family empty, and
    // before the write, so that OUT is not touched.
    if (!pdf.refusal.empty()) throw command_fault(kRefused, "labels", pdf.refusal + ": nothing written to " + out);
    if (pdf.font_family != kLabelFont)
        io.err << "tbxtool labels: the font " << kLabelFont << " is not installed, "
               << (pdf.font_family.empty() ? "another" : pdf.font_family) << " stands in\n";
    write_output(io, out, pdf.bytes, args.has("--force"));
    char size[16];
    std::snprintf(size, sizeof size, "%g", pdf.font_size);
    io.out << out << ": " << count_of(static_cast<long long>(labels.size()), "label") << " on "
           << count_of(pdf.pages, "page") << " of " << layout.sheet->name << ", " << size << " point\n";
}
#endif

}  // namespace

int run_labels(const Words& given, Context& io) {
    Words words = given;
    const std::optional<SearchWords> search = take_search(words);
    const Arguments args = parse_arguments("labels", words, kValued, kFlags);
    if (args.has("--help")) {
        io.out << kLabelsHelp;
        return kDone;
    }
    if (args.has("--list-sheets")) {
        io.out << label_sheet_table();
        return kDone;
    }
    if (args.files.size() != 1) throw usage("name exactly one data file");
    if (!args.value("--lines")) throw usage("give the lines per label with --lines N");
    const int n = number_option(args, "--lines", 0, 1, kLabelLines);
    const Choice choice = read_choice(args, search);
    const Layout layout = read_layout(args);

    const std::string& name = args.files.front();
    // Kept to the end of the function, because write_pdf still reads the file title from its
    // store.
    DataFileReading reading = judged_data_file(io, name, read_input(io, name), "labels", "no labels made");
    const std::vector<SheetLabel> labels = chosen_labels(name, reading.store, choice, n);
#if TBXTOOL_PDF
    if (layout.sheet) {
        write_pdf(io, args, layout, reading.store, labels);
        return kDone;
    }
#endif
    // Reached only with --text: without it, read_layout either sets a sheet or throws.
    write_text(io, args, labels, layout.across, n);
    return kDone;
}

}  // namespace tallybox::tool
