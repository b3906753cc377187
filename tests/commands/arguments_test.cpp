/*
 * Feeds lists of words to read_command_line and checks the exit status, the data file and the text
 * on each of two streams, then checks how named_file splits a path into folder and name. The
 * command-line tests go through answer(), which copies the outcome into plain values before its
 * streams go away. A status without a value means that the program goes on to run; a value is the
 * exit status of a run that the words have already settled.
 */
#include "commands/arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tallybox {
namespace {

struct Answer {
    std::optional<int> status;
    std::optional<std::string> data_file;
    std::string out, err;
};

// Takes the words by value because the argument list holds writable pointers into them, which must
// stay valid during the call. The program's own name is not among them. With out_stream given, the
// output goes there and Answer::out stays empty.
Answer answer(std::vector<std::string> words, std::ostream* out_stream = nullptr) {
    std::vector<char*> arguments;
    for (std::string& w : words) arguments.push_back(w.data());
    std::ostringstream out, err;
    Answer a;
    const CommandLine line = read_command_line(arguments, out_stream ? *out_stream : out, err);
    a.status = line.answered;
    a.data_file = line.data_file;
    a.out = out.str();
    a.err = err.str();
    return a;
}

TEST(CommandLine, NoArgumentsRunTheProgramAndOneNamesItsDataFile) {
    Answer a = answer({});
    EXPECT_FALSE(a.status.has_value());
    EXPECT_FALSE(a.data_file.has_value());
    EXPECT_EQ(a.out + a.err, "");
    // After "--" a word with a leading dash is a file name, so "-x" is accepted here but refused
    // further down without it. A lone "-" is a file name too.
    for (auto [words, file] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"FRIENDS"}, "FRIENDS"}, {{"sub/F.TBX"}, "sub/F.TBX"}, {{"--", "-x"}, "-x"}, {{"-"}, "-"}}) {
        Answer named = answer(words);
        EXPECT_FALSE(named.status.has_value()) << file;
        EXPECT_EQ(named.data_file, file);
        EXPECT_EQ(named.out + named.err, "");
    }
    EXPECT_FALSE(answer({"--"}).status.has_value());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    Answer help = answer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("usage: tallybox [FILE | --help | --version]\n")) << help.out;
    for (const char* told : {"TALLYBOX_PRINTER", "TALLYBOX.HLP", "RESCUE.TBX", ".TBX", "80x24", "-h, --help"})
        EXPECT_NE(help.out.find(told), std::string::npos) << told;
    EXPECT_EQ(answer({"-h"}).out, help.out);

    Answer version = answer({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    // The newline stays in number, so the check for digits and dots has to allow it: "1.2.3\n" has
    // two dots and passes.
    std::string number = version.out.substr(std::string("tallybox ").size());
    EXPECT_TRUE(version.out.starts_with("tallybox ") && version.out.ends_with("\n")) << version.out;
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version.out;
    EXPECT_EQ(number.find_first_not_of("0123456789.\n"), std::string::npos) << version.out;
}

TEST(CommandLine, AWrongWordGetsOneLineNamingItOnStandardError) {
    // Options are matched by case and in full, so --HELP and --versions are unknown. A bad option
    // is reported even when a file name follows it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--HELP"}, "unknown option --HELP"},
        {{"--versions"}, "unknown option --versions"},
        {{"-x", "F"}, "unknown option -x"},
        {{""}, "an empty word names no data file"},
        {{"--help", "--version"}, "--version and --help cannot go together"},
        {{"--version", "F"}, "--version takes no data file"},
        {{"A", "B"}, "one data file at a time, not 2"},
    };
    for (const auto& [words, why] : cases) {
        Answer a = answer(words);
        EXPECT_EQ(a.status, kExitUsage) << why;
        EXPECT_EQ(a.out, "") << why;
        EXPECT_EQ(a.err, "tallybox: " + why + "; see tallybox --help\n");
    }
}

TEST(CommandLine, ANamedFileIsFoundInItsFolderWithTheExtensionAddedWhenItHasNone) {
    // Only a dot in the last part of the path counts as an extension: "sub.d/F" still becomes
    // F.TBX, while "f.old" is kept. "/F" keeps "/" as its folder, and "sub/" gives an empty name
    // to which no extension is added.
    const std::pair<std::string, NamedFile> cases[] = {
        {"FRIENDS", {"", "FRIENDS.TBX"}},      {"F.TBX", {"", "F.TBX"}},           {"f.old", {"", "f.old"}},
        {"sub/F", {"sub", "F.TBX"}},          {"/abs/d/F.TBX", {"/abs/d", "F.TBX"}}, {"/F", {"/", "F.TBX"}},
        {"sub.d/F", {"sub.d", "F.TBX"}},      {"sub/", {"sub", ""}},
    };
    for (const auto& [given, file] : cases) {
        const NamedFile found = named_file(given);
        EXPECT_EQ(found.folder, file.folder) << given;
        EXPECT_EQ(found.name, file.name) << given;
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
    std::ostringstream broken;
    // With badbit set, writes to the stream fail, so a right answer that nobody receives must not
    // give status 0.
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(answer({"--version"}, &broken).status, kExitWriteFailed);
}

}  // namespace
}  // namespace tallybox
