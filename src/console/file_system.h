#pragma once
// The file system as the system sees it: whole files read, replaced,
// created and removed by name. src/platform/disk_files implements it on a
// folder of the disk; tests on a folder in memory.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/date_time.h"

namespace tallybox {

// A file this run holds while it works on it: until the hold is dropped
// (or the run ends, however it ends), every run sees the file as held.
class FileHold {
public:
    virtual ~FileHold() = default;
};

// The current directory. Names are used as the user typed them.
// Failures are thrown as Failure with the error codes of the error table.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The whole content of a file; throws Failure 53 when it does not exist.
    virtual std::string read_file(const std::string& name) = 0;
    // Replaces the file whole with the given bytes: they go to a new file
    // beside it, which takes the old one's place only once all of it is on
    // the disk. When any step fails the old file stays exactly as it was
    // and nothing else is left behind.
    virtual void write_file(const std::string& name, std::string_view bytes) = 0;
    // The same, where a file stands under the name already: once the new
    // one is complete, the old one is kept under backup, which it replaces
    // in one step, so that backup always holds one whole file.
    virtual void write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) = 0;
    // Writes the file whole as write_file does, readable by its owner
    // alone, and holds it for this run. With create_only, only where no
    // file stands under the name yet: nothing, touching nothing, when one
    // does. A failure part-way leaves no file behind.
    virtual std::unique_ptr<FileHold> write_held_file(const std::string& name, std::string_view bytes,
                                                      bool create_only) = 0;
    // Whether a run holds the file under the name, this one included.
    virtual bool held(const std::string& name) = 0;
    // The names of the files whose extension is ext, letter case aside, in
    // directory order.
    virtual std::vector<std::string> list_files(std::string_view ext) = 0;
    // Removes the file of that name; nothing when there is none.
    virtual void remove_file(const std::string& name) = 0;
    // What tells the file now under the name from any other that stood or
    // will stand there (a file written anew under it is another); empty
    // when there is none.
    virtual std::string file_stamp(const std::string& name) = 0;
    // When the file under the name was last written, by the local clock.
    virtual std::optional<DateTime> modified(const std::string& name) = 0;
    // Removes what writes of runs that ended part-way left behind: the
    // new files that never took an old one's place.
    virtual void remove_abandoned_temporaries() = 0;
};

}  // namespace tallybox
