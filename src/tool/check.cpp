/*
 * Judges the bytes of a data file line by line and gathers what it finds as errors and warnings,
 * sorted by line. Splitting into lines comes first, then the header, the field definitions and the
 * records; a stage that cannot give the next one what it needs ends the check there. The check
 * command prints the findings and turns them into an exit status, while judged_data_file serves a
 * command that goes on to use the data and reads the file only when no finding is an error.
 */
#include "tool/check.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "console/failure.h"
#include "console/text_file.h"
#include "storage/data_file.h"
#include "tool/arguments.h"

namespace tallybox::tool {

const char kCheckHelp[] =
    "Usage: tbxtool check FILE...\n"
    "Tests each data file against the rules of the data-file format and prints\n"
    "every problem as FILE:LINE: message. What the program still loads as the\n"
    "same data (lines ending in a line feed alone, a wrong record count, a record\n"
    "short of fields) is a warning. Exit status 0 when all files are sound or\n"
    "have warnings only, 1 when any is not, 2 when one cannot be read.\n";

namespace {

constexpr char kQuote = '"';

// Holds views into the caller's bytes, not copies, so those bytes must outlive the Checker.
// Splitting happens in the constructor, and problems() moves the findings out, so it is good for
// one call.
class Checker {
public:
    explicit Checker(std::string_view bytes) { split_lines(bytes); }

    std::vector<FileProblem> problems() {
        if (check_header() && check_definitions()) check_records();
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
        return std::move(problems_);
    }

private:
    void add(int line, std::string message) { problems_.push_back({line, std::move(message), false}); }
    void warn(int line, std::string message) { problems_.push_back({line, std::move(message), true}); }

    // The lines before the end-of-file mark, each without its line end;
    // what does not end the way a written line does is reported here.
    void split_lines(std::string_view bytes) {
        // Without a mark find gives npos and substr takes all the bytes; with one, whatever
        // follows the first mark is left out of the check.
        std::size_t mark = bytes.find(kEndOfFileMark);
        std::string_view content = bytes.substr(0, mark);
        int first_lf_alone = 0, lf_alone = 0;
        while (!content.empty()) {
            const int n = static_cast<int>(lines_.size()) + 1;
            std::size_t lf = content.find('\n');
            std::string_view line = content.substr(0, lf);
            if (lf == std::string_view::npos)
                warn(n, "the last line has no line end (carriage return and line feed)");
            else if (!line.ends_with('\r') && ++lf_alone == 1)
                first_lf_alone = n;  // the first of the line ends without a carriage return
            // Just one carriage return goes as part of the line end, so a line that ends in two of
            // them before the line feed still holds one and is reported next.
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (line.find('\r') != std::string_view::npos) add(n, "a carriage return stands inside the line");
            if (line.find('\0') != std::string_view::npos) add(n, "the line holds bytes of code 0, which reading drops");
            lines_.push_back(line);
            // A last line without a line feed uses up the rest of the text. A text that does end
            // in a line feed leaves nothing over, so no empty line is counted after it.
            content.remove_prefix(lf == std::string_view::npos ? content.size() : lf + 1);
        }
        // One report for the file, not one per line: a file that has passed
        // through the tools of this system ends every line so.
        if (lf_alone > 0)
            warn(first_lf_alone, "the line ends in a line feed without a carriage return" +
                                     (lf_alone > 1 ? "; " + std::to_string(lf_alone) + " lines end so" : std::string()));
        if (mark == std::string_view::npos)
            warn(static_cast<int>(lines_.size()) + 1, "the end-of-file mark (code 26) after the last line is missing");
    }

    // Lines 1 and 2; false when what follows cannot be judged.
    bool check_header() {
        if (lines_.empty()) {
            add(1, "the file header is incomplete: line 1 (stored file name, comma, file title) is missing");
            return false;
        }
        check_line_one(lines_[0]);
        if (lines_.size() < 2) {
            add(2, "the file header is incomplete: line 2 (record count, field count, field-name width) is missing");
            return false;
        }
        return check_line_two(lines_[1]);
    }

    // Read alone by the item-read rules, line 1 must give the stored file
    // name and the file title and nothing more.
    void check_line_one(std::string_view line) {
        // split_lines took the line end off, so one is put back for the reader. A carriage return
        // or line feed that then turns up in either text is taken as the sign of a double quote
        // left open.
        TextFileReader reader(std::string(line) + "\r\n");
        std::string name, title;
        try {
            name = reader.read_text();
            title = reader.read_text();
        } catch (const Failure&) {
            add(1, "line 1 lacks the comma between the stored file name and the file title");
            return;
        }
        if ((name + title).find_first_of("\r\n") != std::string::npos)
            add(1, "a double quote in line 1 is not closed on the line");
        else if (!reader.at_end())
            add(1, "line 1 holds more than the stored file name and the file title: "
                   "a comma or double quote in the title cuts it short");
    }

