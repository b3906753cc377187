/*
 * Collects written items in one string and reads items or whole lines back from another. The
 * reader cuts its bytes once, on construction, then moves a single position forward through them;
 * item reads and line reads share it, so they can be mixed.
 */
#include "console/text_file.h"

#include <algorithm>

#include "console/failure.h"
#include "console/number_text.h"

namespace tallybox {

namespace {
constexpr char kCr = '\r', kLf = '\n', kQuote = '"';
constexpr int kEnd = -1;
}  // namespace

void TextFileWriter::number(std::int16_t item) {
    bytes_ += number_text(item);
    bytes_ += ' ';
}

std::string TextFileWriter::close() {
    std::string bytes = std::move(bytes_);
    bytes.push_back(kEndOfFileMark);
    // A moved-from string has no specified content, so it is emptied explicitly.
    bytes_.clear();
    return bytes;
}

TextFileReader::TextFileReader(std::string bytes) : bytes_(std::move(bytes)) {
    // Nothing behind the first end-of-file mark belongs to the file, and
    // bytes of code 0 are ignored wherever they stand.
    if (std::size_t mark = bytes_.find(kEndOfFileMark); mark != std::string::npos) bytes_.resize(mark);
    std::erase(bytes_, '\0');
}

bool TextFileReader::at_end() const { return pos_ >= bytes_.size(); }

// The cast keeps bytes 128 to 255 positive; a signed byte 255 would otherwise equal kEnd.
int TextFileReader::peek() { return at_end() ? kEnd : static_cast<unsigned char>(bytes_[pos_]); }

void TextFileReader::pass_line_end() {
    if (peek() == kCr) ++pos_;
    if (peek() == kLf) ++pos_;
}

// Anything else after the quote stays for the next read: "A"B gives A, then B.
void TextFileReader::pass_separator() {
    while (peek() == ' ') ++pos_;
    if (peek() == ',')
        ++pos_;
    else if (peek() == kCr || peek() == kLf)
        pass_line_end();
}

// Line ends are not skipped here, so an empty line reads as an empty item, while blanks alone
// before the end fail.
void TextFileReader::require_item() {
    while (peek() == ' ') ++pos_;
    if (at_end()) throw Failure(error::InputPastEnd);
}

std::string TextFileReader::read_text() {
    require_item();
    if (peek() == kQuote) {
        ++pos_;
        std::size_t close = bytes_.find(kQuote, pos_);
        if (close == std::string::npos) close = bytes_.size();
        std::string value = bytes_.substr(pos_, close - pos_);
        // Without a closing quote, close is already the size, and one more would pass the end.
        pos_ = std::min(close + 1, bytes_.size());
        pass_separator();
        return value;
    }
    std::size_t stop = bytes_.find_first_of(",\r\n", pos_);
    if (stop == std::string::npos) stop = bytes_.size();
    std::string value = bytes_.substr(pos_, stop - pos_);
    pos_ = stop;
    if (peek() == ',')
        ++pos_;
    else
        pass_line_end();
    // For an empty value npos + 1 wraps to 0, which erase accepts.
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

std::string TextFileReader::read_line() {
    if (at_end()) throw Failure(error::InputPastEnd);
    // A lone line feed ends a line too, so that a help file edited with the
    // tools of this system shows line for line (and items end there alike).
    std::size_t stop = bytes_.find_first_of("\r\n", pos_);
    if (stop == std::string::npos) stop = bytes_.size();
    std::string value = bytes_.substr(pos_, stop - pos_);
    pos_ = stop;
    pass_line_end();
    return value;
}

bool has_name_part(std::string_view name) {
    // For "B:.TBX" the base is ".TBX", hence false.
    std::size_t start = name.find_last_of("/:");
    std::string_view base = start == std::string_view::npos ? name : name.substr(start + 1);
    return !base.empty() && base.front() != '.';
}

}  // namespace tallybox
