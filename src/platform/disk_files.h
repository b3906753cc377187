#pragma once
// The data files of the user's folder on disk.

#include <functional>
#include <memory>
#include <string>

#include "console/file_system.h"

namespace tallybox {

class DiskFiles : public FileSystem {
public:
    // The steps of replacing a file whole, after the new file is created.
    enum class Step { Write, Flush, Rename };
    // Asked before each step; an errno other than 0 makes the step fail
    // with it, as a full disk or a broken rename would.
    using StepFault = std::function<int(Step)>;

    // Whether a folder that does not exist is made when a file is written
    // in it (with the folders above it).
    enum class MissingFolder { Refuse, Create };

    // Files are looked up in folder (the current directory by default);
    // names that start with '/' are used as they are.
    explicit DiskFiles(std::string folder = ".", StepFault fault = {}, MissingFolder missing = MissingFolder::Refuse);

    // The largest file that is read: hundreds of times a full data file,
    // so that a huge or endless file is refused instead of filling memory.
    static constexpr std::size_t kReadLimit = 16 << 20;

    // Out of string space for a file beyond the read limit.
    std::string read_file(const std::string& name) override;
    // Writes the new content beside the old file and renames it over the
    // old one, so that a failed write leaves the old content in place.
    void write_file(const std::string& name, std::string_view bytes) override;
    // Like write_file, for a name under which nothing may stand yet: the
    // file appears under it only once complete. Fails with File already
    // exists, and never replaces a file made meanwhile.
    void write_new_file(const std::string& name, std::string_view bytes);
    // The backup is a second name for the old file (a hard link), else a
    // copy where the file system has no links.
    void write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) override;
    // The hold is a lock of the file's open description: it ends with the
    // process, however it ends. With create_only, never follows or
    // replaces anything that stands under the name, not even a dangling
    // symbolic link, and the file appears only once complete, even to a
    // SIGKILL part-way.
    std::unique_ptr<FileHold> write_held_file(const std::string& name, std::string_view bytes,
                                              bool create_only) override;
    bool held(const std::string& name) override;
    std::vector<std::string> list_files(std::string_view ext) override;
    void remove_file(const std::string& name) override;
    // Follows symbolic links.
    std::string file_stamp(const std::string& name) override;
    std::optional<DateTime> modified(const std::string& name) override;
    // A new file is written under a hidden name of fixed length, locked
    // while it is written; one that no process holds any more is left over.
    void remove_abandoned_temporaries() override;

private:
    // How put_file writes a file.
    struct Put {
        bool replace = true;    // an existing file may be replaced
        bool owner_only = false;  // mode 0600, whatever the umask
        bool hold = false;      // the written file stays locked
        const std::string* backup = nullptr;  // where a replaced file is kept
    };

    // Where a name as the user typed it is on disk.
    std::string path_of(const std::string& name) const;

    // The locked descriptor of the written file, when it is held.
    std::unique_ptr<FileHold> put_file(const std::string& name, std::string_view bytes, Put put);

    int fault(Step step) const { return fault_ ? fault_(step) : 0; }

    std::string folder_;
    StepFault fault_;
    MissingFolder missing_;
};

// The folder for rescue files that the current directory cannot take:
// $XDG_STATE_HOME/tallybox, by default ~/.local/state/tallybox; empty when
// neither variable gives an absolute path.
std::string state_folder();

}  // namespace tallybox
