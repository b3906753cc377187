#pragma once
// The rescue file: work that no SAVE has written is kept in a data file of
// its own while the program runs, so that whatever ends the run (a fatal
// error, Ctrl+C, a signal, SIGKILL, a power cut) loses at most the line
// being typed. It goes to the current directory, else to the state folder.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/file_system.h"
#include "records/store.h"

namespace tallybox {

// Where a rescue file can go: a folder, and how the user is told about a
// file in it (empty for the current directory, else the folder's path
// with its trailing '/').
struct RescueFolder {
    FileSystem* files = nullptr;
    std::string shown_as;
};

class RescueFile {
public:
    // The current directory, the one place there is until a state folder
    // is added.
    explicit RescueFile(FileSystem& here);

    // A second place, for when the current directory cannot take the file;
    // none when its files are missing.
    void add_state_folder(RescueFolder folder);

    // Brings the rescue file up to date with the store: writes the whole
    // store (replacing the file whole) when it changed since the last
    // write, and removes the file when nothing is unsaved any more. The
    // first write claims a name no file has taken: RESCUE.TBX, else
    // RESCUE1.TBX ... RESCUE99.TBX. The file is its owner's alone to
    // read, and held while the run lasts, so that other runs know it for
    // the rescue file of a running program. Never throws: a failure is
    // kept for warning() and the write is tried again at the next change.
    void keep_current(const Store& store);

    // Whether the file under name in the current directory is the rescue
    // file of a running program other than this one: not to be replaced.
    bool held_by_another_run(const std::string& name);

    // The store now holds the file of that name in the current directory;
    // when it is a rescue file, a SAVE makes it needless.
    void loaded(const std::string& name);
    // After a SAVE: the rescue file that the records were loaded from is
    // removed, as it is, when no run holds it; its records are saved.
    void saved();

    // The line that says unsaved records are not safe and why: once after
    // a failed write, and again only after a write has succeeded since.
    // Brings the file up to date first.
    std::optional<std::string> warning(const Store& store);

    // At an ending that leaves the program a last word: the store written
    // if it still needs to be, and the one line that tells the user where
    // it is, or why it could not be kept; nothing when nothing is unsaved.
    std::optional<std::string> last_word(const Store& store);

    // END and menu choice 0: the unsaved work is given up with its file.
    void give_up();

    // The notice lines about rescue files in the current directory or the
    // state folder, newest first: each with its records and when it was
    // written, or as in use by a running program; at most three lines.
    std::vector<std::string> left_by_earlier_runs();

    // Removes what writes of earlier runs left part-way in both places.
    void remove_abandoned_temporaries();

private:
    struct Place {
        RescueFolder folder;
        std::string name;  // the claimed name, empty until claimed
        // The file this run wrote there last: a file that took its place
        // since (another run's SAVE under the name) is never touched.
        std::string stamp;
        std::unique_ptr<FileHold> hold;
    };

    // Whether the file under the place's claimed name is still the one this
    // run wrote; the claim is given up when it is not.
    bool still_ours(Place& place);

    // Writes bytes of the store under the place's claimed name, claiming
    // one first; the reason when that fails.
    std::optional<std::string> write_at(Place& place, const Store& store);
    void remove_at(Place& place);

    std::vector<Place> places_;
    // The place of the file written last, and the store's change count
    // when a write was last tried.
    std::optional<std::size_t> holder_;
    std::optional<unsigned long> tried_;
    // Why the last write failed; empty after a success.
    std::string failure_;
    bool warned_ = false;
    // The rescue file of an earlier run that the records came from, as it
    // was loaded; empty when they came from no rescue file.
    std::string loaded_name_, loaded_stamp_;
};

}  // namespace tallybox
