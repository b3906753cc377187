/*
 * Checks that unsaved records survive however a run ends, first on RescueFile alone and then in
 * whole sessions on scripted keys. While a run lasts, keep_current writes the store to a file of
 * its own whenever something has changed, before the next key is read. A SAVE or END removes that
 * file, through give_up, and at an abnormal end last_word writes it and returns the line to show.
 * Names go from RESCUE.TBX to RESCUE99.TBX and a hold marks the file as this run's. A state folder
 * serves where the current directory refuses it, and the start screen lists what earlier runs
 * left.
 */
#include "storage/rescue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/text_file.h"
#include "commands/program.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "support/scripted_session.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A store with work no SAVE has written.
Store unsaved_store() {
    Store s;
    // The title and the record both hold a comma, so a rescue file written without the quoting
    // rules of a data file would come back cut short.
    s.file_title = "CLUB, 1987";
    s.field_count = 1;
    s.field_name_width = 10;
    s.field_definitions[1] = "NAME      ,A";
    s.record_count = 1;
    s.records[1] = "SMITH, JOHN~";
    // Set by hand, because no command runs here that would mark the change. Without it last_word
    // has nothing to write.
    s.unsaved = true;
    return s;
}

// The last word of a run whose rescue file was never written before.
std::optional<std::string> rescue_unsaved_work(const Store& store, FileSystem& files) {
    // Each call starts with a RescueFile that has claimed no name yet, so the search for a free
    // name takes place within this call.
    return RescueFile(files).last_word(store);
}

TEST(RescueFile, HoldsTheWholeStoreAndReadsBackAsADataFile) {
    MemoryFiles files;
    Store store = unsaved_store();
    EXPECT_EQ(rescue_unsaved_work(store, files), "UNSAVED RECORDS WRITTEN TO RESCUE.TBX");
    ASSERT_EQ(files.files.size(), 1u);
    const std::string& bytes = files.files.at("RESCUE.TBX");
    EXPECT_EQ(bytes, data_file_bytes(store, "RESCUE.TBX"));

    TextFileReader file(bytes);
    EXPECT_EQ(file.read_text(), "RESCUE.TBX");
    EXPECT_EQ(file.read_text(), "CLUB, 1987");
    // The line of numbers is taken whole, blanks included, while read_text takes one item and
    // strips its quotes. The order of these calls is the order of the file and cannot be changed.
    EXPECT_EQ(file.read_line(), " 1  1  10 ");
    EXPECT_EQ(file.read_text(), "NAME      ,A~");
    EXPECT_EQ(file.read_text(), "SMITH, JOHN~");
    // The end-of-file mark is still unread at this point and already counts as the end.
    EXPECT_TRUE(file.at_end());
}

TEST(RescueFile, TakesTheFirstFreeNumberAndLeavesEveryOtherFileAlone) {
    MemoryFiles files;
    files.files["RESCUE.TBX"] = "first";
    files.files["RESCUE1.TBX"] = "second";
    files.files["RESCUE3.TBX"] = "fourth";
    // The search takes the first gap and not the number after the highest: RESCUE2 is free
    // although RESCUE3 is taken.
    EXPECT_EQ(rescue_unsaved_work(unsaved_store(), files), "UNSAVED RECORDS WRITTEN TO RESCUE2.TBX");
    EXPECT_EQ(files.files.at("RESCUE.TBX"), "first");
    EXPECT_EQ(files.files.at("RESCUE1.TBX"), "second");
    EXPECT_EQ(files.files.at("RESCUE3.TBX"), "fourth");
    EXPECT_EQ(files.files.at("RESCUE2.TBX"), data_file_bytes(unsaved_store(), "RESCUE2.TBX"));
}

TEST(RescueFile, NothingUnsavedWritesNothing) {
    MemoryFiles files;
    Store store = unsaved_store();
    store.unsaved = false;
    EXPECT_EQ(rescue_unsaved_work(store, files), std::nullopt);
    EXPECT_TRUE(files.files.empty());
}

TEST(RescueFile, AFailedWriteIsReportedNotHidden) {
    MemoryFiles files;
    // The failure comes back as text and not as an exception, since the caller is already ending
    // the run and has a message of its own to show.
    files.create_fails_with = error::DiskFull;
    EXPECT_EQ(rescue_unsaved_work(unsaved_store(), files),
              "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE.TBX: Disk full");
    EXPECT_TRUE(files.files.empty());
}

