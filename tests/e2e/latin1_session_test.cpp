// A whole session in a locale that is not UTF-8 (Latin-1): the screen is
// written in the locale's character set, with the terminal's line drawing
// for what it lacks, and no byte from 0x80 to 0x9F ever reaches the
// terminal, which would take it for a control code. Typed Latin-1 letters
// are the code page's; one the code page lacks is named in Latin-1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace tallybox::e2e {
namespace {

constexpr const char* kLatin1 = "en_US.ISO-8859-1";

// Makes the Latin-1 locale in folder, for LOCPATH; whether it could.
bool make_latin1_locale(const std::string& folder) {
    std::filesystem::create_directories(folder);
    run({"localedef", "-i", "en_US", "-f", "ISO-8859-1", folder + "/" + kLatin1});
    return std::filesystem::exists(folder + "/" + kLatin1 + "/LC_CTYPE");
}

TEST_F(ProgramTest, ALatin1SessionSendsNoC1ControlCodeAndTypesLatin1Letters) {
    const std::string locales = tmux.file("locales");
    if (!make_latin1_locale(locales))
        GTEST_SKIP() << "no Latin-1 locale can be made here (localedef and the locales package's sources)";
    // Code page bytes whose UTF-8 holds bytes of 0x80-0x9F: e acute (82),
    // the cent sign (9B), a light shade (B0), box lines (B3 C4 BE C9).
    {
        std::ofstream out(tmux.file("BOXES.TBX"), std::ios::binary);
        out << "BOXES.TBX,BOXES\r\n 2  1  10 \r\n\"NAME      ,A~\"\r\n"
            << "\"CAF\x82 \x9B \xB0\xB3\xC4\xBE\xC9~\"\r\n\"\xDA\xC4\xC4\xBF \xC0\xC4\xC4\xD9~\"\r\n\x1a";
    }
    const std::string written = tmux.file("written.out");
    ASSERT_EQ(tmux.tmux({"pipe-pane", "-t", "main", "-o", "cat > " + shell_quoted(written)}).status, 0);
    start("LOCPATH=" + shell_quoted(locales) + " LC_ALL=" + kLatin1);
    ASSERT_TRUE(tmux.wait_for_line(kSelection)) << tmux.screen_text();
    load_at_start_up("BOXES");
    tmux.type("ADD", true);
    ASSERT_TRUE(tmux.wait_for_line("NAME      ,A:")) << tmux.screen_text();
    tmux.send_bytes("\xD8");  // O with stroke, which the code page lacks
    tmux.send_bytes("NA\xEFVE");  // i with diaeresis, as a Latin-1 terminal sends it
    tmux.press("Enter");
    tmux.press("F10");
    ASSERT_TRUE(tmux.wait_for_line("RECORDS ADDED")) << tmux.screen_text();
    tmux.type("LIST", true);
    tmux.type("A", true);
    ASSERT_TRUE(tmux.wait_for_line("( 3 )")) << tmux.screen_text();
    save_as("BOXES");
    tmux.type("END", true);
    wait_for_exit();
    EXPECT_EQ(exit_status(), "0") << tmux.screen_text();
    tmux.tmux({"pipe-pane", "-t", "main"});

    std::optional<std::string> saved = content_of(tmux.file("BOXES.TBX"));
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"NA\x8BVE~\""), std::string::npos) << "the typed letter is the code page's";
    std::optional<std::string> bytes = content_of(written);
    ASSERT_TRUE(bytes && bytes->find("BOXES") != std::string::npos) << "the pane's output was recorded";
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        auto b = static_cast<unsigned char>((*bytes)[i]);
        ASSERT_FALSE(b >= 0x80 && b <= 0x9F) << "byte " << int{b} << " at " << i << " of what the terminal was sent";
    }
    EXPECT_NE(bytes->find("CAF\xE9 \xA2 "), std::string::npos) << "the locale's own letters";
    EXPECT_NE(bytes->find("\x0Ex\x0F\x0Eq\x0F\x0Ej\x0F\x0El\x0F"), std::string::npos) << "the lines drawn";
    EXPECT_NE(bytes->find("NA\xEFVE"), std::string::npos);
    EXPECT_NE(bytes->find("\xD8 is not in the character set; not typed"), std::string::npos) << "named in Latin-1";
}

}  // namespace
}  // namespace tallybox::e2e
