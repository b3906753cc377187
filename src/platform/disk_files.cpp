#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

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

private:
    int fd_;
};

// Flushes a file's content to the disk; returns 0 or the errno of the failure.
int fsync_all(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// Makes a new entry in the folder of path reach the disk with the folder.
void sync_folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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

void DiskFiles::write_file(const std::string& name, std::string_view bytes) { put_file(name, bytes, true); }

void DiskFiles::write_new_file(const std::string& name, std::string_view bytes) { put_file(name, bytes, false); }

void DiskFiles::put_file(const std::string& name, std::string_view bytes, bool replace) {
    check_name(name, path_of(name));
    std::string target = resolved(path_of(name));
    struct stat old;
    bool replacing = ::stat(target.c_str(), &old) == 0;
    // A folder under the name is no file to replace, whatever the caller allows.
    if (replacing && S_ISDIR(old.st_mode)) throw Failure(error::PathFileAccessError, EISDIR);
    if (!replace && (replacing || ::lstat(target.c_str(), &old) == 0))
        throw Failure(error::FileAlreadyExists, EEXIST);
    if (replacing) {
        if (!S_ISREG(old.st_mode)) throw Failure(error::PathFileAccessError);
        // A file the user made read-only stays untouched, even though the
        // folder would let it be replaced.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw Failure(error_for(errno), errno);
    }

    auto slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = dir + (dir.back() == '/' ? "" : "/") + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
               std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == ENOENT && attempt == 0 && missing_ == MissingFolder::Create) {
            // The folder's own failure (a read-only file system, say) is the
            // reason to give, not the missing folder that follows from it.
            std::error_code failed;
            std::filesystem::create_directories(folder_, failed);
            if (failed) throw Failure(error_for(failed.value()), failed.value());
            continue;
        }
        if (fd < 0 && (errno != EEXIST || attempt == 100)) throw Failure(error_for(errno), errno);
    }
    Fd file(fd);
    int err = fault(Step::Write);
    if (err == 0) err = write_all(file.get(), bytes);
    if (err == 0 && replacing) ::fchmod(file.get(), old.st_mode & 07777);
    if (err == 0) err = fault(Step::Flush);
    if (err == 0) err = fsync_all(file.get());
    int close_err = file.reset();
    if (err == 0) err = close_err;
    if (err == 0) err = fault(Step::Rename);
    // A new file is linked in rather than renamed, so that a file made
    // under the same name meanwhile is never replaced.
    if (err == 0 && replace && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err == 0 && !replace && ::link(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0 || !replace) ::unlink(temp.c_str());
    if (err == EEXIST) throw Failure(error::FileAlreadyExists, EEXIST);
    if (err != 0) throw Failure(error_for(err), err);
    // The rename itself reaches the disk with the folder's entry.
    sync_folder_of(target);
}

std::vector<std::string> DiskFiles::list_files(std::string_view ext) {
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(folder_.c_str()));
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

bool DiskFiles::create_file(const std::string& name, std::string_view bytes) {
    try {
        put_file(name, bytes, false);
    } catch (const Failure& failure) {
        // Whatever stands under the name, a folder too, makes it taken.
        if (failure.code == error::FileAlreadyExists || failure.system_error == EISDIR) return false;
        throw;
    }
    return true;
}

void DiskFiles::remove_file(const std::string& name) {
    const std::string path = path_of(name);
    check_name(name, path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw system_failure(errno);
}

std::string DiskFiles::identity(const std::string& name) {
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
