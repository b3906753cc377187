#include "platform/file_names.h"

#include <gtest/gtest.h>

#include "commands/program.h"
#include "commands/session.h"
#include "console/failure.h"
#include "support/fakes.h"
#include "support/test_console.h"

namespace tallybox::testing {
namespace {

// "été" and "café" as the code page has them, and as UTF-8 and LATIN1.
const std::string kEte = "\x82t\x82";
const std::string kCafe = "caf\x82";

TEST(FileNameCodec, TurnsTheCodePagesNamesIntoTheLocalesAndBack) {
    const FileNameCodec utf8("UTF-8");
    EXPECT_EQ(utf8.to_disk(kEte + ".TBX"), "\xC3\xA9t\xC3\xA9.TBX");
    EXPECT_EQ(utf8.from_disk("caf\xC3\xA9.TBX"), kCafe + ".TBX");
    EXPECT_EQ(utf8.to_disk("PLAIN.TBX"), "PLAIN.TBX");

    const FileNameCodec latin1("ISO-8859-1");
    EXPECT_EQ(latin1.to_disk(kEte + ".TBX"), "\xE9t\xE9.TBX");
    EXPECT_EQ(latin1.from_disk("caf\xE9.TBX"), kCafe + ".TBX");
    EXPECT_EQ(latin1.to_disk("\xBE.TBX"), std::nullopt) << "a box-drawing character has no byte in LATIN1";
}

TEST(FileNameCodec, ShowsWhatTheCodePageLacksAndBytesOfNoCharacterAsQuestionMarks) {
    const FileNameCodec utf8("UTF-8");
    const std::pair<std::string, std::string> cases[] = {
        {"\xC3\x98ystein.TBX", "?ystein.TBX"},  // Ø
        {"\xE2\x82\xAC.TBX", "?.TBX"},          // €, one character
        {"\xFF\xFE.TBX", "??.TBX"},             // no UTF-8 at all
        {"a\xC3.TBX", "a?.TBX"},                // cut off
        {"\x01.TBX", "?.TBX"},                  // a control character shows as no glyph
    };
    for (const auto& [on_disk, shown] : cases) EXPECT_EQ(utf8.from_disk(on_disk), shown) << on_disk;
    EXPECT_EQ(FileNameCodec("ISO-8859-1").from_disk("\xD8ystein.TBX"), "?ystein.TBX");
}

// The names of a folder in UTF-8, as the program sees them through the
// conversion, and one it cannot show whole still reached by its shown name.
TEST(LocaleFileNames, ListsReadsAndWritesUnderTheShownNames) {
    MemoryFiles disk;
    disk.files["caf\xC3\xA9.TBX"] = "CAFE";
    disk.files["\xC3\x98ystein.TBX"] = "OYSTEIN";
    disk.files["\xFF\xFE.TBX"] = "BYTES";
    LocaleFileNames files(disk, FileNameCodec("UTF-8"));
    std::vector<std::string> listed = files.list_files("TBX");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"??.TBX", "?ystein.TBX", kCafe + ".TBX"}));
    EXPECT_EQ(files.read_file(kCafe + ".TBX"), "CAFE");
    EXPECT_EQ(files.read_file("?ystein.TBX"), "OYSTEIN");
    EXPECT_EQ(files.read_file("??.TBX"), "BYTES");
    files.write_file_with_backup("??.TBX", "NEWER", "??.BAK");
    EXPECT_EQ(disk.files.at("\xFF\xFE.TBX"), "NEWER");
    EXPECT_EQ(disk.files.at("\xFF\xFE.BAK"), "BYTES") << "the backup keeps the file's own name";
    files.write_file_with_backup(kEte + ".TBX", "ETE", kEte + ".BAK");
    EXPECT_EQ(disk.files.at("\xC3\xA9t\xC3\xA9.TBX"), "ETE");
    EXPECT_EQ(code_of([&] { files.read_file("NONE.TBX"); }), error::FileNotFound);

    LocaleFileNames latin1(disk, FileNameCodec("ISO-8859-1"));
    EXPECT_EQ(code_of([&] { latin1.write_file("\xBE.TBX", "x"); }), error::BadFileNumber)
        << "a name the locale cannot hold is no file name";
}

// A file named "?.TBX" and one whose name only shows as it: the name is
// the first's, even where the other was listed and remembered under it
// before, and SAVE under it never replaces the other.
TEST(LocaleFileNames, AFileOfTheShownNameKeepsIt) {
    for (bool listed_alone_before : {false, true}) {
        MemoryFiles disk;
        disk.files["\xFF.TBX"] = "ODD";
        LocaleFileNames files(disk, FileNameCodec("UTF-8"));
        if (listed_alone_before) {
            EXPECT_EQ(files.list_files("TBX"), std::vector<std::string>{"?.TBX"});
        }
        disk.files["?.TBX"] = "QUESTION";
        files.list_files("TBX");
        EXPECT_EQ(files.read_file("?.TBX"), "QUESTION") << listed_alone_before;
        files.write_file("?.TBX", "SAVED");
        EXPECT_EQ(disk.files.at("\xFF.TBX"), "ODD") << listed_alone_before;
    }
}

// A whole run over a folder whose names are UTF-8: the listing shows them
// in the code page, in its columns, LOAD finds the typed name, and SAVE
// writes the typed name in UTF-8.
struct NamedRun {
    explicit NamedRun(std::vector<Key> script) : keys(std::move(script)) {
        const std::string friends =
            "FRIENDS.TBX,MY FRIENDS\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"SMITH~\"\r\n\x1a";
        disk.files["caf\xC3\xA9.TBX"] = friends;
        disk.files["\xC3\x98ystein.TBX"] = friends;
        EXPECT_THROW(run_session(session), KeysExhausted);
    }
    CountingDisplay display;
    ScriptKeys keys;
    CapturedPrinter printer;
    FixedClock clock;
    MemoryFiles disk;
    LocaleFileNames files{disk, FileNameCodec("UTF-8")};
    Console console{Devices{display, keys, printer, clock, files}};
    Session session{console};
};

TEST(LocaleFileNames, LoadListsAndFindsTheFoldersNamesAndSaveWritesItsOwn) {
    NamedRun loaded(std::vector<Key>{Key::function(2)} + typed(kCafe + "\r"));
    EXPECT_EQ(loaded.console.grid().trimmed_line(2), "?ystein .TBX " + kCafe + "    .TBX");
    EXPECT_EQ(loaded.session.store.file_name, kCafe + ".TBX");
    EXPECT_EQ(loaded.session.store.record_count, 1);

    NamedRun saved(std::vector<Key>{Key::function(2)} + typed("?ystein\rSAVE\r" + kEte + "\r"));
    EXPECT_EQ(saved.session.store.record_count, 1) << "a name shown with ? still reaches its file";
    ASSERT_EQ(saved.disk.files.count("\xC3\xA9t\xC3\xA9.TBX"), 1u);
    EXPECT_EQ(saved.disk.files.at("\xC3\xA9t\xC3\xA9.TBX").substr(0, 8), kEte + ".TBX,") << "line 1 in the code page";
}

}  // namespace
}  // namespace tallybox::testing
