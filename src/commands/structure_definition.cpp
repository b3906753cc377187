/*
 * Builds the field table of a new file from typed name and type pairs. define_structure fills the
 * slots from 1 upwards and marks an early end with "STOP0"; show_field_list then reads the table
 * back, lists it and derives the field count from that mark. The count is therefore not valid
 * until the list has been shown.
 */
#include "commands/structure_definition.h"

#include <cstdint>
#include <string>

#include "commands/session.h"
#include "console/number_text.h"

namespace tallybox {

namespace {

constexpr int kNewFieldNameWidth = 10;

struct FieldEntry {
    std::string name;
    std::string type;
};

// Asks for one field until the entry ends the definition (an empty name) or
// gives a usable name and the type "A" or "N".
FieldEntry ask_field(Session& s) {
    for (;;) {
        auto items = s.keyboard().item_input("", {ItemType::Text, ItemType::Text});
        FieldEntry entry{std::get<std::string>(items[0]), std::get<std::string>(items[1])};
        // Tested before the type, so an empty name ends the definition whatever type came with it.
        if (entry.name.empty()) return entry;
        if (entry.name.find_first_of(kUnsaveableCharacters) != std::string::npos) {
            s.console.beep();
            s.screen().text("~ AND \" ARE NOT ALLOWED IN A FIELD NAME; TRY AGAIN");
            continue;
        }
        // The comparison is exact: a lower-case "a" or "n" is refused and the field asked again.
        if (entry.type == "A" || entry.type == "N") return entry;
        s.console.beep();
        s.screen().text("ILLEGAL TYPE ENTRY; TRY AGAIN");
    }
}

// The name cut or padded to the field-name width, ",", the type letter.
// Leading blanks (possible only inside quotes) are dropped first, so the
// name keeps its width and the type letter its place.
std::string field_definition(std::string name, const std::string& type, int width) {
    // With width 10, "COST" and "N" give "COST", six blanks and ",N", so the type letter sits at
    // index 11, width plus 1, where SUM looks for it. A name of blanks only becomes ten blanks.
    std::size_t first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    name.resize(static_cast<std::size_t>(width), ' ');
    return name + "," + type;
}

void show_field_list(Session& s) {
    Store& store = s.store;
    Channel& screen = s.screen();
    s.console.clear_screen();
    screen.text("STRUCTURE DEFINITION COMPLETE");
    screen.text("FIELDS ARE");
    screen.blank_line();
    // Stands when every slot holds a field, since no end mark is written then; a mark in slot 4
    // gives a count of 3.
    store.field_count = kMaxFields;
    for (int i = 1; i <= kMaxFields; ++i) {
        const std::string& definition = store.field_definitions[static_cast<std::size_t>(i)];
        if (definition.starts_with("STOP")) {
            store.field_count = i - 1;
            break;
        }
        screen.number(static_cast<std::int16_t>(i), Sep::Join);
        screen.text(" : ", Sep::Join);
        screen.text(definition);
    }
}

}  // namespace

void define_structure(Session& s) {
    Store& store = s.store;
    Channel& screen = s.screen();
    Keyboard& keyboard = s.keyboard();
    store.record_count = 0;
    s.console.clear_screen();
    store.file_title = keyboard.input_text("Enter TITLE OF FILE");
    store.field_name_width = kNewFieldNameWidth;
    // F10 types a comma and Enter, which reads as an empty name and an empty type and so ends the
    // loop below.
    keyboard.set_function_key(10, ",\r");
    screen.text("DEFINE FILE STRUCTURE; ENTER FIELD NAME, TYPE  (A) OR (N)");
    screen.text(" A - ALPHA-NUMERIC; N - NUMERIC ONLY FIELD.");
    screen.text("    FOR EXAMPLE:    ADDRESS,A    or    COST,N");
    screen.text("PRESS <F10> WHEN YOU ARE FINISHED.");
    store.field_definitions[0] = "EMPTY";

    for (int i = 1; i <= kMaxFields; ++i) {
        screen.text(two_column_number(i) + ". ", Sep::Join);
        FieldEntry entry = ask_field(s);
        if (entry.name.empty()) {
            store.field_definitions[static_cast<std::size_t>(i)] = "STOP0";
            break;
        }
        store.field_definitions[static_cast<std::size_t>(i)] =
            field_definition(entry.name, entry.type, store.field_name_width);
    }

    show_field_list(s);
    // F1 and F2 still type the menu digits until they are emptied here.
    keyboard.set_function_key(1, "");
    keyboard.set_function_key(2, "");
    screen.blank_line();
}

}  // namespace tallybox
