/*
 * Loops over write(), dropping from the view what each call accepted, until nothing is left.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace tallybox {

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // Retrying a write that takes nothing could loop forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace tallybox
