/*
 * Translates between bytes of the 437 set and Unicode, and encodes and decodes the UTF-8 on the
 * Unicode side. Going out, a byte picks its character from two tables, or stands for itself as
 * ASCII, and append_utf8 encodes it. Coming in, from_utf8 has next_utf8 decode one character at a
 * time and from_unicode find its byte. The reverse table is built from the forward ones plus a few
 * aliases, so the two directions cannot drift apart.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tallybox::cp437 {
namespace {

// Bytes 0-31, then 127-255; bytes 32-126 are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Indexed by byte minus 127: entry 0 belongs to byte 127, entry 1 to byte 128 and entry 128 to
// byte 255.
constexpr std::array<char32_t, 129> kHigh = {
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that keyboards type for the same letter or sign under another
// code point (Greek beta for the sharp s, the micro sign's Greek twin, ...).
constexpr std::array<std::pair<char32_t, unsigned char>, 5> kAliases = {{
    {0x03B2, 0xE1},  // beta
    {0x03BC, 0xE6},  // mu
    {0x2126, 0xEA},  // ohm sign
    {0x2211, 0xE4},  // n-ary summation
    {0x2205, 0xED},  // empty set
}};

using Entry = std::pair<char32_t, unsigned char>;

// Every character of the set with its byte, sorted by character, so that a
// typed character is found by binary search.
const std::array<Entry, 256 + kAliases.size()>& reverse_table() {
    // Built on the first call and only read afterwards. Pairs sort by character first, and no
    // alias repeats a character of the set, so each character has one entry.
    static const auto table = [] {
        std::array<Entry, 256 + kAliases.size()> t{};
        for (int b = 0; b < 256; ++b) t[b] = {to_unicode(static_cast<unsigned char>(b)), static_cast<unsigned char>(b)};
        std::copy(kAliases.begin(), kAliases.end(), t.begin() + 256);
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

char32_t to_unicode(unsigned char byte) {
    if (byte < 32) return kLow[byte];
    if (byte < 127) return byte;
    return kHigh[byte - 127];
}

char32_t glyph(unsigned char byte) { return byte == 0 ? U' ' : to_unicode(byte); }

std::optional<unsigned char> from_unicode(char32_t ch) {
    // Answered before the search because the table holds bytes 1-31 and 127 under their glyphs:
    // U+0001 and U+263A both give byte 1.
    if (ch < 0x20 || ch == 0x7F) return static_cast<unsigned char>(ch);
    const auto& table = reverse_table();
    // Byte 0 is the smallest second member, so the bound cannot land past an entry for ch. U+03B2
    // finds its alias and gives 0xE1, the byte of U+00DF.
    auto it = std::lower_bound(table.begin(), table.end(), Entry{ch, 0});
    if (it == table.end() || it->first != ch) return std::nullopt;
    return it->second;
}

// Expects a valid code point and does not check for one. U+00C7 takes the two-byte form: 0xC0 | 3,
// then 0x80 | 7, giving C3 87.
void append_utf8(std::string& out, char32_t ch) {
    auto add = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (ch < 0x80) {
        add(ch);
    } else if (ch < 0x800) {
        add(0xC0 | (ch >> 6));
        add(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        add(0xE0 | (ch >> 12));
        add(0x80 | ((ch >> 6) & 0x3F));
        add(0x80 | (ch & 0x3F));
    } else {
        add(0xF0 | (ch >> 18));
        add(0x80 | ((ch >> 12) & 0x3F));
        add(0x80 | ((ch >> 6) & 0x3F));
        add(0x80 | (ch & 0x3F));
    }
}

namespace {

// Each byte as the character that char_of gives it, in UTF-8.
std::string encode(std::string_view bytes, char32_t (*char_of)(unsigned char)) {
    std::string out;
    // Only a lower bound, as one byte can become up to three in UTF-8.
    out.reserve(bytes.size());
    for (char c : bytes) append_utf8(out, char_of(static_cast<unsigned char>(c)));
    return out;
}

// Through to_unicode a line feed, byte 10, would turn into the glyph U+25D9 and no longer end a
// line.
char32_t text_character(unsigned char byte) { return byte < 32 || byte == 127 ? byte : to_unicode(byte); }

}  // namespace

std::string to_utf8(std::string_view bytes) { return encode(bytes, glyph); }

std::string text_to_utf8(std::string_view bytes) { return encode(bytes, text_character); }

int utf8_continuation_bytes(unsigned char lead) {
    // Tests only the leading bits, so 0xC0 and 0xF5 pass here; next_utf8 refuses them by the value
    // they decode to.
    return lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
}

// Needs pos below text.size(), and leaves pos where it was on failure.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int extra = utf8_continuation_bytes(lead);
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cont = byte(pos + static_cast<std::size_t>(k));
        if ((cont & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (cont & 0x3F);
    }
    // The least value that needs each length, indexed by extra: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (ch < kLeast[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    pos += static_cast<std::size_t>(extra) + 1;
    return ch;
}

std::string code_point(char32_t ch) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Runs until the value is used up and four digits stand: 0xD8 gives 8, D, 0, 0, each put in
    // front.
    for (char32_t v = ch; v != 0 || digits.size() < 4; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
    return "U+" + digits;
}

std::string from_utf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        std::optional<char32_t> ch = next_utf8(text, pos);
        // The position counts from 1 and names the first byte of the bad sequence, not the byte
        // within it that failed.
        if (!ch) throw NotInCodePage("invalid UTF-8 at byte " + std::to_string(start + 1));
        std::optional<unsigned char> byte = from_unicode(*ch);
        if (!byte)
            throw NotInCodePage(code_point(*ch) + " " + std::string(text.substr(start, pos - start)) +
                                " is not in code page 437");
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

}  // namespace tallybox::cp437
