#include "tool/import.h"

#include <algorithm>
#include <optional>

#include "platform/cp437.h"
#include "platform/file_names.h"
#include "records/store.h"
#include "storage/data_file.h"
#include "tool/arguments.h"
#include "tool/csv.h"

namespace tallybox::tool {

const char kImportHelp[] =
    "Usage: tbxtool import CSVFILE -o NEW.TBX [--title TEXT] [--types A,N,...] [--separator C] [--force]\n"
    "Builds a data file from a UTF-8 CSV file whose first row names the fields.\n"
    "The fields are separated by commas, or by semicolons or tabs where the\n"
    "header line holds one of them and no comma (said on standard error);\n"
    "--separator C names the character, or tab.\n"
    "--types gives each field's type, A (the default) or N; --title the file\n"
    "title (the name of NEW.TBX by default). Nothing is written when any value\n"
    "cannot be held; an existing NEW.TBX is replaced only with --force.\n";

namespace {

// The width of field names in a file defined by the program itself; longer
// names widen every definition rather than lose their end.
constexpr int kUsualFieldNameWidth = 10;

// Bytes that a line of a data file cannot carry: line ends, the
// end-of-file mark and code 0, which reading drops. They come from the
// code page's graphics for those codes, since control characters
// themselves are refused before.
constexpr std::string_view kUnwritableBytes{"\r\n\x1a\0", 4};

// Each refusal is said on err as it is found, so that one run names them
// all; once any is, the import ends without writing.
struct Refusals {
    std::string file;  // the CSV file
    std::string out;   // the data file
    std::ostream& err;
    bool any = false;

