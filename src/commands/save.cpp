#include <string>

#include "commands/commands.h"
#include "commands/session.h"
#include "console/failure.h"
#include "console/text_file.h"
#include "storage/data_file.h"

namespace tallybox {

namespace {

void refuse(Session& s, std::string_view why) {
    s.console.beep();
    s.screen().text("** FILE NOT SAVED: " + std::string(why) + " **");
}

}  // namespace

void save_file(Session& s) {
    std::string name = data_file_name(s.keyboard().line_input("Enter FILENAME for FILE being SAVED "));
    FileSystem& files = s.console.files();
    try {
        // A double quote in line 1 would make the saved file unreadable.
        if (!has_name_part(name) || name.find('"') != std::string::npos) throw Failure(error::BadFileNumber);
        // Another run's unsaved records are all that file holds.
        if (s.rescue.held_by_another_run(name)) {
            refuse(s, "IN USE AS THE RESCUE FILE OF A RUNNING PROGRAM");
            return;
        }
        // The file replaced stays as the one before, whatever the new one holds.
        files.write_file_with_backup(name, data_file_bytes(s.store, name), backup_file_name(name));
    } catch (const Failure& failure) {
        refuse(s, error_message(failure.code));
        return;
    }
    s.store.file_name = name;
    s.store.unsaved = false;
    s.rescue.saved();
}

}  // namespace tallybox
