#pragma once
// The bytes a terminal sends, taken apart into keys: the sequences bound to
// keys, the characters typed (UTF-8 or one byte each), the replies the
// terminal gives on its own, and bytes that make no character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "platform/terminal_charset.h"

namespace tallybox {

class KeyDecoder {
public:
    // Binds a sequence to a key, unless it is bound already or is the start
    // of a bound sequence, or one is the start of it: the first binding of
    // a sequence holds.
    void bind(std::string_view bytes, Key key);
    // Whether bytes is bound, or clashes with a bound sequence as above.
    bool clashes(std::string_view bytes) const;
    // Whether bytes itself is bound.
    bool binds(std::string_view bytes) const;

    struct Decoded {
        enum class Kind {
            Key,         // a key, in key
            Reply,       // a whole reply of the terminal's, in the bytes used
            Undecodable, // bytes that make no character
            Refused,     // a character the system's set lacks
            Incomplete,  // the start of something: more bytes are needed
        };
        Kind kind = Kind::Incomplete;
        std::size_t used = 0;  // the bytes taken from the front
        Key key = Key::special(KeyCode::Other);
        char32_t refused = 0;  // the character, when it was refused
    };
    // Decodes the front of bytes (not empty). Once no more bytes are to
    // come soon (the escape delay has passed), what has come is taken as
    // it stands: a lone Escape is the Escape key. Characters are read in
    // the terminal's character set (UTF-8, or a byte each) and given as
    // the system's character set has them; one it lacks is refused.
    Decoded decode(std::string_view bytes, bool delay_passed, const TerminalCharset& charset) const;

private:
    // The control sequence at the front of bytes (which starts with
    // "ESC [" or "ESC O"), taken to its end.
    Decoded unbound_sequence(std::string_view bytes, bool delay_passed) const;
    Decoded character(std::string_view bytes, bool delay_passed, const TerminalCharset& charset) const;

    // A bound sequence, kept in arena_.
    struct Binding {
        std::uint32_t at, length;
        Key key;
    };
    using Place = std::vector<Binding>::const_iterator;
    std::string_view bytes_of(const Binding& b) const { return std::string_view(arena_).substr(b.at, b.length); }
    // The first binding whose sequence sorts at or after bytes.
    Place place_of(std::string_view bytes) const;
    // With at the place of bytes: the binding whose sequence starts bytes,
    // or none. Where no sequence is the start of another, it can only be
    // the one at the place (bytes itself) or the one before it.
    const Binding* binding_at_front(std::string_view bytes, Place at) const;
    // With at the place of bytes: whether a bound sequence goes on from them.
    bool starts_binding(std::string_view bytes, Place at) const {
        return at != bindings_.end() && bytes_of(*at).starts_with(bytes);
    }

    std::string arena_;
    std::vector<Binding> bindings_;  // in the order of their sequences
};

}  // namespace tallybox