TEST(RescueFile, EveryNameTakenIsReported) {
    MemoryFiles files;
    files.files["RESCUE.TBX"] = "";
    // RESCUE.TBX and the numbers 1 to 99 are all 100 names there are. The search gives up after
    // the last, names it in its message and overwrites none, not even these empty files.
    for (int n = 1; n <= 99; ++n) files.files["RESCUE" + std::to_string(n) + ".TBX"] = "";
    EXPECT_EQ(rescue_unsaved_work(unsaved_store(), files), "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE99.TBX: File already exists");
    EXPECT_EQ(files.files.size(), 100u);
}

// Whole runs: a new file with one record added, then the way the run ends.
std::vector<Key> one_record_added() {
    // 1 picks the new file, then come the title and two fields. The first F10 ends the field
    // definitions and the second ends ADD, so the script stops at the command prompt and a test
    // can append its next command directly.
    return typed("1MY FRIENDS\rNAME,A\rAGE,N\r") + std::vector<Key>{Key::function(10)} + typed("ADD\rSMITH\r42\r") +
           std::vector<Key>{Key::function(10)};
}

// The non-empty screen lines from the first that starts with from.
std::vector<std::string> lines_from(TestConsole& t, std::string_view from) {
    std::vector<std::string> result;
    // row_of gives 0 for a text that is not on the screen, which leaves the result empty.
    // Afterwards only the empty lines at the end are dropped; one in between would stay and fail
    // the comparison.
    for (int n = t.row_of(from); n > 0 && n <= ScreenGrid::kRows; ++n) result.push_back(t.line(n));
    while (!result.empty() && result.back().empty()) result.pop_back();
    return result;
}

std::string expected_rescue(const TestConsole& t, const std::string& name) {
    // The name is written into the first line of the file, so the same store gives different bytes
    // under RESCUE.TBX and RESCUE1.TBX.
    return data_file_bytes(t.session.store, name);
}

TEST(RescueAtTheEnd, AFatalErrorWritesTheRescueFileAndSaysSoAboveItsMessage) {
    TestConsole t(one_record_added() + typed("PRINT\rA\r"));
    // The printer raises the error as soon as PRINT uses it, which ends the run with the added
    // record still unsaved.
    t.printer.fatal_with = error::OutOfStringSpace;
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    ASSERT_EQ(t.files.files.count("RESCUE.TBX"), 1u);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX"));
    EXPECT_EQ(t.session.store.records[1], "SMITH~42~");
    std::vector<std::string> shown = lines_from(t, "UNSAVED");
    ASSERT_EQ(shown.size(), 2u) << "the rescue line, the message, then only the empty line";
    EXPECT_EQ(shown[0], "UNSAVED RECORDS WRITTEN TO RESCUE.TBX");
    EXPECT_TRUE(shown[1].starts_with("Out of string space in line ")) << shown[1];
    EXPECT_EQ(t.row(), t.row_of("Out of string space") + 1) << "an empty line follows the message";
}

TEST(RescueAtTheEnd, ASecondRescueGoesBesideTheFirst) {
    TestConsole t(one_record_added() + typed("PRINT\rA\r"));
    t.printer.fatal_with = error::OutOfStringSpace;
    t.files.files["RESCUE.TBX"] = "an earlier rescue";
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), "an earlier rescue");
    ASSERT_EQ(t.files.files.count("RESCUE1.TBX"), 1u);
    EXPECT_EQ(t.files.files.at("RESCUE1.TBX"), expected_rescue(t, "RESCUE1.TBX"));
    EXPECT_GT(t.row_of("UNSAVED RECORDS WRITTEN TO RESCUE1.TBX"), 0);
}

TEST(RescueAtTheEnd, AFatalErrorWithNothingUnsavedWritesNoFile) {
    // A new file with its fields defined but no record counts as nothing unsaved, so the same
    // fatal error, brought about by TOP this time, leaves the folder empty.
    TestConsole t(typed("1MY FRIENDS\rNAME,A\r") + std::vector<Key>{Key::function(10)} + typed("TOP\r"));
    t.printer.fatal_with = error::OutOfStringSpace;
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    EXPECT_TRUE(t.files.files.empty());
    EXPECT_EQ(t.row_of("UNSAVED"), 0);
    EXPECT_GT(t.row_of("Out of string space in line "), 0);
}

