// Random sequences of the commands that change records, each run as a
// whole session on a loaded file, then as many UNDOs as there were
// commands and as many REDOs. At every command prompt of the way back the
// records must be those of the prompt before the matching change, ending
// with the loaded file exactly; on the way forward again those after it,
// ending with the records the sequence left.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commands/program.h"
#include "storage/data_file.h"
#include "support/sample_records.h"
#include "support/store_invariants.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

using Records = std::vector<std::string>;

constexpr int kFields = 3;  // NAME (A), CITY (A), AGE (N)
constexpr int kLoadedRecords = 6;

Records records_of(const Store& store) {
    return {store.records.begin() + 1, store.records.begin() + 1 + store.record_count};
}

class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : random_(seed) {}

    Store loaded_file() {
        Store store;
        store.file_title = "MEMBERS";
        std::vector<Values> records;
        for (int i = 1; i <= kLoadedRecords; ++i) records.push_back({word() + " " + word(), word(), age()});
        fill_store(store, {"NAME      ,A", "CITY      ,A", "AGE       ,N"}, records);
        return store;
    }

    // The keys of one command that may change records, as its dialogue
    // asks for them with `count` records in the file; count follows.
    std::vector<Key> command(int& count) {
        const int kind = count == 0 ? pick(2) * 3 : pick(5);
        switch (kind) {
            case 0: {
                const int added = 1 + pick(3);
                count += added;
                std::string keys = "ADD\r";
                for (int k = 0; k < added; ++k) keys += word() + "\r" + word() + "\r" + age() + "\r";
                return typed(keys) + std::vector<Key>{Key::function(10)};
            }
            case 1: {
                auto [keys, first, last] = selection(count);
                keys = "CHANGE\r" + keys;
                for (int n = first; n <= last; ++n)
                    for (int j = 1; j <= kFields; ++j)
                        keys += (pick(2) == 0 ? "" : j == kFields ? age() : word()) + "\r";
                return typed(keys);
            }
            case 2: {
                auto [keys, first, last] = selection(count);
                count -= last - first + 1;
                return typed("DELETE\r" + keys);
            }
            case 3: {
                const int f = 1 + pick(kFields);
                return typed("SORT\r" + std::to_string(f) + "\r" + (f == kFields ? "" : pick(2) == 0 ? "Y\r" : "N\r"));
            }
            default: {
                const int copies = pick(4);
                const int n = 1 + pick(count);
                count += copies;
                return typed("DUP\r" + std::to_string(n) + "\rY" + std::to_string(copies) + "\r");
            }
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    struct Selection {
        std::string keys;
        int first, last;
    };
    // Record selection: all records, one, or a range.
    Selection selection(int count) {
        const int mode = pick(6);
        if (mode == 0) return {"A\r", 1, count};
        const int first = 1 + pick(count);
        if (mode < 4) return {"O\r" + std::to_string(first) + "\r", first, first};
        const int last = first + pick(count - first + 1);
        return {"R\r" + std::to_string(first) + "\r" + std::to_string(last) + "\r", first, last};
    }
    std::string word() {
        static constexpr const char* kWords[] = {"ANN", "BO", "CY", "ANN BO", "ZED", "AL", "BO CY"};
        return kWords[pick(7)];
    }
    std::string age() { return std::to_string(pick(60)); }

    std::mt19937 random_;
};

// Keys from a script; at the waits named (key indexes, and the end of the
// script) the program stands at a command prompt, and at_prompt looks.
class PromptKeys : public KeySource {
public:
    PromptKeys(std::vector<Key> keys, std::vector<std::size_t> prompts, std::function<void()> at_prompt)
        : keys_(std::move(keys)), prompts_(std::move(prompts)), at_prompt_(std::move(at_prompt)) {}
    Key next_key() override {
        if (seen_ < prompts_.size() && prompts_[seen_] == next_) {
            ++seen_;
            at_prompt_();
        }
        if (next_ == keys_.size()) throw KeysExhausted{};
        return keys_[next_++];
    }

private:
    std::vector<Key> keys_;
    std::vector<std::size_t> prompts_;
    std::function<void()> at_prompt_;
    std::size_t seen_ = 0, next_ = 0;
};

struct Prompt {
    Records records;
    std::string first_line;  // what the command before it showed first
};

TEST(UndoSequences, AsManyUndosGiveBackTheLoadedFileAndAsManyRedosTheLastRecords) {
    int changes = 0, unchanged = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        Sequence sequence(seed);
        const Store loaded = sequence.loaded_file();
        std::vector<Key> keys = typed("2MEMBERS\r");
        std::vector<std::size_t> prompts = {keys.size()};
        const int commands = 1 + sequence.pick(12);
        int count = kLoadedRecords;
        for (int k = 0; k < commands; ++k) {
            keys = keys + sequence.command(count);
            prompts.push_back(keys.size());
        }
        for (const char* word : {"UNDO\r", "REDO\r"})
            for (int k = 0; k < commands; ++k) {
                keys = keys + typed(word);
                prompts.push_back(keys.size());
            }

        TestConsole c;
        c.files.files["MEMBERS.TBX"] = data_file_bytes(loaded, "MEMBERS.TBX");
        std::vector<Prompt> seen;
        Session* session = nullptr;
        PromptKeys script(keys, prompts, [&] {
            const ScreenGrid& grid = session->console.grid();
            ASSERT_EQ(grid.trimmed_line(grid.cursor_row() + 1), "(COMMAND):") << "seed " << seed;
            ASSERT_EQ(store_fault(session->store, true), "") << "seed " << seed;
            seen.push_back({records_of(session->store), grid.trimmed_line(1)});
        });
        Console console(Devices{c.display, script, c.printer, c.clock, c.files});
        Session s(console);
        session = &s;
        EXPECT_THROW(run_session(s), KeysExhausted);
        ASSERT_EQ(seen.size(), prompts.size()) << "seed " << seed;

        // The records after each change, from the loaded file on: a command
        // that changed nothing leaves the records of the prompt before it,
        // and one that changed them never does.
        std::vector<Records> chain = {seen[0].records};
        for (int k = 1; k <= commands; ++k)
            if (seen[static_cast<std::size_t>(k)].records != chain.back())
                chain.push_back(seen[static_cast<std::size_t>(k)].records);
        ASSERT_EQ(chain.front(), records_of(loaded));
        const int made = static_cast<int>(chain.size()) - 1;
        changes += made;
        unchanged += commands - made;
        for (int k = 1; k <= commands; ++k) {
            const Prompt& undone = seen[static_cast<std::size_t>(commands + k)];
            EXPECT_EQ(undone.records, chain[static_cast<std::size_t>(std::max(made - k, 0))])
                << "seed " << seed << ", UNDO " << k;
            EXPECT_EQ(undone.first_line.starts_with("UNDONE: "), k <= made)
                << "seed " << seed << ": " << undone.first_line;
            const Prompt& redone = seen[static_cast<std::size_t>(2 * commands + k)];
            EXPECT_EQ(redone.records, chain[static_cast<std::size_t>(std::min(k, made))])
                << "seed " << seed << ", REDO " << k;
            EXPECT_EQ(redone.first_line.starts_with("REDONE: "), k <= made)
                << "seed " << seed << ": " << redone.first_line;
        }
        ASSERT_FALSE(::testing::Test::HasFailure()) << "seed " << seed;
    }
    // Most commands changed records, and some changed nothing.
    EXPECT_GT(changes, 1000);
    EXPECT_GT(unchanged, 50);
}

}  // namespace
}  // namespace tallybox::testing
