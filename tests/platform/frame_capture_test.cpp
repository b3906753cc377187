#include "platform/frame_capture.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace tallybox {
namespace {

// A pipe stands for the terminal: the write end for what curses writes to,
// the read end for what arrives.
class Pipe {
public:
    Pipe() {
        if (::pipe(fds_) != 0) ADD_FAILURE() << "no pipe";
    }
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int write_end() const { return fds_[1]; }
    void write(std::string_view s) const { ASSERT_EQ(::write(fds_[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); }
    // What has arrived so far, without waiting.
    std::string arrived() const {
        std::string got;
        pollfd p{fds_[0], POLLIN, 0};
        char buffer[256];
        while (::poll(&p, 1, 0) == 1) {
            ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fds_[2] = {-1, -1};
};

TEST(FrameCaptureTest, AFrameArrivesWholeOnceItIsPainted) {
    Pipe terminal;
    FrameCapture capture(terminal.write_end());
    capture.frame([&] {
        terminal.write("line 1\r\n");
        terminal.write("line 2");
        EXPECT_EQ(terminal.arrived(), "");
    });
    EXPECT_EQ(terminal.arrived(), "line 1\r\nline 2");

    // The next frame carries only its own bytes, though it is shorter.
    capture.frame([&] { terminal.write("3"); });
    EXPECT_EQ(terminal.arrived(), "3");
    // Between frames the descriptor is the terminal's again.
    terminal.write("direct");
    EXPECT_EQ(terminal.arrived(), "direct");
}

TEST(FrameCaptureTest, WhatIsKeptBackGoesAtTheFrontOfTheNextFrame) {
    Pipe terminal;
    FrameCapture capture(terminal.write_end());
    capture.before_next_frame([&] { terminal.write("[cursor]"); });
    EXPECT_EQ(terminal.arrived(), "");
    capture.frame([&] { terminal.write("screen"); });
    EXPECT_EQ(terminal.arrived(), "[cursor]screen");
}

// A frame made without curses goes out as it is, after what was kept back
// for it, once.
TEST(FrameCaptureTest, ASentFrameCarriesWhatWasKeptBackAndOnlyThat) {
    Pipe terminal;
    FrameCapture capture(terminal.write_end());
    capture.send("A");
    EXPECT_EQ(terminal.arrived(), "A");
    capture.before_next_frame([&] { terminal.write("[cursor]"); });
    capture.send("B");
    EXPECT_EQ(terminal.arrived(), "[cursor]B");
    capture.send("C");
    EXPECT_EQ(terminal.arrived(), "C");
    capture.frame([&] { terminal.write("D"); });
    EXPECT_EQ(terminal.arrived(), "D");
}

}  // namespace
}  // namespace tallybox
