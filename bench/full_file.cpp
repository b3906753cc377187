/*
 * Builds one and the same full store on each call and hands it out alone or inside a test console
 * whose answers are already typed. A single generator, started afresh from a fixed state, feeds
 * the values in turn, so adding or removing a draw changes the data that follows.
 */
#include "full_file.h"

#include <cstdint>
#include <string>

namespace tallybox::bench {
namespace {

// A fixed sequence of letters and numbers, the same in every run.
class Letters {
public:
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }
    std::string word(std::size_t length) {
        std::string w;
        // Only A to W come out, so the X of kRareText never arises by chance and a search finds
        // just the planted records.
        for (std::size_t k = 0; k < length; ++k) w.push_back(static_cast<char>('A' + next(23)));
        return w;
    }

private:
    std::uint32_t state_ = 12;
};

}  // namespace

Store full_store() {
    Store s;
    s.file_title = "FULL FILE";
    s.field_name_width = 10;
    s.field_count = kMaxFields;
    s.field_definitions[1] = "AMOUNT    ,N";
    s.field_definitions[2] = "NAME      ,A";
    for (int j = 3; j <= kMaxFields; ++j)
        s.field_definitions[static_cast<std::size_t>(j)] = "TEXT" + std::to_string(j) + (j < 10 ? "     ,A" : "    ,A");
    Letters letters;
    for (int i = 1; i <= kRecordLimit; ++i) {
        std::string record;
        append_value(record, std::to_string(letters.next(100000)) + "." + std::to_string(10 + letters.next(90)));
        append_value(record, letters.word(5) + " " + letters.word(7));
        for (int j = 3; j < kMaxFields; ++j) {
            std::string value = letters.word(10);
            // Records 7, 37 and so on up to 277 get the text, ten in all; it overwrites positions
            // 4 and 5, so the value stays 10 long.
            if (j == 3 && i % 30 == 7) value.replace(4, kRareText.size(), kRareText);
            append_value(record, value);
        }
        append_value(record, letters.word(kMaxRecordLength - record.size() - 1));
        s.records[static_cast<std::size_t>(i)] = record;
    }
    s.record_count = kRecordLimit;
    return s;
}

std::unique_ptr<testing::TestConsole> full_file_session(std::string_view answers) {
    auto console = std::make_unique<testing::TestConsole>(testing::typed(answers));
    console->session.store = full_store();
    return console;
}

}  // namespace tallybox::bench
