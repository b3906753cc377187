#include "storage/rescue.h"

#include <algorithm>

#include "console/failure.h"
#include "storage/data_file.h"

namespace tallybox {
namespace {

// RESCUE99 still fits the eight columns of a name in the file listing.
constexpr int kLastRescueNumber = 99;

std::string rescue_file_name(int number) {
    return "RESCUE" + (number == 0 ? std::string() : std::to_string(number)) + ".TBX";
}

// Whether a listed name is one that a run claims for its rescue file.
bool is_rescue_file_name(const std::string& name) {
    for (int number = 0; number <= kLastRescueNumber; ++number)
        if (name == rescue_file_name(number)) return true;
    return false;
}

// The widest notice line that leaves the screen's last column free, so
// that no line of the start-up screen wraps.
constexpr std::size_t kNoticeWidth = 79;

// The text, or its start and end with "..." between them where it is wider.
std::string fitted(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    const std::size_t head = (width - 3) / 3;
    return text.substr(0, head) + "..." + text.substr(text.size() - (width - 3 - head));
}

}  // namespace

RescueFile::RescueFile(FileSystem& here) { places_.push_back(Place{RescueFolder{&here, ""}, "", ""}); }

void RescueFile::add_state_folder(RescueFolder folder) {
    if (folder.files == nullptr) return;
    if (folder.shown_as.empty() || folder.shown_as.back() != '/') folder.shown_as += '/';
    places_.push_back(Place{std::move(folder), "", ""});
}

bool RescueFile::still_ours(Place& place) {
    if (place.name.empty()) return false;
    if (place.folder.files->identity(place.name) == place.identity) return true;
    place.name.clear();
    return false;
}

std::optional<std::string> RescueFile::write_at(Place& place, const Store& store) {
    FileSystem& files = *place.folder.files;
    std::string tried = place.name;
    try {
        // Line 1 names the rescue file itself, as a saved file names the
        // name it was saved under, so that a copy loads like a saved file.
        if (still_ours(place)) {
            files.write_file(place.name, data_file_bytes(store, place.name));
            place.identity = files.identity(place.name);
            return std::nullopt;
        }
        for (int number = 0; number <= kLastRescueNumber; ++number) {
            tried = rescue_file_name(number);
            if (files.create_file(tried, data_file_bytes(store, tried))) {
                place.name = tried;
                place.identity = files.identity(tried);
                return std::nullopt;
            }
        }
        return place.folder.shown_as + tried + ": " + std::string(error_message(error::FileAlreadyExists));
    } catch (const Failure& failure) {
        return place.folder.shown_as + tried + ": " + std::string(error_message(failure.code));
    }
}

void RescueFile::remove_at(Place& place) {
    if (!still_ours(place)) return;
    try {
        place.folder.files->remove_file(place.name);
    } catch (const Failure&) {
        // A folder that refuses the removal keeps an old complete copy,
        // which the next start names; nothing is lost by it.
    }
    place.name.clear();
}

void RescueFile::keep_current(const Store& store) {
    if (!store.unsaved) {
        // Nothing is left to keep. A SAVE under the rescue file's own name
        // made a new file of it, which is no longer this run's to remove.
        give_up();
        return;
    }
    // A file that another run's SAVE put in the rescue file's place holds
    // none of this run's work: it is written again, under a name of its own.
    if (holder_ && !still_ours(places_[*holder_])) {
        holder_.reset();
        tried_.reset();
    }
    // A change is written once; one that failed is tried again with the
    // next change, never at every key.
    if (tried_ == store.changes) return;
    tried_ = store.changes;
    // The place that holds the file is tried first, so that the file stays
    // where it is while that place takes it.
    std::vector<std::size_t> order;
    if (holder_) order.push_back(*holder_);
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (i != holder_) order.push_back(i);
    std::string reasons;
    for (std::size_t i : order) {
        if (auto reason = write_at(places_[i], store)) {
            reasons += (reasons.empty() ? "" : ", NOR TO ") + *reason;
            continue;
        }
        // An older copy elsewhere would only mislead the next start.
        for (std::size_t j = 0; j < places_.size(); ++j)
            if (j != i) remove_at(places_[j]);
        holder_ = i;
        failure_.clear();
        warned_ = false;
        return;
    }
    failure_ = reasons;
}

std::optional<std::string> RescueFile::warning(const Store& store) {
    keep_current(store);
    if (failure_.empty() || warned_) return std::nullopt;
    warned_ = true;
    return "UNSAVED RECORDS ARE NOT SAFE, NOT WRITTEN TO " + failure_;
}

std::optional<std::string> RescueFile::last_word(const Store& store) {
    if (!store.unsaved) return std::nullopt;
    // The last chance: a write that failed before is tried once more.
    if (!failure_.empty()) tried_.reset();
    keep_current(store);
    if (!failure_.empty() || !holder_) return "UNSAVED RECORDS COULD NOT BE WRITTEN TO " + failure_;
    const Place& place = places_[*holder_];
    return "UNSAVED RECORDS WRITTEN TO " + place.folder.shown_as + place.name;
}

void RescueFile::give_up() {
    for (Place& place : places_) remove_at(place);
    holder_.reset();
    tried_.reset();
    failure_.clear();
    warned_ = false;
}

std::vector<std::string> RescueFile::left_by_earlier_runs() {
    std::vector<std::string> lines;
    for (const Place& place : places_) {
        std::vector<std::string> found;
        try {
            for (std::string& name : place.folder.files->list_files("TBX"))
                if (is_rescue_file_name(name)) found.push_back(name);
        } catch (const Failure&) {
            continue;  // a folder that cannot be read holds nothing to load
        }
        if (found.empty()) continue;
        // The first by name, and how many more: a line each, so that the
        // start-up screen still fits the 25 rows.
        std::sort(found.begin(), found.end());
        const bool one = found.size() == 1;
        const std::string names =
            place.folder.shown_as + found.front() + (one ? "" : " and " + std::to_string(found.size() - 1) + " more");
        const std::string runs = one ? "an earlier run" : "earlier runs";
        if (place.folder.shown_as.empty()) {
            lines.push_back("  " + names + (one ? " holds" : " hold") + " unsaved records of " + runs + ": 2 loads " +
                            (one ? "it." : "each."));
            continue;
        }
        // The path on a line of its own; one too long for it is shortened in
        // the middle, so that no line wraps and the screen keeps its rows.
        lines.push_back("  Unsaved records of " + runs + ": copy to the current directory, then 2.");
        lines.push_back("  " + fitted(names, kNoticeWidth - 2));
    }
    return lines;
}

}  // namespace tallybox