TEST(RescueAtTheEnd, ARescueThatFailsIsReportedAndTheRunStillEnds) {
    TestConsole t(one_record_added() + typed("PRINT\rA\r"));
    t.printer.fatal_with = error::OutOfStringSpace;
    t.files.create_fails_with = error::PermissionDenied;
    // The failed rescue must not take the place of the first error: the result is still
    // FatalError, and both messages appear, the rescue first.
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    EXPECT_TRUE(t.files.files.empty());
    std::vector<std::string> shown = lines_from(t, "UNSAVED");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE.TBX: Permission Denied");
    EXPECT_TRUE(shown[1].starts_with("Out of string space in line ")) << shown[1];
}

TEST(RescueAtTheEnd, CtrlCWritesTheRescueFileBeforeBreak) {
    TestConsole t(one_record_added() + std::vector<Key>{Key::character(kCtrlC)});
    EXPECT_EQ(run_session(t.session), RunEnd::Break);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX"));
    // The rescue line stands above *Break*, so the user reads where the records went before the
    // run reports its end. A signal, below, leaves the rescue line as the last one.
    EXPECT_EQ(lines_from(t, "UNSAVED"), std::vector<std::string>({"UNSAVED RECORDS WRITTEN TO RESCUE.TBX", "*Break*"}));
}

TEST(RescueAtTheEnd, ASignalWritesTheRescueFileAndSaysSo) {
    TestConsole t(one_record_added());
    t.keys.then_signal = true;
    EXPECT_EQ(run_session(t.session), RunEnd::Signal);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX"));
    EXPECT_EQ(lines_from(t, "UNSAVED"), std::vector<std::string>({"UNSAVED RECORDS WRITTEN TO RESCUE.TBX"}));
}

TEST(RescueAtTheEnd, ASignalWithNothingUnsavedWritesNoFile) {
    TestConsole t(typed("1MY FRIENDS\rNAME,A\r") + std::vector<Key>{Key::function(10)});
    t.keys.then_signal = true;
    EXPECT_EQ(run_session(t.session), RunEnd::Signal);
    EXPECT_TRUE(t.files.files.empty());
}

TEST(RescueAtTheEnd, EndGivesUpUnsavedWorkWithoutAFile) {
    TestConsole t(one_record_added() + typed("END\r"));
    EXPECT_EQ(run_session(t.session), RunEnd::Normal);
    // The flag is still set, so the folder is empty because END removed the file kept during the
    // run, not because there was nothing to keep.
    EXPECT_TRUE(t.session.store.unsaved);
    EXPECT_TRUE(t.files.files.empty());
    EXPECT_EQ(t.row_of("UNSAVED"), 0);
}

// Kept current while the run lasts: a run whose keys run out has been
// stopped at a wait for a key, as SIGKILL or a power cut would stop it.

// The run until its keys run out; what the folder holds then.
void run_until_the_keys_run_out(TestConsole& t) { EXPECT_THROW(run_session(t.session), KeysExhausted); }

// A folder whose disk takes files of at most capacity bytes.
class SmallDisk : public MemoryFiles {
public:
    // The size is checked before the base class acts, so a refused write leaves the old file and
    // its backup as they were.
    void write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) override {
        check(bytes);
        MemoryFiles::write_file_with_backup(name, bytes, backup);
    }
    std::unique_ptr<FileHold> write_held_file(const std::string& name, std::string_view bytes,
                                              bool create_only) override {
        // A taken name is answered with an empty hold before the size is looked at. In the other
        // order a full disk would be reported where the caller should just go on to the next name.
        if (create_only && files.contains(name)) return {};
        check(bytes);
        return MemoryFiles::write_held_file(name, bytes, create_only);
    }
    // About a million bytes, enough for any file here until a test lowers it.
    std::size_t capacity = 1 << 20;

private:
    void check(std::string_view bytes) const {
        if (bytes.size() > capacity) throw Failure(error::DiskFull);
    }
};

