// tbxtool on the real file system: names are taken from the current
// directory, as the program itself takes them.

#include <unistd.h>

#include <iostream>

#include "platform/locale_codeset.h"
#include "tool/tool.h"

int main(int argc, char** argv) {
    tallybox::DiskFiles files;
    tallybox::tool::Context io{std::cout, std::cerr, files,
                               {::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1,
                                tallybox::environment_is_utf8()}};
    int status = tallybox::tool::run_tool(tallybox::tool::Words(argv + 1, argv + argc), io);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tbxtool: standard output could not be written\n";
        return tallybox::tool::kCannotRun;
    }
    return status;
}
