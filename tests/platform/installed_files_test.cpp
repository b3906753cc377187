/*
 * Checks the help file's path against one built from the running test binary's own location, which
 * needs Linux's /proc.
 */
#include "platform/installed_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tallybox {
namespace {

// Compared as text, so the ".." must stay unresolved: /a/bin/t gives
// /a/bin/../share/tallybox/TALLYBOX.HLP.
TEST(InstalledFiles, TheHelpFileIsInTheShareFolderBesideTheProgramsFolder) {
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(installed_help_file(), program.parent_path().string() + "/../share/tallybox/TALLYBOX.HLP");
}

}  // namespace
}  // namespace tallybox