TEST(RescueKeptCurrent, EveryChangeIsInTheFileBeforeTheNextKeyIsRead) {
    // Each step starts with one record, and the count shows that the command did its work: ADD
    // makes 2, two copies by DUP make 3, and CHANGE and SORT keep 1. DELETE leaves 0, and the file
    // must still be there, since a deletion is unsaved work too.
    struct Step {
        const char* keys;
        int records;
    };
    // Each command's change, with the keys of the next prompt still to come.
    for (const Step& step : {Step{"ADD\rBROWN\r50\r", 2}, Step{"CHANGE\rO\r1\r\r43\r", 1},
                             Step{"DELETE\rO\r1\r", 0}, Step{"DUP\r1\rY2\r", 3}, Step{"SORT\r1\rN\r", 1}}) {
        TestConsole t(one_record_added() + typed(step.keys));
        run_until_the_keys_run_out(t);
        EXPECT_EQ(t.session.store.record_count, step.records) << step.keys;
        ASSERT_EQ(t.files.files.count("RESCUE.TBX"), 1u) << step.keys;
        EXPECT_EQ(t.files.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX")) << step.keys;
        // Later changes replace the same file. A second one, or a backup of the first, would be
        // left in the user's folder.
        EXPECT_EQ(t.files.files.size(), 1u);
        EXPECT_EQ(t.row_of("UNSAVED"), 0) << "no screen tells of a rescue that worked";
    }
}

TEST(RescueKeptCurrent, NothingIsWrittenWhileNothingChanged) {
    // LIST, COUNT and a typed line change nothing; a file of the user named
    // like a rescue file is left alone.
    TestConsole t(typed("2CLUB\rLIST\rA\rCOUNT\rSMI"));
    const std::map<std::string, std::string> folder = {{"CLUB.TBX", data_file_bytes(unsaved_store(), "CLUB.TBX")},
                                                       {"RESCUE.TBX", "the user's"}};
    t.files.files = folder;
    run_until_the_keys_run_out(t);
    EXPECT_EQ(t.session.store.record_count, 1) << "loaded";
    // The maps are compared by name and content, so a new RESCUE1.TBX would fail this just as a
    // rewritten RESCUE.TBX would. SMI has no Enter after it, which covers the waits in the middle
    // of a line.
    EXPECT_EQ(t.files.files, folder);
}

TEST(RescueKeptCurrent, SaveRemovesItAndTheNextChangeBringsItBack) {
    TestConsole saved(one_record_added() + typed("SAVE\rCLUB\r"));
    run_until_the_keys_run_out(saved);
    EXPECT_EQ(saved.files.files.count("RESCUE.TBX"), 0u) << "a SAVE leaves nothing unsaved";
    EXPECT_EQ(saved.files.files.count("CLUB.TBX"), 1u);

    TestConsole changed(one_record_added() + typed("SAVE\rCLUB\rADD\rBROWN\r50\r"));
    run_until_the_keys_run_out(changed);
    ASSERT_EQ(changed.files.files.count("RESCUE.TBX"), 1u);
    EXPECT_EQ(changed.files.files.at("RESCUE.TBX"), expected_rescue(changed, "RESCUE.TBX"));
    EXPECT_EQ(read_data_file(changed.files.files.at("RESCUE.TBX")).store.record_count, 2) << "with the later change";

    // The F10 is needed to leave ADD first; without it END would be taken as a value for the next
    // record.
    TestConsole ended(one_record_added() + typed("SAVE\rCLUB\rADD\rBROWN\r50\r") +
                      std::vector<Key>{Key::function(10)} + typed("END\r"));
    EXPECT_EQ(run_session(ended.session), RunEnd::Normal);
    EXPECT_EQ(ended.files.files.count("RESCUE.TBX"), 0u) << "END gives the unsaved work up";
}

TEST(RescueKeptCurrent, ASaveUnderTheRescueFilesOwnNameKeepsTheSavedFile) {
    // The rescue file already stands as RESCUE.TBX when SAVE writes to that name. END must then
    // see that the file is no longer its own. The bytes cannot tell, since the same store under
    // the same name gives the same content.
    TestConsole t(one_record_added() + typed("SAVE\rRESCUE\rEND\r"));
    EXPECT_EQ(run_session(t.session), RunEnd::Normal);
    ASSERT_EQ(t.files.files.count("RESCUE.TBX"), 1u) << "the saved file stays";
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), data_file_bytes(t.session.store, "RESCUE.TBX"));
    EXPECT_EQ(t.files.files.size(), 2u) << "with the rescue file it replaced as its backup, RESCUE.BAK";
    EXPECT_EQ(t.files.files.count("RESCUE.BAK"), 1u);
}

