#include <optional>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "commands/session.h"

namespace tallybox {

namespace {

// "1 RECORD", "3 RECORDS".
std::string counted(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// What a change did, in the words of the command that made it.
std::string described(const ChangeSummary& change) {
    using Kind = ChangeSummary::Kind;
    switch (change.kind) {
        case Kind::Addition:
            return "ADD OF " + counted(change.records, "RECORD", "RECORDS");
        case Kind::Editing:
            return "CHANGE OF " + counted(change.records, "RECORD", "RECORDS");
        case Kind::Deletion:
            return "DELETE OF " + counted(change.records, "RECORD", "RECORDS");
        case Kind::Sorting:
            return std::string(change.by_last_word ? "SORT ON LAST WORD OF FIELD " : "SORT ON FIELD ") +
                   std::to_string(change.field);
        case Kind::Duplication:
            return "DUP OF " + counted(change.records, "COPY", "COPIES");
    }
    return {};
}

// The one line that tells what was taken back or put back; with nothing
// to do, the beep and a line that says so.
void tell(Session& s, const std::optional<ChangeSummary>& change, std::string_view done, std::string_view nothing) {
    if (!change) {
        s.console.beep();
        s.screen().text(nothing);
        return;
    }
    s.screen().text(std::string(done) + described(*change));
}

}  // namespace

void undo_change(Session& s) { tell(s, s.store.undo(), "UNDONE: ", "NOTHING TO UNDO"); }

void redo_change(Session& s) { tell(s, s.store.redo(), "REDONE: ", "NOTHING TO REDO"); }

}  // namespace tallybox
