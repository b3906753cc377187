#include "console/channel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/number_text.h"

namespace tallybox {

void Channel::put(unsigned char ch) {
    if (ch == '\r') {
        sink_.put(ch);
        column_ = 0;
        return;
    }
    sink_.put(ch);
    if (ch < 32) return;  // control characters pass through without advancing
    if (limited() && ++column_ >= width_) {
        sink_.wrap();
        column_ = 0;
    } else if (!limited()) {
        ++column_;
    }
}

void Channel::new_line() {
    sink_.line_end();
    column_ = 0;
}

namespace {

// The length of the run of printable bytes (code 32 and up) at the start
// of s. Eight bytes are tested at a time, as a whole file's records or a
// screenful of text are written through here: a byte below 32 in a word w
// shows as a high bit of (w - 0x20...) & ~w & 0x80....
std::size_t printable_run(std::string_view s) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::size_t run = 0;
    for (std::uint64_t w; run + sizeof w <= s.size(); run += sizeof w) {
        std::memcpy(&w, s.data() + run, sizeof w);
        if (((w - kOnes * 32) & ~w & kOnes * 0x80) != 0) break;
    }
    while (run < s.size() && static_cast<unsigned char>(s[run]) >= 32) ++run;
    return run;
}

}  // namespace

void Channel::write_raw(std::string_view s) {
    while (!s.empty()) {
        // A run goes to the sink whole, up to where the line is full: only
        // so much is looked at, so that a long text costs its length once.
        const std::size_t room = limited() ? static_cast<std::size_t>(std::max(1, width_ - column_)) : s.size();
        const std::size_t run = printable_run(s.substr(0, room));
        if (run == 0) {
            put(static_cast<unsigned char>(s.front()));
            s.remove_prefix(1);
            continue;
        }
        sink_.put_text(s.substr(0, run));
        column_ += static_cast<int>(run);
        if (limited() && column_ >= width_) {
            sink_.wrap();
            column_ = 0;
        }
        s.remove_prefix(run);
    }
}

void Channel::item(std::string_view s, Sep sep) {
    const int length = static_cast<int>(s.size());
    if (limited() && column_ > 0 && length > width_ - column_) new_line();
    write_raw(s);
    separator(sep);
}

void Channel::separator(Sep sep) {
    switch (sep) {
        case Sep::Zone: {
            int d = kZone - column_ % kZone;
            if (limited() && d + kZone > width_ - column_) {
                new_line();
            } else {
                write_raw(std::string(d, ' '));
            }
            break;
        }
        case Sep::Join:
            break;
        case Sep::End:
            end_line();
            break;
    }
}

void Channel::text(std::string_view s, Sep sep) { item(s, sep); }

void Channel::number(std::int16_t v, Sep sep) { item(number_text(v) + " ", sep); }

void Channel::number(double v, Sep sep) { item(number_text(v) + " ", sep); }

void Channel::tab(int n) {
    if (n < 1) n = 1;
    int t = limited() ? (n - 1) % width_ : n - 1;
    if (column_ > t) new_line();
    write_raw(std::string(t - column_, ' '));
}

void Channel::end_line() {
    new_line();
    sink_.end_statement();
}

}  // namespace tallybox
