#include "platform/terminal_charset.h"

#include <iconv.h>

#include <cwchar>
#include <utility>

#include "platform/cp437.h"
#include "platform/line_drawing.h"
#include "platform/locale_codeset.h"

namespace tallybox {
namespace {

// One direction of conversion between two character sets.
class Converter {
public:
    Converter(const std::string& to, const char* from) : descriptor_(::iconv_open(to.c_str(), from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (open()) ::iconv_close(descriptor_);
    }

    // The whole text in the other set, or nothing where a character of it
    // has no place there (or would only be approximated).
    std::optional<std::string> operator()(std::string_view text) {
        if (!open()) return std::nullopt;
        ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // from the initial shift state
        std::string out(4 * text.size() + 8, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t in_left = text.size();
        char* at = out.data();
        std::size_t out_left = out.size();
        if (::iconv(descriptor_, &in, &in_left, &at, &out_left) != 0 || in_left != 0) return std::nullopt;
        // Back to the initial shift state, for a set that has shifts.
        if (::iconv(descriptor_, nullptr, nullptr, &at, &out_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - out_left);
        return out;
    }

private:
    bool open() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t descriptor_;
};


// Whether a terminal that is not in UTF-8 shows the byte as a character
// of its own: not a control code, of the 7-bit set or of the 8-bit one.
bool shows_as_character(unsigned char byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

std::string utf8_of(char32_t ch) {
    std::string bytes;
    cp437::append_utf8(bytes, ch);
    return bytes;
}

// The byte of ch in the character set of a terminal that is not in
// UTF-8, where it shows it as a character of its own.
std::optional<std::string> encoded(char32_t ch, Converter& to_charset) {
    std::optional<std::string> bytes = to_charset(utf8_of(ch));
    if (!bytes || bytes->size() != 1 || !shows_as_character(static_cast<unsigned char>(bytes->front())))
        return std::nullopt;
    return bytes;
}

// The bytes that show ch in one column: its own, else its shape in the
// line drawing (draws_lines is then set), else a plain look-alike or '?'.
std::string glyph_of(char32_t ch, Converter& to_charset, const LineDrawingStrings& drawing, bool& draws_lines) {
    if (ch >= 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
    if (std::optional<std::string> bytes = encoded(ch, to_charset)) return *bytes;
    std::optional<line_drawing::StandIn> stand_in = line_drawing::stand_in(ch);
    if (!stand_in) return std::string(1, '?');
    std::optional<char> drawn;
    if (stand_in->vt100 != 0 && !drawing.on.empty() && !drawing.off.empty())
        drawn = line_drawing::in_acsc(drawing.acsc, stand_in->vt100);
    if (drawn && shows_as_character(static_cast<unsigned char>(*drawn))) {
        draws_lines = true;
        std::string glyph = drawing.on;
        glyph.push_back(*drawn);
        return glyph + drawing.off;
    }
    return std::string(1, stand_in->plain != 0 ? stand_in->plain : '?');
}

}  // namespace

TerminalCharset::TerminalCharset(std::string codeset, const LineDrawingStrings& drawing)
    : codeset_(std::move(codeset)), utf8_(names_utf8(codeset_)) {
    std::optional<Converter> to_charset, from_charset;
    if (!utf8_) {
        to_charset.emplace(codeset_, "UTF-8");
        from_charset.emplace(std::string("UTF-8"), codeset_.c_str());
    }
    if (utf8_) {
        // Every character of the code page is one column wide in UTF-8.
        for (int b = 0; b < 256; ++b) cp437::append_utf8(glyphs_[b], cp437::glyph(static_cast<unsigned char>(b)));
        return;
    }
    bool draws_lines = false;
    for (int b = 0; b < 256; ++b)
        glyphs_[b] = glyph_of(cp437::glyph(static_cast<unsigned char>(b)), *to_charset, drawing, draws_lines);
    if (draws_lines) enable_ = drawing.enable;
    for (int b = 0x80; b < 0x100; ++b) {
        std::optional<std::string> text = (*from_charset)(std::string(1, static_cast<char>(b)));
        std::size_t pos = 0;
        std::optional<char32_t> ch = text && !text->empty() ? cp437::next_utf8(*text, pos) : std::nullopt;
        if (ch && pos == text->size() && *ch >= 0xA0) high_[b - 0x80] = *ch;
    }
}

TerminalCharset TerminalCharset::of_environment(const LineDrawingStrings& drawing) {
    return TerminalCharset(environment_codeset(), drawing);
}

std::optional<char32_t> TerminalCharset::typed(unsigned char byte) const {
    if (byte < 0x80) return byte;
    char32_t ch = high_[byte - 0x80];
    if (ch == 0) return std::nullopt;
    return ch;
}

std::string TerminalCharset::shown(char32_t ch) const {
    if (utf8_) {
        if (::wcwidth(static_cast<wchar_t>(ch)) > 0) return utf8_of(ch);  // one column or two
    } else {
        Converter to_charset(codeset_, "UTF-8");
        if (std::optional<std::string> bytes = encoded(ch, to_charset)) return *bytes;
    }
    return cp437::code_point(ch);
}

}  // namespace tallybox
