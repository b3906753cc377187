#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "console/failure.h"
#include "console/text_file.h"
#include "platform/write_all.h"

namespace tallybox {
namespace {

// The error code for a failed open, read or write of a data file.
int error_for(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT: return error::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return error::PermissionDenied;
        default: return error::PathFileAccessError;
    }
}

// A failure of a system call, with the errno it left.
Failure system_failure(int err, SourceLine loc = SourceLine::current()) {
    return Failure(err == ENOENT ? error::FileNotFound : error_for(err), err, loc);
}

// Throws Bad file number for a name without a name part (".TBX", "", "DIR/"),
// with what the system says of the path: "DIR/" is a folder or no file.
void check_name(const std::string& name, const std::string& path) {
    if (name.find('\0') != std::string::npos) throw Failure(error::PathFileAccessError, EINVAL);
    if (has_name_part(name)) return;
    struct stat st;
    int err = ::stat(path.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    throw Failure(error::BadFileNumber, err);
}

// The extension of a file name: what follows the last '.', empty without one.
std::string_view extension_of(std::string_view name) {
    auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// Whether two extensions are the same but for the case of their letters.
bool same_letters(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    // Closes now and reports the error of close (delayed write errors).
    int reset() {
        int err = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) err = errno;
        fd_ = -1;
        return err;
    }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A written file held by the lock of its open description.
class LockedFile : public FileHold {
public:
    explicit LockedFile(int fd) : fd_(fd) {}

private:
    Fd fd_;
};

// A lock of the whole file.
struct flock whole_file(short type) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

mode_t umask_now() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// New files are written under ".tallybox-" and eight letters or digits,
// then ".tmp": a hidden name of fixed length, whatever the file's name.
constexpr std::string_view kTemporaryStart = ".tallybox-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryLetters = 8;

bool is_temporary_name(std::string_view name) {
    if (name.size() != kTemporaryStart.size() + kTemporaryLetters + kTemporaryEnd.size() ||
        !name.starts_with(kTemporaryStart) || !name.ends_with(kTemporaryEnd))
        return false;
    for (char c : name.substr(kTemporaryStart.size(), kTemporaryLetters))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// A name no other write is likely to have taken; creating it exclusively
// makes sure.
std::string temporary_name() {
    static std::uint64_t drawn = 0;
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
                      static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (++drawn * 0xBF58476D1CE4E5B9ULL);
    // Mixed so that close seeds give unlike names.
    x = (x ^ (x >> 31)) * 0x94D049BB133111EBULL;
    x ^= x >> 29;
    std::string name(kTemporaryStart);
    for (std::size_t i = 0; i < kTemporaryLetters; ++i, x /= 36) name += "abcdefghijklmnopqrstuvwxyz0123456789"[x % 36];
    return name + std::string(kTemporaryEnd);
}

// The folder part of a path, with its trailing '/'; "./" for none.
std::string folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Makes the folder and the missing ones above it, each its owner's alone
// whatever the umask: they are made to hold unsaved records.
void make_private_folders(const std::string& folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) == 0)
            ::chmod(part.c_str(), 0700);
        else if (errno != EEXIST)
            throw Failure(error_for(errno), errno);
        if (end == std::string::npos) return;
    }
}

// Creates a new file of a temporary name in dir, locked while it is
// written, and names it in temp. Where dir is missing and
// folder_to_make is given, that folder is made first.
int open_temporary(const std::string& dir, const std::string& folder_to_make, std::string& temp) {
    for (int attempt = 0;; ++attempt) {
        temp = dir + temporary_name();
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == ENOENT && attempt == 0 && !folder_to_make.empty()) {
            make_private_folders(folder_to_make);
            continue;
        }
        if (fd < 0 && errno == EEXIST && attempt < 100) continue;
        if (fd < 0) throw Failure(error_for(errno), errno);
        Fd file(fd);
        struct flock lock = whole_file(F_WRLCK);
        struct stat st;
        while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0)
            if (errno != EINTR) throw Failure(error_for(errno), errno);
        // Removed as left over in the moment before it was locked: another.
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return file.release();
    }
}

// Flushes a file's content to the disk; returns 0 or the errno of the failure.
int fsync_all(int fd);

