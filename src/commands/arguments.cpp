#include "commands/arguments.h"

#include <string_view>

namespace tallybox {
namespace {

constexpr std::string_view kUsage = "usage: tallybox [--help | --version]";

constexpr std::string_view kHelp =
    "Tallybox-Quick Database: a single-user flat-file record database for the\n"
    "text terminal. Run it without arguments in a terminal of at least 80x25;\n"
    "everything else is asked on the screen. HELP at its command prompt shows\n"
    "the help file.\n"
    "\n"
    "Files (in the current directory):\n"
    "  NAME.TBX      a data file, written by SAVE and read at start-up (menu 2)\n"
    "  TALLYBOX.HLP  the help file (without one here, the installed copy)\n"
    "  RESCUE.TBX    unsaved records, kept current while the program runs;\n"
    "                SAVE, END and menu choice 0 remove it, any other ending\n"
    "                leaves it (where the current directory cannot take it:\n"
    "                $XDG_STATE_HOME/tallybox/)\n"
    "\n"
    "Environment:\n"
    "  TALLYBOX_PRINTER  where printer output goes: a file or device, or\n"
    "                    '|command' to hand each printout to a command\n"
    "                    (unset: /dev/lp0, else the CUPS default printer)\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See tallybox(1).\n";

}  // namespace

std::optional<int> answer_command_line(std::span<char* const> arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return std::nullopt;
    std::string_view first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "--version")) {
        if (first == "--help")
            out << kUsage << "\n\n" << kHelp;
        else
            out << "tallybox " << TALLYBOX_VERSION << '\n';
        // An answer that could not be written (a full disk, a closed pipe)
        // must not look like one that was.
        out.flush();
        return out ? 0 : kExitWriteFailed;
    }
    err << kUsage << '\n';
    return kExitUsage;
}

}  // namespace tallybox
