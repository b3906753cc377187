#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "support/sample_records.h"
#include "support/scripted_session.h"
#include "support/store_invariants.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

using Records = std::vector<std::string>;

Records records_of(const Store& store) {
    return {store.records.begin() + 1, store.records.begin() + 1 + store.record_count};
}

Store club_store() {
    Store store;
    store.file_title = "THE CLUB";
    fill_store(store, {"NAME      ,A", "CITY      ,A", "AGE       ,N"},
               {{"JOHN SMITH", "BOSTON", "42"},
                {"MARY JONES", "DENVER", "37"},
                {"ANN BAKER", "AUSTIN", "29"},
                {"PAUL ADAMS", "CHICAGO", "51"}});
    return store;
}

const Records kLoaded = records_of(club_store());
const std::string kClubFile = data_file_bytes(club_store(), "CLUB.TBX");

// At the command prompt, right after the load of CLUB.TBX.
ScriptedSession loaded_club() {
    ScriptedSession s;
    s.file("CLUB.TBX", kClubFile).key(F2).type("CLUB\r");
    return s;
}

Records records(ScriptedSession& s) { return records_of(s.store()); }

// The records in the order of the slots of kLoaded named, from 1.
Records loaded_in_order(std::initializer_list<int> slots) {
    Records result;
    for (int n : slots) result.push_back(kLoaded[static_cast<std::size_t>(n - 1)]);
    return result;
}