// The file at path under a second, temporary name (a hard link, else a
// copy where the file system has no links), which becomes its backup once
// the new file has taken its place; dropped again if that never happens.
class Backup {
public:
    Backup(const std::string& path, const std::string& backup) : backup_(backup) {
        // Refused at once, while the old file still has its name: a folder
        // or a device could never take the backup's place.
        struct stat there;
        if (::lstat(backup.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
            err_ = S_ISDIR(there.st_mode) ? EISDIR : EEXIST;
            return;
        }
        old_.emplace(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat st;
        if (old_->get() < 0 || ::fstat(old_->get(), &st) != 0) {
            err_ = errno;
            return;
        }
        // Locked while its second name is a temporary one, so that no run
        // starting meanwhile takes that name for one left over.
        struct flock lock = whole_file(F_RDLCK);
        ::fcntl(old_->get(), F_OFD_SETLK, &lock);
        err_ = EEXIST;
        for (int attempt = 0; err_ == EEXIST && attempt < 100; ++attempt) {
            temp_ = folder_of(backup) + temporary_name();
            err_ = ::link(path.c_str(), temp_.c_str()) == 0 ? 0 : errno;
        }
        if (err_ != 0 && err_ != EEXIST) copy(st);
    }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    ~Backup() {
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }

    int error() const { return err_; }

    // The temporary name becomes the backup's, in one step.
    int take_place() {
        if (::rename(temp_.c_str(), backup_.c_str()) != 0) return errno;
        // Already a name of the same file, the backup leaves the rename
        // nothing to do, and the temporary name standing.
        struct stat left;
        if (::lstat(temp_.c_str(), &left) != 0) temp_.clear();
        return 0;
    }

private:
    void copy(const struct stat& st) {
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        if (::pread(old_->get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            err_ = EIO;
            return;
        }
        try {
            Fd copy(open_temporary(folder_of(backup_), {}, temp_));
            err_ = write_all(copy.get(), bytes);
            if (err_ == 0) ::fchmod(copy.get(), st.st_mode & 07777);
            if (err_ == 0) err_ = fsync_all(copy.get());
        } catch (const Failure& failure) {
            temp_.clear();
            err_ = failure.system_error != 0 ? failure.system_error : EIO;
        }
    }

    std::string backup_, temp_;
    std::optional<Fd> old_;
    int err_ = 0;
};

// Flushes a file's content to the disk; returns 0 or the errno of the failure.
int fsync_all(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// Makes a new entry in the folder of path reach the disk with the folder.
void sync_folder_of(const std::string& path) {
    Fd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
}

// The file a name stands for: the target of a symbolic link, so that
// replacing a linked file keeps the link.
std::string resolved(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

}  // namespace

DiskFiles::DiskFiles(std::string folder, StepFault fault, MissingFolder missing)
    : folder_(folder.empty() ? "." : std::move(folder)), fault_(std::move(fault)), missing_(missing) {}

std::string DiskFiles::path_of(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return folder_ + "/" + name;
}

std::string DiskFiles::read_file(const std::string& name) {
    std::string path = path_of(name);
    check_name(name, path);
    // Non-blocking, so that a FIFO or device under a data file's name is
    // refused instead of hanging the program.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw system_failure(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw system_failure(errno);
    if (!S_ISREG(st.st_mode)) throw Failure(error::PathFileAccessError, S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (static_cast<std::size_t>(st.st_size) > kReadLimit) throw Failure(error::OutOfStringSpace, EFBIG);
    // Read straight into the string, with room for one byte more than the
    // size: a read that fills it has found that the file grew meanwhile.
    std::string content(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) content.resize(content.size() * 2);
        ssize_t n = ::read(fd.get(), content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Failure(error::PathFileAccessError, errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        // A file that grows while it is read is held to the limit too.
        if (got > kReadLimit) throw Failure(error::OutOfStringSpace, EFBIG);
    }
    content.resize(got);
    return content;
}

void DiskFiles::write_file(const std::string& name, std::string_view bytes) { put_file(name, bytes, Put{}); }

void DiskFiles::write_file_with_backup(const std::string& name, std::string_view bytes, const std::string& backup) {
    check_name(backup, path_of(backup));
    put_file(name, bytes, Put{.backup = &backup});
}

void DiskFiles::write_new_file(const std::string& name, std::string_view bytes) {
    put_file(name, bytes, Put{.replace = false});
}

std::unique_ptr<FileHold> DiskFiles::write_held_file(const std::string& name, std::string_view bytes,
                                                     bool create_only) {
    try {
        return put_file(name, bytes, Put{.replace = !create_only, .owner_only = true, .hold = true});
    } catch (const Failure& failure) {
        // Whatever stands under the name, a folder too, makes it taken.
        if (create_only && (failure.code == error::FileAlreadyExists || failure.system_error == EISDIR)) return {};
        throw;
    }
}

std::unique_ptr<FileHold> DiskFiles::put_file(const std::string& name, std::string_view bytes, Put put) {
    check_name(name, path_of(name));
    std::string target = resolved(path_of(name));
    struct stat old;
    bool replacing = ::stat(target.c_str(), &old) == 0;
    // A folder under the name is no file to replace, whatever the caller allows.
    if (replacing && S_ISDIR(old.st_mode)) throw Failure(error::PathFileAccessError, EISDIR);
    if (!put.replace && (replacing || ::lstat(target.c_str(), &old) == 0))
        throw Failure(error::FileAlreadyExists, EEXIST);
    if (replacing) {
        if (!S_ISREG(old.st_mode)) throw Failure(error::PathFileAccessError);
        // A file the user made read-only stays untouched, even though the
        // folder would let it be replaced.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw Failure(error_for(errno), errno);
    }

    std::string temp;
    Fd file(open_temporary(folder_of(target), missing_ == MissingFolder::Create ? folder_ : std::string(), temp));
    int err = fault(Step::Write);
    if (err == 0) err = write_all(file.get(), bytes);
    // The mode the file keeps: its owner's alone, the replaced file's, or
    // what the umask leaves of a new file's.
    const mode_t mode = put.owner_only ? 0600 : replacing ? old.st_mode & 07777 : 0666 & ~umask_now();
    if (err == 0) ::fchmod(file.get(), mode);
    if (err == 0) err = fault(Step::Flush);
    if (err == 0) err = fsync_all(file.get());
    std::optional<Backup> backup;
    if (err == 0 && replacing && put.backup) err = backup.emplace(target, path_of(*put.backup)).error();
    if (err == 0) err = fault(Step::Rename);
    // A new file is linked in rather than renamed, so that a file made
    // under the same name meanwhile is never replaced.
    if (err == 0 && put.replace && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err == 0 && !put.replace && ::link(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0 || !put.replace) ::unlink(temp.c_str());
    // The old file is kept once the new one stands in its place.
    if (err == 0 && backup) err = backup->take_place();
    if (err == EEXIST) throw Failure(error::FileAlreadyExists, EEXIST);
    if (err != 0) throw Failure(error_for(err), err);
    // The rename itself reaches the disk with the folder's entry.
    sync_folder_of(target);
    // Closed only now, so that the file is locked until it has its name;
    // its bytes reached the disk with fsync, which said so.
    if (!put.hold) return {};
    return std::make_unique<LockedFile>(file.release());
}

bool DiskFiles::held(const std::string& name) {
    Fd fd(::open(path_of(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return false;
    struct flock lock = whole_file(F_WRLCK);
    return ::fcntl(fd.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

std::optional<DateTime> DiskFiles::modified(const std::string& name) {
    struct stat st;
    std::tm local{};
    if (::stat(path_of(name).c_str(), &st) != 0 || localtime_r(&st.st_mtime, &local) == nullptr) return std::nullopt;
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void DiskFiles::remove_abandoned_temporaries() {
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(folder_.c_str()));
    if (!dir) return;
    while (dirent* entry = ::readdir(dir.get())) {
        if (!is_temporary_name(entry->d_name)) continue;
        Fd fd(::openat(::dirfd(dir.get()), entry->d_name, O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // Taken while no writer holds it, the lock keeps any writer off it
        // until it is gone; the writer then finds it gone and starts anew.
        struct flock lock = whole_file(F_WRLCK);
        if (::fcntl(fd.get(), F_OFD_SETLK, &lock) == 0) ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

std::vector<std::string> DiskFiles::list_files(std::string_view ext) {
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(folder_.c_str()));
    // A folder not made yet (the state folder, before its first rescue
    // file) holds no file, which is no failure.
    if (!dir && errno == ENOENT) return {};
    if (!dir) throw Failure(error_for(errno), errno);
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (!same_letters(extension_of(name), ext)) continue;
        if (!has_name_part(name)) continue;  // unreadable by name
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            regular = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names.emplace_back(name);
    }
    return names;
}

void DiskFiles::remove_file(const std::string& name) {
    const std::string path = path_of(name);
    check_name(name, path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw system_failure(errno);
}

std::string DiskFiles::file_stamp(const std::string& name) {
    struct stat st;
    if (::stat(path_of(name).c_str(), &st) != 0) return "";
    // The inode alone may be handed to the next new file once this one is
    // gone; the time of its last change of status comes with it.
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_ctim.tv_sec) +
           "." + std::to_string(st.st_ctim.tv_nsec);
}

std::string state_folder() {
    // A relative value is ignored, as the base-directory convention asks.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/tallybox";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/tallybox";
    return {};
}

}  // namespace tallybox
