#pragma once
// Sends what curses paints in one refresh to the terminal in one write().
// Curses writes out its buffer at every cursor movement, a line at a time;
// a frame in pieces costs a system call a line and shows half-drawn on a
// slow line. While a frame is painted, the descriptor curses writes to
// stands for a memory file; the frame is then sent whole.

#include <string>
#include <string_view>

namespace tallybox {

class FrameCapture {
public:
    // curses_fd is the descriptor that curses writes to, a copy of the terminal's.
    explicit FrameCapture(int curses_fd);
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;
    ~FrameCapture();

    // Runs paint (a curses refresh) with its output gathered, then sends it.
    // Without a memory file (none to be had), curses writes as it goes.
    template <class Paint>
    void frame(Paint paint) {
        bool gathering = begin();
        paint();
        if (gathering) end(true);
    }

    // Sends a frame made without curses, after what was kept back for it,
    // in one write().
    void send(std::string_view bytes);

    // Runs step (a curses call that writes, such as a change of the cursor's
    // look) with its output kept back and sent at the front of the next frame.
    template <class Step>
    void before_next_frame(Step step) {
        bool gathering = begin();
        step();
        if (gathering) end(false);
    }

private:
    bool begin();
    // Gives curses the terminal back, and sends what was gathered when send.
    void end(bool send);

    int curses_fd_;
    int terminal_fd_ = -1;  // the terminal, kept while curses_fd_ stands for the memory file
    int memory_fd_ = -1;
    bool kept_ = false;  // output kept back for the next frame
    std::string frame_;
};

}  // namespace tallybox
