/*
 * Makes up the keys of a random session by reading the screen as a person would. Each call to
 * next_key takes the text left of the cursor as the question, runs the watch, charges the budget
 * and hands out one key. Only when the queue is empty does answer choose a reply to that question,
 * so a whole reply is used up before the screen decides anything again. Replies are mostly
 * plausible, with odd values and stray keys mixed in.
 */
#include "monkey/monkey_keys.h"

#include <array>
#include <string_view>

namespace tallybox::testing {

namespace {

// Compared whole, final space included: once a stray character stands after it, the prompt no
// longer counts as fresh and answer takes another branch.
constexpr std::string_view kCommandPrompt = "(COMMAND): ";

// END must stay last, because command leaves the last entry out of most draws.
constexpr std::array<std::string_view, 24> kCommands = {
    "ADD", "LIST", "CHANGE", "LABELS", "HELP", "SEARCH", "SUM", "SAVE", "DELETE", "SORT", "DUP",
    "FREE", "TOP", "PRINT", "COUNT", "UNDO", "REDO", "add", "?", "LISTING", "XYZ", "", "  LIST", "END"};

constexpr std::array<std::string_view, 12> kAnswers = {"A", "O", "R", "Y", "N", "S", "P", "STOP",
                                                         "a", "y", "1", "3"};

constexpr std::array<KeyCode, 17> kEditingKeys = {
    KeyCode::Up,     KeyCode::Down,   KeyCode::Left,     KeyCode::Right,    KeyCode::Home,     KeyCode::End,
    KeyCode::Insert, KeyCode::Delete, KeyCode::CtrlHome, KeyCode::CtrlEnd,  KeyCode::CtrlLeft, KeyCode::CtrlRight,
    KeyCode::CtrlEnter, KeyCode::PageUp, KeyCode::PageDown, KeyCode::F3, KeyCode::Other};

}  // namespace

MonkeyKeys::MonkeyKeys(std::uint32_t seed, int key_budget, std::vector<std::string> data_files)
    : random_(seed), budget_(key_budget), data_files_(std::move(data_files)) {}

// Rows of the cursor count from 0 and grid lines from 1, hence the added one. The column serves as
// a length: at column 11 the result is the 11 characters of "(COMMAND): ". Without a grid the
// question is empty, which answer treats like a retry prompt.
std::string MonkeyKeys::question() const {
    if (grid_ == nullptr) return {};
    std::string line = grid_->line(grid_->cursor_row() + 1);
    return line.substr(0, static_cast<std::size_t>(grid_->cursor_col()));
}

Key MonkeyKeys::next_key() {
    const std::string asked = question();
    const bool fresh_prompt = queued_.empty() && asked == kCommandPrompt;
    // The watch comes before the budget check, so the state left by the last key is checked too:
    // with a budget of 100, call 101 still runs the watch and then throws MonkeyDone.
    if (watch_) watch_(fresh_prompt);
    if (budget_-- <= 0) throw MonkeyDone{};
    // Every path through answer must queue at least one key, since front is read straight
    // afterwards.
    if (queued_.empty()) answer(asked);
    Key key = queued_.front();
    queued_.pop_front();
    given_.push_back(key);
    return key;
}

void MonkeyKeys::type(const std::string& text, bool enter) {
    for (unsigned char ch : text) queued_.push_back(Key::character(ch));
    if (enter) queued_.push_back(Key::character(13));
}

// The order of the tests matters: the menu comes before the noise, so it never gets stray keys,
// and the structure prompts come before the general "? " test, which would answer them with
// numbers.
void MonkeyKeys::answer(const std::string& asked) {
    if (asked.find("ENTER SELECTION") != std::string::npos) {
        // The main menu: mostly a new file, a load when there is a file.
        int roll = pick(100);
        type(roll < 3 ? "0" : roll < 6 ? "7" : !data_files_.empty() && roll < 50 ? "2" : "1", false);
        return;
    }
    if (chance(3)) return noise();
    if (asked == kCommandPrompt) return command();
    if (asked.find("Enter TITLE OF FILE") != std::string::npos) {
        static constexpr std::array<std::string_view, 6> kTitles = {"MY FRIENDS", "\"A, B\"", " PADDED ",
                                                                    "X\"Y", "", "TOOLS & PARTS"};
        return type(std::string(kTitles[static_cast<std::size_t>(pick(kTitles.size()))]));
    }
    if (asked.ends_with(". ? ") || asked == "? ") {
        // A field of the structure definition (asked again bare after a
        // refusal); F10 ends it, rarely before the first field.
        if (chance(asked.starts_with(" 1.") || asked == "? " ? 2 : 25)) return queued_.push_back(Key::function(10));
        // The first seven entries are the usual draw; the last three come up only when the whole
        // table is used, so a new entry's place decides how often it is typed.
        static constexpr std::array<std::string_view, 10> kFields = {
            "NAME,A", "AGE,N", "CITY,A", "\"A,B\",A", "COST,N", "STREET,A", "LONGFIELDNAME,N", "X~Y,A", "ZIP,Q", "Q"};
        return type(std::string(kFields[static_cast<std::size_t>(pick(chance(85) ? 7 : kFields.size()))]));
    }
    if (asked.find("FILE NAME FOR INPUT") != std::string::npos || asked.find("being SAVED") != std::string::npos)
        return type(file_name());
    if (asked.find("(R)-retry") != std::string::npos || asked.empty()) {
        int roll = pick(10);
        return type(roll < 6 ? "R" : roll < 8 ? "A" : "r", false);
    }
    if (asked.ends_with(",A: ") || asked.ends_with(",N: ")) {
        // A field value of ADD or CHANGE; F10 (STOP) ends ADD.
        if (chance(6)) return queued_.push_back(Key::function(10));
        return type(value());
    }
    if (asked.ends_with("? ") || asked.find("BOUND") != std::string::npos) return type(number());
    int roll = pick(100);
    if (roll < 50) return type(std::string(kAnswers[static_cast<std::size_t>(pick(kAnswers.size()))]));
    if (roll < 75) return type(number());
    type(value());
}

void MonkeyKeys::command() {
    ++commands_;
    // ADD often, so that the store fills; END rarely, so that sessions run long.
    if (chance(20)) return type("ADD");
    // The usual draw is from 23 entries and stops at "  LIST"; the rare one is from all 24, and
    // even then END is one in 24.
    std::string_view word = kCommands[static_cast<std::size_t>(pick(kCommands.size() - (chance(3) ? 0 : 1)))];
    type(std::string(word));
}

// Numbers run from -20 to 179, long texts repeat one capital 200 to 299 times, and the rest are 1
// to 25 characters with codes 32 to 126.
std::string MonkeyKeys::value() {
    int roll = pick(100);
    if (roll < 40) return std::to_string(pick(200) - 20);
    if (roll < 45) return std::string(static_cast<std::size_t>(200 + pick(100)), static_cast<char>('A' + pick(26)));
    if (roll < 50) return "~\"";
    if (roll < 55) return "";
    std::string text;
    for (int n = 1 + pick(25); n > 0; --n) text.push_back(static_cast<char>(' ' + pick(95)));
    return text;
}

std::string MonkeyKeys::number() {
    static constexpr std::array<std::string_view, 11> kOdd = {"0",    "-1",  "40000", "2.5",    "-32768", "1E40",
                                                              "12x",  "",    "300",   "&H7FFF", " 3 "};
    if (chance(30)) return std::string(kOdd[static_cast<std::size_t>(pick(kOdd.size()))]);
    return std::to_string(pick(12) - 1);
}

std::string MonkeyKeys::file_name() {
    static constexpr std::array<std::string_view, 7> kNames = {"M1", "M2", "M3.TBX", "", ".TBX", "Q\"Q", "B:X"};
    // The list is tested first so that pick is never asked to choose from nothing.
    if (!data_files_.empty() && chance(40)) return data_files_[static_cast<std::size_t>(pick(data_files_.size()))];
    return std::string(kNames[static_cast<std::size_t>(pick(kNames.size()))]);
}

// Noise at a command prompt does not add to commands_. Only the run of 250 to 269 W's goes through
// type; the other cases queue a single key, after which the screen is read afresh.
void MonkeyKeys::noise() {
    int roll = pick(100);
    if (roll < 30) return queued_.push_back(Key::special(kEditingKeys[static_cast<std::size_t>(pick(kEditingKeys.size()))]));
    if (roll < 45) return queued_.push_back(Key::character(27));  // Escape
    if (roll < 60) return queued_.push_back(Key::function(1 + pick(10)));
    if (roll < 70) return queued_.push_back(Key::character(8));   // Backspace
    if (roll < 75) return queued_.push_back(Key::character(9));   // Tab
    if (roll < 78) return queued_.push_back(Key::character(3));   // Ctrl+C
    if (roll < 90) return type(std::string(static_cast<std::size_t>(250 + pick(20)), 'W'));
    queued_.push_back(Key::character(static_cast<unsigned char>(pick(256))));
}

}  // namespace tallybox::testing
