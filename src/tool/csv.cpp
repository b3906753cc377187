/*
 * Quotes single CSV fields and parses whole CSV texts. parse_csv makes one CsvParser for a text
 * and calls rows once. On success read_field leaves pos_ on a separator, a line end or the end of
 * the text, and rows decides from that whether the row goes on. The first malformed field ends the
 * parse with a CsvProblem and no rows. header_separator scans a text on its own, before any
 * parsing.
 */
#include "tool/csv.h"

namespace tallybox::tool {

// Quotes are added only where the text needs them: AB stays AB, while A"B becomes "A""B".
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvParser {
public:
    CsvParser(std::string_view text, char separator) : text_(text), separator_(separator) {
        // Left in place, the mark would become part of the first field, and a double quote right
        // after it would be refused as standing inside an unquoted field.
        if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
    }

    std::variant<std::vector<CsvRow>, CsvProblem> rows() {
        std::vector<CsvRow> rows;
        // An empty line still gives a row, with one empty field. A separator at the very end of
        // the text is followed by one more empty field, so "a," gives two.
        while (pos_ < text_.size()) {
            // line_ is taken before the fields are read, since a quoted field that holds line ends
            // moves it on.
            CsvRow row{line_, {}};
            for (;;) {
                std::string field;
                if (!read_field(field)) return CsvProblem{line_, problem_};
                row.fields.push_back(std::move(field));
                if (pos_ < text_.size() && text_[pos_] == separator_) {
                    ++pos_;
                    continue;
                }
                pass_line_end();
                break;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // Needs pos_ < text_.size(). A carriage return counts only with a line feed after it.
    bool line_end_here() const {
        return text_[pos_] == '\n' || (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n');
    }

    void pass_line_end() {
        if (pos_ >= text_.size()) return;
        pos_ += text_[pos_] == '\r' ? 2 : 1;
        ++line_;
    }

    bool read_field(std::string& field) {
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            while (pos_ < text_.size() && text_[pos_] != separator_ && !line_end_here()) {
                if (text_[pos_] == '"' || text_[pos_] == '\r') {
                    problem_ = text_[pos_] == '"' ? "double quote inside a field that does not begin with one"
                                                  : "carriage return without a line feed";
                    return false;
                }
                field += text_[pos_++];
            }
            return true;
        }
        const int opened = line_;
        for (++pos_;; ++pos_) {
            if (pos_ >= text_.size()) {
                // line_ has moved past any line ends taken into the field, so it is set back to
                // where the quote was opened.
                line_ = opened;
                problem_ = "double quote opened here is never closed";
                return false;
            }
            char c = text_[pos_];
            if (c == '\n') ++line_;
            if (c != '"') {
                field += c;
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                field += '"';
                ++pos_;
            } else {
                ++pos_;
                break;
            }
        }
        if (pos_ < text_.size() && text_[pos_] != separator_ && !line_end_here()) {
            problem_ = "text after the closing double quote of a field";
            return false;
        }
        return true;
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string problem_;
};

}  // namespace

std::variant<std::vector<CsvRow>, CsvProblem> parse_csv(std::string_view text, char separator) {
    return CsvParser(text, separator).rows();
}

char header_separator(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    char other = ',';
    bool quoted = false;
    for (char c : text) {
        // A doubled quote inside a quoted field closes it and opens it again.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        // A comma anywhere in the header outranks an earlier candidate: "a;b,c" gives a comma,
        // "a;b" a semicolon.
        if (c == ',' || c == '\n') return c == ',' ? ',' : other;
        if (other == ',' && (c == ';' || c == '\t')) other = c;
    }
    return other;
}

}  // namespace tallybox::tool
