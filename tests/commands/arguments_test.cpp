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
    std::string out, err;
};

Answer answer(std::vector<std::string> words, std::ostream* out_stream = nullptr) {
    std::vector<char*> arguments;
    for (std::string& w : words) arguments.push_back(w.data());
    std::ostringstream out, err;
    Answer a;
    a.status = answer_command_line(arguments, out_stream ? *out_stream : out, err);
    a.out = out.str();
    a.err = err.str();
    return a;
}

TEST(CommandLine, NoArgumentsRunTheProgram) {
    Answer a = answer({});
    EXPECT_FALSE(a.status.has_value());
    EXPECT_EQ(a.out + a.err, "");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    Answer help = answer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("usage: tallybox [--help | --version]\n")) << help.out;
    for (const char* told : {"TALLYBOX_PRINTER", "TALLYBOX.HLP", "RESCUE.TBX", ".TBX", "80x25"})
        EXPECT_NE(help.out.find(told), std::string::npos) << told;

    Answer version = answer({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    std::string number = version.out.substr(std::string("tallybox ").size());
    EXPECT_TRUE(version.out.starts_with("tallybox ") && version.out.ends_with("\n")) << version.out;
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version.out;
    EXPECT_EQ(number.find_first_not_of("0123456789.\n"), std::string::npos) << version.out;
}

TEST(CommandLine, AnythingElseGetsTheOneLineUsageOnStandardError) {
    for (auto words : std::vector<std::vector<std::string>>{
             {"-h"}, {"--HELP"}, {"--versions"}, {"FRIENDS"}, {""}, {"--"}, {"--help", "--version"}, {"--version", "x"}}) {
        Answer a = answer(words);
        EXPECT_EQ(a.status, kExitUsage) << words[0];
        EXPECT_EQ(a.out, "") << words[0];
        EXPECT_EQ(a.err, "usage: tallybox [--help | --version]\n") << words[0];
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(answer({"--version"}, &broken).status, kExitWriteFailed);
}

}  // namespace
}  // namespace tallybox
