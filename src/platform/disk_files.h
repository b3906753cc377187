#pragma once
// The data files of the user's folder on disk.

#include <functional>
#include <string>

#include "console/devices.h"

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
    std::vector<std::string> list_files(std::string_view ext) override;
    // The same as write_new_file: never follows or replaces anything that
    // stands under the name, not even a dangling symbolic link, and the
    // file appears only once complete, even to a SIGKILL part-way.
    bool create_file(const std::string& name, std::string_view bytes) override;
    void remove_file(const std::string& name) override;
    // Follows symbolic links.
    std::string identity(const std::string& name) override;

private:
    // Where a name as the user typed it is on disk.
    std::string path_of(const std::string& name) const;

    void put_file(const std::string& name, std::string_view bytes, bool replace);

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