    // Cuts the line at its spaces, any number of them, and sets the three members only when it
    // finds exactly three whole numbers. False ends the check, because the later stages need a
    // field count and a width within their ranges; a bad record count alone does not.
    bool check_line_two(std::string_view line) {
        std::vector<long long> numbers;
        bool whole_numbers = true;
        for (std::size_t pos = 0; pos < line.size();) {
            if (line[pos] == ' ') {
                ++pos;
                continue;
            }
            // For the last word find gives npos, which min turns into the end of the line.
            std::size_t end = std::min(line.find(' ', pos), line.size());
            std::string_view word = line.substr(pos, end - pos);
            long long value = 0;
            auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            // from_chars stops at the first character that does not belong to the number, so "12x"
            // leaves ptr short of the end. A number too large is still passed over whole and is
            // left to the range tests.
            if (ptr != word.data() + word.size()) whole_numbers = false;
            // On overflow from_chars leaves value at 0, which would pass as a record or field
            // count. The word becomes -1 or 1099511627776 instead, by its sign.
            if (ec == std::errc::result_out_of_range) value = word.front() == '-' ? -1 : 1LL << 40;
            numbers.push_back(value);
            pos = end;
        }
        if (!whole_numbers || numbers.size() != 3) {
            add(2, "line 2 must hold three whole numbers: record count, field count and field-name width");
            return false;
        }
        record_count_ = numbers[0];
        field_count_ = numbers[1];
        width_ = numbers[2];
        // The record count bounds nothing that follows, and LOAD counts the
        // record lines instead of a count too large that it can read (one of
        // 16 bits); the other two shape every later line.
        if (record_count_ > kRecordLimit && record_count_ <= std::numeric_limits<std::int16_t>::max())
            warn(2, "the record count " + std::to_string(record_count_) + " is not in 0 to " +
                        std::to_string(kRecordLimit));
        else
            in_range(2, "the record count", record_count_, 0, kRecordLimit);
        bool usable = in_range(2, "the field count", field_count_, 0, kMaxFields);
        // in_range stands to the left of && so that the width is tested and reported even when the
        // field count was already out of range.
        return in_range(2, "the field-name width", width_, 1, kMaxFieldNameWidth) && usable;
    }

    // Both low and high belong to the range. A value outside it is added as an error, not a
    // warning, so the file is refused.
    bool in_range(int line, const std::string& what, long long value, long long low, long long high) {
        if (value >= low && value <= high) return true;
        add(line, what + " " + std::to_string(value) + " is not in " + std::to_string(low) + " to " +
                      std::to_string(high));
        return false;
    }

    // The text between the double quotes of line n, or nothing when the
    // line is not quoted as a whole with no double quote inside.
    std::optional<std::string_view> quoted(int n, std::string_view what) {
        // n counts from 1 as in the reports, lines_ from 0. The caller must know that line n
        // exists.
        std::string_view line = lines_[static_cast<std::size_t>(n - 1)];
        // The length test keeps a lone double quote from counting as both the opening and the
        // closing one, and keeps the subtraction below from wrapping around.
        if (line.size() >= 2 && line.front() == kQuote && line.back() == kQuote) {
            std::string_view inner = line.substr(1, line.size() - 2);
            if (inner.find(kQuote) == std::string_view::npos) return inner;
            add(n, std::string(what) + " holds a double quote, which ends it early when read");
        } else {
            add(n, std::string(what) + " does not stand between two double quotes");
        }
        return std::nullopt;
    }

