/*
 * Recognises terminal replies among incoming control sequences by matching their bytes alone,
 * keeping no state between calls.
 */
#include "platform/terminal_replies.h"

namespace tallybox {
namespace {

constexpr std::string_view kIntroducer = "\033[";

}  // namespace

std::optional<CursorPosition> cursor_position_report(std::string_view sequence) {
    if (!sequence.starts_with(kIntroducer)) return std::nullopt;
    sequence.remove_prefix(kIntroducer.size());
    int numbers[2] = {0, 0};
    for (int n = 0; n < 2; ++n) {
        std::size_t digits = 0;
        // Five digits at most keep the value within int; a sixth stays unread and fails the
        // separator test below, so "123456;1R" gives nothing.
        while (!sequence.empty() && sequence.front() >= '0' && sequence.front() <= '9' && digits < 5) {
            numbers[n] = numbers[n] * 10 + (sequence.front() - '0');
            sequence.remove_prefix(1);
            ++digits;
        }
        if (digits == 0 || sequence.empty() || sequence.front() != (n == 0 ? ';' : 'R')) return std::nullopt;
        sequence.remove_prefix(1);
    }
    if (!sequence.empty()) return std::nullopt;
    return CursorPosition{numbers[0], numbers[1]};
}

bool is_terminal_reply(std::string_view sequence) {
    // Three bytes at least, so that index 2 exists below; a bare "\033[R" still counts as a reply.
    if (!sequence.starts_with(kIntroducer) || sequence.size() < 3) return false;
    char final_byte = sequence.back();
    return final_byte == 'R' || ((sequence[2] == '?' || sequence[2] == '>') && final_byte == 'c');
}

}  // namespace tallybox