Records with(Records records, const Records& more) {
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

struct Undoable {
    const char* name;
    std::vector<Key> keys;
    Records after;
    std::string told;  // what UNDO and REDO say they took back and put back
};

class UndoRedo : public ::testing::TestWithParam<Undoable> {};

TEST_P(UndoRedo, UndoGivesBackTheRecordsBeforeAndRedoThoseAfter) {
    const Undoable& u = GetParam();
    auto s = loaded_club();
    s.keys(u.keys);
    ASSERT_EQ(records(s), u.after) << s.screen_dump();
    const int beeps = s.beeps();

    s.type("UNDO\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"UNDONE: " + u.told, "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(records(s), kLoaded);
    EXPECT_EQ(store_fault(s.store(), true), "");
    EXPECT_TRUE(s.store().unsaved) << "the records differ from no SAVE's";

    s.type("REDO\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"REDONE: " + u.told, "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(records(s), u.after);
    EXPECT_EQ(store_fault(s.store(), true), "");
    EXPECT_EQ(s.beeps(), beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoRedo,
    ::testing::Values(
        Undoable{"Add", typed("ADD\rKIM LEE\rLYON\r33\rBO RAN\rPARIS\r20\r") + std::vector<Key>{F10},
                 with(kLoaded, {"KIM LEE~LYON~33~", "BO RAN~PARIS~20~"}), "ADD OF 2 RECORDS"},
        Undoable{"Change", typed("CHANGE\rR\r2\r3\r\rDALLAS\r\r\r\r30\r"),
                 {kLoaded[0], "MARY JONES~DALLAS~37~", "ANN BAKER~AUSTIN~30~", kLoaded[3]},
                 "CHANGE OF 2 RECORDS"},
        Undoable{"DeleteOne", typed("DELETE\rO\r2\r"), loaded_in_order({1, 3, 4}), "DELETE OF 1 RECORD"},
        Undoable{"DeleteAll", typed("DELETE\rA\r"), {}, "DELETE OF 4 RECORDS"},
        Undoable{"SortAlpha", typed("SORT\r2\rN\r"), loaded_in_order({3, 1, 4, 2}), "SORT ON FIELD 2"},
        Undoable{"SortLastWord", typed("SORT\r1\rY\r"), loaded_in_order({4, 3, 2, 1}),
                 "SORT ON LAST WORD OF FIELD 1"},
        Undoable{"SortNumeric", typed("SORT\r3\r"), loaded_in_order({3, 2, 1, 4}), "SORT ON FIELD 3"},
        Undoable{"Dup", typed("DUP\r3\rY2\r"), with(kLoaded, {kLoaded[2], kLoaded[2]}), "DUP OF 2 COPIES"}),
    [](const ::testing::TestParamInfo<Undoable>& info) { return std::string(info.param.name); });

// Each UNDO takes back the command before, back to the loaded file (two
// ADDs in a row as two); each REDO puts the next one back, up to the last.
// Past either end: the beep, one line, and nothing changes.
TEST(Undo, StepsBackToTheLoadedFileAndRedoStepsForwardToTheLast) {
    const std::vector<std::pair<std::vector<Key>, std::string>> commands = {
        {typed("ADD\rKIM LEE\rLYON\r33\r") + std::vector<Key>{F10}, "ADD OF 1 RECORD"},
        {typed("ADD\rBO RAN\rPARIS\r20\rAL WU\rROME\r61\r") + std::vector<Key>{F10}, "ADD OF 2 RECORDS"},
        {typed("SORT\r1\rY\r"), "SORT ON LAST WORD OF FIELD 1"},
        {typed("DELETE\rR\r2\r3\r"), "DELETE OF 2 RECORDS"},
        {typed("CHANGE\rO\r1\rPAUL ADAMS JR\r\r\r"), "CHANGE OF 1 RECORD"},
        {typed("DUP\r1\rY1\r"), "DUP OF 1 COPY"},
    };
    auto s = loaded_club();
    std::vector<Records> states = {records(s)};
    for (const auto& command : commands) {
        s.keys(command.first);
        states.push_back(records(s));
        ASSERT_NE(states.back(), states[states.size() - 2]) << s.screen_dump();
    }
    for (std::size_t k = commands.size(); k > 0; --k) {
        s.type("UNDO\r");
        EXPECT_EQ(s.screen_line(1), "UNDONE: " + commands[k - 1].second);
        EXPECT_EQ(records(s), states[k - 1]) << "after the UNDO of command " << k;
    }
    ASSERT_EQ(records(s), kLoaded);
    int beeps = s.beeps();
    s.type("UNDO\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"NOTHING TO UNDO", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.beeps(), beeps + 1);
    EXPECT_EQ(records(s), kLoaded);

    for (std::size_t k = 1; k <= commands.size(); ++k) {
        s.type("REDO\r");
        EXPECT_EQ(s.screen_line(1), "REDONE: " + commands[k - 1].second);
        EXPECT_EQ(records(s), states[k]) << "after the REDO of command " << k;
    }
    beeps = s.beeps();
    s.type("REDO\r");
    EXPECT_EQ(s.screen_lines(1, 2), lines({"NOTHING TO REDO", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.beeps(), beeps + 1);
    EXPECT_EQ(records(s), states.back());
}

TEST(Undo, ANewChangeEndsWhatRedoCouldPutBack) {
    auto s = loaded_club();
    s.type("DELETE\rO\r1\r").type("UNDO\r").type("DUP\r2\rY1\r");
    const Records after_dup = with(kLoaded, {kLoaded[1]});
    ASSERT_EQ(records(s), after_dup);
    s.type("REDO\r");
    EXPECT_EQ(s.screen_line(1), "NOTHING TO REDO");
    EXPECT_EQ(records(s), after_dup);
    s.type("UNDO\r").type("UNDO\r");
    EXPECT_EQ(s.screen_line(1), "NOTHING TO UNDO") << "the DELETE taken back is gone for good";
    EXPECT_EQ(records(s), kLoaded);
}

// A CHANGE with Enter at every field, a SORT that moves nothing, DUP of no
// copies and ADD of no records change nothing, and neither do the commands
// that only read the records: the UNDO after them all takes back the SORT
// before them.
TEST(Undo, CommandsThatChangeNoRecordLeaveNothingToUndo) {
    auto s = loaded_club();
    s.type("SORT\r3\r").type("SORT\r3\r").type("CHANGE\rA\r");
    for (std::size_t n = 0; n < kLoaded.size(); ++n) s.type("\r\r\r");
    s.type("DUP\r1\rY0\r").type("ADD\r").key(F10);
    s.type("LIST\rA\r").type("PRINT\rO\r1\r").type("SEARCH\r1\rNJ\r").type("COUNT\rA\r").type("SUM\r3\rY\r");
    s.type("SAVE\rCOPY\r").type("FREE\r").type("HELP\r");
    ASSERT_EQ(records(s), loaded_in_order({3, 2, 1, 4})) << s.screen_dump();
    s.type("UNDO\r");
    EXPECT_EQ(s.screen_line(1), "UNDONE: SORT ON FIELD 3") << s.screen_dump();
    EXPECT_EQ(records(s), kLoaded);
    s.type("UNDO\r");
    EXPECT_EQ(s.screen_line(1), "NOTHING TO UNDO");
}

TEST(Undo, NothingToTakeBackRightAfterTheLoadOrTheDefinitionOfANewFile) {
    for (bool loaded : {true, false}) {
        auto s = loaded ? loaded_club() : ScriptedSession::new_file("NEW", {"NAME,A"});
        s.type("UND\r");
        EXPECT_EQ(s.screen_lines(1, 2), lines({"NOTHING TO UNDO", "(COMMAND):"})) << s.screen_dump();
        s.type("RED\r");
        EXPECT_EQ(s.screen_lines(1, 2), lines({"NOTHING TO REDO", "(COMMAND):"})) << s.screen_dump();
        EXPECT_EQ(s.beeps(), 2);
        EXPECT_FALSE(s.store().unsaved) << "nothing changed";
    }
}

// UNDO reaches back past a SAVE; the records it brings back are unsaved
// until the next SAVE, which writes them.
TEST(Undo, ReachesBackPastASaveAndTheNextSaveWritesWhatItBroughtBack) {
    auto s = loaded_club();
    s.type("DELETE\rA\r").type("SAVE\rCLUB\r");
    ASSERT_EQ(read_data_file(s.files().files.at("CLUB.TBX")).store.record_count, 0);
    ASSERT_FALSE(s.store().unsaved);
    s.type("UNDO\r");
    EXPECT_EQ(s.screen_line(1), "UNDONE: DELETE OF 4 RECORDS");
    EXPECT_EQ(records(s), kLoaded);
    EXPECT_TRUE(s.store().unsaved);
    s.type("SAVE\rCLUB\r");
    EXPECT_EQ(s.files().files.at("CLUB.TBX"), kClubFile);
}

// At the key wait after UNDO or REDO the rescue file holds the records it
// brought back, as after any change.
TEST(Undo, TheRescueFileFollowsUndoAndRedo) {
    auto s = loaded_club();
    s.type("DELETE\rR\r1\r3\r");
    auto rescued = [&] { return records_of(read_data_file(s.files().files.at("RESCUE.TBX")).store); };
    EXPECT_EQ(rescued(), loaded_in_order({4}));
    s.type("UNDO\r");
    EXPECT_EQ(rescued(), kLoaded);
    s.type("REDO\r");
    EXPECT_EQ(rescued(), loaded_in_order({4}));
}

// FREE counts the texts of the records in use, never the history that
// keeps the records a DELETE took out.
TEST(Undo, FreeSpaceDoesNotCountTheHistory) {
    auto fresh = ScriptedSession::new_file("NEW", {"NAME,A"});
    fresh.type("FREE\r");
    auto deleted = ScriptedSession::new_file("NEW", {"NAME,A"});
    deleted.add({{std::string(200, 'A')}, {std::string(200, 'B')}}).type("DELETE\rA\r").type("FREE\r");
    EXPECT_EQ(deleted.screen_lines(1, 4), fresh.screen_lines(1, 4)) << deleted.screen_dump();
}

}  // namespace
}  // namespace tallybox::testing
