#include <algorithm>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/session.h"
#include "console/failure.h"
#include "console/file_listing.h"
#include "console/text_file.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"

namespace tallybox {

namespace {

const std::string kDashes(17, '-');

// The data files of the current directory between two dash lines, sorted
// so that the listing reads the same every time.
void show_data_files(Session& s) {
    Channel& screen = s.screen();
    screen.text(kDashes);
    std::vector<std::string> names;
    try {
        names = s.console.files().list_files(kDataExtension);
    } catch (const Failure&) {
        names.clear();
    }
    std::sort(names.begin(), names.end());
    if (names.empty())
        screen.text("!!! NO FILES OF *.TBX EXIST IN CURRENT DRIVE/DIRECTORY !!!");
    else
        show_file_listing(screen, names);
    screen.text(kDashes);
    screen.text("LOAD FROM DISK");
}

// The retry question: true for R, program end for A; any other key is
// shown on a line of its own and the question asked again.
void ask_retry(Session& s) {
    Channel& screen = s.screen();
    for (;;) {
        screen.text("(R)-retry OR (A)-abort? ");
        unsigned char key = s.keyboard().key_input();
        if (key == 'R') return;
        if (key == 'A') throw ProgramEnd{};
        screen.text(key >= ' ' ? std::string(1, static_cast<char>(key)) : std::string());
    }
}

// The file of that name in the current directory, as the load reads it:
// FileNotFound for none, other failures for what cannot be read.
DataFileReading read_named(Session& s, const std::string& name) {
    if (!has_name_part(name)) throw Failure(error::BadFileNumber);
    return read_data_file(s.console.files().read_file(name));
}

// Why a file could not be read: that none has the name, or that it is too
// large to be read whole (far more than the records that fit); other
// failures to open a file say nothing, the retry question alone follows.
void tell_unread(Session& s, const std::string& name, const Failure& failure) {
    if (failure.code == error::FileNotFound) s.screen().text("No file by that name: " + name);
    if (failure.code == error::OutOfStringSpace) s.screen().text("** TOO LARGE TO LOAD: " + name + " **");
}

// The file taken into the store, after the lines that tell of it; false,
// after the line that tells why, when it is refused.
bool take_file(Session& s, const std::string& name, DataFileReading reading) {
    Channel& screen = s.screen();
    screen.text("FILE", Sep::Zone);
    screen.text("TITLE");
    if (reading.header_read) {
        screen.text(reading.stored_name, Sep::Zone);
        screen.text(reading.store.file_title);
    }
    if (!reading.problem.empty()) {
        // Taken whole or not at all: a part of it saved under its name
        // would lose the rest.
        screen.text(reading.problem);
        screen.text("** tbxtool check " + name + " LISTS EVERY PROBLEM OF THE FILE **");
        return false;
    }
    for (const std::string& note : reading.notes) screen.text(note);

    s.store = std::move(reading.store);
    s.store.file_name = name;
    s.store.unsaved = false;
    s.rescue.loaded(name);
    return true;
}

// Reads and takes the file of that name; false, the retry question
// answered, when it cannot be read or is refused.
bool load_named(Session& s, const std::string& name) {
    DataFileReading reading;
    try {
        reading = read_named(s, name);
    } catch (const Failure& failure) {
        tell_unread(s, name, failure);
        ask_retry(s);
        return false;
    }
    if (take_file(s, name, std::move(reading))) return true;
    ask_retry(s);
    return false;
}

// One attempt: false when the user chose to try again.
bool try_load(Session& s) {
    Channel& screen = s.screen();
    s.console.clear_screen();
    s.keyboard().set_function_key(1, "");
    s.keyboard().set_function_key(2, "");
    show_data_files(s);

    std::string typed = s.keyboard().line_input("ENTER FILE NAME FOR INPUT: ");
    std::string name = data_file_name(typed);
    if (extension_assumed(typed)) screen.text("AN EXTENSION OF `.TBX' IS ASSUMED");
    name = listed_name(s.console.files(), name);

    return load_named(s, name);
}

}  // namespace

void load_file(Session& s) {
    while (!try_load(s)) {
    }
}

std::string listed_name(FileSystem& files, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || !files.file_stamp(name).empty()) return name;
    try {
        // Listed by the extension, letter case aside: the one whose name
        // part is the same and whose extension is as long.
        std::vector<std::string> listed = files.list_files(name.substr(dot + 1));
        std::sort(listed.begin(), listed.end());
        for (const std::string& candidate : listed)
            if (candidate.size() == name.size() && candidate.compare(0, dot + 1, name, 0, dot + 1) == 0)
                return candidate;
    } catch (const Failure&) {
        // A folder that cannot be listed has no other name to offer.
    }
    return name;
}

void load_given_file(Session& s, const std::string& name) {
    s.console.clear_screen();
    // It was there when the program started: what is wrong now is said as
    // for a name typed, and the load asks for another.
    if (!load_named(s, name)) load_file(s);
}

}  // namespace tallybox
