#include "storage/data_file_reading.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

#include "console/failure.h"
#include "console/text_file.h"
#include "storage/data_file.h"

namespace tallybox {

namespace {

constexpr char kQuote = '"';

std::string count_of(long long n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The load's line for a file it refuses as damaged.
std::string not_a_data_file(const std::string& why) { return "** NOT A DATA FILE: " + why + " **"; }

const std::string kEndsInsideHeader = not_a_data_file("IT ENDS INSIDE ITS FILE HEADER");
const std::string kDefinitionsDoNotMatch = not_a_data_file("ITS FIELD DEFINITIONS DO NOT MATCH ITS FIELD COUNT");

// One line of the file, without its line end.
struct Line {
    std::string_view text;
    bool ended = true;  // by a line feed, as every written line is
};

// A number of line 2, and how it was written.
struct HeaderNumber {
    long long value = 0;
    std::string_view written;
    // It lies beyond what the header's 16 bits hold.
    bool too_large() const {
        return value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max();
    }
    // As the file has it where no 64-bit number can hold it, else as read.
    std::string shown() const {
        return value == std::numeric_limits<long long>::max() || value == std::numeric_limits<long long>::min()
                   ? std::string(written)
                   : std::to_string(value);
    }
};

class Reader {
public:
    explicit Reader(std::string_view bytes) { split_lines(bytes); }

    DataFileReading read() && {
        if (read_header() && read_definitions()) read_records();
        std::stable_sort(r_.problems.begin(), r_.problems.end(),
                         [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
        for (const FileProblem& p : r_.problems) {
            if (!p.warning && r_.problem.empty()) r_.problem = p.load_line;
            if (p.warning && !p.load_line.empty()) r_.notes.push_back(p.load_line);
        }
        return std::move(r_);
    }

private:
    void refuse(int line, std::string message, std::string load_line) {
        r_.problems.push_back({line, std::move(message), false, std::move(load_line)});
    }
    void warn(int line, std::string message, std::string load_line = {}) {
        r_.problems.push_back({line, std::move(message), true, std::move(load_line)});
    }

    // The lines before the end-of-file mark; what does not end the way a
    // written line does is reported here.
    void split_lines(std::string_view bytes) {
        std::string_view content = bytes.substr(0, bytes.find(kEndOfFileMark));
        int first_lf_alone = 0, lf_alone = 0;
        while (!content.empty()) {
            // Past the line that holds one record more than fit, the file is
            // refused for its size: the lines after it are only counted.
            if (lines_.size() == kLinesRead) {
                uncounted_ = std::count(content.begin(), content.end(), '\n') + (content.ends_with('\n') ? 0 : 1);
                break;
            }
            const int n = static_cast<int>(lines_.size()) + 1;
            const std::size_t lf = content.find('\n');
            Line line{content.substr(0, lf), lf != std::string_view::npos};
            content.remove_prefix(line.ended ? lf + 1 : content.size());
            if (!line.ended && line.text.find_first_not_of(' ') == std::string_view::npos) {
                // Blanks after the last line end hold no item: the file ends there.
                warn(n, "the file ends in blanks after its last line end, which hold no record");
                break;
            }
            if (!line.ended)
                warn(n, "the last line has no line end (carriage return and line feed)");
            else if (!line.text.ends_with('\r') && ++lf_alone == 1)
                first_lf_alone = n;
            if (line.text.ends_with('\r')) line.text.remove_suffix(1);
            if (line.text.find('\r') != std::string_view::npos)
                refuse(n, "a carriage return stands inside the line",
                       not_a_data_file("LINE " + std::to_string(n) + " HOLDS A CARRIAGE RETURN"));
            if (line.text.find('\0') != std::string_view::npos)
                refuse(n, "the line holds bytes of code 0, which reading drops",
                       not_a_data_file("LINE " + std::to_string(n) + " HOLDS BYTES OF CODE 0"));
            lines_.push_back(line);
        }
        // One report for the file, not one per line: a file that has passed
        // through the tools of this system ends every line so.
        if (lf_alone > 0)
            warn(first_lf_alone, "the line ends in a line feed without a carriage return" +
                                     (lf_alone > 1 ? "; " + std::to_string(lf_alone) + " lines end so" : std::string()));
        if (bytes.find(kEndOfFileMark) == std::string_view::npos)
            warn(static_cast<int>(lines_.size() + uncounted_) + 1,
                 "the end-of-file mark (code 26) after the last line is missing");
    }

    // Lines 1 and 2; false when what follows cannot be judged.
    bool read_header() {
        if (lines_.empty()) {
            refuse(1, "the file header is incomplete: line 1 (stored file name, comma, file title) is missing",
                   kEndsInsideHeader);
            return false;
        }
        const bool line_one_read = read_line_one(lines_[0].text);
        if (lines_.size() < 2) {
            refuse(2, "the file header is incomplete: line 2 (record count, field count, field-name width) is missing",
                   kEndsInsideHeader);
            return false;
        }
        if (!read_line_two(lines_[1])) return false;
        r_.header_read = line_one_read && r_.stored_name.size() <= kMaxStoredNameLength &&
                         r_.store.file_title.size() <= kMaxTitleLength;
        return true;
    }

    // Read alone by the item-read rules, line 1 must give the stored file
    // name and the file title and nothing more.
    bool read_line_one(std::string_view line) {
        TextFileReader reader(std::string(line) + "\r\n");
        try {
            r_.stored_name = reader.read_text();
            r_.store.file_title = reader.read_text();
        } catch (const Failure&) {
            refuse(1, "line 1 lacks the comma between the stored file name and the file title",
                   not_a_data_file("ITS FIRST LINE HAS NO COMMA BETWEEN FILE NAME AND TITLE"));
            return false;
        }
        for (const auto& [text, most, what, what_loaded] :
             {std::tuple{&r_.stored_name, kMaxStoredNameLength, "stored file name", "FILE NAME"},
              {&r_.store.file_title, kMaxTitleLength, "file title", "TITLE"}})
            if (text->size() > most)
                refuse(1,
                       "the " + std::string(what) + " holds " + std::to_string(text->size()) + " characters, at most " +
                           std::to_string(most) + " fit",
                       not_a_data_file("ITS " + std::string(what_loaded) + " IS LONGER THAN " + std::to_string(most) +
                                       " CHARACTERS"));
        if ((r_.stored_name + r_.store.file_title).find_first_of("\r\n") != std::string::npos)
            refuse(1, "a double quote in line 1 is not closed on the line",
                   not_a_data_file("A DOUBLE QUOTE IN ITS FIRST LINE IS NOT CLOSED"));
        else if (!reader.at_end())
            refuse(1,
                   "line 1 holds more than the stored file name and the file title: "
                   "a comma or double quote in the title cuts it short",
                   not_a_data_file("A COMMA OR DOUBLE QUOTE IN ITS TITLE CUTS IT SHORT"));
        return true;
    }

    bool read_line_two(const Line& line) {
        std::vector<HeaderNumber> numbers;
        bool whole_numbers = true;
        const std::string_view text = line.text;
        for (std::size_t pos = 0; pos < text.size();) {
            if (text[pos] == ' ') {
                ++pos;
                continue;
            }
            const std::size_t end = std::min(text.find(' ', pos), text.size());
            HeaderNumber number{0, text.substr(pos, end - pos)};
            const std::string_view word = number.written;
            auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), number.value);
            if (ptr != word.data() + word.size()) whole_numbers = false;
            if (ec == std::errc::result_out_of_range)
                number.value = word.front() == '-' ? std::numeric_limits<long long>::min()
                                                   : std::numeric_limits<long long>::max();
            numbers.push_back(number);
            pos = end;
        }
        if (!whole_numbers || numbers.size() != 3) {
            // A line 2 that the file's end cuts short is a header the file
            // ends inside.
            const bool cut = !line.ended && lines_.size() == 2 && numbers.size() < 3;
            refuse(2, "line 2 must hold three whole numbers: record count, field count and field-name width",
                   cut ? kEndsInsideHeader : not_a_data_file("ITS SECOND LINE IS NOT THREE WHOLE NUMBERS"));
            return false;
        }
        record_count_ = numbers[0].value;
        record_count_shown_ = numbers[0].shown();
        field_count_ = numbers[1].value;
        width_ = numbers[2].value;
        // The record count bounds nothing that follows, and the load counts
        // the record lines instead of a count too large that it can read
        // (one of 16 bits); the other two shape every later line.
        if (record_count_ > kRecordLimit && !numbers[0].too_large())
            warn(2, "the record count " + numbers[0].shown() + " is not in 0 to " + std::to_string(kRecordLimit));
        else
            in_range(numbers[0], "the record count", "RECORD COUNT", 0, kRecordLimit);
        const bool usable = in_range(numbers[1], "the field count", "FIELD COUNT", 0, kMaxFields);
        if (!in_range(numbers[2], "the field-name width", "FIELD-NAME WIDTH", 1, kMaxFieldNameWidth) || !usable)
            return false;
        r_.store.field_count = static_cast<int>(field_count_);
        r_.store.field_name_width = static_cast<int>(width_);
        return true;
    }

    bool in_range(const HeaderNumber& number, const std::string& what, const std::string& what_loaded, long long low,
                  long long high) {
        if (number.value >= low && number.value <= high) return true;
        const std::string range = " is not in " + std::to_string(low) + " to " + std::to_string(high);
        refuse(2, what + " " + number.shown() + range,
               number.too_large() ? not_a_data_file("A NUMBER OF ITS HEADER IS TOO LARGE")
                                  : not_a_data_file(what_loaded + " " + number.shown() + " IS NOT IN " +
                                                    std::to_string(low) + " TO " + std::to_string(high)));
        return false;
    }

    // The text between the double quotes of line n, or nothing when the
    // line is not quoted as a whole with no double quote inside; the load's
    // line for the fault is load_line(whether the line holds a double
    // quote), made only for a line that has one.
    template <class LoadLine>
    std::optional<std::string_view> quoted(int n, std::string_view what, LoadLine load_line) {
        const std::string_view line = lines_[static_cast<std::size_t>(n - 1)].text;
        if (line.size() >= 2 && line.front() == kQuote && line.back() == kQuote) {
            std::string_view inner = line.substr(1, line.size() - 2);
            if (inner.find(kQuote) == std::string_view::npos) return inner;
            refuse(n, std::string(what) + " holds a double quote, which ends it early when read", load_line(true));
        } else {
            // An opening quote alone is a line its closing quote is missing
            // from; a quote after the line's start is one it holds.
            refuse(n, std::string(what) + " does not stand between two double quotes",
                   load_line(line.find(kQuote, 1) != std::string_view::npos));
        }
        return std::nullopt;
    }

    bool read_definitions() {
        if (lines_.size() < 3) {
            refuse(3, "the line of field definitions is missing", not_a_data_file("IT HAS NO LINE OF FIELD DEFINITIONS"));
            return false;
        }
        std::optional<std::string_view> inner =
            quoted(3, "the line of field definitions", [](bool holds_quote) {
                return not_a_data_file(holds_quote ? "ITS FIELD DEFINITIONS HOLD A DOUBLE QUOTE"
                                                   : "ITS FIELD DEFINITIONS DO NOT STAND BETWEEN DOUBLE QUOTES");
            });
        if (!inner) return false;
        std::vector<std::string_view> definitions;
        for (std::string_view rest = *inner; !rest.empty();) {
            std::size_t end = rest.find(kFieldSeparator);
            definitions.push_back(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        if (!inner->empty() && !inner->ends_with(kFieldSeparator))
            refuse(3, "the last field definition is not followed by the separator ~",
                   not_a_data_file("ITS LAST FIELD DEFINITION IS NOT FOLLOWED BY ~"));
        if (static_cast<long long>(definitions.size()) != field_count_) {
            refuse(3,
                   "the line holds " + count_of(static_cast<long long>(definitions.size()), "field definition") +
                       ", the file header says " + std::to_string(field_count_),
                   kDefinitionsDoNotMatch);
            return false;
        }
        const auto w = static_cast<std::size_t>(width_);
        for (std::size_t j = 0; j < definitions.size(); ++j) {
            std::string_view d = definitions[j];
            if (d.size() != w + 2 || d[w] != ',' || (d[w + 1] != 'A' && d[w + 1] != 'N'))
                refuse(3,
                       "field definition " + std::to_string(j + 1) + " is not a name of " + std::to_string(w) +
                           " characters, a comma and the type letter A or N",
                       not_a_data_file("FIELD DEFINITION " + std::to_string(j + 1) +
                                       " IS NOT NAME, COMMA AND TYPE A OR N"));
            r_.store.field_definitions[j + 1] = std::string(d);
        }
        r_.store.records[0] = std::string(*inner);
        return true;
    }

    void read_records() {
        constexpr int kFirst = 4;
        const long long found = static_cast<long long>(lines_.size() + uncounted_) - (kFirst - 1);
        for (int k = 1; k <= static_cast<int>(lines_.size()) - (kFirst - 1); ++k) {
            const int n = k + kFirst - 1;
            if (k == kRecordLimit + 1)
                refuse(n, "more than " + std::to_string(kRecordLimit) + " records",
                       "** TOO MANY RECORDS: THE FILE HOLDS " + std::to_string(found) + ", ONLY " +
                           std::to_string(kRecordLimit) + " FIT **");
            std::optional<std::string_view> record = read_record_line(n, k);
            if (!record) continue;
            if (record->size() > kMaxRecordLength)
                refuse(n,
                       "the record holds " + std::to_string(record->size()) + " characters, at most " +
                           std::to_string(kMaxRecordLength) + " fit",
                       not_a_data_file(record_name(k) + " IS LONGER THAN " + std::to_string(kMaxRecordLength) +
                                       " CHARACTERS"));
            check_separators(n, k, *record);
            if (k <= kRecordLimit) r_.store.records[static_cast<std::size_t>(k)] = std::string(*record);
        }
        if (found != record_count_)
            warn(2,
                 "the file header says " + record_count_shown_ + (record_count_ == 1 ? " record" : " records") +
                     ", the file holds " + count_of(found, "record line"),
                 "** THE FILE HEADER SAYS " + record_count_shown_ + " RECORDS, THE FILE HOLDS " + std::to_string(found) +
                     " **");
        r_.store.record_count = static_cast<int>(std::min<long long>(found, kRecordLimit));
    }

    // "RECORD k", as the load names a record it refuses the file over.
    static std::string record_name(int k) { return "RECORD " + std::to_string(k); }

    // The record of line n between its quotes. A last line that opens its
    // quote and never closes it is a record the file's end has cut off.
    std::optional<std::string_view> read_record_line(int n, int k) {
        const Line& line = lines_[static_cast<std::size_t>(n - 1)];
        if (n == static_cast<int>(lines_.size()) && !line.ended && line.text.starts_with(kQuote) &&
            line.text.find(kQuote, 1) == std::string_view::npos) {
            refuse(n, "the record line is cut off by the end of the file: its closing double quote is missing",
                   not_a_data_file(record_name(k) + " IS CUT OFF BY THE END OF THE FILE"));
            return std::nullopt;
        }
        return quoted(n, "the record line", [k](bool holds_quote) {
            return not_a_data_file(record_name(k) +
                                   (holds_quote ? " HOLDS A DOUBLE QUOTE" : " DOES NOT STAND BETWEEN DOUBLE QUOTES"));
        });
    }

    // Fewer values than fields read as empty last fields; more would be lost.
    void check_separators(int n, int k, std::string_view record) {
        const auto separators = std::count(record.begin(), record.end(), kFieldSeparator);
        const bool ends_right = record.empty() || record.ends_with(kFieldSeparator);
        if (separators == field_count_ && ends_right) return;
        std::string message = "the record holds " + count_of(separators, "separator") +
                              (ends_right ? "" : " and does not end with one") + "; a record of " +
                              count_of(field_count_, "field") + " has one ~ after each value";
        if (separators < field_count_)
            warn(n, std::move(message));
        else
            refuse(n, std::move(message), not_a_data_file(record_name(k) + " HOLDS MORE VALUES THAN THE FILE HAS FIELDS"));
    }

    // The lines of the header, the definitions and one record more than fit.
    static constexpr std::size_t kLinesRead = 3 + kRecordLimit + 1;
    std::vector<Line> lines_;
    // How many lines follow those.
    std::size_t uncounted_ = 0;
    DataFileReading r_;
    long long record_count_ = 0, field_count_ = 0, width_ = 0;
    std::string record_count_shown_;  // as the file has it
};

}  // namespace

DataFileReading read_data_file(std::string_view bytes) { return Reader(bytes).read(); }

bool refused(const std::vector<FileProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const FileProblem& p) { return !p.warning; });
}

}  // namespace tallybox
