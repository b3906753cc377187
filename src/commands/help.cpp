#include <string>

#include "commands/commands.h"
#include "commands/session.h"
#include "commands/start_up.h"
#include "console/failure.h"
#include "console/text_file.h"

namespace tallybox {

namespace {

constexpr std::string_view kHelpFileName = "TALLYBOX.HLP";

// The help file of the current directory, or else the installed copy.
std::string help_file_bytes(Session& s) {
    FileSystem& files = s.console.files();
    try {
        return files.read_file(std::string(kHelpFileName));
    } catch (const Failure& failure) {
        if (failure.code != error::FileNotFound || s.installed_help_file.empty()) throw;
    }
    return files.read_file(s.installed_help_file);
}

}  // namespace

void show_help(Session& s) {
    Channel& screen = s.screen();
    screen.text("TALLYBOX " + std::string(kVersionLine));
    screen.text("VALID COMMANDS ARE:");
    screen.blank_line();
    std::string bytes;
    try {
        bytes = help_file_bytes(s);
    } catch (const Failure&) {
        screen.text("I'm sorry, but I can't find the file ``TALLYBOX.HLP'' in my");
        screen.text("current path.   Please SAVE your file, type END, and copy the");
        screen.text("above filename so I'll be able to find it.   Thanks!");
        return;
    }
    // The file is whole in memory: no read below can fail.
    TextFileReader help(std::move(bytes));
    while (!help.at_end()) screen.text(help.read_line());
}

}  // namespace tallybox
