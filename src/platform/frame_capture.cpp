/*
 * Gathers output by pointing the curses descriptor at a memory file with dup2 and later back at
 * the terminal through a saved duplicate. begin and end must come in pairs; output kept back stays
 * in the file, and the next frame is appended to it.
 */
#include "platform/frame_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "platform/write_all.h"

namespace tallybox {

FrameCapture::FrameCapture(int curses_fd) : curses_fd_(curses_fd) {
    memory_fd_ = ::memfd_create("tallybox-frame", MFD_CLOEXEC);
    if (memory_fd_ < 0) return;
    terminal_fd_ = ::fcntl(curses_fd_, F_DUPFD_CLOEXEC, 3);
    if (terminal_fd_ < 0) {
        ::close(memory_fd_);
        // begin tests only this descriptor, so without a terminal copy to restore, gathering is
        // switched off altogether.
        memory_fd_ = -1;
    }
}

FrameCapture::~FrameCapture() {
    if (memory_fd_ >= 0) ::close(memory_fd_);
    if (terminal_fd_ >= 0) ::close(terminal_fd_);
}

void FrameCapture::send(std::string_view bytes) {
    if (kept_)
        frame([&] { write_all(curses_fd_, bytes); });
    else
        write_all(curses_fd_, bytes);
}

bool FrameCapture::begin() {
    if (memory_fd_ < 0) return false;
    return ::dup2(memory_fd_, curses_fd_) == curses_fd_;
}

void FrameCapture::end(bool send) {
    // The terminal first: whatever happens below, curses writes to it again.
    while (::dup2(terminal_fd_, curses_fd_) < 0 && (errno == EINTR || errno == EBUSY)) {
    }
    kept_ = !send;
    if (!send) return;
    // The offset marks the frame's end, not the file's length: 300 bytes written after a 2000-byte
    // frame leave older bytes behind them.
    off_t size = ::lseek(memory_fd_, 0, SEEK_CUR);
    frame_.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t got = 0;
    while (got < frame_.size()) {
        ssize_t n = ::pread(memory_fd_, frame_.data() + got, frame_.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The next frame is written over this one; only what it writes is read.
    ::lseek(memory_fd_, 0, SEEK_SET);
    write_all(terminal_fd_, std::string_view(frame_.data(), got));
}

}  // namespace tallybox
