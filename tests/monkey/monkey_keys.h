#pragma once
// The keystroke monkey's keyboard: it reads the question on the screen and
// answers it with random but plausible keys (commands, answers, numbers out
// of range, long lines, function keys, Escape, editing keys, Ctrl+C), the
// same keys for the same seed.

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/devices.h"
#include "console/screen_grid.h"

namespace tallybox::testing {

// Thrown when a session has used up its keys.
struct MonkeyDone {};

// The monkey is the display too: the program shows it the screen before
// every wait for a key, and that is where it reads the question.
class MonkeyKeys : public KeySource, public Display {
public:
    // Called before every key with whether the program waits at a fresh
    // command prompt; the monkey's checks go there.
    using Watch = std::function<void(bool at_command_prompt)>;

    MonkeyKeys(std::uint32_t seed, int key_budget, std::vector<std::string> data_files);
    void watch(Watch w) { watch_ = std::move(w); }

    Key next_key() override;
    void show(const ScreenGrid& grid) override { grid_ = &grid; }
    void beep() override {}
    void warning() override {}

    // Every key handed out so far, to replay a failing session.
    const std::vector<Key>& keys() const { return given_; }
    // The command words typed at the command prompt.
    int commands() const { return commands_; }

private:
    // The question at the cursor: its line up to the cursor.
    std::string question() const;
    void answer(const std::string& question);
    void type(const std::string& text, bool enter = true);
    void command();
    std::string value();
    std::string number();
    std::string file_name();
    void noise();
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }

    std::mt19937 random_;
    int budget_;
    const ScreenGrid* grid_ = nullptr;
    std::vector<std::string> data_files_;
    Watch watch_;
    std::deque<Key> queued_;
    std::vector<Key> given_;
    int commands_ = 0;
};

}  // namespace tallybox::testing