// Another run in the same folder SAVEs under the rescue file's name: the
// saved file is that run's, never replaced or removed by this one.
TEST(RescueKeptCurrent, AFileThatTookTheRescueFilesPlaceIsNeverTouched) {
    MemoryFiles files;
    RescueFile rescue(files);
    Store store = unsaved_store();
    rescue.keep_current(store);
    ASSERT_EQ(files.files.count("RESCUE.TBX"), 1u);
    // An ordinary write by name, which puts another file in the place of the one this object
    // holds.
    files.write_file("RESCUE.TBX", "SAVED BY ANOTHER RUN");

    rescue.keep_current(store);  // the next wait for a key, with no change since
    EXPECT_EQ(files.files.at("RESCUE.TBX"), "SAVED BY ANOTHER RUN");
    // Although nothing changed, the call finds that its file is gone from its place and writes
    // again. RESCUE.TBX is now taken by the other run, so the next free name is 1.
    EXPECT_EQ(files.files.at("RESCUE1.TBX"), data_file_bytes(store, "RESCUE1.TBX")) << "a name of its own again";
    store.mark_changed();
    rescue.keep_current(store);
    EXPECT_EQ(files.files.at("RESCUE1.TBX"), data_file_bytes(store, "RESCUE1.TBX"));

    files.write_file("RESCUE1.TBX", "SAVED AGAIN");
    // Giving up removes a file only while it is still the one this run wrote. Both names now
    // belong to saved files, so both stay.
    rescue.give_up();
    EXPECT_EQ(files.files.at("RESCUE.TBX"), "SAVED BY ANOTHER RUN");
    EXPECT_EQ(files.files.at("RESCUE1.TBX"), "SAVED AGAIN");
    files.remove_file("RESCUE1.TBX");
    store.mark_changed();
    rescue.keep_current(store);
    // The name is 1 again because RESCUE.TBX is still taken. The object thus goes on working after
    // give_up once a new change is marked.
    EXPECT_EQ(files.files.at("RESCUE1.TBX"), data_file_bytes(store, "RESCUE1.TBX")) << "a removed one is claimed anew";
}

TEST(RescueKeptCurrent, TwoRunsInOneFolderKeepTwoFiles) {
    MemoryFiles folder;
    TestConsole first(one_record_added() + typed("ADD\rFIRST\r1\r"));
    TestConsole second(one_record_added() + typed("ADD\rSECOND\r2\r"));
    // Each console borrows the display, keys, printer and clock of its own TestConsole, but both
    // get the same folder, which a TestConsole alone would not allow.
    Console one(Devices{first.display, first.keys, first.printer, first.clock, folder});
    Console two(Devices{second.display, second.keys, second.printer, second.clock, folder});
    Session a(one), b(two);
    EXPECT_THROW(run_session(a), KeysExhausted);
    // The first session is still alive and its file in place, so the second has to pass over
    // RESCUE.TBX and take RESCUE1.TBX.
    EXPECT_THROW(run_session(b), KeysExhausted);
    ASSERT_EQ(folder.files.size(), 2u);
    EXPECT_EQ(folder.files.at("RESCUE.TBX"), data_file_bytes(a.store, "RESCUE.TBX"));
    EXPECT_EQ(folder.files.at("RESCUE1.TBX"), data_file_bytes(b.store, "RESCUE1.TBX"));
}

// The current directory refuses the file, by the error of each way it can.
TEST(RescueKeptCurrent, GoesToTheStateFolderWhereTheCurrentDirectoryRefusesIt) {
    for (int code : {error::PathFileAccessError, error::PermissionDenied, error::DiskFull}) {
        for (bool ctrl_c : {false, true}) {
            // Both ways to stop are tried for each error: Ctrl-C, which reports where the records
            // went, and keys that run out in the middle of a command, where the screen stays
            // silent because the records are safe.
            TestConsole t(one_record_added() + (ctrl_c ? std::vector<Key>{Key::character(kCtrlC)} : typed("AD")));
            t.files.create_fails_with = code;
            MemoryFiles state;
            // The path is there for the messages and may end in a slash or not: here one is put in
            // before the file name, while a path such as "/state/" gets no second one.
            t.session.rescue.add_state_folder({&state, "/home/u/.local/state/tallybox"});
            if (ctrl_c) {
                EXPECT_EQ(run_session(t.session), RunEnd::Break);
                EXPECT_GT(t.row_of("UNSAVED RECORDS WRITTEN TO /home/u/.local/state/tallybox/RESCUE.TBX"), 0)
                    << t.row_of("UNSAVED");
            } else {
                run_until_the_keys_run_out(t);
                EXPECT_EQ(t.row_of("UNSAVED"), 0) << "nothing is unsafe";
            }
            EXPECT_TRUE(t.files.files.empty());
            ASSERT_EQ(state.files.count("RESCUE.TBX"), 1u);
            DataFileReading back = read_data_file(state.files.at("RESCUE.TBX"));
            EXPECT_EQ(back.problem, "");
            EXPECT_EQ(back.stored_name, "RESCUE.TBX") << "a copy in the current directory loads like any file";
            EXPECT_EQ(back.store.records[1], t.session.store.records[1]);
            EXPECT_EQ(back.store.record_count, t.session.store.record_count);
        }
    }
}