    bool check_definitions() {
        if (lines_.size() < 3) {
            add(3, "the line of field definitions is missing");
            return false;
        }
        std::optional<std::string_view> inner = quoted(3, "the line of field definitions");
        if (!inner) return false;
        std::vector<std::string_view> definitions;
        // "A~B~" and "A~B" both give the two pieces "A" and "B", so the missing last separator
        // needs the test of its own after the loop. An empty line gives no pieces, which agrees
        // with a field count of 0.
        for (std::string_view rest = *inner; !rest.empty();) {
            std::size_t end = rest.find(kFieldSeparator);
            definitions.push_back(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        if (!inner->empty() && !inner->ends_with(kFieldSeparator))
            add(3, "the last field definition is not followed by the separator ~");
        if (static_cast<long long>(definitions.size()) != field_count_) {
            add(3, "the line holds " + count_of(static_cast<long long>(definitions.size()), "field definition") +
                       ", the file header says " + std::to_string(field_count_));
            return false;
        }
        // check_line_two has let through only a width of 1 or more, so the cast to an unsigned
        // type keeps the value.
        const auto w = static_cast<std::size_t>(width_);
        for (std::size_t j = 0; j < definitions.size(); ++j) {
            std::string_view d = definitions[j];
            // If w is 3, a definition has 5 characters: the name at 0 to 2, the comma at 3 and the
            // type letter at 4. The length is tested first, so the two positions after the name
            // are read only when they exist.
            if (d.size() != w + 2 || d[w] != ',' || (d[w + 1] != 'A' && d[w + 1] != 'N'))
                add(3, "field definition " + std::to_string(j + 1) + " is not a name of " + std::to_string(w) +
                           " characters, a comma and the type letter A or N");
        }
        return true;
    }

    // Goes through the record lines that are there, not as many as the header promises; the two
    // counts are compared at the end. A line that is not properly quoted is reported and skipped,
    // yet still counts as found.
    void check_records() {
        const int first = 4;
        const int found = static_cast<int>(lines_.size()) - (first - 1);
        for (int n = first; n < first + found; ++n) {
            // Testing for equality reports the excess once, at the first record over the limit,
            // and not again at each later one.
            if (n == first + kRecordLimit) add(n, "more than " + std::to_string(kRecordLimit) + " records");
            std::optional<std::string_view> record = quoted(n, "the record line");
            if (!record) continue;
            if (record->size() > kMaxRecordLength)
                add(n, "the record holds " + std::to_string(record->size()) + " characters, at most " +
                           std::to_string(kMaxRecordLength) + " fit");
            auto separators = std::count(record->begin(), record->end(), kFieldSeparator);
            // An empty record passes here. With a field count of 0 it is complete; otherwise the
            // number of separators shows that it is short.
            bool ends_right = record->empty() || record->ends_with(kFieldSeparator);
            // With three fields "a~b~c~" passes. "a~b~c" has two separators and gives a warning;
            // "a~b~c~d" has three but text after the last, and "a~b~c~d~" has four, so both are
            // errors.
            if (separators != field_count_ || !ends_right) {
                // Fewer values than fields read as empty last fields; more
                // would be lost.
                std::string message = "the record holds " + count_of(separators, "separator") +
                                      (ends_right ? "" : " and does not end with one") + "; a record of " +
                                      count_of(field_count_, "field") + " has one ~ after each value";
                if (separators < field_count_)
                    warn(n, std::move(message));
                else
                    add(n, std::move(message));
            }
        }
        if (found != record_count_)
            warn(2, "the file header says " + count_of(record_count_, "record") + ", the file holds " +
                       count_of(found, "record line"));
    }

    // Line n of the file is lines_[n - 1], without its line end.
    std::vector<std::string_view> lines_;
    std::vector<FileProblem> problems_;
    long long record_count_ = 0, field_count_ = 0, width_ = 0;
};

}  // namespace

std::vector<FileProblem> check_data_file(std::string_view bytes) { return Checker(bytes).problems(); }

// An empty list gives false, so a file without findings is not refused.
bool refused(const std::vector<FileProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const FileProblem& p) { return !p.warning; });
}

std::string problem_line(const std::string& file, const FileProblem& problem) {
    return file + ":" + std::to_string(problem.line) + ": " + (problem.warning ? "warning: " : "") + problem.message +
           "\n";
}

std::optional<DataFileReading> judged_data_file(Context& io, const std::string& name, std::string bytes,
                                                std::string_view command, std::string_view nothing) {
    std::vector<FileProblem> problems = check_data_file(bytes);
    for (const FileProblem& p : problems) io.err << problem_line(name, p);
    if (!refused(problems)) {
        // The findings own their message texts and the Checker with its views is gone, so the
        // bytes can be moved away here. A problem that only the reading brings up falls through to
        // the same closing line as a refusal.
        DataFileReading reading = read_data_file(std::move(bytes));
        if (reading.problem.empty()) return reading;
        io.err << name << ": " << reading.problem << "\n";
    }
    io.err << "tbxtool " << command << ": " << nothing << " from " << name << "\n";
    return std::nullopt;
}

int run_check(const Words& words, Context& io) {
    std::string problem;
    std::optional<Arguments> args = parse_arguments(words, {}, {"--help"}, &problem);
    if (args && args->has("--help")) {
        io.out << kCheckHelp;
        return kDone;
    }
    // After a failed parse problem holds the reason; when only the file name is lacking it is
    // still empty, so the text is supplied here.
    if (!args || args->files.empty()) return usage_error(io, "check", args ? "no data file named" : problem);
    int status = kDone;
    for (const std::string& name : args->files) {
        std::optional<std::string> bytes = read_input(io, name);
        if (!bytes) {
            status = kCannotRun;
            continue;
        }
        std::vector<FileProblem> problems = check_data_file(*bytes);
        for (const FileProblem& p : problems) io.out << problem_line(name, p);
        // Only kDone gives way to kRefused, while an unreadable file sets kCannotRun whatever came
        // before. That status therefore wins in either order of the files, and the remaining files
        // are still checked.
        if (refused(problems) && status == kDone) status = kRefused;
    }
    return status;
}

}  // namespace tallybox::tool
