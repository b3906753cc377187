#pragma once
// Text files: lines ended by carriage return and line feed, with one
// end-of-file mark (code 26) after the last line. A file is read from its
// bytes in memory and written into bytes in memory; the file system moves
// whole files, so that a file on disk is only ever replaced complete.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/channel.h"

namespace tallybox {

inline constexpr char kEndOfFileMark = 26;

// A text file open for writing: a channel of unlimited width whose
// characters collect in memory until the file is closed.
class TextFileWriter {
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // The line write: print items by the channel's rules.
    Channel& channel() { return channel_; }
    // Room for about this many bytes, taken at once.
    void reserve(std::size_t bytes) { sink_.bytes.reserve(bytes); }
    // Close: the bytes written so far and the end-of-file mark.
    std::string close();

private:
    class ByteSink : public Sink {
    public:
        void put(unsigned char ch) override { bytes.push_back(static_cast<char>(ch)); }
        void put_text(std::string_view text) override { bytes.append(text); }
        void wrap() override {}  // an unlimited channel never wraps
        void line_end() override { bytes += "\r\n"; }
        std::string bytes;
    };

    ByteSink sink_;
    Channel channel_{sink_, Channel::kUnlimited};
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
    // Item read of a 16-bit integer item, up to a blank, comma or line end.
    std::int16_t read_integer();
    // The next line, without its line end (carriage return and line feed,
    // or a line feed alone).
    std::string read_line();
    bool at_end() const;

private:
    int peek();
    void pass_line_end();
    // After a closing quote or an integer's blank: blanks, then one comma
    // or one line end.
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

// The screen output of a file listing: each name in 12 columns, as many to
// a line as fit the channel, the line ended at the end.
void show_file_listing(Channel& screen, const std::vector<std::string>& names);

}  // namespace tallybox
