#pragma once
// The data files of the user's folder on disk.

#include <string>

#include "console/devices.h"

namespace tallybox {

class DiskFiles : public FileSystem {
public:
    // Files are looked up in folder (the current directory by default);
    // names that start with '/' are used as they are.
    explicit DiskFiles(std::string folder = ".");

    std::string read_file(const std::string& name) override;
    // Writes the new content beside the old file and renames it over the
    // old one, so that a failed write leaves the old content in place.
    void write_file(const std::string& name, std::string_view bytes) override;
    std::vector<std::string> list_files(std::string_view ext) override;
    // Never follows or replaces anything that stands under the name, not
    // even a dangling symbolic link.
    bool create_file(const std::string& name, std::string_view bytes) override;

private:
    // Where a name as the user typed it is on disk.
    std::string path_of(const std::string& name) const;

    std::string folder_;
};

}  // namespace tallybox
