/*
 * Turns a whole text into a tree of Json values by recursive descent with one character of
 * lookahead. parse() starts a reader on the text, and value() picks a reading method by the next
 * character; arrays and objects call back into value() for what they hold. The methods share one
 * position, pos_, which moves only forward, so each must leave it just past what it read. Failures
 * are thrown as exceptions, and a tree comes back only when the text is used up.
 */
#pragma once
// A strict reader of JSON (RFC 8259) for the tests: anything that is not
// JSON throws, so that an export that a JSON parser would refuse fails.

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tallybox::testing {

struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<std::pair<std::string, Json>>;  // in the order written

struct Json {
    // Arrays and objects sit behind shared pointers because Json is still incomplete here; copies
    // of a Json therefore share them. A default Json is null, the first alternative.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>> v;

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(v); }
    bool is_number() const { return std::holds_alternative<double>(v); }
    bool is_string() const { return std::holds_alternative<std::string>(v); }
    // The accessors convert nothing: asking for another type than the one held throws
    // std::bad_variant_access.
    double number() const { return std::get<double>(v); }
    const std::string& string() const { return std::get<std::string>(v); }
    const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(v); }
    const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(v); }
    // Searches in written order, so of duplicate keys the first wins. The reference lives only as
    // long as the object that holds it.
    const Json& at(std::string_view key) const {
        for (const auto& [k, value] : object())
            if (k == key) return value;
        throw std::runtime_error("no key " + std::string(key));
    }
};

class JsonReader {
public:
    static Json parse(std::string_view text) {
        JsonReader r(text);
        Json value = r.value();
        r.blanks();
        // Without this test a valid start would do: in "01", number() stops after the 0 and the 1
        // is caught here.
        if (r.pos_ != text.size()) r.fail("text after the value");
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : t_(text) {}

    [[noreturn]] void fail(const std::string& why) {
        throw std::runtime_error("JSON: " + why + " at " + std::to_string(pos_));
    }
    void blanks() {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
    }
    // The end of the text reads as '\0', which no rule accepts, so callers need no bounds check of
    // their own.
    char peek() { return pos_ < t_.size() ? t_[pos_] : '\0'; }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected ") + c);
        ++pos_;
    }
    bool word(std::string_view w) {
        if (t_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    Json value() {
        blanks();
        char c = peek();
        if (c == '[') return Json{std::make_shared<JsonArray>(list<Json>(']', [this] { return value(); }))};
        if (c == '{')
            return Json{std::make_shared<JsonObject>(list<std::pair<std::string, Json>>('}', [this] {
                blanks();
                std::string key = string();
                blanks();
                expect(':');
                return std::pair<std::string, Json>(std::move(key), value());
            }))};
        if (c == '"') return Json{string()};
        if (word("true")) return Json{true};
        if (word("false")) return Json{false};
        if (word("null")) return Json{nullptr};
        // Whatever matched nothing above, an empty text included, ends in number() and fails there
        // as "not a value".
        return Json{number()};
    }

    // Expects pos_ on the opening bracket, which it skips unchecked. The close is looked for only
    // before the first item and after an item, so in "[1,]" the item reader meets the ']' and
    // fails.
    template <class T, class Item>
    std::vector<T> list(char close, Item item) {
        std::vector<T> items;
        ++pos_;
        blanks();
        if (peek() == close) {
            ++pos_;
            return items;
        }
        for (;;) {
            items.push_back(item());
            blanks();
            if (peek() == close) {
                ++pos_;
                return items;
            }
            expect(',');
        }
    }

    std::string string() {
        expect('"');
        std::string s;
        for (;;) {
            if (pos_ >= t_.size()) fail("unclosed string");
            char c = t_[pos_++];
            if (c == '"') return s;
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // and be refused as a control character.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
            if (c != '\\') {
                s += c;
                continue;
            }
            char e = peek();
            ++pos_;
            switch (e) {
                case '"': case '\\': case '/': s += e; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    if (pos_ + 4 > t_.size()) fail("short \\u escape");
                    unsigned code = static_cast<unsigned>(std::stoul(std::string(t_.substr(pos_, 4)), nullptr, 16));
                    pos_ += 4;
                    // A code below 0x80 is a single byte in UTF-8, so the cast below loses
                    // nothing: 0041 gives 65, "A".
                    if (code >= 0x80) fail("the tests expect only ASCII escapes");
                    s += static_cast<char>(code);
                    break;
                }
                default: fail("bad escape");
            }
        }
    }

    // Walks the grammar first, since strtod alone would also take forms such as "inf" or "0x10";
    // "-12.5e3" passes sign, digits, fraction and exponent and gives -12500.
    double number() {
        std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') ++pos_;
        } else {
            fail("not a value");
        }
        if (peek() == '.') {
            ++pos_;
            if (!(peek() >= '0' && peek() <= '9')) fail("no digit after the point");
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!(peek() >= '0' && peek() <= '9')) fail("no digit in the exponent");
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        // The copy gives strtod the terminating zero that a string_view lacks.
        return std::strtod(std::string(t_.substr(start, pos_ - start)).c_str(), nullptr);
    }

    // A view, not a copy: the text must outlive the reader, while the finished tree owns its
    // strings.
    std::string_view t_;
    std::size_t pos_ = 0;
};

}  // namespace tallybox::testing
