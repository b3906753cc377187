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

    std::string bytes;
    try {
        if (!has_name_part(name)) throw Failure(error::BadFileNumber);
        bytes = s.console.files().read_file(name);
    } catch (const Failure& failure) {
        if (failure.code == error::FileNotFound) screen.text("No file by that name: " + name);
        ask_retry(s);
        return false;
    }

    screen.text("FILE", Sep::Zone);
    screen.text("TITLE");
    DataFileReading reading = read_data_file(std::move(bytes));
    if (reading.header_read) {
        screen.text(reading.stored_name, Sep::Zone);
        screen.text(reading.store.file_title);
    }
    if (!reading.problem.empty()) {
        // Taken whole or not at all: a part of it saved under its name
        // would lose the rest.
        screen.text(reading.problem);
        screen.text("** tbxtool check " + name + " LISTS EVERY PROBLEM OF THE FILE **");
        ask_retry(s);
        return false;
    }
    for (const std::string& note : reading.notes) screen.text(note);

    s.store = std::move(reading.store);
    s.store.file_name = name;
    s.store.unsaved = false;
    s.rescue.loaded(name);
    return true;
}

}  // namespace

void load_file(Session& s) {
    while (!try_load(s)) {
    }
}

}  // namespace tallybox
