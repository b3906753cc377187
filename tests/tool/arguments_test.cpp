/*
 * Checks how command words are split into options, flags and file names, and which words are
 * refused with a problem text.
 */
#include "tool/arguments.h"

#include <gtest/gtest.h>

namespace tallybox::tool {
namespace {

// Fixes the vocabulary for the tests: -o and --format take a value, --force takes none.
std::optional<Arguments> parse(const std::vector<std::string>& words, std::string* problem) {
    return parse_arguments(words, {"-o", "--format"}, {"--force"}, problem);
}

TEST(Arguments, OptionsInBothSpellingsFlagsAndFileNamesInAnyOrder) {
    std::string problem;
    // After the bare -- the second --force and -o are plain names, so -o keeps X.db and needs no
    // further value.
    auto a = parse({"A.TBX", "--format=json", "-o", "X.db", "--force", "-", "--", "--force", "-o"}, &problem);
    ASSERT_TRUE(a) << problem;
    EXPECT_EQ(a->files, (std::vector<std::string>{"A.TBX", "-", "--force", "-o"})) << "a lone - and all after -- are names";
    EXPECT_EQ(a->value("--format"), "json");
    EXPECT_EQ(a->value("-o"), "X.db");
    EXPECT_TRUE(a->has("--force"));
    EXPECT_EQ(parse({"--format", "--force"}, &problem)->value("--format"), "--force") << "a value is the next word";
}

TEST(Arguments, UnknownOptionsAndMissingValuesAreRefused) {
    struct Case {
        std::vector<std::string> words;
        std::string problem;
    };
    // A flag given a value is refused as a whole word, and -o as the last word has nothing after
    // it to take.
    const Case cases[] = {
        {{"--colour"}, "unknown option --colour"},
        {{"--force=yes"}, "unknown option --force=yes"},
        {{"A.TBX", "-o"}, "option -o needs a value"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(parse(c.words, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace tallybox::tool
