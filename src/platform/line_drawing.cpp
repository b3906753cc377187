#include "platform/line_drawing.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tallybox::line_drawing {
namespace {

using Entry = std::pair<char32_t, StandIn>;

// By character, for the binary search.
constexpr std::array<Entry, 63> kStandIns = {{
    {0x00A0, {0, ' '}},    // no-break space
    {0x00A3, {'}', 0}},    // pound sign
    {0x00B0, {'f', 0}},    // degree sign
    {0x00B1, {'g', 0}},    // plus-minus sign
    {0x00B7, {'~', 0}},    // middle dot
    {0x03C0, {'{', 0}},    // pi
    {0x2190, {',', '<'}},  // arrows
    {0x2191, {'-', '^'}},
    {0x2192, {'+', '>'}},
    {0x2193, {'.', 'v'}},
    {0x2219, {'~', 0}},    // bullet operator
    {0x2264, {'y', 0}},    // less-than or equal to
    {0x2265, {'z', 0}},    // greater-than or equal to
    {0x2500, {'q', '-'}},  // the single lines
    {0x2502, {'x', '|'}},
    {0x250C, {'l', '+'}},
    {0x2510, {'k', '+'}},
    {0x2514, {'m', '+'}},
    {0x2518, {'j', '+'}},
    {0x251C, {'t', '+'}},
    {0x2524, {'u', '+'}},
    {0x252C, {'w', '+'}},
    {0x2534, {'v', '+'}},
    {0x253C, {'n', '+'}},
    {0x2550, {'q', '='}},  // the double lines and the mixed ones
    {0x2551, {'x', '|'}},
    {0x2552, {'l', '+'}},
    {0x2553, {'l', '+'}},
    {0x2554, {'l', '+'}},
    {0x2555, {'k', '+'}},
    {0x2556, {'k', '+'}},
    {0x2557, {'k', '+'}},
    {0x2558, {'m', '+'}},
    {0x2559, {'m', '+'}},
    {0x255A, {'m', '+'}},
    {0x255B, {'j', '+'}},
    {0x255C, {'j', '+'}},
    {0x255D, {'j', '+'}},
    {0x255E, {'t', '+'}},
    {0x255F, {'t', '+'}},
    {0x2560, {'t', '+'}},
    {0x2561, {'u', '+'}},
    {0x2562, {'u', '+'}},
    {0x2563, {'u', '+'}},
    {0x2564, {'w', '+'}},
    {0x2565, {'w', '+'}},
    {0x2566, {'w', '+'}},
    {0x2567, {'v', '+'}},
    {0x2568, {'v', '+'}},
    {0x2569, {'v', '+'}},
    {0x256A, {'n', '+'}},
    {0x256B, {'n', '+'}},
    {0x256C, {'n', '+'}},
    {0x2580, {0, '#'}},    // the half blocks and the full one
    {0x2584, {0, '#'}},
    {0x2588, {'0', '#'}},
    {0x258C, {0, '#'}},
    {0x2590, {0, '#'}},
    {0x2591, {'a', '#'}},  // the shades: the set's one checkerboard
    {0x2592, {'a', '#'}},
    {0x2593, {'a', '#'}},
    {0x25A0, {0, '#'}},    // black square
    {0x2666, {'`', 0}},    // diamond
}};

static_assert(std::is_sorted(kStandIns.begin(), kStandIns.end(),
                             [](const Entry& a, const Entry& b) { return a.first < b.first; }));

}  // namespace

std::optional<StandIn> stand_in(char32_t ch) {
    auto at = std::lower_bound(kStandIns.begin(), kStandIns.end(), ch,
                               [](const Entry& e, char32_t c) { return e.first < c; });
    if (at == kStandIns.end() || at->first != ch) return std::nullopt;
    return at->second;
}

std::optional<char> in_acsc(std::string_view acsc, char vt100) {
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == vt100) return acsc[i + 1];
    return std::nullopt;
}

}  // namespace tallybox::line_drawing
