// Memory of the change history: 1,000 changes of the usual kinds made to
// the full file through the command loop, and the bytes the history then
// takes, as it stands and once every change has been taken back.

#include <benchmark/benchmark.h>

#include <string>

#include "commands/command_loop.h"
#include "full_file.h"
#include "support/fakes.h"

namespace tallybox::bench {
namespace {

constexpr int kChanges = 1000;

// One field retyped: field 3, a text of 10 letters, becomes another.
std::string change_keys(int k) {
    std::string keys = "CHANGE\rO\r" + std::to_string(1 + k * 37 % kRecordLimit) + "\r\r\r";
    keys += "Z" + std::string(9 - std::to_string(k).size(), '0') + std::to_string(k) + "\r";
    for (int j = 4; j <= kMaxFields; ++j) keys += "\r";
    return keys;
}

// A record of 21 values, 252 characters.
std::string record_keys(int k) {
    std::string keys;
    for (int j = 1; j <= kMaxFields; ++j) keys += std::to_string(10000000000 + k * 100 + j) + "\r";
    return keys;
}

// In turns: a CHANGE of one record, a SORT (on the amount, the surname or
// the whole of field 3: each moves records the one before it left in
// place), a DELETE of one record and a DUP of another, a DELETE of two and
// an ADD of two, which fills the file again and so ends at once. Every
// command changes records, and each round ends with the file full.
std::string thousand_changes() {
    static constexpr const char* kSorts[] = {"SORT\r1\r", "SORT\r2\rY\r", "SORT\r3\rN\r"};
    std::string keys;
    for (int k = 0; k < kChanges; ++k) {
        const int n = 1 + k * 53 % (kRecordLimit - 2);
        const std::string one = std::to_string(n) + "\r", next = std::to_string(n + 1) + "\r";
        switch (k % 6) {
            case 0: keys += change_keys(k); break;
            case 1: keys += kSorts[k / 6 % 3]; break;
            case 2: keys += "DELETE\rO\r" + one; break;
            case 3: keys += "DUP\r" + one + "Y1\r"; break;
            case 4: keys += "DELETE\rR\r" + one + next; break;
            default: keys += "ADD\r" + record_keys(k) + record_keys(k + 1); break;
        }
    }
    return keys;
}

void ChangeHistoryOfAThousandChanges(benchmark::State& state) {
    const std::string keys = thousand_changes();
    for (auto _ : state) {
        auto file = full_file_session(keys);
        try {
            command_loop(file->session);
        } catch (const testing::KeysExhausted&) {
            // Every command has been typed.
        }
        Store& store = file->session.store;
        state.counters["bytes"] = static_cast<double>(store.history.bytes_held());
        int changes = 0;
        while (store.undo()) ++changes;
        state.counters["bytes_all_undone"] = static_cast<double>(store.history.bytes_held());
        if (changes != kChanges || store.record_count != kRecordLimit) state.SkipWithError("not 1,000 changes");
        state.counters["changes"] = changes;
    }
}
BENCHMARK(ChangeHistoryOfAThousandChanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallybox::bench
