// Every command and dialogue in three whole runs, each screen, sound,
// printer byte and file compared with the transcript in
// tests/golden/every_command.txt. The transcript was taken from the
// program before its code was rearranged; any change to what a user sees
// shows here as a difference. TALLYBOX_UPDATE_GOLDEN=1 writes it anew,
// for a change of behaviour that is meant.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/program.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

const char kGoldenFile[] = TALLYBOX_SOURCE_DIR "/tests/golden/every_command.txt";

// The text in what heads the step in the transcript. The keys may be empty, as in "start-up",
// which records the screen before anything is typed.
struct Step {
    std::string what;
    std::vector<Key> keys;
};

// Plain text goes through typed(). Function keys have no character, so steps that need them use
// the overload below with a list of keys.
Step keys(std::string what, std::string_view text) { return {std::move(what), typed(text)}; }
Step keys(std::string what, std::vector<Key> ks) { return {std::move(what), std::move(ks)}; }

// Bytes as text a reader can compare: codes below 32, from 127 and the
// backslash written as escapes.
std::string escaped(std::string_view bytes) {
    std::string text;
    // The loop needs unsigned char: as a signed char, a byte such as E4 would be negative, and the
    // code printed for it would be wrong.
    for (unsigned char ch : bytes) {
        if (ch == '\\') {
            text += "\\\\";
        } else if (ch < 32 || ch >= 127) {
            // An escape is four characters and a closing zero, so it fits. A newline becomes \x0a
            // and then a real line break with four blanks, which lets a long file be compared line
            // by line.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", ch);
            text += code;
            if (ch == '\n') text += "\n    ";
        } else {
            text += static_cast<char>(ch);
        }
    }
    return text;
}

// Hands out the keys step by step; as the program asks for a step's first
// key, the screen then stands as the step before left it.
class SteppedKeys : public KeySource {
public:
    SteppedKeys(std::vector<Step> steps, std::function<void(const Step&)> look)
        : steps_(std::move(steps)), look_(std::move(look)) {}

    Key next_key() override {
        // A loop and not a single test, because a step without keys is used up as soon as it is
        // reached. For "start-up" it moves on at once to the first step that has a key.
        while (step_ < steps_.size() && key_ == steps_[step_].keys.size()) {
            ++step_;
            key_ = 0;
        }
        // The script has run out while the program still wants a key. The last screen is recorded
        // first, because the exception then leaves run_session, and transcript() catches it.
        if (step_ >= steps_.size()) {
            look_once(steps_.size() - 1);
            throw KeysExhausted{};
        }
        // Only now has the program finished with the keys of the step before, since it asks for a
        // new one. Looking right after that step's last key was handed out would show the screen
        // before the program had acted on it.
        if (key_ == 0 && step_ > 0) look_once(step_ - 1);
        return steps_[step_].keys[key_++];
    }

    // After the program ended: the last step's look, if not taken yet.
    void finish() {
        if (!steps_.empty()) look_once(steps_.size() - 1);
    }

private:
    void look_once(std::size_t step) {
        // Keeps a step from being written twice, and the transcript from going back to an earlier
        // one.
        if (looked_ && *looked_ >= step) return;
        looked_ = step;
        look_(steps_[step]);
    }

    std::vector<Step> steps_;
    std::function<void(const Step&)> look_;
    // key_ counts within the current step and is set back to 0 when step_ moves on.
    std::size_t step_ = 0, key_ = 0;
    // Empty until the first look, because 0 is already the number of a step.
    std::optional<std::size_t> looked_;
};

