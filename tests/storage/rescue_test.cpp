#include "storage/rescue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_file.h"
#include "shell/program.h"
#include "storage/data_file.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// A store with work no SAVE has written.
Store unsaved_store() {
    Store s;
    s.file_title = "CLUB, 1987";
    s.field_count = 1;
    s.field_name_width = 10;
    s.field_definitions[1] = "NAME      ,A";
    s.record_count = 1;
    s.records[1] = "SMITH, JOHN~";
    s.unsaved = true;
    return s;
}

// The last word of a run whose rescue file was never written before.
std::optional<std::string> rescue_unsaved_work(const Store& store, FileSystem& files) {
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
    EXPECT_EQ(file.read_integer(), 1);
    EXPECT_EQ(file.read_integer(), 1);
    EXPECT_EQ(file.read_integer(), 10);
    EXPECT_EQ(file.read_text(), "NAME      ,A~");
    EXPECT_EQ(file.read_text(), "SMITH, JOHN~");
    EXPECT_TRUE(file.at_end());
}

TEST(RescueFile, TakesTheFirstFreeNumberAndLeavesEveryOtherFileAlone) {
    MemoryFiles files;
    files.files["RESCUE.TBX"] = "first";
    files.files["RESCUE1.TBX"] = "second";
    files.files["RESCUE3.TBX"] = "fourth";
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
    files.create_fails_with = error::DiskFull;
    EXPECT_EQ(rescue_unsaved_work(unsaved_store(), files),
              "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE.TBX: Disk full");
    EXPECT_TRUE(files.files.empty());
}

TEST(RescueFile, EveryNameTakenIsReported) {
    MemoryFiles files;
    files.files["RESCUE.TBX"] = "";
    for (int n = 1; n <= 99; ++n) files.files["RESCUE" + std::to_string(n) + ".TBX"] = "";
    EXPECT_EQ(rescue_unsaved_work(unsaved_store(), files), "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE99.TBX: File already exists");
    EXPECT_EQ(files.files.size(), 100u);
}

// Whole runs: a new file with one record added, then the way the run ends.
std::vector<Key> one_record_added() {
    return typed("1MY FRIENDS\rNAME,A\rAGE,N\r") + std::vector<Key>{Key::function(10)} + typed("ADD\rSMITH\r42\r") +
           std::vector<Key>{Key::function(10)};
}

// The non-empty screen lines from the first that starts with from.
std::vector<std::string> lines_from(TestConsole& t, std::string_view from) {
    std::vector<std::string> result;
    for (int n = t.row_of(from); n > 0 && n <= ScreenGrid::kRows; ++n) result.push_back(t.line(n));
    while (!result.empty() && result.back().empty()) result.pop_back();
    return result;
}

std::string expected_rescue(const TestConsole& t, const std::string& name) {
    return data_file_bytes(t.session.store, name);
}

TEST(RescueAtTheEnd, AFatalErrorWritesTheRescueFileAndSaysSoAboveItsMessage) {
    TestConsole t(one_record_added() + typed("PRINT\rA\r"));
    t.printer.fail_with = error::DeviceTimeout;
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    ASSERT_EQ(t.files.files.count("RESCUE.TBX"), 1u);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX"));
    EXPECT_EQ(t.session.store.records[1], "SMITH~42~");
    std::vector<std::string> shown = lines_from(t, "UNSAVED");
    ASSERT_EQ(shown.size(), 2u) << "the rescue line, the message, then only the empty line";
    EXPECT_EQ(shown[0], "UNSAVED RECORDS WRITTEN TO RESCUE.TBX");
    EXPECT_TRUE(shown[1].starts_with("Device Timeout in line ")) << shown[1];
    EXPECT_EQ(t.row(), t.row_of("Device Timeout") + 1) << "an empty line follows the message";
}

TEST(RescueAtTheEnd, ASecondRescueGoesBesideTheFirst) {
    TestConsole t(one_record_added() + typed("PRINT\rA\r"));
    t.printer.fail_with = error::DeviceTimeout;
    t.files.files["RESCUE.TBX"] = "an earlier rescue";
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), "an earlier rescue");
    ASSERT_EQ(t.files.files.count("RESCUE1.TBX"), 1u);
    EXPECT_EQ(t.files.files.at("RESCUE1.TBX"), expected_rescue(t, "RESCUE1.TBX"));
    EXPECT_GT(t.row_of("UNSAVED RECORDS WRITTEN TO RESCUE1.TBX"), 0);
}

TEST(RescueAtTheEnd, AFatalErrorWithNothingUnsavedWritesNoFile) {
    TestConsole t(typed("1MY FRIENDS\rNAME,A\r") + std::vector<Key>{Key::function(10)} + typed("TOP\r"));
    t.printer.fail_with = error::DeviceTimeout;
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    EXPECT_TRUE(t.files.files.empty());
    EXPECT_EQ(t.row_of("UNSAVED"), 0);
    EXPECT_GT(t.row_of("Device Timeout in line "), 0);
}

TEST(RescueAtTheEnd, ARescueThatFailsIsReportedAndTheRunStillEnds) {
    TestConsole t(one_record_added() + typed("PRINT\rA\r"));
    t.printer.fail_with = error::DeviceTimeout;
    t.files.create_fails_with = error::PermissionDenied;
    EXPECT_EQ(run_session(t.session), RunEnd::FatalError);
    EXPECT_TRUE(t.files.files.empty());
    std::vector<std::string> shown = lines_from(t, "UNSAVED");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "UNSAVED RECORDS COULD NOT BE WRITTEN TO RESCUE.TBX: Permission Denied");
    EXPECT_TRUE(shown[1].starts_with("Device Timeout in line ")) << shown[1];
}

TEST(RescueAtTheEnd, CtrlCWritesTheRescueFileBeforeBreak) {
    TestConsole t(one_record_added() + std::vector<Key>{Key::character(kCtrlC)});
    EXPECT_EQ(run_session(t.session), RunEnd::Break);
    EXPECT_EQ(t.files.files.at("RESCUE.TBX"), expected_rescue(t, "RESCUE.TBX"));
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
    EXPECT_TRUE(t.session.store.unsaved);
    EXPECT_TRUE(t.files.files.empty());
    EXPECT_EQ(t.row_of("UNSAVED"), 0);
}

}  // namespace
}  // namespace tallybox::testing
