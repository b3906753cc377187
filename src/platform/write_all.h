#pragma once
// Writing a whole block of bytes to a descriptor, however many write()
// calls it takes.

#include <string_view>

namespace tallybox {

// Writes all bytes to fd, going on after a write a signal interrupted;
// returns 0, or the errno of the write that failed (EIO for one that took
// nothing).
int write_all(int fd, std::string_view bytes);

}  // namespace tallybox
