/*
 * Collects a script of keys, starting files and faults, and plays it through the program only when
 * a test asks for a result. Methods that extend the script drop the current run. The looks go
 * through run(), which builds fresh fakes, copies the settings in and plays from the first key;
 * looks with no change between them share one run. References from store(), files(), printer() or
 * session() belong to that run, so fetch them again after changing the script.
 */
#include "support/scripted_session.h"

#include "support/test_console.h"

namespace tallybox::testing {

struct ScriptedSession::Run : TestConsole {
    using TestConsole::TestConsole;
    // Stays empty when the keys ran out before the program ended; run_end() then throws, so ask
    // ended() first.
    std::optional<RunEnd> end;
};

ScriptedSession ScriptedSession::new_file(std::string_view title, const std::vector<std::string>& fields) {
    ScriptedSession s;
    // The 1 is a single key without Enter, while the title and each field line need one. F10 then
    // closes the field list.
    s.type("1").type(title).type("\r");
    for (const auto& field : fields) s.type(field).type("\r");
    s.key(F10);
    return s;
}

ScriptedSession& ScriptedSession::type(std::string_view text) {
    // Going through unsigned char keeps bytes above 127 from turning negative.
    for (unsigned char ch : text) keys_.push_back(Key::character(ch));
    run_.reset();
    return *this;
}

ScriptedSession& ScriptedSession::key(Key k) {
    keys_.push_back(k);
    run_.reset();
    return *this;
}

ScriptedSession& ScriptedSession::keys(const std::vector<Key>& ks) {
    for (Key k : ks) key(k);
    return *this;
}

ScriptedSession& ScriptedSession::add(const std::vector<std::vector<std::string>>& records) {
    type("ADD\r");
    // The keys carry no mark between records, so each record must bring one value per field or the
    // later values shift.
    for (const auto& record : records)
        for (const auto& value : record) type(value).type("\r");
    return key(F10);
}

ScriptedSession& ScriptedSession::file(const std::string& name, std::string bytes) {
    files_[name] = std::move(bytes);
    run_.reset();
    return *this;
}

ScriptedSession& ScriptedSession::failing_writes(int code) {
    write_fails_with_ = code;
    run_.reset();
    return *this;
}

ScriptedSession& ScriptedSession::failing_printer(int code, int from_write, int count) {
    printer_fails_with_ = code;
    printer_fails_from_ = from_write;
    printer_fail_count_ = count;
    run_.reset();
    return *this;
}

ScriptedSession::Run& ScriptedSession::run() {
    if (!run_) {
        run_ = std::make_shared<Run>(keys_);
        // A copy, so files the program writes stay in this run and the next one starts from the
        // test's own files again.
        run_->files.files = files_;
        run_->files.write_fails_with = write_fails_with_;
        run_->printer.fail_with = printer_fails_with_;
        run_->printer.fail_from = printer_fails_from_;
        run_->printer.fail_count = printer_fail_count_;
        try {
            // The settings above must be in place by now, because this call plays the whole
            // script.
            run_->end = run_session(run_->session);
        } catch (const KeysExhausted&) {
            // The program waits for a key: the test looks at it there.
        }
    }
    return *run_;
}

std::string ScriptedSession::screen_line(int n) { return run().console.grid().trimmed_line(n); }

std::vector<std::string> ScriptedSession::screen_lines(int from, int to) {
    std::vector<std::string> result;
    for (int n = from; n <= to; ++n) result.push_back(screen_line(n));
    return result;
}

std::string ScriptedSession::raw_line(int n) { return run().console.grid().line(n); }

std::string ScriptedSession::shown_line(int n) { return run().display.shown.line(n); }
bool ScriptedSession::cursor_shown() { return run().display.shown.cursor_shown(); }

std::string ScriptedSession::screen_dump() {
    std::string dump;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) dump += std::to_string(n) + "|" + screen_line(n) + "\n";
    return dump;
}

int ScriptedSession::cursor_row() { return run().console.grid().cursor_row(); }
int ScriptedSession::cursor_col() { return run().console.grid().cursor_col(); }
const std::string& ScriptedSession::printer_bytes() { return run().printer.bytes; }
CapturedPrinter& ScriptedSession::printer() { return run().printer; }
int ScriptedSession::beeps() { return run().display.beeps; }
int ScriptedSession::warnings() { return run().display.warnings; }
Store& ScriptedSession::store() { return run().session.store; }
MemoryFiles& ScriptedSession::files() { return run().files; }
Session& ScriptedSession::session() { return run().session; }
bool ScriptedSession::ended() { return run().end.has_value(); }
RunEnd ScriptedSession::run_end() { return run().end.value(); }

std::vector<std::string> lines(std::initializer_list<std::string> l) { return l; }

}  // namespace tallybox::testing
