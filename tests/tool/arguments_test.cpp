/*
 * Feeds word lists to the argument parser as the export command would and checks both what it
 * sorts out and what it refuses. One helper fixes the options known to these tests, so each case
 * gives only the words.
 */
#include "tool/arguments.h"

#include "tool/tool.h"

#include <gtest/gtest.h>

namespace tallybox::tool {
namespace {

// Here -o and --format take a value and --force takes none; the command name only shows up in the
// error text.
Arguments parse(const std::vector<std::string>& words) {
    return parse_arguments("export", words, {"-o", "--format"}, {"--force"});
}

TEST(Arguments, OptionsInBothSpellingsFlagsAndFileNamesInAnyOrder) {
    // The words --force and -o stand on both sides of --, so each must be an option before it and
    // a name after it.
    const Arguments a = parse({"A.TBX", "--format=json", "-o", "X.db", "--force", "-", "--", "--force", "-o"});
    EXPECT_EQ(a.files, (std::vector<std::string>{"A.TBX", "-", "--force", "-o"})) << "a lone - and all after -- are names";
    EXPECT_EQ(a.value("--format"), "json");
    EXPECT_EQ(a.value("-o"), "X.db");
    EXPECT_TRUE(a.has("--force"));
    EXPECT_EQ(parse({"--format", "--force"}).value("--format"), "--force") << "a value is the next word";
}

TEST(Arguments, UnknownOptionsAndMissingValuesAreRefused) {
    struct Case {
        std::vector<std::string> words;
        std::string problem;
    };
    const Case cases[] = {
        {{"--colour"}, "unknown option --colour"},
        {{"--force=yes"}, "unknown option --force=yes"},
        {{"A.TBX", "-o"}, "option -o needs a value"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.words);
            // Reached only when parse returns, so a case that is wrongly accepted fails instead of
            // passing unseen.
            ADD_FAILURE() << "taken: " << c.problem;
        } catch (const ToolError& fault) {
            EXPECT_EQ(fault.status, kCannotRun);
            EXPECT_EQ(fault.message, "tbxtool export: " + c.problem + "; see tbxtool export --help");
        }
    }
}

}  // namespace
}  // namespace tallybox::tool