// One run of the steps, in a folder holding the given files: its
// transcript, and the folder as it ended.
std::string transcript(const std::string& title, std::vector<Step> steps, MemoryFiles& folder) {
    CountingDisplay display;
    CapturedPrinter printer;
    FixedClock clock;
    MemoryFiles files;
    // The run works on a copy of the folder and hands the result back at the end, times included,
    // so the next run finds the files this one saved.
    files.files = folder.files;
    files.modified_at = folder.modified_at;
    std::string text = "#### " + title + "\n";
    std::size_t printed = 0;
    // The script has to exist before the console that reads from it, but its callback needs that
    // console's grid. The callback captures this pointer by reference, and it is set before
    // run_session asks for the first key.
    ScreenGrid* grid = nullptr;
    SteppedKeys script(std::move(steps), [&](const Step& step) {
        text += "== " + step.what + "\n";
        // Empty rows are left out, and the row number in front keeps the position of the others:
        // text on row 5 gives " 5|" and the text.
        for (int n = 1; n <= ScreenGrid::kRows; ++n) {
            const std::string line = grid->trimmed_line(n);
            if (!line.empty()) text += (n < 10 ? " " : "") + std::to_string(n) + "|" + escaped(line) + "\n";
        }
        // The beeps and warnings are totals since the start of the run, so a missing beep changes
        // the numbers of the later steps as well.
        text += "cursor " + std::to_string(grid->cursor_row()) + "," + std::to_string(grid->cursor_col()) +
                "  beeps " + std::to_string(display.beeps) + "  warnings " + std::to_string(display.warnings) + "\n";
        // Unlike the beeps, the printer output is only what this step added; printed remembers how
        // many bytes earlier steps have shown.
        if (printer.bytes.size() > printed) text += "printer: " + escaped(printer.bytes.substr(printed)) + "\n";
        printed = printer.bytes.size();
    });
    Console console(Devices{display, script, printer, clock, files});
    grid = &console.grid();
    Session session(console);
    // Only running out of keys counts as waiting. Another exception passes through and fails the
    // test, with no transcript to compare.
    try {
        const RunEnd end = run_session(session);
        // A run that ends by itself asks for no further key, so next_key() gets no chance to
        // record the last step.
        script.finish();
        // The number is the position of the value in RunEnd, so reordering that enum changes the
        // transcript too.
        text += "ended " + std::to_string(static_cast<int>(end)) + "\n";
    } catch (const KeysExhausted&) {
        text += "waits for a key\n";
    }
    for (const auto& [name, bytes] : files.files) text += "file " + name + ": " + escaped(bytes) + "\n";
    folder.files = files.files;
    folder.modified_at = files.modified_at;
    return text;
}

std::string every_command() {
    // The runs share this folder and their order matters: the second loads the FRIENDS file that
    // the first saves.
    MemoryFiles folder;
    folder.files = {
        {"TALLYBOX.HLP", "ADD (A)   new records\r\nLIST (L)  records\r\n\x1a"},
        {"OLD.TBX", "OLD.TBX,OLD\r\n 0  1  10 \r\n\"X         ,A~\"\r\n\x1a"},
    };
    std::string text;
    const Key f10 = Key::function(10);
    // The steps build on each other: the record numbers typed for DUP and DELETE depend on what
    // ADD, SORT and earlier deletions left behind. A step put in or taken out here can change the
    // transcript of those after it.
    text += transcript(
        "a new file, every command",
        {
            keys("start-up", ""),
            keys("menu choice 1", "1"),
            keys("title", "MY FRIENDS\r"),
            keys("fields", "NAME,A\rCITY,A\rAGE,N\rDUES,N\rNAME,x\r"),
            keys("field list", {f10}),
            keys("ADD", "ADD\rSMITH, JOHN\rBOSTON\r42\r25.50\rJONES MARY\rDENVER\rabc\r37\r8\r"),
            keys("ADD more", "ANN LEE\rBOSTON\r29\r100\rBOB~\rBOB BROWN\r\r7\r3\r"),
            keys("ADD end", {f10}),
            keys("LIST all", "LIST\rA\r"),
            keys("LIST one", "L\rO\r2\r"),
            keys("LIST range", "LIS\rR\r3\r1\r1\r3\r"),
            keys("LIST wrong", "LISTING\rX\rO\r9\rA\r"),
            keys("CHANGE one", "CH\rO\r2\r\rCHICAGO\r\r\r"),
            keys("CHANGE refused", "CHANGE\rO\r1\rA~B\r\r\r\r\r"),
            keys("PRINT all", "PRINT\rA\r"),
            keys("SEARCH screen", "SEARCH\r2\rNBO\r"),
            keys("SEARCH printer", "SEARCH\r0\r1\rYJ\r"),
            keys("SUM all", "SUM\r3\rY\r"),
            keys("SUM search printer", "SUMMARY\r4\rN\r2\rYBOSTON\r"),
            keys("SUM wrong field", "SUM\r1\r"),
            keys("COUNT", "COUNT\rBO\r"),
            keys("COUNT none", "COUNTRY\rzzz\r"),
            keys("SORT last word", "SORT\r1\rY\r"),
            keys("SORT numeric", "SORT\r9\r3\r"),
            keys("SORT whole value", "SORT\r2\rN\r"),
            keys("LIST sorted", "L\rA\r"),
            keys("LABELS search", "LABELS\rS\r2\rNBOSTON\r2\r"),
            keys("LABELS range printer", "LABEL\rR\rR\r1\r3\r25\r3\r0\r4\r3\rX\rP\r"),
            keys("LABELS range screen", "LABELS\rX\rA\r2\r2\rS\r"),
            keys("DUP", "DUP\r1\rxN2\rY-1\r2\r"),
            keys("DUP abort", "DUP\r9\r\r"),
            keys("DELETE one", "DELETE\rO\r7\rO\r5\r"),
            keys("PRINT one", "PRINT\rO\r1\r"),
            keys("DELETE range", "DELETE\rR\r2\r3\r"),
            keys("HELP", "?\r"),
            keys("FREE", "FREE\r"),
            keys("TOP", "TOP\r"),
            keys("illegal", "XYZ\r"),
            keys("SAVE", "SAVE\rFRIENDS\r"),
            keys("SAVE refused", "SAVE\r\r"),
            keys("END", "END\r"),
        },
        folder);
    // The 1D39 typed in ADD is there for the two overflow steps, which use field 4. DELETE all
    // then clears the way for the steps on an empty file, and Ctrl+C ends the run in the middle of
    // the LIST dialogue.
    text += transcript("the saved file loaded",
                       {
                           keys("start-up", ""),
                           keys("menu choice 2", {Key::function(2)}),
                           keys("missing file", "MISSING\r"),
                           keys("retry", "xR"),
                           keys("load", "FRIENDS\r"),
                           keys("LIST all", "LIST\rA\r"),
                           keys("ADD", "A\rZOE\rX\r1\r1D39\r"),
                           keys("ADD end", {f10}),
                           keys("SUM overflow", "SUM\r4\rY\r"),
                           keys("SORT overflow", "SORT\r4\r"),
                           keys("DELETE all", "DELETE\rA\r"),
                           keys("LIST empty", "L\r"),
                           keys("DUP empty", "DUP\r"),
                           keys("SORT empty", "SORT\r1\rY\r"),
                           keys("SUM empty", "SUM\r4\rY\r"),
                           keys("LABELS empty", "LABELS\rR\r"),
                           keys("COUNT empty", "COUNT\r\r"),
                           keys("Ctrl+C", "LIST\rA\x03"),
                       },
                       folder);
    // F10 at the first field question leaves the file without fields, and the commands that follow
    // have to cope with that. The title is quoted because of its comma.
    text += transcript("a file without fields",
                       {
                           keys("start-up", ""),
                           keys("menu choice 1", {Key::function(1)}),
                           keys("no fields", typed("\"EMPTY, REALLY\"\r") + std::vector<Key>{f10}),
                           keys("ADD", "ADD\r"),
                           keys("SEARCH", "SEARCH\r"),
                           keys("SUM", "SUM\r"),
                           keys("SORT", "SORT\r"),
                           keys("LABELS", "LABELS\rS\r"),
                           keys("SAVE", "SAVE\rNONE.DAT\r"),
                           keys("END", "END\r"),
                       },
                       folder);
    text += transcript("given up at the menu",
                       {
                           keys("start-up", ""),
                           keys("menu choice 0", "5x"),
                       },
                       folder);
    return text;
}