TEST(RescueKeptCurrent, MovesToTheStateFolderWhenTheCurrentDirectoryStopsTakingIt) {
    TestConsole t(one_record_added() + typed("ADD\rBROWN\r50\r"));
    MemoryFiles state;
    t.session.rescue.add_state_folder({&state, "/state/"});
    // The claim of the first record's file succeeds in the current
    // directory; every later write there fails, as in a removed folder.
    t.files.write_fails_with = error::PathFileAccessError;
    run_until_the_keys_run_out(t);
    // Each folder has its own count of names, so the file is RESCUE.TBX here although the current
    // directory already had one.
    ASSERT_EQ(state.files.count("RESCUE.TBX"), 1u);
    EXPECT_EQ(state.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX"));
    EXPECT_EQ(t.files.files.count("RESCUE.TBX"), 0u) << "the older copy is taken away where the folder lets it";
}

TEST(RescueKeptCurrent, AFullDiskWarnsOnceBeforeTheNextPromptAndALaterChangeThatFitsIsWritten) {
    const std::string long_name(200, 'L');
    SmallDisk disk;
    TestConsole keys(typed("1MY FRIENDS\rNAME,A\r") + std::vector<Key>{Key::function(10)} +
                     typed("ADD\r" + long_name + "\rSHORT\r") + std::vector<Key>{Key::function(10)} +
                     typed("XYZ\r"));
    Console console(Devices{keys.display, keys.keys, keys.printer, keys.clock, disk});
    Session s(console);
    // The record of the long name alone takes 201 characters, so no file that holds it fits into
    // 150 bytes, and both writes during ADD fail.
    disk.capacity = 150;
    EXPECT_THROW(run_session(s), KeysExhausted);
    std::vector<std::string> screen;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) screen.push_back(console.grid().trimmed_line(n));
    // ADD's dialogue goes on as ever; the warning stands just before the
    // prompt after it, and not again at the prompt after COUNT.
    auto at = std::find(screen.begin(), screen.end(), "UNSAVED RECORDS ARE NOT SAFE, NOT WRITTEN TO RESCUE.TBX: Disk full");
    ASSERT_NE(at, screen.end()) << console.grid().trimmed_line(1);
    // The failed writes happen while ADD still asks for values, but the warning waits for the
    // command prompt, so that it does not break into the dialogue.
    EXPECT_EQ(*(at - 1), " 2  RECORDS ADDED");
    EXPECT_EQ(*(at + 1), "(COMMAND): XYZ");
    EXPECT_EQ(*(at + 2), "ILLEGAL COMMAND; Enter again. Use \"?\" for help.");
    // XYZ is refused and changes nothing, so this second prompt comes without a second warning, as
    // the count below confirms.
    EXPECT_EQ(*(at + 3), "(COMMAND):");
    EXPECT_EQ(std::count_if(screen.begin(), screen.end(), [](const std::string& l) { return l.starts_with("UNSAVED"); }), 1);
    EXPECT_TRUE(disk.files.empty());

    // A change that fits: the DELETE of the long record.
    disk.capacity = 1 << 20;
    // The disk has room again, but a write that failed is tried again only after a further change.
    s.rescue.keep_current(s.store);  // no change since: nothing is tried
    EXPECT_TRUE(disk.files.empty());
    s.store.records[1] = s.store.records[2];
    s.store.record_count = 1;
    // The records were edited directly, so the change has to be marked for keep_current to see it.
    s.store.mark_changed();
    s.rescue.keep_current(s.store);
    ASSERT_EQ(disk.files.count("RESCUE.TBX"), 1u);
    EXPECT_EQ(disk.files.at("RESCUE.TBX"), data_file_bytes(s.store, "RESCUE.TBX"));
    EXPECT_EQ(s.rescue.warning(s.store), std::nullopt) << "safe again";
}

TEST(RescueKeptCurrent, NeitherPlaceTakingItSaysBothReasons) {
    TestConsole t(one_record_added() + std::vector<Key>{Key::character(kCtrlC)});
    t.files.create_fails_with = error::PermissionDenied;
    MemoryFiles state;
    state.create_fails_with = error::DiskFull;
    t.session.rescue.add_state_folder({&state, "/state"});
    EXPECT_EQ(run_session(t.session), RunEnd::Break);
    // The screen is 80 columns wide and long lines run on. The first message has 79 characters up
    // to NOR, so the blank falls into the last column and TO starts the next row. The second is
    // cut inside the path, after /s. The warning comes at the prompt and the last word at Ctrl-C,
    // so both failures are told twice.
    EXPECT_EQ(lines_from(t, "UNSAVED"),
              std::vector<std::string>({"UNSAVED RECORDS ARE NOT SAFE, NOT WRITTEN TO RESCUE.TBX: Permission Denied, NOR",
                                        "TO /state/RESCUE.TBX: Disk full",
                                        "(COMMAND):",
                                        "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE.TBX: Permission Denied, NOR TO /s",
                                        "tate/RESCUE.TBX: Disk full",
                                        "*Break*"}));
}

