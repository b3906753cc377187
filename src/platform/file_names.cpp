#include "platform/file_names.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "console/failure.h"
#include "platform/cp437.h"
#include "platform/locale_codeset.h"

namespace tallybox {

namespace {

// A conversion between two character sets of iconv, closed when done.
class Conversion {
public:
    Conversion(const std::string& to, const std::string& from) : cd_(::iconv_open(to.c_str(), from.c_str())) {}
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    ~Conversion() {
        if (ok()) ::iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of in as it can; stops at a byte it cannot take and
    // leaves in there. False at such a byte.
    bool convert(std::string_view& in, std::string& out) {
        char buffer[256];
        while (!in.empty()) {
            char* from = const_cast<char*>(in.data());
            std::size_t left = in.size();
            char* to = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t done = ::iconv(cd_, &from, &left, &to, &room);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            in.remove_prefix(in.size() - left);
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

// The UTF-8 text as the code page's bytes, "?" for what it lacks and for
// each byte that starts no character.
std::string cp437_of_utf8(std::string_view text) {
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        std::optional<char32_t> ch = cp437::next_utf8(text, pos);
        if (!ch) pos = start + 1;
        const std::optional<unsigned char> byte = ch ? cp437::from_unicode(*ch) : std::nullopt;
        shown.push_back(byte && *byte >= 32 ? static_cast<char>(*byte) : '?');
    }
    return shown;
}

// Printable ASCII, the same bytes in the code page and in any encoding a
// locale names; the names of most folders are no more.
bool ascii(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) - 32u < 95u; });
}

}  // namespace

FileNameCodec FileNameCodec::of_locale() {
    std::string codeset = environment_codeset();
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset.empty()) codeset = "UTF-8";
    return FileNameCodec(codeset);
}

FileNameCodec::FileNameCodec(std::string codeset) : codeset_(std::move(codeset)) {}

bool FileNameCodec::utf8() const { return names_utf8(codeset_); }

std::optional<std::string> FileNameCodec::to_disk(std::string_view shown) const {
    if (ascii(shown)) return std::string(shown);
    std::string text;
    for (unsigned char byte : shown) cp437::append_utf8(text, byte < 32 ? byte : cp437::to_unicode(byte));
    if (utf8()) return text;
    Conversion conversion(codeset_, "UTF-8");
    std::string bytes;
    std::string_view in = text;
    if (!conversion.ok() || !conversion.convert(in, bytes)) return std::nullopt;
    return bytes;
}

std::string FileNameCodec::from_disk(std::string_view on_disk) const {
    if (ascii(on_disk)) return std::string(on_disk);
    return cp437_of_utf8(utf8_of(on_disk));
}

std::string FileNameCodec::utf8_of(std::string_view on_disk) const {
    std::string text;
    if (!utf8()) {
        Conversion conversion("UTF-8", codeset_);
        if (conversion.ok()) {
            while (!conversion.convert(on_disk, text)) {
                text.push_back('?');
                on_disk.remove_prefix(1);
            }
            return text;
        }
    }
    for (std::size_t pos = 0; pos < on_disk.size();) {
        const std::size_t start = pos;
        if (cp437::next_utf8(on_disk, pos)) {
            text.append(on_disk.substr(start, pos - start));
        } else {
            text.push_back('?');
            pos = start + 1;
        }
    }
    return text;
}

std::optional<std::string> LocaleFileNames::disk_name(const std::string& name) const {
    if (auto it = remembered_.find(name); it != remembered_.end()) return it->second;
    return codec_.to_disk(name);
}

std::string LocaleFileNames::on_disk(const std::string& name) const {
    std::optional<std::string> bytes = disk_name(name);
    if (!bytes) throw Failure(error::BadFileNumber, EILSEQ);
    return *bytes;
}

std::string LocaleFileNames::read_file(const std::string& name) { return files_.read_file(on_disk(name)); }

void LocaleFileNames::write_file(const std::string& name, std::string_view bytes) {
    files_.write_file(on_disk(name), bytes);
}

void LocaleFileNames::write_file_with_backup(const std::string& name, std::string_view bytes,
                                             const std::string& backup) {
    const std::string disk_name = on_disk(name);
    // The backup of a file reached under a name shown with "?" keeps the
    // file's own name on the disk, with the backup's extension.
    const std::size_t stem = name.rfind('.') == std::string::npos ? name.size() : name.rfind('.');
    if (remembered_.contains(name) && !remembered_.contains(backup) && backup.compare(0, stem, name, 0, stem) == 0) {
        const std::size_t disk_stem = disk_name.rfind('.') == std::string::npos ? disk_name.size() : disk_name.rfind('.');
        files_.write_file_with_backup(disk_name, bytes, disk_name.substr(0, disk_stem) + on_disk(backup.substr(stem)));
        return;
    }
    files_.write_file_with_backup(disk_name, bytes, on_disk(backup));
}

std::unique_ptr<FileHold> LocaleFileNames::write_held_file(const std::string& name, std::string_view bytes,
                                                           bool create_only) {
    return files_.write_held_file(on_disk(name), bytes, create_only);
}

bool LocaleFileNames::held(const std::string& name) {
    const std::optional<std::string> disk = disk_name(name);
    return disk ? files_.held(*disk) : false;
}

std::vector<std::string> LocaleFileNames::list_files(std::string_view ext) {
    const std::vector<std::string> names = files_.list_files(ext);
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(codec_.from_disk(name));
    // A file whose name is its own shown name ("?.TBX") keeps it, so that
    // SAVE under it never replaces another that only shows alike; of the
    // others that show alike, the first keeps it.
    std::set<std::string> own;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (codec_.to_disk(shown[i]) == names[i]) own.insert(shown[i]);
    for (const std::string& name : own) remembered_.erase(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!own.contains(shown[i])) remembered_.emplace(shown[i], names[i]);
    return shown;
}

void LocaleFileNames::remove_file(const std::string& name) { files_.remove_file(on_disk(name)); }

std::string LocaleFileNames::file_stamp(const std::string& name) {
    const std::optional<std::string> disk = disk_name(name);
    return disk ? files_.file_stamp(*disk) : std::string();
}

std::optional<DateTime> LocaleFileNames::modified(const std::string& name) {
    const std::optional<std::string> disk = disk_name(name);
    return disk ? files_.modified(*disk) : std::nullopt;
}

void LocaleFileNames::remove_abandoned_temporaries() { files_.remove_abandoned_temporaries(); }

}  // namespace tallybox