    // Line 0 is the command line.
    void add(int line, const std::string& message) {
        if (line == 0)
            err << "tbxtool import: " << message << "\n";
        else
            err << file << ":" << line << ": " << message << "\n";
        any = true;
    }
    // Ends the import where anything was refused.
    void settle() const {
        if (any) throw nothing_written();
    }
    [[noreturn]] void refuse(int line, const std::string& message) {
        add(line, message);
        throw nothing_written();
    }
    ToolError nothing_written() const { return command_fault(kRefused, "import", "nothing written to " + out); }
};

// The text in code page 437, or nothing after a refusal; what a value or a
// name may not hold is refused too.
std::optional<std::string> stored_text(std::string_view utf8, int line, const std::string& what, Refusals& refusals) {
    // A control character would come back from export as the code page's
    // graphic of its code (a tab as a circle): the value would change.
    auto control = std::find_if(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control != utf8.end()) {
        refusals.add(line, what + " holds a line end or a control character that a data file cannot hold");
        return std::nullopt;
    }
    std::string bytes;
    try {
        bytes = cp437::from_utf8(utf8);
    } catch (const cp437::NotInCodePage& problem) {
        refusals.add(line, what + ": " + problem.what());
        return std::nullopt;
    }
    if (bytes.find_first_of(kUnsaveableCharacters) != std::string::npos) {
        refusals.add(line, what + " holds ~ or a double quote, which a data file cannot hold");
        return std::nullopt;
    }
    if (bytes.find_first_of(kUnwritableBytes) != std::string::npos) {
        refusals.add(line, what + " holds a line end or a control character that a data file cannot hold");
        return std::nullopt;
    }
    return bytes;
}

// The types of --types, one for each column; wrong words are thrown.
std::vector<char> parse_types(const std::string& list, std::size_t columns) {
    std::vector<char> types;
    for (std::size_t pos = 0; pos <= list.size();) {
        std::size_t comma = std::min(list.find(',', pos), list.size());
        std::string type = list.substr(pos, comma - pos);
        if (type != "A" && type != "N")
            throw usage_fault("import", "--types takes A or N for each column, not \"" + type + "\"");
        types.push_back(type.front());
        pos = comma + 1;
    }
    if (types.size() != columns)
        throw usage_fault("import", "--types names " + count_of(static_cast<long long>(types.size()), "type") +
                                        " for " + count_of(static_cast<long long>(columns), "column"));
    return types;
}

// The field definitions of the header row.
void define_fields(Store& store, const CsvRow& header, const std::vector<char>& types, Refusals& refusals) {
    std::vector<std::string> names;
    for (std::size_t j = 0; j < header.fields.size(); ++j) {
        std::optional<std::string> name =
            stored_text(header.fields[j], header.line, "field name " + std::to_string(j + 1), refusals);
        if (name) names.push_back(*name);
    }
    refusals.settle();
    int width = kUsualFieldNameWidth;
    for (const std::string& name : names) width = std::max(width, static_cast<int>(name.size()));
    if (width > kMaxFieldNameWidth)
        refusals.refuse(header.line, "a field name of " + std::to_string(width) + " characters, at most " +
                                         std::to_string(kMaxFieldNameWidth) + " fit");
    store.field_name_width = width;
    store.field_count = static_cast<int>(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
        std::string definition = names[j];
        definition.resize(static_cast<std::size_t>(width), ' ');
        store.field_definitions[j + 1] = definition + "," + types[j];
    }
}

void add_record(Store& store, const CsvRow& row, Refusals& refusals) {
    if (row.fields.size() != static_cast<std::size_t>(store.field_count)) {
        refusals.add(row.line, "the row holds " + count_of(static_cast<long long>(row.fields.size()), "value") +
                                   ", the header row names " + count_of(store.field_count, "field"));
        return;
    }
    std::string record;
    bool fits = true, sound = true;
    for (int j = 1; j <= store.field_count; ++j) {
        const std::string what = "the value of field " + std::to_string(j);
        std::optional<std::string> value = stored_text(row.fields[static_cast<std::size_t>(j - 1)], row.line, what, refusals);
        if (!value) {
            sound = false;
            continue;
        }
        if (store.numeric(j) && !numeric_entry(*value)) {
            refusals.add(row.line, what + " is not numeric: a numeric field takes a value that begins with one of "
                                          ",-./0123456789");
            sound = false;
        }
        fits = fits && append_value(record, *value);
    }
    if (sound && !fits)
        refusals.add(row.line, "the record is longer than " + std::to_string(kMaxRecordLength) + " characters");
    store.records[static_cast<std::size_t>(++store.record_count)] = std::move(record);
}

// The output name: with ".TBX" added when it holds no "." after its folder
// ("DIR/" names the folder, and stays so).
std::string output_name(const std::string& typed) {
    std::size_t slash = typed.find_last_of('/') + 1;
    if (slash == typed.size()) return typed;
    return typed.substr(0, slash) + data_file_name(typed.substr(slash));
}

// The character --separator names: one of ASCII other than a double quote,
// or a tab, written as itself or as "tab"; nothing where it is not given.
std::optional<char> given_separator(const Arguments& args) {
    const std::optional<std::string> given = args.value("--separator");
    if (!given) return std::nullopt;
    if (*given == "tab") return '\t';
    if (given->size() == 1 && given->front() != '"' && (given->front() == '\t' || (given->front() >= ' ' && given->front() <= '~')))
        return given->front();
    throw usage_fault("import", "--separator takes one character, such as ; or tab, not \"" + *given + "\"");
}

// The header line's separator, said when it is not the comma the user
// might expect.
char found_separator(std::string_view csv, const std::string& csv_name, std::ostream& err) {
    const char found = header_separator(csv);
    if (found != ',')
        err << "tbxtool import: " << csv_name << ": values separated by " << (found == ';' ? "semicolons" : "tabs")
            << ", as in its header line\n";
    return found;
}

// The data file's store. Wrong --types are wrong words rather than data.
Store import_store(std::string_view csv, char separator, const Arguments& args, const std::string& stored_name,
                   Refusals& refusals) {
    auto parsed = parse_csv(csv, separator);
    if (auto* bad = std::get_if<CsvProblem>(&parsed)) refusals.refuse(bad->line, bad->message);
    const auto& rows = std::get<std::vector<CsvRow>>(parsed);
    if (rows.empty()) refusals.refuse(1, "no header row naming the fields");
    const CsvRow& header = rows.front();
    if (header.fields.size() > static_cast<std::size_t>(kMaxFields))
        refusals.refuse(header.line, std::to_string(header.fields.size()) + " columns, a data file holds at most " +
                                         std::to_string(kMaxFields) + " fields");
    std::vector<char> types(header.fields.size(), 'A');
    if (auto list = args.value("--types")) types = parse_types(*list, header.fields.size());

    Store store;
    std::string title = args.value("--title").value_or(cp437::to_utf8(stored_name.substr(0, stored_name.rfind('.'))));
    if (auto bytes = stored_text(title, 0, "the title", refusals)) store.file_title = *bytes;
    // What the program would refuse to load.
    if (store.file_title.size() > kMaxTitleLength)
        refusals.add(0, "a title of " + std::to_string(store.file_title.size()) + " characters, at most " +
                            std::to_string(kMaxTitleLength) + " fit");
    if (stored_name.size() > kMaxStoredNameLength)
        refusals.add(0, "a file name of " + std::to_string(stored_name.size()) + " characters, at most " +
                            std::to_string(kMaxStoredNameLength) + " fit");
    // As SAVE refuses it: a double quote in line 1 cuts the header short.
    if (stored_name.find('"') != std::string::npos) refusals.add(0, "a double quote in the file name cannot be read back");
    define_fields(store, header, types, refusals);  // settles what was refused so far
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (store.record_count == kRecordLimit) {
            refusals.add(rows[i].line, "more than " + std::to_string(kRecordLimit) + " records");
            break;
        }
        add_record(store, rows[i], refusals);
    }
    refusals.settle();
    return store;
}

}  // namespace

int run_import(const Words& words, Context& io) {
    const Arguments args =
        parse_arguments("import", words, {"-o", "--title", "--types", "--separator"}, {"--force", "--help"});
    if (args.has("--help")) {
        io.out << kImportHelp;
        return kDone;
    }
    if (args.files.size() != 1) throw usage_fault("import", "name exactly one CSV file");
    if (!args.value("-o")) throw usage_fault("import", "name the new data file with -o NEW.TBX");
    const std::optional<char> given = given_separator(args);
    const std::string& csv_name = args.files.front();
    const std::string out = output_name(*args.value("-o"));
    // Line 1 names the file in the code page, as SAVE writes it; the name
    // on the command line is the locale's.
    const std::string stored_name = FileNameCodec::of_locale().from_disk(out.substr(out.find_last_of('/') + 1));

    Refusals refusals{csv_name, out, io.err};
    const std::string csv = read_input(io, csv_name);
    const char separator = given ? *given : found_separator(csv, csv_name, io.err);
    const Store store = import_store(csv, separator, args, stored_name, refusals);
    write_output(io, out, data_file_bytes(store, stored_name), args.has("--force"));
    return kDone;
}

}  // namespace tallybox::tool
