#pragma once
// Text files: lines ended by carriage return and line feed, with one
// end-of-file mark (code 26) after the last line. A file is read from its
// bytes in memory and written into bytes in memory; the file system moves
// whole files, so that a file on disk is only ever replaced complete.

#include <cstdint>
#include <string>
#include <string_view>


namespace tallybox {

inline constexpr char kEndOfFileMark = 26;

// A text file open for writing, its bytes collected in memory until it is
// closed. Its lines are written item by item as the screen and the printer
// write theirs, on a line of unlimited width: a text item as it is, a
// number item as its number text and one blank, items joined with nothing
// between them.
class TextFileWriter {
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void text(std::string_view item) { bytes_ += item; }
    void number(std::int16_t item);
    // The line end: a carriage return and a line feed.
    void end_line() { bytes_ += "\r\n"; }
    // Room for about this many bytes, taken at once.
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // Close: the bytes written so far and the end-of-file mark.
    std::string close();

private:
    std::string bytes_;
};

// A text file open for reading, positioned at its first byte. Its content
// ends before the first end-of-file mark. A line feed alone ends a line as
// carriage return and line feed do, so that a file that has passed through
// the tools of this system (which end lines so) reads as the same items.
// Reads past the end fail with 62.
class TextFileReader {
public:
    explicit TextFileReader(std::string bytes);

    // Item read of a text item: a double-quoted one whole, otherwise up to
    // the next comma or line end, trailing blanks removed.
    std::string read_text();
    // The next line, without its line end (carriage return and line feed,
    // or a line feed alone).
    std::string read_line();
    bool at_end() const;

private:
    int peek();
    void pass_line_end();
    // After a closing quote: blanks, then one comma or one line end.
    void pass_separator();
    void require_item();

    std::string bytes_;
    std::size_t pos_ = 0;
};

// Whether a file name has a name part before its extension: ".TBX",
// "DIR/" and "B:.TBX" have none and name no file that may be opened. A
// name that begins with "." is a hidden file (or "..", the folder above),
// never a data file, so it counts as having none too.
bool has_name_part(std::string_view name);

}  // namespace tallybox
