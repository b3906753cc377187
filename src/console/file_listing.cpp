#include "console/file_listing.h"

namespace tallybox {

namespace {
// "FRIENDS .TBX": the name part in 8 columns, "." or a blank, the
// extension in 3. Longer parts are shown whole.
std::string listing_name(std::string_view name) {
    std::size_t dot = name.rfind('.');
    std::string_view part = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    std::string shown(part);
    if (shown.size() < 8) shown.resize(8, ' ');
    shown += dot == std::string_view::npos ? ' ' : '.';
    shown += ext;
    if (ext.size() < 3) shown.resize(shown.size() + 3 - ext.size(), ' ');
    return shown;
}
}  // namespace

void show_file_listing(Channel& screen, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // A text item: a long name that does not fit the rest of the line
        // starts the next one instead of being broken in two.
        screen.text(listing_name(name), Sep::Join);
        if (screen.column() + 13 < screen.width())
            screen.write_raw(" ");
        else
            screen.end_line();
    }
    if (screen.column() != 0) screen.end_line();
}

}  // namespace tallybox