// Another run's rescue file holds that run's only copy of its records.
TEST(RescueHeld, ASaveUnderTheRescueFileOfARunningProgramIsRefusedAndTheRecordsKept) {
    TestConsole t(one_record_added() + typed("SAVE\rRESCUE\r"));
    t.files.files["RESCUE.TBX"] = "ANOTHER RUN'S RECORDS";
    // Stands for a hold kept by another running program. The file's content alone would not show
    // that it is in use.
    t.files.held_elsewhere.insert("RESCUE.TBX");
    run_until_the_keys_run_out(t);
    EXPECT_EQ(t.line(2), "** FILE NOT SAVED: IN USE AS THE RESCUE FILE OF A RUNNING PROGRAM **");
    EXPECT_EQ(t.display.beeps, 1);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), "ANOTHER RUN'S RECORDS");
    // The refused SAVE must leave the flag set, otherwise this run would drop its own rescue file
    // as needless while nothing had been saved.
    EXPECT_TRUE(t.session.store.unsaved);
    EXPECT_EQ(t.files.files.at("RESCUE1.TBX"), expected_rescue(t, "RESCUE1.TBX")) << "this run's own, beside it";
    EXPECT_GT(t.files.holds_of("RESCUE1.TBX"), 0) << "held while the run lasts";
}

// The records of a rescue file loaded and saved are in the saved file: the
// rescue file is needless, unless it changed since or is in use.
TEST(RescueEndsCleanly, ASaveAfterLoadingARescueFileRemovesItAndEndWithoutOneLeavesIt) {
    const Store left = unsaved_store();
    // A loaded rescue file is removed only once its records stand in another file and no program
    // holds it. END alone therefore keeps it, and so does a SAVE under its own name, where
    // removing it would remove the saved file.
    struct Case {
        const char* what;
        std::string keys;
        bool in_use;
        bool removed;
    };
    const Case cases[] = {
        {"a SAVE under another name", "SAVE\rCLUB\rEND\r", false, true},
        {"END without a SAVE", "END\r", false, false},
        {"a SAVE after a change", "ADD\rJONES\rSTOP\rSAVE\rCLUB\rEND\r", false, true},
        {"in use by a running program", "SAVE\rCLUB\rEND\r", true, false},
        // Written anew by the SAVE, it is the saved file now.
        {"a SAVE under its own name", "SAVE\rRESCUE\rEND\r", false, false},
    };
    for (const Case& c : cases) {
        // RESCUE.TBX is in the folder before the run starts, so any rescue file this run needs for
        // itself, as after the ADD, becomes RESCUE1.TBX.
        TestConsole t(std::vector<Key>{Key::function(2)} + typed("RESCUE\r" + c.keys));
        t.files.files["RESCUE.TBX"] = data_file_bytes(left, "RESCUE.TBX");
        if (c.in_use) t.files.held_elsewhere.insert("RESCUE.TBX");
        EXPECT_EQ(run_session(t.session), RunEnd::Normal) << c.what;
        EXPECT_EQ(t.files.files.count("RESCUE.TBX"), c.removed ? 0u : 1u) << c.what;
        EXPECT_EQ(t.files.files.count("RESCUE1.TBX"), 0u) << c.what << ": this run's own is gone with END";
        // Where CLUB was saved it has to exist, so that the removal of RESCUE.TBX is not the loss
        // of the only copy.
        if (c.keys.starts_with("SAVE\rCLUB") || c.keys.starts_with("ADD")) {
            EXPECT_EQ(t.files.files.count("CLUB.TBX"), 1u) << c.what;
        }
    }
}

// A rescue file of n records, written at the given minute past nine.
void left_file(MemoryFiles& folder, const std::string& name, int n, int minute) {
    Store store = unsaved_store();
    store.record_count = n;
    for (int i = 1; i <= n; ++i) store.records[static_cast<std::size_t>(i)] = "R" + std::to_string(i) + "~";
    folder.files[name] = data_file_bytes(store, name);
    // The notice sorts by this time and shows it, so each file gets a minute of its own.
    folder.modified_at[name] = DateTime{2026, 12, 22, 9, minute, 0};
}

