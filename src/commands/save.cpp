#include <string>

#include "commands/commands.h"
#include "commands/session.h"
#include "console/failure.h"
#include "console/text_file.h"
#include "storage/data_file.h"

namespace tallybox {

void save_file(Session& s) {
    std::string name = data_file_name(s.keyboard().line_input("Enter FILENAME for FILE being SAVED "));
    try {
        // A double quote in line 1 would make the saved file unreadable.
        if (!has_name_part(name) || name.find('"') != std::string::npos) throw Failure(error::BadFileNumber);
        s.console.files().write_file(name, data_file_bytes(s.store, name));
    } catch (const Failure& failure) {
        s.console.beep();
        s.screen().text("** FILE NOT SAVED: " + std::string(error_message(failure.code)) + " **");
        return;
    }
    s.store.file_name = name;
    s.store.unsaved = false;
}

}  // namespace tallybox
