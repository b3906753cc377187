#pragma once
// File names as the program holds them (the code page's bytes, as typed at
// SAVE and LOAD and as shown on the screen) and as the file system holds
// them (the locale's encoding, UTF-8 on every current system), and a file
// system that speaks the first over one that speaks the second.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.h"

namespace tallybox {

class FileNameCodec {
public:
    // The encoding of file names in the locale the environment names: its
    // character set, or UTF-8 where that is plain ASCII (the C locale says
    // nothing of names beyond ASCII, and the system's names are UTF-8).
    static FileNameCodec of_locale();
    explicit FileNameCodec(std::string codeset);

    // The bytes of the name on the disk; nothing where a character of it
    // has none in the encoding.
    std::optional<std::string> to_disk(std::string_view shown) const;
    // The name as the program shows it: "?" for each character the code
    // page lacks and for each byte that is not valid in the encoding.
    std::string from_disk(std::string_view on_disk) const;
    // The name as UTF-8 text, for output that must be UTF-8: "?" for each
    // byte that is not valid in the encoding.
    std::string utf8_of(std::string_view on_disk) const;

private:
    bool utf8() const;
    std::string codeset_;
};

// A file system whose names are the code page's, over one whose names are
// the locale's. A name listed or given that cannot be shown whole (one
// with "?" for what it holds) is remembered, so that the name as shown
// still reaches the file.
class LocaleFileNames : public FileSystem {
public:
    LocaleFileNames(FileSystem& files, FileNameCodec codec) : files_(files), codec_(std::move(codec)) {}

    // The shown name stands for the file of that name on the disk.
    void remember(const std::string& shown, const std::string& on_disk) { remembered_[shown] = on_disk; }
    const FileNameCodec& codec() const { return codec_; }

    std::string read_file(const std::string& name) override;
    void write_file(const std::string& name, std::string_view bytes) override;
    void write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) override;
    std::unique_ptr<FileHold> write_held_file(const std::string& name, std::string_view bytes,
                                              bool create_only) override;
    bool held(const std::string& name) override;
    std::vector<std::string> list_files(std::string_view ext) override;
    void remove_file(const std::string& name) override;
    std::string file_stamp(const std::string& name) override;
    std::optional<DateTime> modified(const std::string& name) override;
    void remove_abandoned_temporaries() override;

private:
    // The name on the disk: the one remembered for it, else its conversion;
    // nothing for a name that has no form on the disk.
    std::optional<std::string> disk_name(const std::string& name) const;
    // The same, where a name without one is bad file number.
    std::string on_disk(const std::string& name) const;

    FileSystem& files_;
    FileNameCodec codec_;
    std::map<std::string, std::string> remembered_;
};

}  // namespace tallybox