TEST(RescueAtStartUp, TheNoticeNamesEachFileWithItsRecordsAndTimeNewestFirst) {
    TestConsole t;
    MemoryFiles state;
    left_file(t.files, "RESCUE.TBX", 2, 10);
    left_file(t.files, "RESCUE1.TBX", 1, 30);
    t.files.held_elsewhere.insert("RESCUE1.TBX");
    left_file(state, "RESCUE.TBX", 3, 20);
    t.files.files["RESCUED.TBX"] = "";  // no name a run takes
    t.session.rescue.add_state_folder({&state, "/home/u/.local/state/tallybox/"});
    run_until_the_keys_run_out(t);
    const int first = t.row_of("  F1 and F2") + 1;
    // The order is by minutes 30, 20, 10 across both folders. A held file is named as one in use,
    // without a time or an offer to load it. One in the state folder has to be copied first, and
    // one in the current directory can be loaded with 2. RESCUED.TBX does not appear, since a
    // letter follows RESCUE where a number would stand.
    EXPECT_EQ(t.lines(first, first + 4),
              lines({"  RESCUE1.TBX holds 1 unsaved record of a program running now.",
                     "  /home/u/.l...te/tallybox/RESCUE.TBX: 3 records of 12-22-2026 09:20; copy here",
                     "  RESCUE.TBX holds 2 unsaved records, written 12-22-2026 09:10: 2 loads it.", "",
                     "Which would you like to do?"}))
        << t.lines(1, 25).size();
    EXPECT_EQ(t.files.tidied, 1) << "what writes of ended runs left is looked for first";
    EXPECT_EQ(state.tidied, 1);
}

TEST(RescueAtStartUp, MoreThanThreeFilesAreCountedSoThatTheScreenKeepsItsRows) {
    TestConsole t;
    MemoryFiles state;
    // Files 0 to 4 go to the current directory and 5 to 12 to the state folder, 13 in all, and the
    // minute equals the number, so 12 is the newest.
    for (int n = 0; n <= 12; ++n) left_file(n < 5 ? t.files : state, n == 0 ? "RESCUE.TBX" : "RESCUE" + std::to_string(n) + ".TBX", 1, n);
    t.files.files["RESCUE3.TBX"] = "NOT A DATA FILE";
    t.session.rescue.add_state_folder({&state, "/s/"});
    run_until_the_keys_run_out(t);
    EXPECT_EQ(t.lines(1, 1), lines({"              * Tallybox-Quick Database *"})) << "nothing scrolled off";
    const int first = t.row_of("  F1 and F2") + 1;
    // Up to three files get a line each, but with more the third line is needed for the count: 13
    // less the 2 named makes 11. The unreadable RESCUE3.TBX is counted with them.
    EXPECT_EQ(t.lines(first, first + 3),
              lines({"  /s/RESCUE12.TBX: 1 record of 12-22-2026 09:12; copy here",
                     "  /s/RESCUE11.TBX: 1 record of 12-22-2026 09:11; copy here",
                     "  and 11 older files of unsaved records (RESCUE*.TBX).", ""}));
}

TEST(RescueAtStartUp, ALongPathIsShortenedSoThatTheScreenKeepsItsRows) {
    TestConsole t;
    MemoryFiles state;
    left_file(state, "RESCUE.TBX", 1, 0);
    const std::string folder = "/tmp/a-rather-long-folder-name-for-state/and-another-level-of-it-here/tallybox/";
    t.session.rescue.add_state_folder({&state, folder});
    run_until_the_keys_run_out(t);
    const int at = t.row_of("  /tmp/");
    ASSERT_GT(at, 0);
    const std::string path = t.lines(at, at).front();
    // 79 characters, the two blanks in front included, stay clear of the last of the 80 columns,
    // so the line does not run on and cost a row. The path gives up its middle for the dots, while
    // its start and the file name stay readable.
    EXPECT_EQ(path.size(), 79u) << path;
    EXPECT_TRUE(path.starts_with("  /tmp/a-rat")) << path;
    EXPECT_TRUE(path.ends_with("tallybox/RESCUE.TBX: 1 record of 12-22-2026 09:00; copy here")) << path;
    EXPECT_NE(path.find("..."), std::string::npos) << path;
}

}  // namespace
}  // namespace tallybox::testing
