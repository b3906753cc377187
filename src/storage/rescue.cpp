#include "storage/rescue.h"

#include <algorithm>

#include "console/failure.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"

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

RescueFile::RescueFile(FileSystem& here) { places_.push_back(Place{RescueFolder{&here, ""}, "", "", nullptr}); }

void RescueFile::add_state_folder(RescueFolder folder) {
    if (folder.files == nullptr) return;
    if (folder.shown_as.empty() || folder.shown_as.back() != '/') folder.shown_as += '/';
    places_.push_back(Place{std::move(folder), "", "", nullptr});
}

bool RescueFile::still_ours(Place& place) {
    if (place.name.empty()) return false;
    if (place.folder.files->file_stamp(place.name) == place.stamp) return true;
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
            place.hold = files.write_held_file(place.name, data_file_bytes(store, place.name), false);
            place.stamp = files.file_stamp(place.name);
            return std::nullopt;
        }
        for (int number = 0; number <= kLastRescueNumber; ++number) {
            tried = rescue_file_name(number);
            if (auto hold = files.write_held_file(tried, data_file_bytes(store, tried), true)) {
                place.hold = std::move(hold);
                place.name = tried;
                place.stamp = files.file_stamp(tried);
                return std::nullopt;
            }
        }
        return place.folder.shown_as + tried + ": " + std::string(error_message(error::FileAlreadyExists));
    } catch (const Failure& failure) {
        return place.folder.shown_as + tried + ": " + std::string(error_message(failure.code));
    }
}

void RescueFile::remove_at(Place& place) {
    if (still_ours(place)) {
        try {
            place.folder.files->remove_file(place.name);
        } catch (const Failure&) {
            // A folder that refuses the removal keeps an old complete copy,
            // which the next start names; nothing is lost by it.
        }
    }
    place.name.clear();
    place.hold.reset();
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

bool RescueFile::held_by_another_run(const std::string& name) {
    Place& here = places_.front();
    if (name == here.name && still_ours(here)) return false;
    return here.folder.files->held(name);
}

void RescueFile::loaded(const std::string& name) {
    FileSystem& files = *places_.front().folder.files;
    const bool rescue = is_rescue_file_name(name);
    loaded_name_ = rescue ? name : std::string();
    loaded_stamp_ = rescue ? files.file_stamp(name) : std::string();
}

void RescueFile::saved() {
    if (loaded_name_.empty()) return;
    FileSystem& files = *places_.front().folder.files;
    // Written anew since (by the SAVE itself, or by another run), it holds
    // other records than those that were saved.
    if (files.file_stamp(loaded_name_) == loaded_stamp_ && !files.held(loaded_name_)) {
        try {
            files.remove_file(loaded_name_);
        } catch (const Failure&) {
            // It stays, complete, and the next start names it.
        }
    }
    loaded_name_.clear();
    loaded_stamp_.clear();
}

void RescueFile::remove_abandoned_temporaries() {
    for (Place& place : places_) place.folder.files->remove_abandoned_temporaries();
}

namespace {

// A rescue file found at start-up.
struct LeftFile {
    std::string shown;  // its name, with the folder's path outside the current directory
    bool here = true;
    bool in_use = false;
    std::optional<int> records;
    std::optional<DateTime> written;
};

std::string records_text(const LeftFile& file) {
    if (!file.records) return "unsaved records";
    return std::to_string(*file.records) + (*file.records == 1 ? " unsaved record" : " unsaved records");
}

std::string written_text(const LeftFile& file) {
    if (!file.written) return "";
    return ", written " + date_text(*file.written) + " " + time_text(*file.written).substr(0, 5);
}

// One notice line; a path too long for it is shortened in the middle, so
// that no line wraps and the screen keeps its rows.
std::string notice_line(const LeftFile& file) {
    if (file.in_use) return "  " + file.shown + " holds " + records_text(file) + " of a program running now.";
    if (file.here) return "  " + file.shown + " holds " + records_text(file) + written_text(file) + ": 2 loads it.";
    // Outside the current directory: shorter, for the path's sake.
    std::string rest = ": " + (file.records ? std::to_string(*file.records) + (*file.records == 1 ? " record" : " records")
                                            : std::string("records"));
    if (file.written) rest += " of " + date_text(*file.written) + " " + time_text(*file.written).substr(0, 5);
    rest += "; copy here";
    return "  " + fitted(file.shown, kNoticeWidth - 2 - rest.size()) + rest;
}

// The most rescue files named one to a line, so that the start-up screen
// still fits its rows.
constexpr std::size_t kNoticeLines = 3;

}  // namespace

std::vector<std::string> RescueFile::left_by_earlier_runs() {
    std::vector<LeftFile> found;
    for (const Place& place : places_) {
        FileSystem& files = *place.folder.files;
        std::vector<std::string> names;
        try {
            names = files.list_files("TBX");
        } catch (const Failure&) {
            continue;  // a folder that cannot be read holds nothing to load
        }
        for (const std::string& name : names) {
            if (!is_rescue_file_name(name)) continue;
            LeftFile file{place.folder.shown_as + name, place.folder.shown_as.empty(), files.held(name), {},
                          files.modified(name)};
            try {
                DataFileReading reading = read_data_file(files.read_file(name));
                if (!refused(reading.problems)) file.records = reading.store.record_count;
            } catch (const Failure&) {
                // Named all the same, without its count.
            }
            found.push_back(std::move(file));
        }
    }
    std::sort(found.begin(), found.end(), [](const LeftFile& a, const LeftFile& b) {
        if (a.written != b.written) return a.written > b.written;
        return a.shown < b.shown;
    });
    std::vector<std::string> lines;
    const std::size_t named = found.size() <= kNoticeLines ? found.size() : kNoticeLines - 1;
    for (std::size_t i = 0; i < named; ++i) lines.push_back(notice_line(found[i]));
    if (named < found.size())
        lines.push_back("  and " + std::to_string(found.size() - named) + " older files of unsaved records (RESCUE*.TBX).");
    return lines;
}

}  // namespace tallybox
