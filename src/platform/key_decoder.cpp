#include "platform/key_decoder.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/cp437.h"
#include "platform/terminal_replies.h"

namespace tallybox {
namespace {

// Typed characters that stand for one of the system's character keys.
struct CharacterKey {
    unsigned char typed;
    unsigned char ch;
};

constexpr CharacterKey kCharacterKeys[] = {
    {127, kBackspace}, {8, kBackspace}, {10, kEnter}, {13, kEnter},
};

// The longest control sequence taken as one unknown key; one longer still
// (a run of parameters no key sends) is taken as several.
constexpr std::size_t kLongestSequence = 256;

KeyDecoder::Decoded key(Key k, std::size_t used) { return {KeyDecoder::Decoded::Kind::Key, used, k}; }
KeyDecoder::Decoded of_kind(KeyDecoder::Decoded::Kind kind, std::size_t used = 0) { return {kind, used}; }

// A typed character as the system's set has it, or refused.
KeyDecoder::Decoded of_character(char32_t ch, std::size_t used) {
    std::optional<unsigned char> byte = cp437::from_unicode(ch);
    if (!byte) return {KeyDecoder::Decoded::Kind::Refused, used, Key::special(KeyCode::Other), ch};
    return key(Key::character(*byte), used);
}

}  // namespace

KeyDecoder::Place KeyDecoder::place_of(std::string_view bytes) const {
    return std::lower_bound(bindings_.begin(), bindings_.end(), bytes,
                            [&](const Binding& b, std::string_view s) { return bytes_of(b) < s; });
}

const KeyDecoder::Binding* KeyDecoder::binding_at_front(std::string_view bytes, Place at) const {
    if (at != bindings_.end() && bytes_of(*at) == bytes) return &*at;
    if (at != bindings_.begin() && bytes.starts_with(bytes_of(*std::prev(at)))) return &*std::prev(at);
    return nullptr;
}

bool KeyDecoder::binds(std::string_view bytes) const {
    Place at = place_of(bytes);
    return at != bindings_.end() && bytes_of(*at) == bytes;
}

bool KeyDecoder::clashes(std::string_view bytes) const {
    Place at = place_of(bytes);
    return binding_at_front(bytes, at) != nullptr || starts_binding(bytes, at);
}

void KeyDecoder::bind(std::string_view bytes, Key k) {
    if (bytes.empty() || clashes(bytes)) return;
    Binding b{static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(bytes.size()), k};
    arena_.append(bytes);
    bindings_.insert(place_of(bytes), b);
}

KeyDecoder::Decoded KeyDecoder::decode(std::string_view bytes, bool delay_passed, const TerminalCharset& charset) const {
    Place at = place_of(bytes);
    if (const Binding* b = binding_at_front(bytes, at)) return key(b->key, b->length);
    if (!delay_passed && starts_binding(bytes, at)) return of_kind(Decoded::Kind::Incomplete);
    if (bytes.front() != '\033') return character(bytes, delay_passed, charset);
    if (bytes.size() == 1) return delay_passed ? key(Key::character(kEscape), 1) : of_kind(Decoded::Kind::Incomplete);
    if (bytes[1] == '[' || bytes[1] == 'O') return unbound_sequence(bytes, delay_passed);
    // Escape and then a key of its own (Alt with a letter, say).
    return key(Key::character(kEscape), 1);
}

KeyDecoder::Decoded KeyDecoder::unbound_sequence(std::string_view bytes, bool delay_passed) const {
    const Key other = Key::special(KeyCode::Other);
    if (bytes[1] == 'O') {
        if (bytes.size() >= 3) return key(other, 3);
        return delay_passed ? key(other, 2) : of_kind(Decoded::Kind::Incomplete);
    }
    // Parameters and intermediates up to the final byte; any other byte
    // ends a sequence that was cut short, and starts what comes next.
    std::size_t i = 2;
    while (i < bytes.size() && i < kLongestSequence && static_cast<unsigned char>(bytes[i]) >= 0x20 &&
           static_cast<unsigned char>(bytes[i]) <= 0x3F)
        ++i;
    if (i < bytes.size() && i < kLongestSequence) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x40 || b > 0x7E) return key(other, i);
        if (is_terminal_reply(bytes.substr(0, i + 1))) return of_kind(Decoded::Kind::Reply, i + 1);
        return key(other, i + 1);
    }
    if (i >= kLongestSequence || delay_passed) return key(other, i);
    return of_kind(Decoded::Kind::Incomplete);
}

KeyDecoder::Decoded KeyDecoder::character(std::string_view bytes, bool delay_passed,
                                          const TerminalCharset& charset) const {
    const auto lead = static_cast<unsigned char>(bytes.front());
    for (const CharacterKey& k : kCharacterKeys)
        if (k.typed == lead) return key(Key::character(k.ch), 1);
    if (!charset.utf8()) {
        std::optional<char32_t> ch = charset.typed(lead);
        if (!ch) return of_kind(Decoded::Kind::Undecodable, 1);
        return of_character(*ch, 1);
    }
    const int extra = cp437::utf8_continuation_bytes(lead);
    if (extra < 0) return of_kind(Decoded::Kind::Undecodable, 1);
    const auto length = static_cast<std::size_t>(extra) + 1;
    // A byte that cannot go on the character ends what makes none, and
    // starts what comes next.
    for (std::size_t i = 1; i < std::min(bytes.size(), length); ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return of_kind(Decoded::Kind::Undecodable, i);
    if (bytes.size() < length)
        return delay_passed ? of_kind(Decoded::Kind::Undecodable, bytes.size()) : of_kind(Decoded::Kind::Incomplete);
    std::size_t pos = 0;
    std::optional<char32_t> ch = cp437::next_utf8(bytes.substr(0, length), pos);
    if (!ch) return of_kind(Decoded::Kind::Undecodable, length);
    return of_character(*ch, length);
}

}  // namespace tallybox
