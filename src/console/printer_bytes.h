#pragma once
// The bytes of printer output: characters as they are, and a carriage
// return and line feed after a line that fills the printer's width or ends.

#include <string>

#include "console/channel.h"

namespace tallybox {

class PrinterBytes : public Sink {
public:
    void put(unsigned char ch) override { bytes_.push_back(static_cast<char>(ch)); }
    void wrap() override { bytes_ += "\r\n"; }
    void line_end() override { bytes_ += "\r\n"; }

    bool empty() const { return bytes_.empty(); }
    // Drops the bytes collected so far (a printout abandoned after a failure).
    void discard() { bytes_.clear(); }
    // The bytes collected so far; the sink starts again empty.
    std::string take() {
        std::string bytes;
        bytes.swap(bytes_);
        return bytes;
    }

private:
    std::string bytes_;
};

}  // namespace tallybox
