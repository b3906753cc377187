#pragma once
// The file system as the system sees it: whole files read, replaced,
// created and removed by name. src/platform/disk_files implements it on a
// folder of the disk; tests on a folder in memory.

#include <string>
#include <string_view>
#include <vector>

namespace tallybox {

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
    // The names of the files whose extension is ext, in directory order.
    virtual std::vector<std::string> list_files(std::string_view ext) = 0;
    // Creates a file of that name with the given bytes, all of them on the
    // disk before it returns; false, touching nothing, when a file of that
    // name already exists. A failure part-way leaves no file behind.
    virtual bool create_file(const std::string& name, std::string_view bytes) = 0;
    // Removes the file of that name; nothing when there is none.
    virtual void remove_file(const std::string& name) = 0;
    // What tells the file now under the name from any other that stood or
    // will stand there (a file written anew under it is another); empty
    // when there is none.
    virtual std::string identity(const std::string& name) = 0;
};

}  // namespace tallybox