TEST(EveryCommand, ShowsWhatTheTranscriptHolds) {
    const std::string now = every_command();
    // The variable only has to exist: even set to 0 it causes the file to be written. The test
    // then reports itself as skipped, since nothing was compared.
    if (std::getenv("TALLYBOX_UPDATE_GOLDEN")) {
        // The stream is a temporary, so the file is closed by the end of this statement. Binary
        // mode here and in the reading below keeps line ends from being converted.
        std::ofstream(kGoldenFile, std::ios::binary) << now;
        GTEST_SKIP() << "wrote " << kGoldenFile;
    }
    std::ifstream in(kGoldenFile, std::ios::binary);
    ASSERT_TRUE(in) << kGoldenFile;
    const std::string golden{std::istreambuf_iterator<char>(in), {}};
    // Line by line, so that a difference names its step.
    std::size_t at = 0;
    while (at < now.size() && at < golden.size() && now[at] == golden[at]) ++at;
    // Both lengths must be reached: a transcript that merely stops early, or runs on after the
    // expected end, is a difference too.
    if (at == now.size() && at == golden.size()) return;
    // The search starts one before the difference, because the differing character may itself be
    // the newline that ends its line. In "ab\ncd\n" with a difference at 4, the newline at 2 is
    // found and the line starts at 3. On the first line nothing is found, and npos + 1 gives 0.
    const std::size_t line_start = golden.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t step = golden.rfind("== ", at);
    // Both texts are equal up to the difference, so the line start found in golden holds for now
    // as well. Only the ends of the two lines have to be searched for separately.
    ADD_FAILURE() << "the transcript differs in step \""
                  << golden.substr(step, golden.find('\n', step) - step) << "\":\nexpected: "
                  << golden.substr(line_start + 1, golden.find('\n', at) - line_start - 1) << "\n     got: "
                  << now.substr(line_start + 1, now.find('\n', at) - line_start - 1);
}

}  // namespace
}  // namespace tallybox::testing
